// What the level-complete and level-failed layers have in common: the swallowing backdrop, the
// turning ray, the popup panel with the screen's title, the level-list and replay buttons each
// alone in a menu, the press sequence, the fall-in with the first second off, and the key and
// touch handling that does nothing. Routes through app/level_routes.h and the loading screen.
#pragma once

#include <functional>

#include "ui/game_layer.h"

namespace lv {
class Event;
class Menu;
class MenuItemImage;
class Node;
class Ref;
class Sprite;
class Touch;
}  // namespace lv

class ResultLayer : public GameLayer {
  public:
    // ---- the buttons -------------------------------------------------------------------------
    void LevelAction(lv::Ref* sender);
    void ReplayAction(lv::Ref* sender);
    // Loading screen (on to level select) or this level again; 1.0 s fades.
    void ReplaceLevel();
    void ReplayLevel();
    // Every button menu off / on: the first press turns them off, so one scene change starts.
    virtual void disbleAllButton();
    virtual void enableAllButton();

    // The back key does nothing here.
    void onKeyReleased(int keyCode, lv::Event* event) override;

    // ---- what the layer shows, for tests ----------------------------------------------------
    lv::Menu* backdropMenu() const { return backdropMenu_; }
    lv::MenuItemImage* backdropItem() const { return backdropItem_; }
    lv::Sprite* ray() const { return ray_; }
    lv::Sprite* panel() const { return panel_; }
    lv::Sprite* title() const { return title_; }
    lv::Menu* levelMenu() const { return levelMenu_; }
    lv::MenuItemImage* levelButton() const { return levelButton_; }
    lv::Menu* replayMenu() const { return replayMenu_; }
    lv::MenuItemImage* replayButton() const { return replayButton_; }

  protected:
    ResultLayer() = default;

    // The layout, in the order the screens stack it. Layer::init, then the backdrop, the ray,
    // the panel and the screen's title at a design point; false when the base layer fails.
    bool layOutPanel(const char* titleFile, lv::Vec2 titleAt);
    // The level-list and replay buttons, each in its own menu at a design point.
    void addLevelAndReplay(lv::Vec2 levelAt, lv::Vec2 replayAt);
    // Last: the anchor, the fall-in from one screen height up, no input anywhere for the first
    // second, keys on after two, and the listener that only notes where touches are.
    void fallIn();

    // A sprite at a design point with the design scale.
    static lv::Sprite* addSprite(lv::Node* parent, const char* file, float x, float y);
    // One button alone in a menu at a design point; the button has the design scale.
    static lv::Menu* addButtonMenu(lv::Node* parent, lv::MenuItemImage*& item, const char* file,
                                   float x, float y, std::function<void(lv::Ref*)> callback);
    // Tap sound, every button off, the press effect on the pressed item, then `then`.
    void press(lv::Ref* sender, std::function<void()> then);

  private:
    lv::Menu* backdropMenu_ = nullptr;
    lv::MenuItemImage* backdropItem_ = nullptr;
    lv::Sprite* ray_ = nullptr;
    lv::Sprite* panel_ = nullptr;
    lv::Sprite* title_ = nullptr;
    lv::Menu* levelMenu_ = nullptr;
    lv::MenuItemImage* levelButton_ = nullptr;
    lv::Menu* replayMenu_ = nullptr;
    lv::MenuItemImage* replayButton_ = nullptr;
};
