// The level-failed layer a timed level adds over itself at z 1100 when its countdown runs out:
// it falls in from the top and offers level list and replay. It changes no game state; replay
// routes through app/level_routes.h with which_level, the level list through the loading screen.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/scene.h"

namespace lv {
class Event;
class Menu;
class MenuItemImage;
class Ref;
class Sprite;
class Touch;
}  // namespace lv

class Level_Feild : public lv::Layer {
  public:
    static Level_Feild* create();

    bool init() override;
    const char* typeName() const override { return "Level_Feild"; }

    // ---- the buttons -------------------------------------------------------------------------
    void LevelAction(lv::Ref* sender);
    void ReplayAction(lv::Ref* sender);
    // Loading screen (on to level select) or this level again; 1.0 s fades.
    void ReplaceLevel();
    void ReplayLevel();
    // Both button menus off / on: the first press turns them off, so one scene change starts.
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
    lv::Menu* backdropMenu() const { return backdropMenu_; }
    lv::MenuItemImage* backdropItem() const { return backdropItem_; }
    lv::Sprite* panel() const { return panel_; }
    lv::Sprite* title() const { return title_; }
    lv::Sprite* ray() const { return ray_; }
    lv::Menu* levelMenu() const { return levelMenu_; }
    lv::MenuItemImage* levelButton() const { return levelButton_; }
    lv::Menu* replayMenu() const { return replayMenu_; }
    lv::MenuItemImage* replayButton() const { return replayButton_; }
    const lv::Vec2& touchPoint() const { return touchPoint_; }

    Level_Feild() = default;

  private:
    void press(lv::Ref* sender, void (Level_Feild::*then)());

    lv::Menu* backdropMenu_ = nullptr;
    lv::MenuItemImage* backdropItem_ = nullptr;
    lv::Sprite* panel_ = nullptr;
    lv::Sprite* title_ = nullptr;
    lv::Sprite* ray_ = nullptr;
    lv::Menu* levelMenu_ = nullptr;
    lv::MenuItemImage* levelButton_ = nullptr;
    lv::Menu* replayMenu_ = nullptr;
    lv::MenuItemImage* replayButton_ = nullptr;
    lv::Vec2 touchPoint_;
};
