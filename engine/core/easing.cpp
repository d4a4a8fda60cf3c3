// Easing curves and the wrapper action. Every curve maps 0 to 0 and 1 to 1 exactly.
#include "engine/core/easing.h"

#include <cmath>

#include "engine/core/same_math.h"

namespace lv::ease {
namespace {
constexpr float kPi = 3.14159265358979f;
// Sets how far the back curves run past their ends: with this value backIn dips to about -0.1 near
// t = 0.42 before it rises to 1.
constexpr float kOvershoot = 1.70158f;
}  // namespace

float backIn(float t) {
    return t * t * ((kOvershoot + 1) * t - kOvershoot);
}
float backOut(float t) {
    t -= 1;
    return t * t * ((kOvershoot + 1) * t + kOvershoot) + 1;
}
// Two half-size back curves joined at t = 0.5, where the second branch takes over with t = -1 and
// gives (-(o + 1) + o) / 2 + 1 = 0.5.
float backInOut(float t) {
    const float o = kOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return t * t * ((o + 1) * t - o) / 2;
    t -= 2;
    return t * t * ((o + 1) * t + o) / 2 + 1;
}

// Four parabolas of equal steepness. Neighbours meet at height 1, since 7.5625 is 2.75 squared: at
// t = 1 / 2.75 the first gives 1, and the second gives 0.25 + 0.75.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceIn(float t) {
    return 1 - bounceOut(1 - t);
}
float bounceInOut(float t) {
    if (t < 0.5f) return (1 - bounceOut(1 - 2 * t)) * 0.5f;
    return bounceOut(2 * t - 1) * 0.5f + 0.5f;
}

float elasticIn(float t, float period) {
    if (t == 0 || t == 1) return t;
    if (period <= 0) period = 0.3f;
    // A quarter period of shift puts the sine at -1 when t reaches 1, so the negated product ends
    // at 1.
    const float s = period / 4;
    t -= 1;
    return -math::pow(2.0f, 10 * t) * math::sin((t - s) * 2 * kPi / period);
}
float elasticOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    if (period <= 0) period = 0.3f;
    const float s = period / 4;
    return math::pow(2.0f, -10 * t) * math::sin((t - s) * 2 * kPi / period) + 1;
}
float elasticInOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    if (period <= 0) period = 0.45f;
    const float s = period / 4;
    t = t * 2 - 1;
    if (t < 0) return -0.5f * math::pow(2.0f, 10 * t) * math::sin((t - s) * 2 * kPi / period);
    return math::pow(2.0f, -10 * t) * math::sin((t - s) * 2 * kPi / period) * 0.5f + 1;
}

// The power alone would start at 2^-10, about 0.001, so both ends are given as constants.
float exponentialIn(float t) {
    return t == 0 ? 0 : (t == 1 ? 1 : math::pow(2.0f, 10 * (t - 1)));
}
float exponentialOut(float t) {
    return t == 1 ? 1 : (t == 0 ? 0 : 1 - math::pow(2.0f, -10 * t));
}
float exponentialInOut(float t) {
    if (t == 0 || t == 1) return t;
    if (t < 0.5f) return 0.5f * math::pow(2.0f, 10 * (2 * t - 1));
    return 0.5f * (2 - math::pow(2.0f, -10 * (2 * t - 1)));
}

float sineIn(float t) {
    return t == 1 ? 1 : 1 - math::cos(t * kPi / 2);
}
float sineOut(float t) {
    return t == 1 ? 1 : math::sin(t * kPi / 2);
}
float sineInOut(float t) {
    return t == 1 ? 1 : -0.5f * (math::cos(kPi * t) - 1);
}

float powerIn(float t, float rate) {
    return math::pow(t, rate);
}
// The inverse of powerIn, not its mirror image: at rate 2, t = 0.25 gives 0.5. The rate must not
// be 0.
float powerOut(float t, float rate) {
    return math::pow(t, 1 / rate);
}
float powerInOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * math::pow(t, rate);
    return 1 - 0.5f * math::pow(2 - t, rate);
}

}  // namespace lv::ease

namespace lv {

bool ActionEase::initWithAction(ActionInterval* inner) {
    if (!inner) return false;
    inner_ = inner;
    inner_->retain();
    return initWithDuration(inner->getDuration());
}
ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}
// The inner action must have its target before update() passes it any time.
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}
void ActionEase::stop() {
    if (!stopped_) inner_->stop();
    ActionInterval::stop();
}
// Back and elastic curves leave the range 0 to 1 on the way, so the inner action must accept such
// times.
void ActionEase::update(float t) {
    // The end points are exact whatever the curve's float rounding.
    inner_->update(t == 0 ? 0.0f : (t == 1 ? 1.0f : curve(t)));
}

}  // namespace lv
