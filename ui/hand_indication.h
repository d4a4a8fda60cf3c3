// The hint-hand layer every level but the cooking one lays over itself: a pointing hand that
// slides or blinks to show what to do, two pulsing rings that mark a spot, and the celebration
// particle bursts. Each operation starts one self-contained action; a finished one parks its
// sprite, invisible, far off screen. Relies on engine actions, sprites, particles and audio.
#pragma once

#include "ui/game_layer.h"

namespace lv {
class Event;
class ParticleSystem;
class Sprite;
class Touch;
}  // namespace lv

class Hand_Indication : public GameLayer {
  public:
    // Where idle sprites wait: far outside any screen (screen units, not design-scaled).
    static constexpr float kParkX = 100000000.0f;
    static constexpr float kParkY = 100000000.0f;

    LV_CREATE_FUNC(Hand_Indication)
    // A scene holding one new hint-hand layer.
    static lv::Scene* createScene() { return sceneWith<Hand_Indication>(); }

    bool init() override;
    const char* typeName() const override { return "Hand_Indication"; }

    // Positions are in the level layer's space, already design-scaled; rotations in degrees.
    // A `repeat` of lv::kRepeatForever runs until the sprite is hidden.
    void OneWayMove(lv::Vec2 from, lv::Vec2 to, int rotation, float delay, float scale,
                    unsigned int repeat);
    void TowWayMove(lv::Vec2 from, lv::Vec2 to, int rotation, float delay, float scale,
                    unsigned int repeat);
    void TowMove(lv::Vec2 a, lv::Vec2 b, lv::Vec2 c, int rotation, float delay, float scale,
                 unsigned int repeat);
    void Blink(lv::Vec2 position, int rotation, float delay, float scale, unsigned int repeat);
    void HideHand();

    void Round1Indi1(lv::Vec2 position, float delay, unsigned int repeat);
    void Round1Indi2(lv::Vec2 position, float delay, unsigned int repeat);
    void HideRound1();
    void HideRound2();

    // A burst at `position`: the small one, or the falling stars for the end of a level; it
    // starts, with "tool_particle.mp3", after `delay` s.
    void Particle(lv::Vec2 position, float delay, bool fallingStars);

    // Pulses `sprite` floor(times) times around base × design scale.
    void zoom_image(lv::Sprite* sprite, float baseScale, float times);
    void stop_image_zoom(lv::Sprite* sprite);

    // What the layer shows, for levels and tests.
    lv::Sprite* hand() const { return hand_; }
    lv::Sprite* ring1() const { return ring1_; }
    lv::Sprite* ring2() const { return ring2_; }
    // The newest burst, or null before the first.
    lv::ParticleSystem* particle() const { return particle_; }
    static lv::Vec2 parkingPoint() { return {kParkX, kParkY}; }

    Hand_Indication() = default;

  private:
    // Places, turns and scales the hand for a demonstration.
    void poseHand(lv::Vec2 at, int rotation, float scale);
    void ringPulse(lv::Sprite* ring, lv::Vec2 position, float delay, unsigned int repeat);
    static void park(lv::Sprite* sprite);

    lv::Sprite* hand_ = nullptr;
    lv::Sprite* ring1_ = nullptr;
    lv::Sprite* ring2_ = nullptr;
    lv::ParticleSystem* particle_ = nullptr;
};
