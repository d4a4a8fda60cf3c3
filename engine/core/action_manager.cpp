// ActionManager: per-target lists in the order targets first got an action. Removal during a
// step only clears the slot; the lists are compacted once no step is walking them.
#include "engine/core/action_manager.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/node.h"

namespace lv {

ActionManager::Target* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Target* t = find(target);
    if (!t) {
        targets_.push_back(std::make_unique<Target>());
        t = targets_.back().get();
        t->node = target;
        t->paused = paused || paused_.count(target) > 0;
        index_[target] = t;
    }
    action->retain();
    t->actions.push_back({action, frame_});
    ++t->live;
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Target* t = find(action->getTarget());
    if (!t) return;
    for (Entry& e : t->actions) {
        if (e.action == action) {
            e.action = nullptr;
            --t->live;
            dirty_ = true;
            action->stop();
            action->release();
            break;
        }
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* a = getActionByTag(tag, target)) removeAction(a);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Target* t = find(target);
    if (!t) return;
    // Take them out first: stopping an action may run code that adds new ones.
    std::vector<Action*> gone;
    for (Entry& e : t->actions) {
        if (e.action) gone.push_back(std::exchange(e.action, nullptr));
    }
    t->live = 0;
    dirty_ = true;
    // Detach the entry now: the node may be on its way out, and a new node at the same address
    // must not find it.
    index_.erase(target);
    t->node = nullptr;
    for (Action* a : gone) {
        a->stop();
        a->release();
    }
    compact();
}

void ActionManager::forgetTarget(Node* target) {
    paused_.erase(target);
    removeAllActionsFromTarget(target);
}

void ActionManager::removeAllActions() {
    std::vector<Node*> nodes;
    for (auto& t : targets_)
        if (t->node) nodes.push_back(t->node);
    for (Node* n : nodes) removeAllActionsFromTarget(n);
    paused_.clear();
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == kInvalidTag) return nullptr;
    if (const Target* t = find(target)) {
        for (const Entry& e : t->actions)
            if (e.action && e.action->getTag() == tag) return e.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Target* t = find(target);
    return t ? t->live : 0;
}

void ActionManager::pauseTarget(Node* target) {
    paused_.insert(target);
    if (Target* t = find(target)) t->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    paused_.erase(target);
    Target* t = find(target);
    if (!t || !t->paused) return;
    t->paused = false;
    // Resumed actions count from now, like new ones.
    for (Entry& e : t->actions) e.bornFrame = frame_;
}

void ActionManager::compact() {
    if (running_ > 0 || !dirty_) return;
    for (auto it = targets_.begin(); it != targets_.end();) {
        Target* t = it->get();
        t->actions.erase(std::remove_if(t->actions.begin(), t->actions.end(),
                                        [](const Entry& e) { return e.action == nullptr; }),
                         t->actions.end());
        if (t->actions.empty() || !t->node) {
            if (t->node) index_.erase(t->node);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
    dirty_ = false;
}

void ActionManager::update(double dt) {
    ++running_;
    for (size_t ti = 0; ti < targets_.size(); ++ti) {
        Target* t = targets_[ti].get();
        if (!t->node || t->paused || t->live == 0) continue;
        Node* node = t->node;
        node->retain();  // an action may remove (and so free) its own target
        for (size_t ai = 0; ai < t->actions.size(); ++ai) {
            if (t->paused || !t->node) break;
            Action* a = t->actions[ai].action;
            if (!a) continue;
            const double use = t->actions[ai].bornFrame == frame_ ? 0.0 : dt;
            a->retain();
            a->step(use);
            // Still ours (not removed by its own effect) and finished: retire it.
            if (t->actions[ai].action == a && a->isDone()) {
                t->actions[ai].action = nullptr;
                --t->live;
                dirty_ = true;
                a->stop();
                a->release();
            }
            a->release();
        }
        node->release();
    }
    --running_;
    compact();
}

}  // namespace lv
