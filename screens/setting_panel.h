// The in-level settings panel: a gear in the top corner that fans out level list, sound and more
// games, and the exit popup the level list (or the owner's back key) opens, with the box ad in
// place of the banner while it shows. Works over any scene; its owner forwards the back key.
#pragma once

#include <functional>

#include "engine/nodes/button.h"
#include "ui/game_layer.h"

namespace lv {
class Event;
class EventListenerTouchOneByOne;
class Menu;
class MenuItemImage;
class Sprite;
class Touch;
}  // namespace lv

class setting_panel : public GameLayer {
  public:
    // Tags of the exit popup's buttons.
    static constexpr int kTagBackdrop = 500;
    static constexpr int kTagYes = 501;
    static constexpr int kTagNo = 502;
    static constexpr int kTagMoreGames = 503;

    LV_CREATE_FUNC(setting_panel)
    bool init() override;
    const char* typeName() const override { return "setting_panel"; }
    // The panel's own back key does nothing: the owner decides (HideExitPopup or levelAction).
    void onKeyReleased(int keyCode, lv::Event* event) override {}

    // Opens the buttons from outside (when closed) and starts the level-list pulse.
    void OpenSetting_Pannal();
    // Level list tapped, or the owner's back key with the popup hidden: opens the exit popup.
    void levelAction();
    void ShowExitPopup();
    void HideExitPopup();
    // The exit popup is open, or the level-list press is on its way to opening it: the level
    // below takes no touch.
    bool exitPopupComing() const;
    // The popup's way out for a complete or failed layer arriving: a press on its way stops (the
    // popup never opens), an open popup closes (its host calls balanced).
    void withdrawExitPopup();
    void settingAction();
    void soundAction();
    void MoreGames();
    void enable_setting(float dt);
    void disble_setting(float dt);
    void enableAllButton();
    void disbleAllButton();
    // Level select at once, no transition.
    void replace_level();

    void SettingON();
    void SettingOFF();
    void popupButtonEvent(lv::Ref* sender, lv::Button::TouchEventType type);

    // What the panel shows, for its owner and tests.
    bool isOpen() const { return open_; }
    lv::Menu* gearMenu() const { return gearMenu_; }
    lv::Menu* levelMenu() const { return levelMenu_; }
    lv::Menu* soundMenu() const { return soundMenu_; }
    lv::Menu* moreMenu() const { return moreMenu_; }
    lv::MenuItemImage* gearItem() const { return gearItem_; }
    lv::MenuItemImage* levelItem() const { return levelItem_; }
    lv::MenuItemImage* soundItem() const { return soundItem_; }
    lv::Layer* popup() const { return popup_; }
    lv::Vec2 slot(int i) const { return slots_[i]; }
    int lastClickedTag() const { return clickedTag_; }

    setting_panel() = default;

  private:
    lv::Menu* makeMenu(lv::MenuItemImage*& item, const char* image, int z,
                       void (setting_panel::*action)());
    // From the level-list press until the popup closes, the layers below get no touch.
    void holdTheScreen();
    lv::Button* makePopupButton(const char* image, int tag, const lv::Vec2& position, float scaleX,
                                float scaleY);
    void jump(lv::Menu* menu, float delay, const lv::Vec2& to);

    lv::Vec2 slots_[4];
    lv::Menu* gearMenu_ = nullptr;
    lv::Menu* moreMenu_ = nullptr;
    lv::Menu* levelMenu_ = nullptr;
    lv::Menu* soundMenu_ = nullptr;
    lv::MenuItemImage* gearItem_ = nullptr;
    lv::MenuItemImage* moreItem_ = nullptr;
    lv::MenuItemImage* levelItem_ = nullptr;
    lv::MenuItemImage* soundItem_ = nullptr;
    lv::Layer* popup_ = nullptr;
    lv::EventListenerTouchOneByOne* listener_ = nullptr;
    bool open_ = false;
    bool popupShown_ = false;  // between ShowExitPopup and its close
    int clickedTag_ = 0;
};
