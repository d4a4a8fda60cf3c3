// The level-complete layer a level adds over itself at z 1200 when its goal is met: it falls in
// from the top, fills the star strip by the time that was left, and offers level list, replay
// and next. It reads TotalTime and which_level (Next advances which_level) and routes through
// app/level_routes.h; the level list goes through the loading screen.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/scene.h"

namespace lv {
class Event;
class Menu;
class MenuItemImage;
class ProgressTimer;
class Ref;
class Sprite;
class Touch;
}  // namespace lv

class Level_Complate : public lv::Layer {
  public:
    static Level_Complate* create();

    bool init() override;
    const char* typeName() const override { return "Level_Complate"; }

    // The star strip's target in percent for a level and the seconds left on its countdown.
    static float starTarget(int level, int totalTime);

    // ---- the buttons -------------------------------------------------------------------------
    void LevelAction(lv::Ref* sender);
    void ReplayAction(lv::Ref* sender);
    void NextAction(lv::Ref* sender);
    // Loading screen (on to level select), this level again, the next level; 1.0 s fades.
    void ReplaceLevel();
    void ReplayLevel();
    void NextLevel();
    void disbleAllButton();
    void enableAllButton();

    void Tap_Sound();
    // The application's whole event dispatcher.
    void Touch_Enable(float dt = 0);
    void Touch_Disable(float dt = 0);
    void KeyBackOn(float dt = 0);
    // The layer is scaled with its level.
    void viewScale(float dt = 0) {}
    // The back key does nothing here.
    void onKeyReleased(int keyCode, lv::Event* event) override;

    bool onTouchBegan(lv::Touch* touch, lv::Event* event);
    void onTouchMoved(lv::Touch* touch, lv::Event* event);
    void onTouchEnded(lv::Touch* touch, lv::Event* event);

    // ---- what the layer shows, for tests ----------------------------------------------------
    lv::ProgressTimer* starFill() const { return starFill_; }
    lv::Sprite* ray() const { return ray_; }
    lv::Menu* backdropMenu() const { return backdropMenu_; }
    lv::MenuItemImage* backdropItem() const { return backdropItem_; }
    lv::Sprite* panel() const { return panel_; }
    lv::Sprite* title() const { return title_; }
    lv::Menu* levelMenu() const { return levelMenu_; }
    lv::MenuItemImage* levelButton() const { return levelButton_; }
    lv::Menu* replayMenu() const { return replayMenu_; }
    lv::MenuItemImage* replayButton() const { return replayButton_; }
    lv::Menu* nextMenu() const { return nextMenu_; }
    lv::MenuItemImage* nextButton() const { return nextButton_; }
    lv::Sprite* starShadow() const { return starShadow_; }
    const lv::Vec2& touchPoint() const { return touchPoint_; }

    Level_Complate() = default;

  private:
    // The shared press: tap sound, every button off, the press effect, then `then`.
    void press(lv::Ref* sender, void (Level_Complate::*then)());

    lv::ProgressTimer* starFill_ = nullptr;
    lv::Sprite* ray_ = nullptr;
    lv::Menu* backdropMenu_ = nullptr;
    lv::MenuItemImage* backdropItem_ = nullptr;
    lv::Sprite* panel_ = nullptr;
    lv::Sprite* title_ = nullptr;
    lv::Menu* levelMenu_ = nullptr;
    lv::MenuItemImage* levelButton_ = nullptr;
    lv::Menu* replayMenu_ = nullptr;
    lv::MenuItemImage* replayButton_ = nullptr;
    lv::Menu* nextMenu_ = nullptr;
    lv::MenuItemImage* nextButton_ = nullptr;
    lv::Sprite* starShadow_ = nullptr;
    lv::Vec2 touchPoint_;
};
