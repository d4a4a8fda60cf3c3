// ActionManager: the running actions of every target node, stepped by the director in step 3 of
// each frame. An action added in frame N is started at once and gets its first time in frame
// N + 1 (in frame N it is only placed at its start, so its leading instant steps run then).
// Actions of a paused target (a node that is not running, or one paused by hand) wait, and so do
// actions added to it while it is paused, until it resumes. Safe against actions that add,
// stop or remove actions, or free their own target, while they run.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lv {

class Action;
class Node;

class ActionManager {
  public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // A paused target stays paused, with or without actions, until resumed or gone.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // The target is being destroyed: its actions go, and so does its pause (a new node at the
    // same address must not inherit it).
    void forgetTarget(Node* target);

    void setFrame(uint64_t frame) { frame_ = frame; }
    void update(double dt);

  private:
    struct Entry {
        Action* action = nullptr;  // retained; nullptr once removed
        uint64_t bornFrame = 0;
    };
    struct Target {
        Node* node = nullptr;
        std::vector<Entry> actions;
        size_t live = 0;
        bool paused = false;
    };
    Target* find(const Node* target) const;
    void compact();

    std::vector<std::unique_ptr<Target>> targets_;
    std::unordered_map<const Node*, Target*> index_;
    // Paused targets, kept apart from their action lists, which go when their last action does.
    std::unordered_set<const Node*> paused_;
    uint64_t frame_ = 0;
    int running_ = 0;
    bool dirty_ = false;
};

}  // namespace lv
