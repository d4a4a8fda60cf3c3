// Action base classes. An action is a Ref the ActionManager runs on a target node. Interval
// actions keep their clock in double seconds and reach their target through update(t), t in
// 0..1, whose last call is exactly update(1) so end values are exact. Containers (sequence,
// repeat, spawn) pass time to their parts in seconds through progressTo(), so a sequence hands
// the time left over by a finished step to the next one, and instant or zero-length steps in a
// row all run in the same frame. Other modules derive from ActionInterval (override
// startWithTarget, update and clone) for actions of their own such as a progress-to.
#pragma once

#include <cstdint>

#include "engine/core/ref.h"

namespace lv {

class Node;

class Action : public Ref {
  public:
    // Binds the action to its target and captures start values.
    virtual void startWithTarget(Node* target);
    // Called when the action is removed, finished or not.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(double dt) = 0;
    virtual bool isDone() const = 0;
    // t in 0..1 (easings may go slightly past either end).
    virtual void update(float t) {}
    // A fresh, unstarted copy (autoreleased).
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

  protected:
    Action() = default;
    Node* target_ = nullptr;
    int tag_ = -1;
    // Set by stop(): containers stop walking their parts when a part's effect removed them.
    bool stopped_ = false;
};

class FiniteTimeAction : public Action {
  public:
    double getDuration() const { return duration_; }
    void setDuration(double d) { duration_ = d < 0 ? 0 : d; }
    FiniteTimeAction* clone() const override = 0;

    // Places the action at `seconds` since its start (0..duration, in double precision); at or
    // past the end (within 1e-6 s) it is exactly at its end.
    virtual void progressTo(double seconds);
    // Brings a started action to its end once (containers call it when passing a step).
    void finish();
    bool isFinished() const { return finished_; }

  protected:
    double duration_ = 0;
    bool finished_ = false;
    friend class Sequence;
    friend class Spawn;
    friend class Repeat;
    friend class RepeatForever;
    friend class ActionEase;
};

class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;

  protected:
    bool initWithDuration(double d) {
        setDuration(d);
        return true;
    }
    double elapsed_ = 0;
};

// Runs once, at the moment it is reached.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override { return finished_; }
    void update(float t) override;
    void progressTo(double seconds) override { update(1.0f); }
    ActionInstant* clone() const override = 0;

  protected:
    // The instant's effect, run once.
    virtual void execute() = 0;
};

}  // namespace lv
