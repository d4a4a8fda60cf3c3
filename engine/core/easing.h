// Easing: the curve functions (t in 0..1, f(0) = 0, f(1) = 1) and the wrapper actions that run an
// inner interval action along them: back, bounce, elastic (with a period), exponential, sine and
// power (rate), each in / out / in-out.
#pragma once

#include "engine/core/action.h"

namespace lv::ease {
// Offers the easing curves as free functions and, on top of them, actions that wrap another
// interval action. ActionEase holds the shared wrapping and leaves curve() to its subclasses,
// which two macros generate: one for curves of t alone, one for curves that also use a stored
// parameter. A generated create leads through init to initWithAction; after that, update hands the
// inner action the curved time, with 0 and 1 passed on unchanged.
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
// The period is the length of one swing in units of t, so 0.3 fits about three swings into the
// run. Zero or less selects the default.
float elasticIn(float t, float period = 0.3f);
float elasticOut(float t, float period = 0.3f);
// Time is stretched to -1..1 before the wave is applied, so a period of 0.45 covers 0.225 of t.
float elasticInOut(float t, float period = 0.45f);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
// The rate is the exponent: 1 is linear, and 2 turns 0.5 into 0.25.
float powerIn(float t, float rate);
// Uses 1 / rate as the exponent, so the rate must not be zero.
float powerOut(float t, float rate);
float powerInOut(float t, float rate);
}  // namespace lv::ease

namespace lv {

// Runs `inner` with its time mapped through curve(); same duration as the inner action.
class ActionEase : public ActionInterval {
  public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }

  protected:
    // Returns false for a null inner action. It must have succeeded before the action is started
    // or updated, because those calls use inner_ without a null check.
    bool initWithAction(ActionInterval* inner);
    // Asked only for t other than exactly 0 and 1. The result may leave 0..1, as with the back and
    // elastic curves, and reaches the inner action unclamped.
    virtual float curve(float t) const = 0;
    // Null until initWithAction retains it; released in the destructor.
    ActionInterval* inner_ = nullptr;
};

// The expression is pasted into curve(), so it can name the argument t. clone() also clones the
// inner action, so that two wrappers never drive the same one.
#define LV_EASE_CLASS(Name, expr)                                          \
    class Name : public ActionEase {                                       \
      public:                                                              \
        static Name* create(ActionInterval* inner) {                       \
            return ::lv::createAutoreleased<Name>(inner);                  \
        }                                                                  \
        bool init(ActionInterval* inner) { return initWithAction(inner); } \
        Name* clone() const override { return create(inner_->clone()); }   \
                                                                           \
      protected:                                                           \
        float curve(float t) const override { return expr; }               \
    };

LV_EASE_CLASS(EaseBackIn, ease::backIn(t))
LV_EASE_CLASS(EaseBackOut, ease::backOut(t))
LV_EASE_CLASS(EaseBackInOut, ease::backInOut(t))
LV_EASE_CLASS(EaseBounceIn, ease::bounceIn(t))
LV_EASE_CLASS(EaseBounceOut, ease::bounceOut(t))
LV_EASE_CLASS(EaseBounceInOut, ease::bounceInOut(t))
LV_EASE_CLASS(EaseExponentialIn, ease::exponentialIn(t))
LV_EASE_CLASS(EaseExponentialOut, ease::exponentialOut(t))
LV_EASE_CLASS(EaseExponentialInOut, ease::exponentialInOut(t))
LV_EASE_CLASS(EaseSineIn, ease::sineIn(t))
LV_EASE_CLASS(EaseSineOut, ease::sineOut(t))
LV_EASE_CLASS(EaseSineInOut, ease::sineInOut(t))
#undef LV_EASE_CLASS

// Easings with a parameter: the elastic period, the power rate.
#define LV_EASE_PARAM_CLASS(Name, expr, fallback)                                \
    class Name : public ActionEase {                                             \
      public:                                                                    \
        static Name* create(ActionInterval* inner, float param = fallback) {     \
            return ::lv::createAutoreleased<Name>(inner, param);                 \
        }                                                                        \
        bool init(ActionInterval* inner, float param) {                          \
            param_ = param;                                                      \
            return initWithAction(inner);                                        \
        }                                                                        \
        Name* clone() const override { return create(inner_->clone(), param_); } \
        float getParameter() const { return param_; }                            \
                                                                                 \
      protected:                                                                 \
        float curve(float t) const override { return expr; }                     \
        float param_ = fallback;                                                 \
    };

LV_EASE_PARAM_CLASS(EaseElasticIn, ease::elasticIn(t, param_), 0.3f)
LV_EASE_PARAM_CLASS(EaseElasticOut, ease::elasticOut(t, param_), 0.3f)
LV_EASE_PARAM_CLASS(EaseElasticInOut, ease::elasticInOut(t, param_), 0.45f)
LV_EASE_PARAM_CLASS(EaseIn, ease::powerIn(t, param_), 2.0f)
LV_EASE_PARAM_CLASS(EaseOut, ease::powerOut(t, param_), 2.0f)
LV_EASE_PARAM_CLASS(EaseInOut, ease::powerInOut(t, param_), 2.0f)
#undef LV_EASE_PARAM_CLASS

}  // namespace lv
