// The shared level skeleton: build order, the wait for the story overlay, the countdown and its
// hand-off to the failed layer, the complete layer, the hint button rule and the voices. The
// levels' own content comes in through the hooks declared in the header.
#include "levels/level_base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/design.h"
#include "common/globals.h"
#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/log.h"
#include "engine/core/touch.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "engine/random/random.h"
#include "host/ad_bridge.h"
#include "levels/common_class.h"
#include "levels/level_complate.h"
#include "levels/level_feild.h"
#include "screens/setting_panel.h"
#include "ui/hand_indication.h"
#include "ui/pixel_collision.h"

using namespace lv;

namespace {

// Each row starts from LevelSetup's own defaults, and `fill` then overwrites what differs, so a
// setting missing from a row means the default. `fill` is a lambda or a plain function such as
// dressUp(), which two rows share.
LevelSetup row(int level, auto&& fill) {
    LevelSetup s;
    s.level = level;
    fill(s);
    return s;
}

// The two dress-up levels: their own settings panel instead of the story overlay, no countdown.
void dressUp(LevelSetup& s) {
    // With this cover addCover() leaves overlay_ unset, so overlayOpen() is false and touches
    // reach the level's rules from the start. It is also the cover for which onKeyReleased() acts.
    s.cover = LevelSetup::Cover::SettingsPanel;
    s.countdown = false;
    s.timeDisplay = false;
    s.resetsExitPopupFlag = true;
    s.resetsHowOpen = true;
}

// One row a level: how it departs from the shared skeleton.
const LevelSetup kSetups[9] = {
    {},
    row(1,
        [](LevelSetup& s) {
            s.hintButton = true;
            s.resetsExitPopupFlag = true;
            s.tasks = 7;
            s.taskLog = "totalFound %d";
        }),
    row(2,
        [](LevelSetup& s) {
            s.hand = false;
            s.countdown = false;  // the kitchen keeps its own clock
            s.timeDisplay = false;
            s.keyBack = false;
        }),
    row(3,
        [](LevelSetup& s) {
            s.handFirst = true;
            s.timeIconAt = s.timeLabelAt = {928, 40};
            s.stopEffectsBeforeWrongVoice = true;
        }),
    row(4,
        [](LevelSetup& s) {
            s.timeIconAt = {934, 41};
            s.timeLabelAt = {934, 42};
        }),
    row(5,
        [](LevelSetup& s) {
            s.handFirst = true;
            s.timeIconAt = s.timeLabelAt = {928, 40};
            // Shown only while a sheet is open (the level shows and hides its menu); a hint
            // cools down 5 s at opacity 50 and takes all input for 6 s.
            s.hintButton = true;
            s.hintMenuAt = {100, 38};
            s.hintCoolingOpacity = 50;
            s.hintInputLock = 6;
            s.hintPulse = false;
        }),
    row(6,
        [](LevelSetup& s) {
            s.timeIconAt = {949, 39};
            s.timeLabelAt = {951, 34};
        }),
    row(7, dressUp),
    row(8, dressUp),
};

}  // namespace

// The level number is the index, which is why entry 0 of the table is an empty filler. A number
// outside 1 to 8 gets level 1's row.
const LevelSetup& LevelSetup::of(int level) {
    return kSetups[level >= 1 && level <= 8 ? level : 1];
}

std::string LevelBase::timeText(int seconds) {
    // Both figures are padded to two digits: 125 gives "02 : 05". Minutes do not roll over into
    // hours, so 3600 gives "60 : 00".
    char text[32];
    std::snprintf(text, sizeof text, "%.2d : %.2d", seconds / 60, seconds % 60);
    return text;
}

bool LevelBase::init() {
    if (!Layer::init()) return false;

    if (setup_.countdown) TotalTime = setup_.totalTime;
    if (setup_.resetsExitPopupFlag) isExitPopupVisible = false;
    if (setup_.resetsHowOpen) how_open = 0;

    if (setup_.handFirst) {
        addHand();
        addCover();
    } else {
        addCover();
        addHand();
    }
    setGlobals(false);

    if (!buildLevel()) return false;
    if (setup_.countdown && setup_.timeDisplay && !timeIcon_) addTimeDisplay();
    if (setup_.hintButton && !hintMenu_) addHintButton();

    if (setup_.countdown) schedule(&LevelBase::check_timer);
    if (setup_.keyBack) scheduleOnce(&LevelBase::KeyBackOn, 2.0f);

    setAnchorPoint(Vec2(0.5f, 1.0f));
    viewScale();
    schedule(&LevelBase::viewScale);

    listenToTouches();
    return true;
}

void LevelBase::addCover() {
    if (setup_.cover == LevelSetup::Cover::StoryOverlay) {
        overlay_ = common_class::create();
        if (overlay_) addChild(overlay_, 1000);
    } else {
        ownSettings_ = setting_panel::create();
        if (ownSettings_) addChild(ownSettings_, 1000);
    }
}

void LevelBase::addHand() {
    // hand_ stays null for a level without a hand, so code that uses it has to test it first.
    if (!setup_.hand) return;
    hand_ = Hand_Indication::create();
    if (hand_) addChild(hand_, 1000);
}

namespace {

// Where level n publishes its overlay (or its own settings panel) and its hint-hand layer for
// code that has no reference to the level; only while its scene runs.
struct LevelGlobals {
    common_class** overlay = nullptr;
    setting_panel** settings = nullptr;
    Hand_Indication** hand = nullptr;
};
const LevelGlobals kGlobals[9] = {
    {},
    {&level_1_comman, nullptr, &level_1_hand},
    {&level_2_comman, nullptr, nullptr},
    {&level_3_comman, nullptr, &level_3_hand},
    {&Level_4_comman, nullptr, &Level_4_hand},
    {&level_5_comman, nullptr, &level_5_hand},
    {&level_6_comman, nullptr, &level_6_hand},
    {nullptr, &level_7_setting, &level_7_hand},
    {nullptr, &level_8_setting, &level_8_hand},
};

const LevelGlobals& globalsOf(int level) {
    return kGlobals[level >= 1 && level <= 8 ? level : 0];
}

// Sets `global` to `mine`, or, when clearing, forgets it if it is still this level's: the next
// level of the same number may already have been built when this one's scene exits.
template <class T>
void publish(T** global, T* mine, bool clear) {
    if (!global) return;
    if (!clear) {
        *global = mine;
    } else if (*global == mine) {
        *global = nullptr;
    }
}

}  // namespace

void LevelBase::setGlobals(bool clear) {
    const LevelGlobals& g = globalsOf(setup_.level);
    publish(g.overlay, overlay_, clear);
    publish(g.settings, ownSettings_, clear);
    publish(g.hand, hand_, clear);
}

void LevelBase::addTimeDisplay() {
    const float sx = designScaleX(), sy = designScaleY();
    timeIcon_ = Sprite::create("txttime.png");
    timeIcon_->setPosition(designPoint(setup_.timeIconAt.x, setup_.timeIconAt.y));
    timeIcon_->setScale(sx, sy);
    addChild(timeIcon_, 5);

    // This text stands until the first timerCounter() tick replaces it with timeText().
    timeLabel_ = Label::createWithSystemFont("00:00", "debussy.ttf", 30);
    if (!timeLabel_) return;  // no font at all: the countdown runs without its figures
    timeLabel_->setTextColor({255, 255, 0, 255});
    timeLabel_->setPosition(designPoint(setup_.timeLabelAt.x, setup_.timeLabelAt.y));
    timeLabel_->setScale(sx, sy);
    addChild(timeLabel_, 6);
}

void LevelBase::addHintButton() {
    hintItem_ = MenuItemImage::create("hint_button.png", "hint_button.png",
                                      [this](Ref* sender) { hintAction(sender); });
    hintItem_->setScale(designScaleX(), designScaleY());
    // Opacity doubles as the button's state: at 200 hintAction() ignores a tap. check_timer() sets
    // 255 once the overlay has closed.
    hintItem_->setOpacity(200);
    hintMenu_ = Menu::createWithItem(hintItem_);
    hintMenu_->setPosition(designPoint(setup_.hintMenuAt.x, setup_.hintMenuAt.y));
    addChild(hintMenu_, 6);
}

setting_panel* LevelBase::settings() const {
    return overlay_ ? overlay_->settingPanel() : ownSettings_;
}

bool LevelBase::overlayOpen() const {
    return overlay_ && overlay_->backdrop()->isVisible();
}

void LevelBase::check_timer(float) {
    if (overlayOpen()) return;
    if (hintItem_) hintItem_->setOpacity(255);
    // TotalTime ticks in all: the first after 1 s, then one a second.
    const unsigned repeats = unsigned(std::max(TotalTime, 1) - 1);
    // The repeat count leaves out the first call: a TotalTime of 60 gives 59 repeats, and the
    // sixtieth call brings it to 0. A total of 0 or less still gets one call, which ends the
    // level.
    schedule(&LevelBase::timerCounter, 1.0f, repeats, 1.0f);
    countdownStarted();
    unschedule(&LevelBase::check_timer);
}

void LevelBase::timerCounter(float) {
    TotalTime -= 1;
    if (timeLabel_) timeLabel_->setString(timeText(TotalTime));
    if (TotalTime < 1) {
        // The hook runs before the failed layer exists, so a level can first end what is in
        // progress, as level 6 does with its walks and a hold.
        timeRanOut();
        hideExitPopupFirst();
        failed_ = Level_Feild::create();
        if (failed_) addChild(failed_, 1100);
    }
}

// A countdown that has not started yet must not start later either.
void LevelBase::stopCountdown() {
    unschedule(&LevelBase::check_timer);
    unschedule(&LevelBase::timerCounter);
}

void LevelBase::call_level_complete(float) {
    // The clock stops before the check for an existing layer, so even a repeated call leaves no
    // countdown running.
    stopCountdown();
    if (complete_) return;  // one complete layer, however often a level asks
    hideExitPopupFirst();
    complete_ = Level_Complate::create();
    if (complete_) addChild(complete_, 1200);
}

// The countdown or the win delay can run out under an open exit popup, or while the level-list
// press is on its way to it; the layer going on top would leave the popup (and the box ad in
// place of the banner) out of reach.
void LevelBase::hideExitPopupFirst() {
    if (setting_panel* panel = settings()) panel->withdrawExitPopup();
}

bool LevelBase::exitPopupComing() const {
    const setting_panel* panel = settings();
    return panel && panel->exitPopupComing();
}

void LevelBase::appriciation(float) {
    const int draw = random::UniformInt(1, 7)(random::engine());
    audio().playEffect(kPraiseVoices[draw - 1]);
}

void LevelBase::wrong_appriciation() {
    const int draw = random::UniformInt(1, 4)(random::engine());
    // This has to come before the new voice starts, or it would cut that off as well. It silences
    // looping effects too.
    if (setup_.stopEffectsBeforeWrongVoice) audio().stopAllEffects();
    audio().playEffect(kWrongVoices[draw - 1]);
}

void LevelBase::hintAction(Ref*) {
    // A press that began before the popup and ends under it.
    if (exitPopupComing()) return;
    if (!hintItem_ || hintItem_->getOpacity() == setup_.hintCoolingOpacity) return;
    Tap_Sound();
    if (setup_.hintInputLock > 0) {
        Touch_Disable();
        scheduleOnce(&LevelBase::Touch_Enable, setup_.hintInputLock);
    }
    hintItem_->stopAllActions();
    hintItem_->setOpacity(setup_.hintCoolingOpacity);
    hintItem_->runAction(
        Sequence::create(DelayTime::create(setup_.hintCooldown), FadeTo::create(0, 255)));
    if (setup_.hintPulse) {
        const float mean = meanDesignScale();
        hintItem_->runAction(
            Sequence::create(ScaleTo::create(0.1, 0.9f * mean), ScaleTo::create(0.1, mean)));
    }
    if (hand_) hand_->HideHand();
    showHint();
}

void LevelBase::onKeyReleased(int keyCode, Event*) {
    if (keyCode != kKeyBack || setup_.cover != LevelSetup::Cover::SettingsPanel) return;
    // Under the complete layer the popup would open out of reach.
    if (resultShown() || !ownSettings_) return;
    if (!isExitPopupVisible) {
        ownSettings_->levelAction();
    } else {
        ownSettings_->HideExitPopup();
    }
}

// While the overlay is open the level's rules see no touch; the overlay takes its own.
bool LevelBase::takesTouches() const {
    return !overlayOpen();
}

// What a finger held goes home with no voice and no score; a hold ends.
void LevelBase::onTouchCancelled(Touch* touch, Event*) {
    if (holds(touch)) putBackHeld();
    if (holdBelongsTo(touch)) endHold();
}

// ---- helpers -------------------------------------------------------------------------------

bool LevelBase::hits(const Node* node, Vec2 point, float radius) {
    // The box is in the parent's coordinates, so `point` must be too. A box with no area is not
    // hit, whatever the radius.
    const Rect box = node->getBoundingBox();
    if (box.size.width <= 0 || box.size.height <= 0) return false;
    if (radius <= 0) return box.containsPoint(point);
    // Clamping finds the box's nearest point to the finger. For a box from (0, 0) to (100, 50) and
    // a finger at (103, 54) that is (100, 50), 5 away: a hit with radius 5, a miss with 4.
    const float nearX = std::clamp(point.x, box.minX(), box.maxX());
    const float nearY = std::clamp(point.y, box.minY(), box.maxY());
    return std::hypot(point.x - nearX, point.y - nearY) <= radius;
}

bool LevelBase::hitsPixels(Sprite* sprite, Vec2 point) {
    return PixelCollision::getInstance()->collidesWithPoint(sprite, point);
}

bool LevelBase::countTask() {
    // Nothing here recognises a task already counted, so the caller must call once per task.
    // taskLog is a format string that has to take one int.
    ++tasksDone_;
    if (setup_.taskLog) lv::log(setup_.taskLog, tasksDone_);
    return allTasksDone();
}

bool LevelBase::pickUp(Node* node, const Touch* touch, int liftZ) {
    if (held_) return false;
    held_ = node;
    heldFinger_ = touch->getId();
    // Position and z order are recorded before the lift, because putBackHeld() restores the node
    // from them.
    heldHome_ = node->getPosition();
    heldZ_ = node->getLocalZOrder();
    node->setLocalZOrder(liftZ);
    return true;
}

bool LevelBase::holds(const Touch* touch) const {
    return held_ && touch->getId() == heldFinger_;
}

void LevelBase::followFinger() {
    if (held_) held_->setPosition(touchPoint_);
}

void LevelBase::dropHeld() {
    // The node keeps its present position and its lifted z order. A caller leaving it somewhere
    // new must set the z order itself.
    held_ = nullptr;
    heldFinger_ = -1;
}

void LevelBase::putBackHeld() {
    if (!held_) return;
    Node* node = held_;
    node->setPosition(heldHome_);
    node->setLocalZOrder(heldZ_);
    // held_ is still set during this hook, so pickUp() would refuse there, and a call to
    // putBackHeld() or Touch_Disable() would come straight back here.
    heldWentHome(node);
    dropHeld();
}

bool LevelBase::beginHold(const Touch* touch) {
    // A hold records a finger and no node, separately from pickUp(). Other fingers are refused
    // until endHold().
    if (holdInProgress()) return false;
    holdFinger_ = touch->getId();
    return true;
}

bool LevelBase::holdBelongsTo(const Touch* touch) const {
    return holdInProgress() && touch->getId() == holdFinger_;
}

bool LevelBase::showFirstOpenHint(std::span<const int> order) {
    for (int task : order) {
        // Numbers without an entry in hints_ are skipped. With order {2, 0, 1} and task 2 no
        // longer open, task 0's hint shows and task 1 is not asked.
        if (task < 0 || size_t(task) >= hints_.size()) continue;
        const Hint& hint = hints_[size_t(task)];
        if (hint.open && hint.open()) {
            if (hint.show) hint.show();
            return true;
        }
    }
    return false;
}

void LevelBase::after(float seconds, std::function<void()> fn) {
    // Each call adds its own action to the layer, so two calls both fire; afterOnly() is for a
    // call that should replace the last.
    runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(fn))));
}

void LevelBase::afterOnly(int key, float seconds, std::function<void()> fn) {
    // A pending call with the same key is dropped and the wait starts afresh: 2 s asked at 0 and
    // again at 1.5 fires once, at 3.5. The key is an action tag, so it must differ from the tags
    // of the layer's other actions.
    stopActionByTag(key);
    Action* call = Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(fn)));
    call->setTag(key);
    runAction(call);
}

unsigned LevelBase::playLoopingEffect(const std::string& file) {
    const unsigned id = audio().playEffect(file, true);
    // The id is remembered so that onExit() can stop a sound the level has not stopped itself.
    loopingEffects_.push_back(id);
    return id;
}

void LevelBase::stopLoopingEffect(unsigned id) {
    audio().stopEffect(id);
    // An id that is not in the list removes nothing, so stopping the same sound twice leaves the
    // list intact.
    loopingEffects_.erase(std::remove(loopingEffects_.begin(), loopingEffects_.end(), id),
                          loopingEffects_.end());
}

// A looping sound must not play on over the next screen, and the globals must not point into a
// scene that is gone.
void LevelBase::onExit() {
    for (unsigned id : loopingEffects_) audio().stopEffect(id);
    loopingEffects_.clear();
    setGlobals(true);
    Layer::onExit();
}
