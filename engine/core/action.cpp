// Action base classes: the clock of interval actions and the run-once rule of instant ones.
#include "engine/core/action.h"

#include "engine/core/scheduler.h"

namespace lv {

void Action::startWithTarget(Node* target) {
    target_ = target;
    stopped_ = false;
}
void Action::stop() {
    stopped_ = true;
}

// Places an action whose target is already bound. A zero duration with seconds at 0 goes straight
// to the end branch, so the division below never sees a zero there.
void FiniteTimeAction::progressTo(double seconds) {
    if (finished_) return;
    if (seconds >= duration_ - kTimeTolerance) {
        // Set before update(), so an effect that calls back into this action finds it finished and
        // returns at once.
        finished_ = true;
        update(1.0f);
    } else {
        update(float(seconds / duration_));
    }
}

void FiniteTimeAction::finish() {
    progressTo(duration_);
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    finished_ = false;
}

// A step of 0 seconds still calls update(0), which places a new action at its start.
void ActionInterval::step(double dt) {
    elapsed_ += dt;
    progressTo(elapsed_);
}

bool ActionInterval::isDone() const {
    return finished_;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    finished_ = false;
}

void ActionInstant::step(double) {
    update(1.0f);
}

void ActionInstant::update(float) {
    if (finished_) return;
    finished_ = true;
    execute();
}

}  // namespace lv
