// TransitionFade: counts its own time with an update timer and reports the veil; the director
// does the swapping.
#include "engine/core/transition.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"

namespace lv {

TransitionFade* TransitionFade::create(double duration, Scene* incoming, Color3B color) {
    return createAutoreleased<TransitionFade>(duration, incoming, color);
}

bool TransitionFade::init(double duration, Scene* incoming, Color3B color) {
    if (!incoming || !Scene::init()) return false;
    duration_ = std::max(duration, 0.0);
    color_ = color;
    in_ = incoming;
    in_->retain();
    return true;
}

TransitionFade::~TransitionFade() {
    if (in_) in_->release();
    if (out_) out_->release();
}

void TransitionFade::setOutgoing(Scene* outgoing) {
    if (outgoing) outgoing->retain();
    if (out_) out_->release();
    out_ = outgoing;
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    scheduleUpdate();
}

void TransitionFade::update(float) {
    // The scheduler's own dt is a float; count in the director's double steps instead.
    elapsed_ += Director::getInstance()->getDeltaTime();
}

Node* TransitionFade::shownScene() const {
    const bool firstHalf = elapsed_ < duration_ / 2 - 1e-6;
    if (firstHalf && out_) return out_;
    return in_;
}

Color4B TransitionFade::veil() const {
    if (duration_ <= 0) return {color_.r, color_.g, color_.b, 0};
    const double half = duration_ / 2;
    const double e = std::clamp(elapsed_, 0.0, duration_);
    const double a = e < half ? e / half : (duration_ - e) / half;
    // The clock is a sum of frame steps; the tolerance keeps a quarter of 1.0 s at exactly half.
    const double alpha = std::floor(std::clamp(a, 0.0, 1.0) * 255 + 0.5 + 1e-6);
    return {color_.r, color_.g, color_.b, uint8_t(std::min(alpha, 255.0))};
}

}  // namespace lv
