// The hint-hand layer: demonstrations on the hand sprite, pulses on the two rings, and particle
// bursts, each one self-contained action sequence that ends by parking its sprite off screen.
#include "ui/hand_indication.h"

#include <algorithm>
#include <cmath>

#include "common/design.h"
#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/sprite.h"

using namespace lv;

namespace {

// The tail every demonstration ends with: gone at once, then off screen.
FiniteTimeAction* fadeAndPark() {
    return Sequence::create(FadeTo::create(0, 0),
                            MoveTo::create(0, Hand_Indication::parkingPoint()));
}

}  // namespace

bool Hand_Indication::init() {
    // Builds all three sprites parked and transparent, so nothing shows until an operation poses
    // one. The operations use the sprites without a null check, so init() must have succeeded
    // before any of them is called.
    if (!Layer::init()) return false;
    setTraceName("Hand_Indication");
    const float mean = meanDesignScale();

    hand_ = Sprite::create("Hand_Indication.png");
    // Zero is only a placeholder: poseHand() sets the real scale before each demonstration.
    hand_->setScale(0, 0);
    hand_->setAnchorPoint({0.3f, 1.0f});  // the finger tip is the sprite's position
    hand_->setPosition(parkingPoint());
    hand_->setOpacity(0);
    addChild(hand_, 0);

    ring1_ = Sprite::create("Round_indication.png");
    ring1_->setScale(mean);
    ring1_->setPosition(parkingPoint());
    ring1_->setOpacity(0);
    addChild(ring1_, 0);

    ring2_ = Sprite::create("Round_indication.png");
    // ringPulse() sets no starting scale, so this ring's first pulse grows from nothing to 1.1 ×
    // mean, while ring1_ starts from its full size.
    ring2_->setScale(0);
    ring2_->setPosition(parkingPoint());
    ring2_->setOpacity(0);
    addChild(ring2_, 0);

    listenToTouches();  // it only keeps the touch point
    return true;
}

// Leaves opacity and running actions alone. If a demonstration may still be running, call
// HideHand() first, or both sequences drive the hand together.
void Hand_Indication::poseHand(Vec2 at, int rotation, float scale) {
    hand_->setPosition(at);
    hand_->setRotation(static_cast<float>(rotation));
    hand_->setScale(meanDesignScale() * scale);
}

// Stopping comes first, since a sequence left running would move or show the sprite again. The
// stopped sequence never reaches its own tail, so the tail's work is repeated here.
void Hand_Indication::park(Sprite* sprite) {
    sprite->stopAllActions();
    sprite->setOpacity(0);
    sprite->setPosition(parkingPoint());
}

void Hand_Indication::OneWayMove(Vec2 from, Vec2 to, int rotation, float delay, float scale,
                                 unsigned int repeat) {
    poseHand(from, rotation, scale);
    // The return to `from` happens while the hand is transparent, so each pass seems to start
    // afresh. A pass takes 1.5 s: delay 0.5 with repeat 3 ends after 5 s.
    auto* once = Sequence::create(FadeTo::create(0, 255), MoveTo::create(1.0, to),
                                  FadeTo::create(0.5, 0), MoveTo::create(0, from));
    hand_->runAction(
        Sequence::create(DelayTime::create(delay), Repeat::create(once, repeat), fadeAndPark()));
}

void Hand_Indication::TowWayMove(Vec2 from, Vec2 to, int rotation, float delay, float scale,
                                 unsigned int repeat) {
    poseHand(from, rotation, scale);
    // Each pass ends where it began, so the hand needs no hidden jump and is shown once, outside
    // the repeat. A pass takes 2 s.
    auto* once = Sequence::create(MoveTo::create(1.0, to), MoveTo::create(1.0, from));
    hand_->runAction(Sequence::create(DelayTime::create(delay), FadeTo::create(0, 255),
                                      Repeat::create(once, repeat), fadeAndPark()));
}

void Hand_Indication::TowMove(Vec2 a, Vec2 b, Vec2 c, int rotation, float delay, float scale,
                              unsigned int repeat) {
    poseHand(a, rotation, scale);
    // One visible stroke from a through b to c, then a hidden jump back to a; 2.5 s a pass.
    auto* once =
        Sequence::create(FadeTo::create(0, 255), MoveTo::create(1.0, b), MoveTo::create(1.0, c),
                         FadeTo::create(0.5, 0), MoveTo::create(0, a));
    hand_->runAction(
        Sequence::create(DelayTime::create(delay), Repeat::create(once, repeat), fadeAndPark()));
}

void Hand_Indication::Blink(Vec2 position, int rotation, float delay, float scale,
                            unsigned int repeat) {
    poseHand(position, rotation, scale);
    // Starts from the transparency that parking left, and each pass ends transparent again; 1 s a
    // pass.
    auto* once = Sequence::create(FadeTo::create(0.5, 255), FadeTo::create(0.5, 0));
    hand_->runAction(
        Sequence::create(DelayTime::create(delay), Repeat::create(once, repeat), fadeAndPark()));
}

void Hand_Indication::HideHand() {
    park(hand_);
}

void Hand_Indication::ringPulse(Sprite* ring, Vec2 position, float delay, unsigned int repeat) {
    const float mean = meanDesignScale();
    ring->setPosition(position);
    // Swings between 1.1 and 0.9 of the mean scale in 0.8 s a pass. With delay 1 and repeat 5 the
    // ring is parked after 1 + 0.1 + 4 = 5.1 s.
    auto* once =
        Sequence::create(ScaleTo::create(0.4, mean * 1.1f), ScaleTo::create(0.4, mean * 0.9f));
    ring->runAction(Sequence::create(DelayTime::create(delay), FadeTo::create(0.1, 255),
                                     Repeat::create(once, repeat), fadeAndPark()));
}

void Hand_Indication::Round1Indi1(Vec2 position, float delay, unsigned int repeat) {
    ringPulse(ring1_, position, delay, repeat);
}

void Hand_Indication::Round1Indi2(Vec2 position, float delay, unsigned int repeat) {
    ringPulse(ring2_, position, delay, repeat);
}

void Hand_Indication::HideRound1() {
    park(ring1_);
}
void Hand_Indication::HideRound2() {
    park(ring2_);
}

void Hand_Indication::Particle(Vec2 position, float delay, bool fallingStars) {
    ParticleSystem* burst = ParticleSystem::create(fallingStars ? "fallingstar.plist"
                                                                : "MV_ToolCompleteParticle.plist");
    burst->setScale(meanDesignScale());
    burst->setPosition(position);
    // Holds the emission back until resetSystem() restarts it after the delay.
    burst->stopSystem();
    addChild(burst, 0);
    particle_ = burst;
    // The restart acts on whichever burst is the newest when the delay ends.
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this] {
                                   if (particle_) particle_->resetSystem();
                                   audio().playEffect("tool_particle.mp3");
                               })));
}

void Hand_Indication::zoom_image(Sprite* sprite, float baseScale, float times) {
    if (!sprite) return;
    const float sx = designScaleX(), sy = designScaleY();
    // Clamped before the cast, because converting a negative float to unsigned is undefined. 2.7
    // gives 2 pulses, -1 gives 0.
    const auto pulses = static_cast<unsigned int>(std::floor(std::max(times, 0.0f)));
    // Each axis keeps its own design scale, unlike the hand and rings. With baseScale 0.5, sx 2
    // and sy 1, the sprite swells to (1.1, 0.55) and settles at (1, 0.5).
    auto* once =
        Sequence::create(ScaleTo::create(0.5, 1.1f * baseScale * sx, 1.1f * baseScale * sy),
                         ScaleTo::create(0.5, baseScale * sx, baseScale * sy));
    sprite->runAction(Repeat::create(once, pulses));
}

// Ends every action on the sprite, not just the zoom, and leaves the scale wherever the pulse had
// brought it.
void Hand_Indication::stop_image_zoom(Sprite* sprite) {
    if (sprite) sprite->stopAllActions();
}
