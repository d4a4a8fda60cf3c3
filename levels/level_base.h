// The skeleton every level scene repeats, written once: the banner-adjusted layer, the story
// overlay (or settings panel) and hint-hand layers on top, the countdown that waits for the
// overlay to close, the hint button, input gating, voices and the complete / failed hand-off.
// A level derives from LevelBase, passes its LevelSetup and fills in the hooks:
//     class level_1 : public LevelBase {
//     public:
//         static level_1* create() { return lv::createAutoreleased<level_1>(); }
//         static lv::Scene* createScene() { return sceneWith<level_1>(); }
//         level_1() : LevelBase(kSetup) {}
//         ...
#pragma once

#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/scene.h"

namespace lv {
class Event;
class Label;
class Menu;
class MenuItemImage;
class Ref;
class Sprite;
class Touch;
}  // namespace lv

class common_class;
class Hand_Indication;
class setting_panel;
class Level_Complate;
class Level_Feild;

// What differs between the levels in the shared skeleton.
struct LevelSetup {
    // 1..8: which overlay / settings / hand globals the level fills.
    int level = 1;

    // What covers the level at z 1000: the story overlay (levels 1-6) or a settings panel of the
    // level's own (levels 7, 8).
    enum class Cover { StoryOverlay, SettingsPanel };
    Cover cover = Cover::StoryOverlay;

    bool hand = true;        // a hint-hand layer at z 1000
    bool handFirst = false;  // the hand layer is added before the cover

    // TotalTime = totalTime when built; the countdown starts once the overlay's backdrop hides.
    bool countdown = true;
    int totalTime = 150;

    // The time display ("txttime.png" and its label); only meaningful with a countdown.
    bool timeDisplay = true;
    lv::Vec2 timeIconAt{917, 731};
    lv::Vec2 timeLabelAt{917, 731};

    // The framework's hint button ("hint_button.png" in a one-item menu): blocked (opacity 200)
    // while the overlay is open, switched on when the countdown starts, one hint per 5 s.
    bool hintButton = false;
    lv::Vec2 hintMenuAt{912, 38};

    bool resetsExitPopupFlag = false;          // isExitPopupVisible = false here (levels 1, 7, 8)
    bool resetsHowOpen = false;                // how_open = 0 (levels 7, 8)
    bool keyBack = true;                       // KeyBackOn 2 s after the build
    bool stopEffectsBeforeWrongVoice = false;  // level 3
};

class LevelBase : public lv::Layer {
  public:
    // Praise voices by draw 1..7, wrong voices by draw 1..4.
    static constexpr const char* kPraiseVoices[7] = {
        "amzing.mp3",  "Excellent.mp3", "GOOD_JOB.mp3", "owsome.mp3",
        "perfect.mp3", "Vary_Good.mp3", "Well_Done.mp3"};
    static constexpr const char* kWrongVoices[4] = {"No.mp3", "ohono.mp3", "wrong_ans123.mp3",
                                                    "girl-oops-try-again.mp3"};

    // "%.2d : %.2d" of minutes and seconds.
    static std::string timeText(int seconds);

    // A new scene holding one L (empty when L fails to build): each level's createScene.
    template <class L>
    static lv::Scene* sceneWith() {
        lv::Scene* scene = lv::Scene::create();
        if (L* layer = L::create()) scene->addChild(layer);
        return scene;
    }

    bool init() override;
    void onExit() override;

    // ---- the operations every level offers ------------------------------------------------
    void viewScale(float dt = 0);
    // The application's whole event dispatcher: touches, menus and the back key everywhere.
    void Touch_Enable(float dt = 0);
    void Touch_Disable(float dt = 0);
    void KeyBackOn(float dt = 0);
    void Tap_Sound();
    void check_timer(float dt);
    void timerCounter(float dt);
    void call_level_complete(float dt = 0);
    void appriciation(float dt = 0);
    void wrong_appriciation();
    void hintAction(lv::Ref* sender);
    // Levels 1-6: empty (the overlay takes the back key). Levels 7, 8: exit popup rule.
    void onKeyReleased(int keyCode, lv::Event* event) override;

    // The level's touch handlers, not called while the story overlay is open; the base ones
    // only keep the touch point (began returns true).
    virtual bool onTouchBegan(lv::Touch* touch, lv::Event* event);
    virtual void onTouchMoved(lv::Touch* touch, lv::Event* event);
    virtual void onTouchEnded(lv::Touch* touch, lv::Event* event);

    // ---- helpers for the levels ------------------------------------------------------------
    // True while the story overlay's backdrop shows (never for a settings-panel cover).
    bool overlayOpen() const;
    // Stops the countdown where it stands (level 5's own check before call_level_complete).
    void stopCountdown();
    // A looping effect that stops by itself when the level's scene exits; returns its id.
    unsigned playLoopingEffect(const std::string& file);
    // Stops one looping effect started above and forgets it.
    void stopLoopingEffect(unsigned id);
    // The complete or the failed layer is up.
    bool resultShown() const { return complete_ || failed_; }

    const LevelSetup& setup() const { return setup_; }
    common_class* overlay() const { return overlay_; }
    // The level's settings panel: the overlay's (levels 1-6) or its own (7, 8).
    setting_panel* settings() const;
    Hand_Indication* hand() const { return hand_; }
    lv::Sprite* timeIcon() const { return timeIcon_; }
    lv::Label* timeLabel() const { return timeLabel_; }
    lv::Menu* hintMenu() const { return hintMenu_; }
    lv::MenuItemImage* hintButton() const { return hintItem_; }
    Level_Complate* completeLayer() const { return complete_; }
    Level_Feild* failedLayer() const { return failed_; }
    const lv::Vec2& touchPoint() const { return touchPoint_; }

  protected:
    explicit LevelBase(const LevelSetup& setup) : setup_(setup) {}

    // ---- hooks -----------------------------------------------------------------------------
    // Lays out the level's own nodes (after the cover and the hand). The level may call
    // addTimeDisplay / addHintButton where its layout wants them; whatever the setup asks for
    // and the level did not add is added right after this returns. False fails the build.
    virtual bool buildLevel() { return true; }
    // The level's extra step when the countdown starts.
    virtual void countdownStarted() {}
    // The level's next hint (the hint hand is already hidden).
    virtual void showHint() {}
    // Time has run out, just before the failed layer goes on.
    virtual void timeRanOut() {}

    void addTimeDisplay();
    void addHintButton();

    // Where the last touch was, in the layer's coordinates; the handlers above keep it.
    lv::Vec2 touchPoint_;

  private:
    void addCover();
    void addHand();
    void setGlobals();
    void hideExitPopupFirst();

    LevelSetup setup_;
    common_class* overlay_ = nullptr;
    setting_panel* ownSettings_ = nullptr;
    Hand_Indication* hand_ = nullptr;
    lv::Sprite* timeIcon_ = nullptr;
    lv::Label* timeLabel_ = nullptr;
    lv::Menu* hintMenu_ = nullptr;
    lv::MenuItemImage* hintItem_ = nullptr;
    Level_Complate* complete_ = nullptr;
    Level_Feild* failed_ = nullptr;
    std::vector<unsigned> loopingEffects_;
};
