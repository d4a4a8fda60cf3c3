// The settings panel's layout, its fan-out and fold-back animations, the sound switch and the
// exit popup. Relies on the engine's menus, buttons and actions, the audio service and the host
// bridge; level select is where the popup's yes button leads.
#include "screens/setting_panel.h"

#include "common/design.h"
#include "common/globals.h"
#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "host/ad_bridge.h"
#include "screens/level_screen.h"

using namespace lv;

namespace {

// The level-list pulse has a tag so that opening the panel again restarts it instead of stacking
// a second pulse on the first.
constexpr int kPulseTag = 7001;
// The level list's press effect: while it runs, the exit popup is already on its way.
constexpr int kPressTag = 7002;
// Everything the fan-out and fold-back start is locked for this long.
constexpr float kLock = 1.8f;

}  // namespace

bool setting_panel::init() {
    if (!Layer::init()) return false;
    setTraceName("setting_panel");
    const float sx = designScaleX(), sy = designScaleY();

    if (how_open == 0) {
        slots_[0] = designPoint(51, 704);
        slots_[1] = designPoint(147, 704);
        slots_[2] = designPoint(243, 704);
        slots_[3] = designPoint(339, 704);
    } else {
        slots_[0] = designPoint(61, 704);
        slots_[1] = designPoint(61, 608);
        slots_[2] = designPoint(61, 512);
        slots_[3] = designPoint(61, 416);
    }

    gearMenu_ = makeMenu(gearItem_, "Setting.png", 100, &setting_panel::settingAction);
    moreMenu_ = makeMenu(moreItem_, "main_screen_More_Apps.png", 99, &setting_panel::MoreGames);
    levelMenu_ = makeMenu(levelItem_, "Btn_Menu.png", 98, &setting_panel::levelAction);
    soundMenu_ = makeMenu(soundItem_, isSound == 0 ? "Speaker_OFF.png" : "Speaker_On.png", 97,
                          &setting_panel::soundAction);
    applySoundVolumes();

    popup_ = Layer::create();
    popup_->setScale(0);
    addChild(popup_, 1000);
    const Vec2 c(512, 384);
    makePopupButton("Tv_PopupBG.png", kTagBackdrop, c, 1.2f * sx, 1.2f * sy);
    makePopupButton("UP_ExitYes.png", kTagYes, c + Vec2(300 * sx, 160 * sx), sx, sy);
    makePopupButton("UP_ExitNo.png", kTagNo, c + Vec2(300 * sx, 0), sx, sy);
    makePopupButton("UP_MoreGamesButon.png", kTagMoreGames, c + Vec2(300 * sx, -160 * sx), sx, sy);
    auto* question = Sprite::create("Up_TextExitPopup.png");
    question->setPosition(512, 80 * sy);
    question->setScale(0.7f * (sx + sy) / 2);
    popup_->addChild(question, 300);

    scheduleOnce(&setting_panel::KeyBackOn, 1.0f);
    enableAllButton();

    // Accepts every touch and never swallows: the level underneath sees it too.
    listener_ = listenToTouches();

    AdBridge::Show_InterstitialAD();
    return true;
}

// Each item gets a menu of its own, so the buttons can be moved and locked separately. Jumps run
// on the menu, while spins, pulses and press effects run on the item, so a check for actions on an
// item doesn't see the jumps. The item comes back through the reference and the menu as the
// result.
Menu* setting_panel::makeMenu(MenuItemImage*& item, const char* image, int z,
                              void (setting_panel::*action)()) {
    item = MenuItemImage::create(image, image, [this, action](Ref*) { (this->*action)(); });
    item->setScale(designScaleX(), designScaleY());
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(slots_[0]);
    addChild(menu, z);
    return menu;
}

Button* setting_panel::makePopupButton(const char* image, int tag, const Vec2& position,
                                       float scaleX, float scaleY) {
    Button* button = Button::create(image);
    button->setTag(tag);
    button->setPosition(position);
    button->setScale(scaleX, scaleY);
    // All popup buttons share one handler, which tells them apart by tag.
    button->addTouchEventListener(
        [this](Ref* sender, Button::TouchEventType type) { popupButtonEvent(sender, type); });
    popup_->addChild(button, 300);
    return button;
}

// ---- the gear ------------------------------------------------------------------------------

void setting_panel::settingAction() {
    // Refuses a tap while the gear still spins. After that the gear stays locked until
    // enable_setting runs, 1.8 s after the start, by which time the buttons have landed.
    if (gearItem_->getNumberOfRunningActions() > 0) return;
    Tap_Sound();
    disble_setting(0);
    if (!open_) {
        SettingON();
    } else {
        SettingOFF();
    }
}

// Waits, then makes three hops to the slot in 0.5 s. Callers use delays of 0.2, 0.7 and 1.2 s, so
// each button starts as the one before it lands and the last is down at 1.7 s, just inside kLock.
// Longer delays need a longer kLock.
void setting_panel::jump(Menu* menu, float delay, const Vec2& to) {
    menu->runAction(Sequence::create(DelayTime::create(delay),
                                     JumpTo::create(0.5, to, 15 * designScaleY(), 3)));
}

void setting_panel::SettingON() {
    const float sx = designScaleX(), sy = designScaleY();
    // Set at the start of the move, so open_ tells where the buttons are heading, not where they
    // are.
    open_ = true;
    disbleAllButton();

    gearItem_->stopAllActions();
    gearItem_->runAction(RotateBy::create(0.7, -360));
    gearItem_->runAction(
        Sequence::create(ScaleTo::create(0.1, 1.1f * sx, 1.1f * sy), ScaleTo::create(0.1, sx, sy)));

    jump(levelMenu_, 0.2f, slots_[1]);
    jump(soundMenu_, 0.7f, slots_[2]);
    jump(moreMenu_, 1.2f, slots_[3]);

    // The gear and the three buttons are unlocked together, once everything has landed.
    scheduleOnce(&setting_panel::enable_setting, kLock);
    scheduleOnce(&setting_panel::enableAllButton, kLock);
}

void setting_panel::SettingOFF() {
    const float sx = designScaleX(), sy = designScaleY();
    open_ = false;

    gearItem_->stopAllActions();
    // The buttons are locked below at once and again when the spin ends, so an enable arriving
    // within those 0.7 s, such as the one in HideExitPopup, doesn't last.
    gearItem_->runAction(Sequence::create(RotateBy::create(0.7, 360),
                                          CallFunc::create([this] { disbleAllButton(); })));
    gearItem_->runAction(
        Sequence::create(ScaleTo::create(0.1, 1.1f * sx, 1.1f * sy), ScaleTo::create(0.1, sx, sy)));
    disbleAllButton();

    jump(levelMenu_, 0.2f, slots_[0]);
    jump(soundMenu_, 0.7f, slots_[0]);
    jump(moreMenu_, 1.2f, slots_[0]);

    // Only the gear is unlocked here: the folded buttons stay off until the next SettingON timer
    // or HideExitPopup enables them.
    scheduleOnce(&setting_panel::enable_setting, kLock);
}

// Opens the panel if it is closed and draws attention to the level list; it doesn't close an open
// one. Calling it on an open panel only restarts the pulse, which shrinks the item to 0.9 and back
// every 2.0 s.
void setting_panel::OpenSetting_Pannal() {
    if (!open_) {
        // Locked like a gear tap: a gear tap after the spin but before the buttons have landed
        // would send them back while they are still jumping out.
        disble_setting(0);
        SettingON();
    }
    const float sx = designScaleX(), sy = designScaleY();
    levelItem_->stopActionByTag(kPulseTag);
    Action* pulse = RepeatForever::create(
        Sequence::create(ScaleTo::create(1.0, 0.9f * sx, 0.9f * sy), ScaleTo::create(1.0, sx, sy)));
    pulse->setTag(kPulseTag);
    levelItem_->runAction(pulse);
}

void setting_panel::enable_setting(float) {
    gearMenu_->setEnabled(true);
}
void setting_panel::disble_setting(float) {
    gearMenu_->setEnabled(false);
}

// Covers the three fan-out buttons but not the gear, which has its own lock in enable_setting and
// disble_setting.
void setting_panel::enableAllButton() {
    levelMenu_->setEnabled(true);
    soundMenu_->setEnabled(true);
    moreMenu_->setEnabled(true);
}

void setting_panel::disbleAllButton() {
    levelMenu_->setEnabled(false);
    soundMenu_->setEnabled(false);
    moreMenu_->setEnabled(false);
}

// ---- the three buttons -------------------------------------------------------------------

void setting_panel::soundAction() {
    Tap_Sound();
    pressPulse(soundItem_, 0.1f);
    // Both images are changed, or the old picture would show while the button is held. An isSound
    // other than 0 or 1 is left as it is.
    if (isSound == 0) {
        soundItem_->setNormalImage("Speaker_On.png");
        soundItem_->setSelectedImage("Speaker_On.png");
        isSound = 1;
    } else if (isSound == 1) {
        soundItem_->setNormalImage("Speaker_OFF.png");
        soundItem_->setSelectedImage("Speaker_OFF.png");
        isSound = 0;
    }
    applySoundVolumes();
}

void setting_panel::MoreGames() {
    AdBridge::Show_MoreGames();
}

void setting_panel::levelAction() {
    // A second back key inside the press effect would open the popup (and ask for the box ad)
    // twice: one press, one action.
    if (levelItem_->getActionByTag(kPressTag)) return;
    disbleAllButton();
    Tap_Sound();
    pressPulse(levelItem_, 0.1f, [this] { ShowExitPopup(); })->setTag(kPressTag);
    holdTheScreen();
}

bool setting_panel::exitPopupComing() const {
    return isExitPopupVisible || levelItem_->getActionByTag(kPressTag);
}

// The question is modal from the press on: this panel's listener, above everything of the level
// but the result layers, takes every new touch from the layers below it, and what they hold now
// is cut off (its release would come under the popup).
void setting_panel::holdTheScreen() {
    listener_->setSwallowTouches(true);
    cancelTouchesInScene(this);
}

void setting_panel::withdrawExitPopup() {
    if (levelItem_->getActionByTag(kPressTag)) {
        levelItem_->stopActionByTag(kPressTag);
        levelItem_->setScale(designScaleX(), designScaleY());
        enableAllButton();
        listener_->setSwallowTouches(false);
    }
    if (popupShown_) HideExitPopup();
}

// ---- the exit popup ----------------------------------------------------------------------

void setting_panel::ShowExitPopup() {
    isExitPopupVisible = true;
    popupShown_ = true;
    holdTheScreen();
    // A lock a cut-off touch took on its way out must not keep the question from its answer.
    Touch_Enable();
    // The popup comes in over whatever of its level shares its z (the hint hand and its
    // bursts): this panel, and the overlay that holds it, become the latest arrivals there.
    for (Node* n = this; n->getParent() && n->getParent()->getParent(); n = n->getParent())
        n->setLocalZOrder(n->getLocalZOrder());
    AdBridge::Hide_Banner();
    AdBridge::Show_BoxAD_Landscape_Right();
    popup_->stopAllActions();
    popup_->runAction(ScaleTo::create(0.2, 1));
}

void setting_panel::HideExitPopup() {
    isExitPopupVisible = false;
    popupShown_ = false;
    listener_->setSwallowTouches(false);
    enableAllButton();
    AdBridge::Show_Banner();
    AdBridge::Hide_BoxAD();
    popup_->stopAllActions();
    popup_->runAction(ScaleTo::create(0.2, 0));
}

void setting_panel::popupButtonEvent(Ref* sender, Button::TouchEventType type) {
    if (type != Button::TouchEventType::ENDED) return;
    auto* button = static_cast<Button*>(sender);
    clickedTag_ = button->getTag();
    switch (clickedTag_) {
        case kTagYes:
            popupShown_ = false;
            AdBridge::Show_Banner();
            AdBridge::Hide_BoxAD();
            replace_level();
            break;
        case kTagNo:
            HideExitPopup();
            break;
        case kTagMoreGames:
            AdBridge::Show_MoreGames();
            break;
        default:
            break;
    }
}

void setting_panel::replace_level() {
    Director::getInstance()->replaceScene(Level_Screen::createScene());
}
