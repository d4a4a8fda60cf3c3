// The bride's first cooking: kitchen items tapped in a fixed order cook three dishes (an
// omelette of oil, salt, egg and onion in the pan, a cup of tea, buttered bread), the cooking
// clock swings in while the pan is on the stove, and the bride carries each dish to the dining
// table. The kitchen keeps its own clock from 120 s, which only shows the time; after the third
// dish falling stars play and the settings panel opens. No hint hand, voices or result layers.
#pragma once

#include <string>

#include "levels/level_base.h"

namespace lv {
class Label;
class ParticleSystem;
class SkeletonAnimation;
class Sprite;
}  // namespace lv

class CookingView : public LevelBase {
  public:
    // Indexes into the kitchen items that the taps use.
    static constexpr int kSalt = 1, kOil = 2, kBreadPacket = 6, kButter = 11, kTea = 13,
                         kOnion = 15, kEggTrayBack = 17, kEgg = 18;
    static constexpr int kItems = 20;
    static const char* const kItemFiles[kItems];
    static constexpr const char* kOmeletHint =
        "Tap on the Oil + Salt + Eggs + Onion + Cooking Pan to Prepare an Omelet.";
    static constexpr const char* kTeaHint = "Tap on the tea.";
    static constexpr const char* kBreadHint = "Tap on the Butter and then Bread.";
    // The tap the kitchen waits for; Locked while an animation runs.
    enum class Step {
        Locked = 0,
        Oil = 1,
        Salt = 2,
        Egg = 3,
        Onion = 4,
        OmeletPan = 5,
        Tea = 6,
        Butter = 7,
        BreadPacket = 8,
        BreadPan = 9,
    };
    // Serving phases: which dish goes to the table next (5: the bread is cooking).
    static constexpr int kServeOmelet = 1, kServeTea = 2, kServeBread = 3, kBreadCooking = 5;

    LV_CREATE_FUNC(CookingView)
    static lv::Scene* createScene() { return sceneWith<CookingView>(); }
    const char* typeName() const override { return "CookingView"; }

    bool onTouchBegan(lv::Touch* touch, lv::Event* event) override;
    void onTouchEnded(lv::Touch* touch, lv::Event* event) override;

    // ---- the level's own steps -----------------------------------------------------------
    void setActionTag(Step step);
    // The current target pulses again (the kitchen's own hint button, not the framework's).
    void hintAction(lv::Ref* sender) override;
    void ClockEffect();
    void startClockTicSound();
    // The dish is ready: the clock leaves, the pan is emptied, the bride serves.
    void stopClockTicSound();
    // The bride's dish slots: all hidden, then dish 1 bread, 2 omelette, 3 tea at `alpha`.
    void characterHandIteamShowHide(int dish, float alpha);
    // Dish 1 the omelette, 2 the tea, 3 the bread on the dining table.
    void showIteamOnTable(int dish);
    void characterWalkLeft();
    void characterWalkRight();
    void characterNormalExpression();
    // One tick of the kitchen clock.
    void timerCounter(float dt) override;

    // ---- what the kitchen shows, for tests -----------------------------------------------
    Step step() const { return step_; }
    int actionTag() const { return int(step_); }
    int servingPhase() const { return servingPhase_; }
    int secondsLeft() const { return secondsLeft_; }
    lv::Sprite* item(int i) const { return items_[i]; }
    lv::Sprite* pan() const { return pan_; }
    lv::Sprite* panOil() const { return panOil_; }
    lv::Sprite* panSalt() const { return panSalt_; }
    lv::Sprite* panEgg() const { return panEgg_; }
    lv::Sprite* cookedOmelet() const { return cookedOmelet_; }
    lv::Sprite* panBread() const { return panBread_; }
    lv::Sprite* clock() const { return clock_; }
    lv::Sprite* clockHand() const { return clockHand_; }
    lv::Sprite* omeletDish() const { return omeletDish_; }
    lv::Sprite* teaOnTable() const { return teaOnTable_; }
    lv::Sprite* breadDish() const { return breadDish_; }
    lv::SkeletonAnimation* bride() const { return bride_; }
    lv::Label* clockLabel() const { return clockLabel_; }
    lv::Sprite* pointingHand() const { return pointingHand_; }
    lv::Sprite* hintButtonSprite() const { return hintButton_; }
    lv::Sprite* hintPanel() const { return hintPanel_; }
    lv::Label* hintLabel() const { return hintLabel_; }
    lv::ParticleSystem* fallingStars() const { return stars_; }
    // The item that `step` waits for (nullptr for the pan and for none), and the current one's.
    lv::Sprite* target(Step step) const;
    lv::Sprite* target() const { return target(step_); }
    // Whether the current target's endless pulse runs.
    bool targetPulsing() const;

    CookingView();

  protected:
    bool buildLevel() override;

  private:
    // The target of `step` pulses without end (one pulse at a time on it).
    void pulseTarget(Step step);
    // Stops the item's actions and lifts it over the counter.
    void lift(lv::Sprite* sprite);
    // The bride's walk to the table; there dish `onTable` shows (3, the last: then the end).
    void serve(int onTable);
    // The pointing hand off screen.
    void handOff();

    Step step_ = Step::Oil;
    int servingPhase_ = kServeOmelet;
    int secondsLeft_ = 120;
    unsigned clockTickId_ = 0;

    lv::Sprite* items_[kItems] = {};
    lv::Sprite* omeletDish_ = nullptr;
    lv::Sprite* teaOnTable_ = nullptr;
    lv::Sprite* breadDish_ = nullptr;
    lv::SkeletonAnimation* bride_ = nullptr;
    lv::Sprite* pan_ = nullptr;
    lv::Sprite* panOil_ = nullptr;
    lv::Sprite* panSalt_ = nullptr;
    lv::Sprite* panEgg_ = nullptr;
    lv::Sprite* cookedOmelet_ = nullptr;
    lv::Sprite* panBread_ = nullptr;
    lv::Sprite* clock_ = nullptr;
    lv::Sprite* clockHand_ = nullptr;
    lv::Label* clockLabel_ = nullptr;
    lv::Sprite* pointingHand_ = nullptr;
    lv::Sprite* hintButton_ = nullptr;
    lv::Sprite* hintPanel_ = nullptr;
    lv::Label* hintLabel_ = nullptr;
    lv::ParticleSystem* stars_ = nullptr;
};
