// The skeleton every level scene repeats, written once: the banner-adjusted layer, the story
// overlay (or settings panel) and hint-hand layers on top, the countdown that waits for the
// overlay to close, the hint button, input gating, voices and the complete / failed hand-off;
// and the helpers levels share: a drag owned by its finger, task counting, a hint table, hit
// tests and delayed calls. A level is a LevelBase with its row of LevelSetup::of and the hooks:
//     class level_9 : public LevelBase {
//       public:
//         LV_CREATE_FUNC(level_9)
//         static lv::Scene* createScene() { return sceneWith<level_9>(); }
//         const char* typeName() const override { return "level_9"; }
//         level_9() : LevelBase(9) {}
//         bool onTouchBegan(lv::Touch* touch, lv::Event* event) override;  // reads touchPoint_
//       protected:
//         bool buildLevel() override;  // lays out the level's own nodes
//         void showHint() override;    // its next hint, e.g. showFirstOpenHint(order)
//     };
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "ui/game_layer.h"

namespace lv {
class Event;
class Label;
class Menu;
class MenuItemImage;
class Node;
class Ref;
class Sprite;
class Touch;
}  // namespace lv

class common_class;
class Hand_Indication;
class setting_panel;
class Level_Complate;
class Level_Feild;

// What differs between the levels in the shared skeleton; LevelSetup::of(n) is level n's row.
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
    // What a hint costs: the button shows hintCoolingOpacity (and takes no press) for
    // hintCooldown s; input is off everywhere for hintInputLock s (0: not at all); the press
    // pulses the button unless hintPulse is false.
    float hintCooldown = 5;
    std::uint8_t hintCoolingOpacity = 200;
    float hintInputLock = 0;
    bool hintPulse = true;

    bool resetsExitPopupFlag = false;          // isExitPopupVisible = false here (levels 1, 7, 8)
    bool resetsHowOpen = false;                // how_open = 0 (levels 7, 8)
    bool keyBack = true;                       // KeyBackOn 2 s after the build
    bool stopEffectsBeforeWrongVoice = false;  // level 3

    // Tasks to count before the level is won (countTask), and the log line of each count: a
    // printf format of the count, or nullptr for none.
    int tasks = 0;
    const char* taskLog = nullptr;

    // Level n's row (1..8); the level-1 row for any other number.
    static const LevelSetup& of(int level);
};

class LevelBase : public GameLayer {
  public:
    // Praise voices by draw 1..7, wrong voices by draw 1..4.
    static constexpr const char* kPraiseVoices[7] = {
        "amzing.mp3",  "Excellent.mp3", "GOOD_JOB.mp3", "owsome.mp3",
        "perfect.mp3", "Vary_Good.mp3", "Well_Done.mp3"};
    static constexpr const char* kWrongVoices[4] = {"No.mp3", "ohono.mp3", "wrong_ans123.mp3",
                                                    "girl-oops-try-again.mp3"};

    // "%.2d : %.2d" of minutes and seconds.
    static std::string timeText(int seconds);

    bool init() override;
    void onExit() override;

    // ---- the operations every level offers (and GameLayer's) -------------------------------
    void check_timer(float dt);
    // One tick of the level's clock: the countdown's here; a level with a clock of its own
    // ticks that instead.
    virtual void timerCounter(float dt);
    void call_level_complete(float dt = 0);
    void appriciation(float dt = 0);
    void wrong_appriciation();
    // The hint button's press, by the setup's hint policy; a level with a hint of its own
    // (the kitchen's) answers it instead.
    virtual void hintAction(lv::Ref* sender);
    // Levels 1-6: empty (the overlay takes the back key). Levels 7, 8: exit popup rule.
    void onKeyReleased(int keyCode, lv::Event* event) override;

    // The level's touch handlers are GameLayer's; a touch that begins while the story overlay
    // is open does not reach them. A cancelled touch puts what its finger held back home (no
    // voice, no score) and ends its hold; a level that does more on a hold's end adds it.
    void onTouchCancelled(lv::Touch* touch, lv::Event* event) override;

    // ---- helpers for the levels ------------------------------------------------------------
    // True while the story overlay's backdrop shows (never for a settings-panel cover).
    bool overlayOpen() const;
    // The exit popup is up, or the level-list press is on its way to opening it: nothing of the
    // level plays (its settings panel takes every new touch; a press already down must check).
    bool exitPopupComing() const;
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
    int tasksDone() const { return tasksDone_; }
    // The object a finger holds, or nullptr.
    lv::Node* held() const { return held_; }

    // ---- hit tests, in the layer's space -----------------------------------------------------
    // On the node's bounding box; with a radius, whether the circle around the point meets it.
    // A box of zero width or height is never hit.
    static bool hits(const lv::Node* node, lv::Vec2 point, float radius = 0);
    // On a pixel of the sprite that has some red (the pixel-precise hit test).
    static bool hitsPixels(lv::Sprite* sprite, lv::Vec2 point);

  protected:
    explicit LevelBase(int level) : LevelBase(LevelSetup::of(level)) {}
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
    // A held object has just been put back home (its picture may need to change back).
    virtual void heldWentHome(lv::Node* node) {}
    bool takesTouches() const override;

    void addTimeDisplay();
    void addHintButton();

    // ---- tasks -------------------------------------------------------------------------------
    // One more task done, logged with the setup's taskLog; true when that was the last one.
    bool countTask();
    bool allTasksDone() const { return tasksDone_ >= setup_.tasks; }

    // ---- a drag that belongs to its finger ---------------------------------------------------
    // `touch`'s finger picks `node` up, lifted to z `liftZ`; false (nothing changes) while
    // another object is held: one at a time.
    bool pickUp(lv::Node* node, const lv::Touch* touch, int liftZ);
    // Whether `touch`'s finger holds the object.
    bool holds(const lv::Touch* touch) const;
    // The held object to the touch point.
    void followFinger();
    // Lets go where it is: it landed on its target (its z stays as lifted).
    void dropHeld();
    // Back where it was picked up, at its old z; heldWentHome runs, then the finger lets go.
    void putBackHeld();
    // A press held in place (nothing moves with it): `touch`'s finger starts holding; false
    // (nothing changes) while a finger holds already, so a second finger is ignored.
    bool beginHold(const lv::Touch* touch);
    // Whether `touch`'s finger is the one holding: only its release ends the hold.
    bool holdBelongsTo(const lv::Touch* touch) const;
    bool holdInProgress() const { return holdFinger_ >= 0; }
    // The holding finger lets go (the level stops whatever the hold was doing).
    void endHold() { holdFinger_ = -1; }

    // ---- hints -------------------------------------------------------------------------------
    // One row a task: whether it is still open, and how its hint shows.
    struct Hint {
        std::function<bool()> open;
        std::function<void()> show;
    };
    void setHints(std::vector<Hint> hints) { hints_ = std::move(hints); }
    // Shows the hint of the first task of `order` (indexes into the hint rows) that is still
    // open; false when none is.
    bool showFirstOpenHint(std::span<const int> order);

    // ---- delayed calls -----------------------------------------------------------------------
    // Runs `fn` once after `seconds` (an action on the layer: it ends with the layer). Calls
    // stack: two calls run `fn` twice.
    void after(float seconds, std::function<void()> fn);
    // Like after(), but a call with the same `key` replaces one still pending (its delay counts
    // again from now): at most one runs for a key.
    void afterOnly(int key, float seconds, std::function<void()> fn);

  private:
    void addCover();
    void addHand();
    // The level's row of the globals table set, or cleared where it still points here.
    void setGlobals(bool clear);
    void hideExitPopupFirst();

    LevelSetup setup_;
    int tasksDone_ = 0;
    std::vector<Hint> hints_;
    lv::Node* held_ = nullptr;
    int heldFinger_ = -1;
    lv::Vec2 heldHome_;
    int heldZ_ = 0;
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
    int holdFinger_ = -1;
};
