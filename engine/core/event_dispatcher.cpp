// EventDispatcher: priority comes from a walk of the scene root in drawing order, done once per
// event, so z changes and arrivals are always current. Delivery works on a retained snapshot of
// the listeners; removal only marks them, so a listener removed mid-delivery is skipped.
#include "engine/core/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/node.h"
#include "engine/trace/trace.h"

namespace lv {
namespace {

// Drawing position of every node under root: later = drawn on top.
void drawOrder(const Node* node, std::unordered_map<const Node*, size_t>& out) {
    // Children below z 0 come before the node, the rest after it. The first loop stops at the
    // first child with z 0 or more, so the split relies on children being sorted by z. With leaf
    // children at z -1 and 0 under the root, the positions are child 0, root 1, child 2.
    const auto& kids = node->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) drawOrder(kids[i], out);
    out.emplace(node, out.size());
    for (; i < kids.size(); ++i) drawOrder(kids[i], out);
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    trace::emit("input", on ? "on" : "off");
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener belongs to one node at a time, so one that is still registered keeps its present
    // node.
    if (!listener || !node || listener->registered_) return;
    listener->retain();
    listener->registered_ = true;
    listener->removed_ = false;
    listener->node_ = node;
    listener->order_ = nextOrder_++;
    listeners_.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_ || listener->removed_) return;
    // The mark takes effect at once, even inside a delivery, where compact() returns without
    // erasing.
    listener->removed_ = true;
    compact();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    bool any = false;
    for (EventListener* l : listeners_) {
        if (l->node_ == node && !l->removed_) {
            l->removed_ = true;
            any = true;
        }
    }
    if (!any) return;
    // Claims on the node's listeners go too: the node may be about to be freed.
    for (auto& [id, f] : fingers_) {
        auto& c = f.claimers;
        for (auto it = c.begin(); it != c.end();) {
            if ((*it)->node_ == node) {
                (*it)->release();
                it = c.erase(it);
            } else {
                ++it;
            }
        }
    }
    compact();
}

void EventDispatcher::removeAllEventListeners() {
    // Marking comes first so that a delivery in progress skips these listeners, although its
    // snapshot still holds them.
    for (EventListener* l : listeners_) l->removed_ = true;
    cancelAllClaims();
    compact();
}

size_t EventDispatcher::listenerCount() const {
    size_t n = 0;
    for (const EventListener* l : listeners_) n += l->removed_ ? 0 : 1;
    return n;
}

void EventDispatcher::compact() {
    // Deliveries can nest, so this is a count, not a flag. The outermost one calls compact() again
    // after bringing it back to zero.
    if (dispatching_ > 0) return;
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        EventListener* l = *it;
        if (l->removed_) {
            l->registered_ = false;
            l->node_ = nullptr;
            it = listeners_.erase(it);
            // Released last, since this may free the listener and its fields are written above.
            l->release();
        } else {
            ++it;
        }
    }
}

void EventDispatcher::releaseFinger(Finger& f) {
    for (auto* l : f.claimers) l->release();
    f.claimers.clear();
    if (f.touch) f.touch->release();
    f.touch = nullptr;
}

void EventDispatcher::cancelAllClaims() {
    // Claimers are not told: no cancelled callback runs, and later moves or ups of these fingers
    // find no entry.
    for (auto& [id, f] : fingers_) releaseFinger(f);
    fingers_.clear();
}

bool EventDispatcher::reachable(const EventListener* l, bool forTouch, const Vec2* world) const {
    if (l->removed_ || !l->enabled_ || !l->node_) return false;
    const Node* node = l->node_;
    if (!node->isRunning()) return false;
    // Keys need only a running node, so a listener on a hidden node still receives them.
    if (!forTouch) return true;
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        // Only ancestors can clip a touch. The listener's own node is left out, so testing the
        // location against its bounds is up to its handler.
        if (world && n != node && !n->acceptsTouchesAt(*world)) return false;
    }
    return true;
}

std::vector<EventListener*> EventDispatcher::byPriority(EventListener::Kind kind) const {
    std::unordered_map<const Node*, size_t> order;
    // Without a root the map stays empty and no listener is found.
    if (root_) drawOrder(root_, order);
    std::vector<std::pair<size_t, EventListener*>> found;
    for (EventListener* l : listeners_) {
        if (l->removed_ || l->kind_ != kind) continue;
        auto it = order.find(l->node_);
        if (it == order.end()) continue;  // not in the running scene
        found.emplace_back(it->second, l);
    }
    // Topmost drawn first; listeners of one node in the order they were added.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second->order_ < b.second->order_;
    });
    std::vector<EventListener*> out;
    out.reserve(found.size());
    for (auto& [pos, l] : found) out.push_back(l);
    return out;
}

void EventDispatcher::dispatchTouchBegan(int finger, const Vec2& location) {
    if (!enabled_) return;
    // A finger that never ended (its up was lost while input was off) starts over.
    if (auto it = fingers_.find(finger); it != fingers_.end()) {
        // The old claimers lose the finger without an ended or cancelled call.
        releaseFinger(it->second);
        fingers_.erase(it);
    }
    Finger& f = fingers_[finger];
    f.touch = new Touch(finger, location);
    Touch* touch = f.touch;
    // This reference is for the duration of the call; the first one belongs to the finger entry,
    // which a handler may drop.
    touch->retain();
    ++dispatching_;
    std::vector<EventListener*> targets = byPriority(EventListener::Kind::TouchOneByOne);
    for (auto* l : targets) l->retain();
    EventTouch event(EventTouch::Phase::Began, touch);
    std::vector<EventListenerTouchOneByOne*> claimed;
    for (EventListener* base : targets) {
        if (event.isStopped()) break;
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        // Tested again for each listener, because an earlier handler may have switched input off,
        // hidden a node or removed a listener.
        if (!enabled_ || !reachable(l, true, &location) || !l->onTouchBegan) continue;
        Node* node = l->node_;
        // Keeps the node alive if its own handler detaches it from the tree.
        node->retain();
        event.setCurrentTarget(node);
        const bool claims = l->onTouchBegan(touch, &event);
        node->release();
        // A listener that removed itself while handling the touch gets no claim, even if it
        // returned true.
        if (claims && !l->removed_) {
            l->retain();
            claimed.push_back(l);
            if (l->isSwallowTouches()) break;
        }
    }
    for (auto* l : targets) l->release();
    --dispatching_;
    // The finger may have been restarted or dropped by a handler (nested dispatch, reset).
    auto it = fingers_.find(finger);
    // Comparing touches tells a restarted finger from the original. The reference held here keeps
    // the old address from being reused, so equal pointers mean the same touch.
    if (it != fingers_.end() && it->second.touch == touch) {
        for (auto* l : claimed) it->second.claimers.push_back(l);
    } else {
        for (auto* l : claimed) l->release();
    }
    touch->release();
    compact();
}

void EventDispatcher::dispatchTouchMoved(int finger, const Vec2& location) {
    if (!enabled_) return;
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    Touch* touch = it->second.touch;
    touch->retain();
    touch->moveTo(location);
    // Copied and retained because a handler may change or clear the finger's own list.
    std::vector<EventListenerTouchOneByOne*> claimers = it->second.claimers;
    for (auto* l : claimers) l->retain();
    ++dispatching_;
    EventTouch event(EventTouch::Phase::Moved, touch);
    for (auto* l : claimers) {
        if (event.isStopped() || !enabled_) break;
        // Visibility and clipping are not tested again: a claimed finger keeps sending moves after
        // it leaves a clipping ancestor or the node is hidden.
        if (l->removed_ || !l->enabled_ || !l->onTouchMoved) continue;
        Node* node = l->node_;
        node->retain();
        event.setCurrentTarget(node);
        l->onTouchMoved(touch, &event);
        node->release();
    }
    --dispatching_;
    for (auto* l : claimers) l->release();
    touch->release();
    compact();
}

void EventDispatcher::endFinger(int finger, const Vec2& location, EventTouch::Phase phase) {
    // With input off the entry stays in place until a new down of the same finger, or
    // cancelAllClaims, clears it.
    if (!enabled_) return;
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    // The finger is over: take it out before calling, so handlers see a clean state.
    Finger f = std::move(it->second);
    // Erasing releases nothing, as Finger holds plain pointers. The references now belong to f and
    // are given up by releaseFinger after the calls.
    fingers_.erase(it);
    f.touch->moveTo(location);
    ++dispatching_;
    EventTouch event(phase, f.touch);
    for (auto* l : f.claimers) {
        if (event.isStopped() || !enabled_) break;
        const auto& fn = phase == EventTouch::Phase::Ended ? l->onTouchEnded : l->onTouchCancelled;
        if (l->removed_ || !l->enabled_ || !fn) continue;
        Node* node = l->node_;
        node->retain();
        event.setCurrentTarget(node);
        fn(f.touch, &event);
        node->release();
    }
    --dispatching_;
    releaseFinger(f);
    compact();
}

void EventDispatcher::dispatchTouchEnded(int finger, const Vec2& location) {
    endFinger(finger, location, EventTouch::Phase::Ended);
}

void EventDispatcher::dispatchTouchCancelled(int finger, const Vec2& location) {
    endFinger(finger, location, EventTouch::Phase::Cancelled);
}

void EventDispatcher::dispatchKey(int keyCode, bool pressed) {
    if (!enabled_) return;
    ++dispatching_;
    std::vector<EventListener*> targets = byPriority(EventListener::Kind::Keyboard);
    for (auto* l : targets) l->retain();
    EventKeyboard event(keyCode, pressed);
    // Keys have no claims: each reachable listener gets the key, topmost node first, until a
    // handler stops the event or turns input off.
    for (EventListener* base : targets) {
        if (event.isStopped() || !enabled_) break;
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (!reachable(l, false, nullptr)) continue;
        const auto& fn = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (!fn) continue;
        Node* node = l->node_;
        node->retain();
        event.setCurrentTarget(node);
        fn(keyCode, &event);
        node->release();
    }
    for (auto* l : targets) l->release();
    --dispatching_;
    compact();
}

}  // namespace lv
