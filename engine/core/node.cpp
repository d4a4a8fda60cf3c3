// Node: scene graph bookkeeping, transforms, and the glue to the director's scheduler, action
// manager and event dispatcher.
#include "engine/core/node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/action.h"
#include "engine/core/action_manager.h"
#include "engine/core/director.h"
#include "engine/core/draw_order.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/same_math.h"
#include "engine/core/scheduler.h"
#include "engine/core/touch.h"
#include "engine/trace/trace.h"

namespace lv {
namespace {
// One counter for all nodes, raised by insertChild and setLocalZOrder. Among siblings of equal
// local z, the higher number draws later, so on top.
uint64_t g_arrival = 0;
constexpr double kPi = 3.14159265358979323846;
}  // namespace

// Children may outlive this node if someone else retains them, so their parent_ is cleared before
// the release. The director's managers are then told to drop this node, because they know it by
// its plain address. No onExit is sent to the children from here.
Node::~Node() {
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    Director* d = Director::getInstance();
    d->getActionManager()->forgetTarget(this);
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getEventDispatcher().removeEventListenersForTarget(this);
}

Scheduler& Node::getScheduler() const {
    return *Director::getInstance()->getScheduler();
}
ActionManager& Node::getActionManager() const {
    return *Director::getInstance()->getActionManager();
}
EventDispatcher& Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

// Like the other setters below, this just stores the value: the transforms are worked out from the
// fields at each call, so there is no cached matrix to mark stale.
void Node::setPosition(const Vec2& p) {
    position_ = p;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
}
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

// Climbs for as long as each parent has cascadeOpacity_ set; the first one without it ends the
// chain and its own opacity is left out. The division rounds down: 128 under a parent of 128 gives
// 16384 / 255 = 64.
uint8_t Node::getDisplayedOpacity() const {
    if (parent_ && parent_->cascadeOpacity_) {
        return uint8_t(unsigned(opacity_) * parent_->getDisplayedOpacity() / 255u);
    }
    return opacity_;
}

// The same climb per channel, governed by cascadeColor_, so a node can pass on its opacity without
// its colour or the other way round.
Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) {
        const Color3B p = parent_->getDisplayedColor();
        return {uint8_t(unsigned(color_.r) * p.r / 255u), uint8_t(unsigned(color_.g) * p.g / 255u),
                uint8_t(unsigned(color_.b) * p.b / 255u)};
    }
    return color_;
}

void Node::markParentUnsorted() {
    if (parent_) parent_->childrenSorted_ = false;
}

// Takes a new arrival number even when z stays the same, which moves the node in front of its
// siblings of equal z.
void Node::setLocalZOrder(int z) {
    localZ_ = z;
    arrival_ = ++g_arrival;
    markParentUnsorted();
}

// ---- children -------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZ_ : 0);
}

// The tag is set before the node is attached, so an onEnter run by the insertion already sees it.
void Node::addChild(Node* child, int localZ, int tag) {
    if (child) child->tag_ = tag;
    addChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
    if (child) child->name_ = name;
    addChild(child, localZ);
}

// Adding does not move a node from one parent to another: it has to be removed from the old one
// first, otherwise the call logs and changes nothing.
void Node::addChild(Node* child, int localZ) {
    if (!child || child == this) return;
    if (child->parent_) {
        // A node has one parent: keep the tree sound and say so.
        lv::log("addChild: %s already has a parent", child->typeName());
        return;
    }
    insertChild(child, localZ);
}

// The child is fully linked before onEnter runs, so its handler can use its parent and siblings.
// The trace line also comes first, ahead of anything onEnter writes.
void Node::insertChild(Node* child, int localZ) {
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZ;
    child->arrival_ = ++g_arrival;
    children_.push_back(child);
    childrenSorted_ = false;
    if (!child->traceName_.empty()) {
        trace::emit("add", child->traceName_ + " z=" + std::to_string(localZ));
    }
    if (running_) child->onEnter();
}

// onExit and cleanup run while the child is still linked, so handlers can reach its parent. The
// release comes last because it may destroy the child.
void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // Look again: onExit handlers may have changed the children.
    it = std::find(children_.begin(), children_.end(), child);
    // When a handler has already removed the child, that inner call has given up the parent's
    // reference; going on would release it twice.
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

// The list is emptied before any handler runs. A handler that removes one of the old children
// finds nothing in children_, so no reference is released twice, and a child added meanwhile goes
// into the new list and stays.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    old.swap(children_);
    for (Node* child : old) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

// Looks at direct children, in drawing order: when tags repeat, the one drawn first is returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren())
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren())
        if (child->name_ == name) return child;
    return nullptr;
}

// Sorts lazily, when someone needs the order. std::sort may swap equal items, but arrival numbers
// differ between siblings, so the result is fixed. Removing a child keeps the rest in order and
// needs no new sort.
void Node::sortAllChildren() const {
    if (childrenSorted_) return;
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
    });
    childrenSorted_ = true;
}

// This is the live list, not a copy: adding or removing a child while looping over it invalidates
// the loop's iterators.
const std::vector<Node*>& Node::getChildren() const {
    sortAllChildren();
    return children_;
}

// ---- transforms -----------------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    const double rad = double(rotation_) * kPi / 180.0;
    const float c = float(math::cos(rad)), s = float(math::sin(rad));
    // Clockwise rotation in a y-up space, after scaling.
    Affine m;
    // With rotation 90 and scale 1, c is 0 and s is 1, so the point (1, 0) goes to (0, -1): a
    // clockwise quarter turn with y pointing up.
    m.a = c * scaleX_;
    m.b = -s * scaleX_;
    m.c = s * scaleY_;
    m.d = c * scaleY_;
    const Vec2 ap = getAnchorPointInPoints();
    // Translation so the pivot (anchor) maps to `position` (or, when the anchor is ignored for
    // position, to position + anchor: the lower-left corner sits at `position`).
    const Vec2 pivot = ignoreAnchor_ ? position_ + ap : position_;
    // Example: anchor point (50, 20), position (100, 100), scale 2, no rotation. The translation
    // is (100 - 100, 100 - 40) = (0, 60), and the anchor point lands on (100, 100) again.
    m.tx = pivot.x - (m.a * ap.x + m.c * ap.y);
    m.ty = pivot.y - (m.b * ap.x + m.d * ap.y);
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine m = nodeToParentTransform();
    // Each parent goes on the left, since a product applies its right side first. The whole chain
    // is recomputed per call, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
    return m;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    return worldToNodeTransform().apply(world);
}
Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return nodeToWorldTransform().apply(local);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

// The box is in the parent's coordinates and grows with rotation. It covers this node's content
// size, not its children.
Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- life cycle -----------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are entered: a child added by a handler is then entered at once by
    // insertChild, and the running_ test in the loop keeps it from being entered again.
    running_ = true;
    resume();
    // Index loop: an onEnter may add children.
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* child = children_[i];
        if (!child->running_) child->onEnter();
    }
}

void Node::onExit() {
    pause();
    // Cleared before the children leave, so a child added by one of their handlers is not entered
    // under a node that is going away.
    running_ = false;
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* child = children_[i];
        if (child->running_) child->onExit();
    }
}

// Stops actions and timers through the whole subtree. Event listeners stay registered; the
// destructor removes those.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->cleanup();
}

// Affects this node's own timers and actions. Children are not paused here; onExit reaches them by
// its own recursion.
void Node::pause() {
    getScheduler().pauseTarget(this);
    getActionManager().pauseTarget(this);
}

void Node::resume() {
    getScheduler().resumeTarget(this);
    getActionManager().resumeTarget(this);
}

// ---- drawing --------------------------------------------------------------------------------

void Node::draw(Renderer&, const Affine&) {}

namespace {
// The children of every node being visited, each visit's own range on top of its parent's: one
// array for the whole walk that keeps its memory, so a steady frame copies no child list.
std::vector<Node*> g_visiting;
}  // namespace

void Node::visit(Renderer& renderer, const Affine& parentWorld) {
    if (!visible_) return;
    // Worked out before anything is drawn, so a move made by drawing code shows at the next visit.
    const Affine world = parentWorld * nodeToParentTransform();
    sortAllChildren();
    // Hold the children: drawing code may change the tree. Indices, not pointers: nested
    // visits may grow the array.
    const size_t first = g_visiting.size();
    g_visiting.insert(g_visiting.end(), children_.begin(), children_.end());
    const size_t end = g_visiting.size();
    // All are retained before the first visit, because drawing one child could remove and destroy
    // a later one.
    for (size_t k = first; k < end; ++k) g_visiting[k]->retain();
    size_t i = first;
    // Children with negative z go behind the node. With children at -1, 0 and 2 the order is -1,
    // this node, 0, 2; i carries over to the second loop, so the walk resumes where this one
    // stopped.
    for (; i < end && g_visiting[i]->localZ_ < 0; ++i) g_visiting[i]->visit(renderer, world);
    // This node's own drawing queues at its global z, whatever kind of node it is; what its
    // children and later nodes draw queues at theirs.
    const float outer = currentGlobalZ();
    setCurrentGlobalZ(globalZ_);
    draw(renderer, world);
    // Put back before the remaining children are visited, so this node's global z does not leak
    // into what is drawn after it.
    setCurrentGlobalZ(outer);
    for (; i < end; ++i) g_visiting[i]->visit(renderer, world);
    for (size_t k = first; k < end; ++k) g_visiting[k]->release();
    // Drops this node's range and hands the array back to the parent's visit as it was. Nested
    // visits do the same, which keeps the indices of outer ranges valid.
    g_visiting.resize(first);
}

// ---- actions --------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // On a node that is not running the action is added paused, and the resume() in onEnter sets
    // it going. An action can therefore be given to a node before it joins the scene.
    getActionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    getActionManager().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    getActionManager().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    getActionManager().removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return getActionManager().getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return getActionManager().getNumberOfRunningActionsInTarget(this);
}

// ---- timers ---------------------------------------------------------------------------------

void Node::scheduleKeyed(std::function<void(float)> callback, std::string key, float interval,
                         unsigned int repeat, float delay) {
    // Timers follow the same rule as actions: added paused while the node is not running, until
    // onEnter resumes them.
    getScheduler().schedule(std::move(callback), this, std::move(key), interval, repeat, delay,
                            !running_);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
    scheduleKeyed(std::move(callback), key, interval, repeat, delay);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    scheduleKeyed(std::move(callback), key, 0, 0, delay);
}

// Keys are looked up together with the node, so other nodes may use the same key.
void Node::unscheduleKey(const std::string& key) {
    getScheduler().unschedule(this, key);
}
bool Node::isScheduledKey(const std::string& key) const {
    return getScheduler().isScheduled(const_cast<Node*>(this), key);
}

// The callback holds a plain pointer and does not retain the node; the destructor's
// unscheduleAllForTarget keeps it from being called on a dead node.
void Node::scheduleUpdate() {
    getScheduler().scheduleUpdate([this](float dt) { update(dt); }, this, !running_);
}
void Node::unscheduleUpdate() {
    // The update callback is found under the key "update", so unscheduleKey("update") stops it
    // too, and a custom timer should use another key.
    getScheduler().unschedule(this, "update");
}
void Node::unscheduleAllCallbacks() {
    getScheduler().unscheduleAllForTarget(this);
}

}  // namespace lv
