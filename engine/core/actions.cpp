// The concrete actions. Values are computed from the start captured in startWithTarget, and
// update(1) writes the exact end value.
#include "engine/core/actions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/core/scheduler.h"

namespace lv {
namespace {

// At t = 1 it returns b itself, because a + (b - a) can miss b by a float rounding.
float lerp(float a, float b, float t) {
    return t == 1.0f ? b : a + (b - a) * t;
}

// Rounds to the nearest byte: 0 to 255 at t = 0.5 gives 127.5, stored as 128. The clamp matters
// for easings that overshoot: t = 1.1 gives about 280, which would not fit a byte and is held at
// 255.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    if (t == 1.0f) return b;
    const float v = std::round(float(a) + (float(b) - float(a)) * t);
    return uint8_t(std::clamp(v, 0.0f, 255.0f));
}

// An action listed twice is retained twice, and releaseAll() gives back one reference per entry,
// so the counts match.
void retainAll(const std::vector<FiniteTimeAction*>& v) {
    for (auto* a : v) a->retain();
}
void releaseAll(std::vector<FiniteTimeAction*>& v) {
    for (auto* a : v) a->release();
    v.clear();
}
std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& in) {
    std::vector<FiniteTimeAction*> out;
    for (auto* a : in)
        if (a) out.push_back(a);
    return out;
}

}  // namespace

// ---- move -----------------------------------------------------------------------------------

MoveTo* MoveTo::create(double d, const Vec2& p) {
    return createAutoreleased<MoveTo>(d, p);
}
bool MoveTo::init(double d, const Vec2& p) {
    end_ = p;
    return initWithDuration(d);
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
    drift_ = Vec2();
}
// Whatever moved the target since the last update is kept as drift and added on top, so two moves
// on one node add up. Going from 0 to 100, the target stands at 50 at t = 0.5; if other code
// pushes it to 60, drift is 10, t = 0.6 places it at 70 and the end is 110, not 100.
void MoveTo::update(float t) {
    drift_ = drift_ + (target_->getPosition() - previous_);
    previous_ = Vec2(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)) + drift_;
    target_->setPosition(previous_);
}
MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

MoveBy* MoveBy::create(double d, const Vec2& delta) {
    return createAutoreleased<MoveBy>(d, delta);
}
bool MoveBy::init(double d, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(d);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}
// Same idea as MoveTo, but an outside move is folded into start_ itself, so no separate drift is
// needed. previous_ must hold exactly what was last written, or the action would count its own
// movement as an outside one.
void MoveBy::update(float t) {
    start_ = start_ + (target_->getPosition() - previous_);
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}
MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

// ---- scale ----------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(double d, float sx, float sy) {
    return createAutoreleased<ScaleTo>(d, sx, sy);
}
bool ScaleTo::init(double d, float sx, float sy) {
    endX_ = sx;
    endY_ = sy;
    return initWithDuration(d);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}
ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

// The factors are kept apart in byX_ and byY_ because startWithTarget() overwrites the end scale
// that init() stored. clone() needs the factors, not that computed end.
ScaleBy* ScaleBy::create(double d, float sx, float sy) {
    ScaleBy* a = createAutoreleased<ScaleBy>(d, sx, sy);
    a->byX_ = sx;
    a->byY_ = sy;
    return a;
}
// The end depends on the scale found at the start, so the base class must capture that first. A
// scale of 2 with factor 1.5 ends at 3; started again from there, as in a repeat, it ends at 4.5.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}
ScaleBy* ScaleBy::clone() const {
    return create(duration_, byX_, byY_);
}

// ---- rotate ---------------------------------------------------------------------------------

RotateTo* RotateTo::create(double d, float deg) {
    return createAutoreleased<RotateTo>(d, deg);
}
bool RotateTo::init(double d, float deg) {
    to_ = deg;
    return initWithDuration(d);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    // Picks the way round by adding or taking off one full turn. From 350 to 10 the raw difference
    // is -340, which becomes 20, so the node turns forward through 360 and ends at 370, the same
    // heading as 10. A difference of exactly 180 either way is left alone.
    diff_ = std::fmod(to_, 360.0f) - start_;
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(float t) {
    target_->setRotation(start_ + diff_ * t);
}
RotateTo* RotateTo::clone() const {
    return create(duration_, to_);
}

RotateBy* RotateBy::create(double d, float deg) {
    return createAutoreleased<RotateBy>(d, deg);
}
bool RotateBy::init(double d, float deg) {
    by_ = deg;
    return initWithDuration(d);
}
// The angle is not reduced to one turn here, so a by_ of 720 really spins the node twice.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    target_->setRotation(start_ + by_ * t);
}
RotateBy* RotateBy::clone() const {
    return create(duration_, by_);
}

// ---- fade and tint --------------------------------------------------------------------------

FadeTo* FadeTo::create(double d, uint8_t opacity) {
    return createAutoreleased<FadeTo>(d, opacity);
}
bool FadeTo::init(double d, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(d);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}
void FadeTo::update(float t) {
    target_->setOpacity(lerpByte(start_, end_, t));
}
FadeTo* FadeTo::clone() const {
    return create(duration_, end_);
}

FadeIn* FadeIn::create(double d) {
    auto* a = new FadeIn();
    a->init(d, 255);
    a->autorelease();
    return a;
}
FadeOut* FadeOut::create(double d) {
    auto* a = new FadeOut();
    a->init(d, 0);
    a->autorelease();
    return a;
}

TintTo* TintTo::create(double d, const Color3B& c) {
    return createAutoreleased<TintTo>(d, c);
}
bool TintTo::init(double d, const Color3B& c) {
    end_ = c;
    return initWithDuration(d);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}
void TintTo::update(float t) {
    target_->setColor({lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t),
                       lerpByte(start_.b, end_.b, t)});
}
TintTo* TintTo::clone() const {
    return create(duration_, end_);
}

// ---- jump -----------------------------------------------------------------------------------

JumpBy* JumpBy::create(double d, const Vec2& delta, float height, int jumps) {
    return createAutoreleased<JumpBy>(d, delta, height, jumps);
}
// At least one hop: with 0 the hop count in update() would stay 0 and the height would have no
// effect.
bool JumpBy::init(double d, const Vec2& delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    jumps_ = std::max(jumps, 1);
    return initWithDuration(d);
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}
void JumpBy::update(float t) {
    start_ = start_ + (target_->getPosition() - previous_);
    // Writes the landing point as start plus the whole delta, without going through the parabola's
    // arithmetic.
    if (t == 1.0f) {
        previous_ = start_ + delta_;
        target_->setPosition(previous_);
        return;
    }
    // Each hop is a parabola reaching `height` at its middle.
    const double hops = double(t) * jumps_;
    // The fraction is the place within the current hop, and 4·f·(1 - f) is 0 at both ends and 1 in
    // the middle. With 2 jumps of height 50, t = 0.25 gives hops 0.5 and the full 50, and t = 0.5
    // gives hops 1, fraction 0 and a touch-down between the jumps.
    const double frac = hops - std::floor(hops);
    const float hop = float(4.0 * height_ * frac * (1.0 - frac));
    previous_ = Vec2(start_.x + delta_.x * t, start_.y + delta_.y * t + hop);
    target_->setPosition(previous_);
}
JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

JumpTo* JumpTo::create(double d, const Vec2& position, float height, int jumps) {
    auto* a = new JumpTo();
    // The position passed as delta is only a placeholder. The real delta needs the target's
    // position and is worked out in startWithTarget().
    a->init(d, position, height, jumps);
    a->end_ = position;
    a->autorelease();
    return a;
}
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Must follow the base call, which captures start_. A target at x = 30 sent to x = 100 gets a
    // delta of 70, and a restart from another place gets a new one.
    delta_ = end_ - start_;
}
JumpTo* JumpTo::clone() const {
    return create(duration_, end_, height_, jumps_);
}

// ---- float tween and delay ------------------------------------------------------------------

ActionFloat* ActionFloat::create(double d, float from, float to, std::function<void(float)> fn) {
    return createAutoreleased<ActionFloat>(d, from, to, std::move(fn));
}
bool ActionFloat::init(double d, float from, float to, std::function<void(float)> fn) {
    from_ = from;
    to_ = to;
    fn_ = std::move(fn);
    return initWithDuration(d);
}
// Only the callback sees the value; the target is not touched. The last call passes exactly to_,
// and an empty function is skipped.
void ActionFloat::update(float t) {
    if (fn_) fn_(lerp(from_, to_, t));
}
ActionFloat* ActionFloat::clone() const {
    return create(duration_, from_, to_, fn_);
}

DelayTime* DelayTime::create(double d) {
    return createAutoreleased<DelayTime>(d);
}

// ---- instants -------------------------------------------------------------------------------

void Show::execute() {
    target_->setVisible(true);
}
void Hide::execute() {
    target_->setVisible(false);
}
void ToggleVisibility::execute() {
    target_->setVisible(!target_->isVisible());
}
Place* Place::create(const Vec2& p) {
    return createAutoreleased<Place>(p);
}
void Place::execute() {
    target_->setPosition(position_);
}
CallFunc* CallFunc::create(std::function<void()> fn) {
    return createAutoreleased<CallFunc>(std::move(fn));
}
void CallFunc::execute() {
    if (fn_) fn_();
}
CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return createAutoreleased<CallFuncN>(std::move(fn));
}
void CallFuncN::execute() {
    if (fn_) fn_(target_);
}
RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createAutoreleased<RemoveSelf>(cleanup);
}
// This can drop the last outside reference to the target while its action is still running.
// ActionManager::update() holds a reference to both node and action until the step returns.
void RemoveSelf::execute() {
    target_->removeFromParentAndCleanup(cleanup_);
}

// ---- sequence -------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}
// Nulls go first so that steps_ and starts_ share their indices. Each start is the sum of the
// durations before it: steps of 1, 0 and 2 seconds start at 0, 1 and 1, and the total is 3.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    steps_ = withoutNulls(actions);
    retainAll(steps_);
    double t = 0;
    for (auto* a : steps_) {
        starts_.push_back(t);
        t += a->getDuration();
    }
    return initWithDuration(t);
}
Sequence::~Sequence() {
    releaseAll(steps_);
}
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    started_ = 0;
}
void Sequence::stop() {
    // current_ below started_ means the current step has been started and not yet passed. Steps
    // already passed were stopped by progressTo(), and later ones never began.
    if (current_ < started_ && current_ < steps_.size() && !stopped_) steps_[current_]->stop();
    ActionInterval::stop();
}
// Turns the fraction back into seconds, since the steps are timed in seconds.
void Sequence::update(float t) {
    progressTo(double(t) * duration_);
}

// Walks as many steps as the time covers. With steps of 1, 0 and 2 seconds, progressTo(1.5) ends
// the first, starts and ends the second, then starts the third and places it at 0.5, all in one
// call. A step that removes the sequence sets stopped_, which ends the walk.
void Sequence::progressTo(double seconds) {
    if (finished_) return;
    // The target may be freed by a step (a remove-self); keep it until the walk is over.
    while (current_ < steps_.size() && !stopped_) {
        FiniteTimeAction* s = steps_[current_];
        // Starts a step only when it is first reached, so it captures the values its predecessors
        // left behind. started_ keeps later frames from starting it again and resetting it.
        if (started_ <= current_) {
            // Negative time, from an update() with t below 0, leaves the first step unstarted.
            if (seconds < starts_[current_] - kTimeTolerance) break;
            s->startWithTarget(target_);
            started_ = current_ + 1;
        }
        const double local = seconds - starts_[current_];
        const bool passes = local >= s->getDuration() - kTimeTolerance;
        // A passed step gets its exact duration rather than the overshoot, so it lands on its end
        // value; the surplus goes to the next step through its own start time.
        s->progressTo(passes ? s->getDuration() : std::max(local, 0.0));
        // A step at its end that is not finished (a repeat held back by its round cap) keeps
        // the sequence on it until it is.
        if (!passes || !s->isFinished()) break;
        // Advance before stopping the step: if that stop leads back into Sequence::stop(), the
        // finished step no longer counts as the current one.
        ++current_;
        s->stop();
    }
    // An empty sequence is finished on its first call. One stopped midway still has steps left and
    // stays unfinished.
    if (current_ >= steps_.size()) finished_ = true;
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto* a : steps_) copies.push_back(a->clone());
    return create(copies);
}

// ---- spawn ----------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}
bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    parts_ = withoutNulls(actions);
    retainAll(parts_);
    double d = 0;
    // The spawn lasts as long as its longest part.
    for (auto* a : parts_) d = std::max(d, a->getDuration());
    return initWithDuration(d);
}
Spawn::~Spawn() {
    releaseAll(parts_);
}
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto* a : parts_) a->startWithTarget(target);
}
void Spawn::stop() {
    // Finished parts were already stopped in progressTo().
    for (auto* a : parts_)
        if (!a->isFinished()) a->stop();
    ActionInterval::stop();
}
void Spawn::update(float t) {
    progressTo(double(t) * duration_);
}
// Gives every unfinished part the same time, capped at its own duration. With parts of 1 and 3
// seconds, progressTo(2) ends and stops the first and places the second at 2. The spawn finishes
// once no part is left unfinished, so a repeat held back by its round cap keeps it open; with no
// parts it finishes at once.
void Spawn::progressTo(double seconds) {
    if (finished_) return;
    bool all = true;
    for (auto* a : parts_) {
        if (a->isFinished()) continue;
        a->progressTo(std::min(std::max(seconds, 0.0), a->getDuration()));
        if (a->isFinished()) {
            a->stop();
        } else {
            all = false;
        }
    }
    if (all) finished_ = true;
}
Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto* a : parts_) copies.push_back(a->clone());
    return create(copies);
}

// ---- repeat ---------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return createAutoreleased<Repeat>(action, times);
}
bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    times_ = times;
    // The total covers all rounds: 0.5 seconds repeated 4 times lasts 2.
    return initWithDuration(action->getDuration() * double(times));
}
Repeat::~Repeat() {
    if (inner_) inner_->release();
}
void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    round_ = 0;
    // With zero times the inner action is never started, and the first progressTo() skips its loop
    // and finishes.
    if (times_ > 0) inner_->startWithTarget(target);
}
void Repeat::stop() {
    // After the last round the inner action has already been stopped, so only an open round needs
    // it.
    if (round_ < times_ && !stopped_) inner_->stop();
    ActionInterval::stop();
}
void Repeat::update(float t) {
    progressTo(double(t) * duration_);
}
// Plays every round the time covers. With rounds of 1 second and 3 times, progressTo(2.5) ends two
// rounds and places the third at 0.5. Rounds of no length all count as over at once, so
// kMaxRoundsPerFrame bounds how many run in one call; the rest wait for later calls.
void Repeat::progressTo(double seconds) {
    if (finished_) return;
    const double d = inner_->getDuration();
    unsigned int rounds = 0;
    while (round_ < times_ && !stopped_) {
        // Measured from the start of the whole repeat, not by subtracting round after round, so
        // rounding errors do not build up.
        const double local = seconds - double(round_) * d;
        if (local < d - kTimeTolerance || rounds == kMaxRoundsPerFrame) {
            // When the cap stopped the walk, the freshly started round gets no time yet.
            if (rounds < kMaxRoundsPerFrame) inner_->progressTo(std::max(local, 0.0));
            break;
        }
        // This round is over: end it exactly and start the next with the time left over.
        inner_->progressTo(d);
        // An inner part held back by its own cap finishes in a later frame.
        if (!inner_->isFinished()) break;
        ++rounds;
        ++round_;
        inner_->stop();
        // Started right away, so the next pass or the next frame always meets a started inner
        // action. Its start values are captured again, which is how a relative move carries on
        // from where the last round ended.
        if (round_ < times_ && !stopped_) inner_->startWithTarget(target_);
    }
    if (round_ >= times_) finished_ = true;
}
Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}
bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    return true;
}
RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}
// Keeps its own clock in local_, the time within the current round only, so it does not grow with
// the number of rounds.
void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    local_ = 0;
    inner_->startWithTarget(target);
}
void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}
void RepeatForever::step(double dt) {
    local_ += dt;
    const double d = inner_->getDuration();
    // The loop below takes d off local_ each round, so with d at 0 it would never come to an end.
    if (d <= kTimeTolerance) {
        // A round of no length runs once a frame instead of without end.
        inner_->progressTo(d);
        inner_->stop();
        inner_->startWithTarget(target_);
        local_ = 0;
        return;
    }
    // Runs each round that fits and carries the rest over. With 1-second rounds, local_ at 0.9 and
    // dt 0.3, the round ends at 1.2, the next one starts and is placed at 0.2. A round whose
    // effect removes this action sets stopped_, and nothing is started or moved after that.
    while (local_ >= d - kTimeTolerance && !stopped_) {
        inner_->progressTo(d);
        inner_->stop();
        local_ -= d;
        if (!stopped_) inner_->startWithTarget(target_);
    }
    // The tolerance can end a round slightly early and leave local_ just below 0, hence the floor.
    if (!stopped_) inner_->progressTo(std::max(local_, 0.0));
}
RepeatForever* RepeatForever::clone() const {
    // The cast holds because init() takes an ActionInterval, whose clone() returns an
    // ActionInterval too.
    return create(static_cast<ActionInterval*>(inner_->clone()));
}

}  // namespace lv
