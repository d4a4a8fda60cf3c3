// The actions games run on nodes: move, scale, rotate, fade, tint, jump, show / hide / place,
// delay, call a function, remove self, sequence, spawn, repeat n, repeat for ever, and a float
// tween for other modules' properties. Every factory returns an autoreleased action; clone()
// gives a fresh copy. Durations are seconds.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/geometry.h"

namespace lv {

class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(double duration, const Vec2& position);
    bool init(double duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

  protected:
    // Like the by-actions, a move to a point adds only its own part, so moves running at the
    // same time on one node (a slide and a bounce) sum; drift_ is what the others added.
    Vec2 start_, end_, previous_, drift_;
};

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(double duration, const Vec2& delta);
    bool init(double duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;

  protected:
    // previous_ is where this action last put the target: a move made meanwhile by another
    // action (a slide under a bounce) is carried along instead of undone.
    Vec2 start_, delta_, previous_;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(double duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(double duration, float sx, float sy);
    bool init(double duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

  protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(double duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(double duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;

  private:
    float byX_ = 1, byY_ = 1;
    friend class ScaleTo;
};

// Turns the short way round to the given angle.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(double duration, float degrees);
    bool init(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

  private:
    float to_ = 0, start_ = 0, diff_ = 0;
};

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(double duration, float degrees);
    bool init(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;

  private:
    float by_ = 0, start_ = 0;
};

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(double duration, uint8_t opacity);
    bool init(double duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

  protected:
    uint8_t start_ = 255, end_ = 255;
};

class FadeIn : public FadeTo {
  public:
    static FadeIn* create(double duration);
    FadeIn* clone() const override { return create(duration_); }
};

class FadeOut : public FadeTo {
  public:
    static FadeOut* create(double duration);
    FadeOut* clone() const override { return create(duration_); }
};

class TintTo : public ActionInterval {
  public:
    static TintTo* create(double duration, const Color3B& color);
    static TintTo* create(double duration, uint8_t r, uint8_t g, uint8_t b) {
        return create(duration, Color3B{r, g, b});
    }
    bool init(double duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

  private:
    Color3B start_, end_;
};

// `jumps` hops of `height` above the straight line while moving by `delta`.
class JumpBy : public ActionInterval {
  public:
    static JumpBy* create(double duration, const Vec2& delta, float height, int jumps);
    bool init(double duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;

  protected:
    Vec2 start_, delta_, previous_;  // previous_: as in MoveBy
    float height_ = 0;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
  public:
    static JumpTo* create(double duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;

  private:
    Vec2 end_;
};

// Calls fn(value) with value going from `from` to `to` (a hook for any float property).
class ActionFloat : public ActionInterval {
  public:
    static ActionFloat* create(double duration, float from, float to,
                               std::function<void(float)> fn);
    bool init(double duration, float from, float to, std::function<void(float)> fn);
    void update(float t) override;
    ActionFloat* clone() const override;

  private:
    float from_ = 0, to_ = 0;
    std::function<void(float)> fn_;
};

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(double duration);
    bool init(double duration) { return initWithDuration(duration); }
    DelayTime* clone() const override { return create(duration_); }
};

class Show : public ActionInstant {
  public:
    LV_CREATE_FUNC(Show)
    bool init() { return true; }
    Show* clone() const override { return create(); }

  protected:
    void execute() override;
};

class Hide : public ActionInstant {
  public:
    LV_CREATE_FUNC(Hide)
    bool init() { return true; }
    Hide* clone() const override { return create(); }

  protected:
    void execute() override;
};

class ToggleVisibility : public ActionInstant {
  public:
    LV_CREATE_FUNC(ToggleVisibility)
    bool init() { return true; }
    ToggleVisibility* clone() const override { return create(); }

  protected:
    void execute() override;
};

class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position) {
        position_ = position;
        return true;
    }
    Place* clone() const override { return create(position_); }

  protected:
    void execute() override;

  private:
    Vec2 position_;
};

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn) {
        fn_ = std::move(fn);
        return true;
    }
    CallFunc* clone() const override { return create(fn_); }

  protected:
    void execute() override;

  private:
    std::function<void()> fn_;
};

// Like CallFunc, with the target node as argument.
class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    bool init(std::function<void(Node*)> fn) {
        fn_ = std::move(fn);
        return true;
    }
    CallFuncN* clone() const override { return create(fn_); }

  protected:
    void execute() override;

  private:
    std::function<void(Node*)> fn_;
};

class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup) {
        cleanup_ = cleanup;
        return true;
    }
    RemoveSelf* clone() const override { return create(cleanup_); }

  protected:
    void execute() override;

  private:
    bool cleanup_ = true;
};

// The steps one after another; nullptr entries are skipped, so the familiar
// `Sequence::create(a, b, nullptr)` form works as well as `Sequence::create({a, b})`.
class Sequence : public ActionInterval {
  public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    template <class... More>
    static Sequence* create(FiniteTimeAction* first, FiniteTimeAction* second, More... more) {
        return create(
            std::vector<FiniteTimeAction*>{first, second, static_cast<FiniteTimeAction*>(more)...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void progressTo(double seconds) override;
    Sequence* clone() const override;

  private:
    std::vector<FiniteTimeAction*> steps_;
    std::vector<double> starts_;
    size_t current_ = 0;  // first step not yet finished
    size_t started_ = 0;  // steps [0, started_) have been started
};

// The actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    template <class... More>
    static Spawn* create(FiniteTimeAction* first, FiniteTimeAction* second, More... more) {
        return create(
            std::vector<FiniteTimeAction*>{first, second, static_cast<FiniteTimeAction*>(more)...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void progressTo(double seconds) override;
    Spawn* clone() const override;

  private:
    std::vector<FiniteTimeAction*> parts_;
};

// The action `times` times in a row (any count up to 4294967295).
class Repeat : public ActionInterval {
  public:
    // Rounds one frame runs at the most. Short repeats of instant or zero-length steps all run in
    // the frame they are reached, as the frame rule wants; a count far beyond (a "for ever"
    // written as a huge count of a zero-length action) would run billions of rounds in one frame
    // and hang. A capped repeat is not finished: the next frame carries on from the round it
    // reached, so no round is lost, and a sequence holding it moves on only after its last round.
    static constexpr unsigned int kMaxRoundsPerFrame = 1000;

    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool init(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void progressTo(double seconds) override;
    Repeat* clone() const override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

  private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned int times_ = 1;
    uint64_t round_ = 0;  // rounds finished so far
};

class RepeatForever : public Action {
  public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    ActionInterval* getInnerAction() const { return inner_; }

  private:
    ActionInterval* inner_ = nullptr;
    double local_ = 0;  // time inside the current round
};

}  // namespace lv
