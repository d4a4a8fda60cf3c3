// The love meter by the water: pressing and holding on the couple makes them kiss, a tick a
// second, and each kiss raises the meter while nobody is watching; every 10 s a passer-by walks
// across the front and, while in view, each kiss lowers it instead. A full meter is the win.
// Built on the shared level skeleton in levels/level_base.h; the watching state is the
// passers-by's node tags, the one-shot win the couple's opacity.
#pragma once

#include "levels/level_base.h"
#include "levels/waterside.h"

namespace lv {
class ParticleSystem;
class ProgressTimer;
class SkeletonAnimation;
}  // namespace lv

class level_6 : public LevelBase, public WatersideScenery {
  public:
    // Where the couple stands (the touch target), in design points.
    static constexpr float kCoupleX = 199, kCoupleY = 387;
    // The passers-by's tags: away, in view and watching, and set aside while the other one
    // walks (a boy walk sets the girl's, a girl walk the boy's; neither away nor watching).
    static constexpr int kAway = 2;
    static constexpr int kWatching = 10;
    static constexpr int kGirlAside = 5555;
    static constexpr int kBoyAside = 5000;
    // Meter points a kiss adds or takes away, and the level from which the next kiss wins.
    static constexpr float kStep = 3;
    static constexpr float kWinsFrom = 96;

    LV_CREATE_FUNC(level_6)
    static lv::Scene* createScene() { return sceneWith<level_6>(); }
    const char* typeName() const override { return "level_6"; }

    bool onTouchBegan(lv::Touch* touch, lv::Event* event) override;
    void onTouchEnded(lv::Touch* touch, lv::Event* event) override;
    void onTouchCancelled(lv::Touch* touch, lv::Event* event) override;

    // ---- the level's own steps -----------------------------------------------------------
    void start_progress(float dt = 0);   // one kiss tick
    void girl_boy_Action(float dt = 0);  // one passer-by walk, picked at random
    void walk_sound_start();
    void walk_sound_stop();

    // ---- what the waterside shows, for tests ---------------------------------------------
    // 1 while a hold on the couple is in progress.
    int pressing() const { return holdInProgress() ? 1 : 0; }
    float meter() const;
    lv::ProgressTimer* loveMeter() const { return meter_; }
    lv::Sprite* meterFrame() const { return meterFrame_; }
    lv::ParticleSystem* kissParticles() const { return kiss_; }
    lv::SkeletonAnimation* couple() const { return couple_; }
    lv::SkeletonAnimation* boy() const { return boy_; }
    lv::SkeletonAnimation* girl() const { return girl_; }
    lv::SkeletonAnimation* boat() const { return boat_; }

    level_6();

  protected:
    bool buildLevel() override;
    void countdownStarted() override;
    void timeRanOut() override;

  private:
    // The waterside (WatersideScenery) with the boat, the couple, the passers-by, the time
    // display, the meter and the kiss hearts.
    void addScenery();
    // The release's steps without its input lock: ticks stopped, hearts stopped, the couple
    // back to "Idal", the finger free.
    void stopKissing();
    void showComplete(float dt);  // the win's hand-off, two seconds after it
    // The holding finger has let go (released or cut off): stopKissing, then 0.5 s without
    // input.
    void letGo();

    unsigned walkSoundId_ = 0;
    lv::SkeletonAnimation* boy_ = nullptr;
    lv::SkeletonAnimation* girl_ = nullptr;
    lv::SkeletonAnimation* boat_ = nullptr;
    lv::SkeletonAnimation* couple_ = nullptr;
    lv::ParticleSystem* kiss_ = nullptr;
    lv::Sprite* meterFrame_ = nullptr;
    lv::ProgressTimer* meter_ = nullptr;
};
