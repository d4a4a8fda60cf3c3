// The wedding-night room's layout, its seven touch rules, the two drags, the side characters'
// walks out through the door, the hints and the kiss at the end. Done tasks are read from the
// nodes: opacity 254 on the phone, towel, glass and door, a visible curtain, hidden lurkers.
#include "levels/level_1.h"

#include "app/design.h"
#include "app/layout.h"
#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/core/touch.h"
#include "engine/nodes/sprite.h"
#include "engine/random/random.h"
#include "engine/skeleton/skeleton_animation.h"
#include "ui/hand_indication.h"

using namespace lv;

namespace {

LevelSetup levelOneSetup() {
    LevelSetup s;
    s.level = 1;
    s.hintButton = true;
    s.resetsExitPopupFlag = true;
    return s;
}

constexpr unsigned kUntilHidden = 4294967295u;

enum Task { kSideGirl, kSideBoy, kTowel, kPhone, kGlass, kWindow, kDoor };

// The order in which a hint looks for an open task, by the draw 1..3.
constexpr Task kHintOrders[3][7] = {
    {kSideGirl, kSideBoy, kTowel, kPhone, kGlass, kWindow, kDoor},
    {kTowel, kSideGirl, kGlass, kSideBoy, kWindow, kPhone, kDoor},
    {kWindow, kGlass, kSideBoy, kTowel, kPhone, kSideGirl, kDoor},
};

bool in(const Node* node, Vec2 point) {
    return node->getBoundingBox().containsPoint(point);
}

}  // namespace

level_1::level_1() : LevelBase(levelOneSetup()) {}

level_1* level_1::create() {
    return createAutoreleased<level_1>();
}

Scene* level_1::createScene() {
    return sceneWith<level_1>();
}

bool level_1::buildLevel() {
    addDesignSprite(this, "main_bg_level_1.png", 512, 384, 1);
    addDesignSprite(this, "level_1_bg.png", 512, 384, 3);
    addDesignSprite(this, "temp_Room_UP.png", 512, 384, 4);
    curtain_ = addDesignSprite(this, "Window_Close.png", 485, 638, 4);
    curtain_->setVisible(false);
    addDesignSprite(this, "level_1_Bad.png", 512, 384, 6);
    addDesignSprite(this, "Table_1.png", 143, 97, 3);
    addDesignSprite(this, "Table_1Camera.png", 189, 139, 3);
    addDesignSprite(this, "Table_1Flower.png", 48, 165, 3);
    addDesignSprite(this, "level_1_Object_1.png", 376, 62, 3);
    towel_ = addDesignSprite(this, "Towale_Down.png", kTowelHomeX, kTowelHomeY, 3);
    addDesignSprite(this, "Table_2.png", 326, 237, 7);
    glass_ = addDesignSprite(this, "level_1_Milk_Glass.png", kGlassHomeX, kGlassHomeY, 8);
    phone_ = addDesignSprite(this, "Phone_On.png", 303, 286, 8);
    door_ = addDesignSprite(this, "Door_Open.png", 922, 492, 6);
    addDesignSprite(this, "cabate_Close.png", 156, 513, 3);
    cabinetOpen_ = addDesignSprite(this, "cabate_Open.png", 156, 513, 4);
    cabinetDoor_ = addDesignSprite(this, "cabate_Door.png", 156, 513, 6);
    addTimeDisplay();
    addHintButton();

    bride_ = addDesignSkeleton(this, "couple_girl", 406, 128, 7, "Animation_1");
    groom_ = addDesignSkeleton(this, "couple_Boy", 345, 119, 6, "Animation_1");
    heart_ = addDesignSkeleton(this, "Heart", 426, -100, 100, "Animation", false);
    heart_->setVisible(false);

    SkeletonAnimation* boy1 = addDesignSkeleton(this, "level_Boy", 797, 270, 2, "Animation");
    boy1->setTimeScale(0.8f);
    addDesignSkeleton(this, "level_Girl", 820, 257, 2, "Animation");
    addDesignSkeleton(this, "level_Boy", 502, 348, 2, "Animation");
    SkeletonAnimation* girl2 = addDesignSkeleton(this, "level_Girl", 343, 400, 2, "Animation");
    girl2->setTimeScale(0.8f);

    sideBoy_ = addDesignSkeleton(this, "Boy_Side", 97, 288, 5, "Idle_EB");
    sideGirl_ = addDesignSkeleton(this, "Girl_Side", 326, 159, 5, "Idle_EB");
    return true;
}

// ---- touches ----------------------------------------------------------------------------

bool level_1::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    const Vec2 p = touchPoint_;

    // A finger that starts again while it still holds something lost its release (input was
    // off in between): what it held goes back first.
    if (dragState_ != 0 && touch->getId() == dragFinger_) putBackHeld();

    if (in(phone_, p) && phone_->getOpacity() == 255) {
        hand()->HideHand();
        Tap_Sound();
        phone_->setOpacity(254);
        phone_->setTexture("Phone_Off.png");
        score(phone_->getPosition(), 0.2f);
    } else if (in(door_, p) && door_->getOpacity() == 255 && sideCharactersGone()) {
        audio().playEffect("laundery_close_door.mp3");
        hand()->HideHand();
        door_->setOpacity(254);
        door_->setTexture("Door_Close.png");
        score(designPoint(922, 468), 0.2f);
    } else if (in(towel_, p) && towel_->getOpacity() == 255) {
        // One object in hand at a time; a second finger on the other one does nothing.
        if (dragState_ != 0) return true;
        Tap_Sound();
        hand()->HideHand();
        dragState_ = 1;
        dragFinger_ = touch->getId();
        towel_->setTexture("Table_1_Towale_Camera_Up.png");
        savedZ_ = towel_->getLocalZOrder();
        towel_->setLocalZOrder(900);
    } else if (in(glass_, p) && glass_->getOpacity() == 255) {
        if (dragState_ != 0) return true;
        Tap_Sound();
        hand()->HideHand();
        dragState_ = 2;
        dragFinger_ = touch->getId();
        savedZ_ = glass_->getLocalZOrder();
        glass_->setLocalZOrder(900);
    } else if (in(curtain_, p) && !curtain_->isVisible()) {
        audio().playEffect("Curtain close.mp3");
        hand()->HideHand();
        curtain_->setVisible(true);
        curtain_->setOpacity(254);
        score(designPoint(486, 705), 0.2f);
    } else if (in(sideGirl_, p) && sideGirl_->isVisible()) {
        walk_sound_start();
        Tap_Sound();
        hand()->HideHand();
        // The walk takes the input away; whatever another finger held goes back now.
        if (dragState_ != 0) putBackHeld();
        Touch_Disable();
        sideGirl_->clearTracks();
        sideGirl_->setAnimation(0, "Walk_2", true);
        sideGirl_->runAction(Sequence::create(MoveTo::create(1.2, designPoint(525, 228)),
                                              MoveTo::create(1.2, designPoint(729, 228)),
                                              MoveTo::create(1.2, designPoint(892, 228)),
                                              CallFunc::create([this] { side_girl_out_door(); })));
        door_->runAction(Sequence::create(DelayTime::create(3.6), CallFunc::create([this] {
                                              door_->setTexture("Door_Full_Open.png");
                                          })));
        ++totalFound_;
        lv::log("totalFound %d", totalFound_);
        check_done();
    } else if (in(sideBoy_, p) && sideBoy_->isVisible()) {
        walk_sound_start();
        Tap_Sound();
        hand()->HideHand();
        if (dragState_ != 0) putBackHeld();
        Touch_Disable();
        sideBoy_->clearTracks();
        sideBoy_->setAnimation(0, "Side_Walk_1", false);
        sideBoy_->addAnimation(0, "Side_Walk_2", true, 0);
        sideBoy_->runAction(Sequence::create(
            CallFunc::create([this] { sideBoy_->setLocalZOrder(5); }),
            MoveTo::create(1.0, designPoint(224, 250)), MoveTo::create(3.0, designPoint(834, 254)),
            CallFunc::create([this] { side_boy_out_door(); })));
        door_->runAction(Sequence::create(DelayTime::create(4.0), CallFunc::create([this] {
                                              door_->setTexture("Door_Full_Open.png");
                                          })));
        // He came out of the cabinet: it shows closed from now on.
        cabinetOpen_->setVisible(false);
        cabinetDoor_->setVisible(false);
        ++totalFound_;
        lv::log("totalFound %d", totalFound_);
        check_done();
    }
    return true;
}

void level_1::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    if (dragState_ == 0 || touch->getId() != dragFinger_) return;
    if (dragState_ == 1) {
        towel_->setPosition(touchPoint_);
        if (in(towel_, designPoint(kCameraX, kCameraY))) rumal_action();
    } else if (dragState_ == 2) {
        glass_->setPosition(touchPoint_);
        if (in(glass_, designPoint(kCoupleX, kCoupleY))) {
            Touch_Disable();
            milk_action();
        }
    }
}

void level_1::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    if (dragState_ == 0 || touch->getId() != dragFinger_) return;
    putBackHeld();
    wrong_appriciation();
}

void level_1::putBackHeld() {
    if (dragState_ == 1) {
        towel_->setPosition(designPoint(kTowelHomeX, kTowelHomeY));
        towel_->setTexture("Towale_Down.png");
        towel_->setLocalZOrder(savedZ_);
    } else if (dragState_ == 2) {
        glass_->setPosition(designPoint(kGlassHomeX, kGlassHomeY));
        glass_->setLocalZOrder(savedZ_);
    }
    dragState_ = 0;
    dragFinger_ = -1;
}

// ---- the tasks ---------------------------------------------------------------------------

void level_1::score(Vec2 at, float delay) {
    hand()->Particle(at, delay, false);
    scheduleOnce(&LevelBase::appriciation, delay);
    ++totalFound_;
    lv::log("totalFound %d", totalFound_);
    check_done();
}

bool level_1::sideCharactersGone() const {
    return !sideGirl_->isVisible() && !sideBoy_->isVisible();
}

void level_1::rumal_action() {
    audio().playEffect("put sound.mp3");
    towel_->setPosition(designPoint(185, 139));
    towel_->setTexture("Table_1_Towale_Camera_Up.png");
    towel_->setOpacity(254);  // it stays at z 900, over the table
    dragState_ = 0;
    dragFinger_ = -1;
    score(towel_->getPosition(), 0.5f);
}

void level_1::milk_action() {
    glass_->setOpacity(254);
    // The win test waits until the glass has been shown to the couple and put back.
    glass_->runAction(Sequence::create(MoveTo::create(0.1, designPoint(kCoupleX, kCoupleY)),
                                       DelayTime::create(2.0),
                                       MoveTo::create(0.1, designPoint(kGlassHomeX, kGlassHomeY)),
                                       CallFunc::create([this] { check_done(); })));
    hand()->Particle(designPoint(461, 458), 2.2f, false);
    scheduleOnce(&LevelBase::appriciation, 2.2f);
    ++totalFound_;
    lv::log("totalFound %d", totalFound_);
    dragState_ = 0;
    dragFinger_ = -1;
    scheduleOnce(&LevelBase::Touch_Enable, 2.5f);
}

void level_1::side_girl_out_door() {
    leaveThroughDoor(sideGirl_);
}

void level_1::side_boy_out_door() {
    leaveThroughDoor(sideBoy_);
}

void level_1::leaveThroughDoor(SkeletonAnimation* who) {
    who->setLocalZOrder(2);  // behind the door frame
    who->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(1.0, 0.9f * designScaleX(), 0.9f * designScaleY()),
                      MoveTo::create(1.0, designPoint(1000, 310))),
        CallFunc::create([this] { walk_sound_stop(); }),
        MoveTo::create(1.0, designPoint(1300, 310)), Hide::create()));
    door_->runAction(Sequence::create(
        DelayTime::create(1.7), CallFunc::create([this] { door_->setTexture("Door_Open.png"); })));
    hand()->Particle(designPoint(1000, 310), 1.0f, false);
    scheduleOnce(&LevelBase::appriciation, 1.0f);
    scheduleOnce(&LevelBase::Touch_Enable, 2.0f);
}

void level_1::walk_sound_start() {
    walkSoundId_ = playLoopingEffect("Walk.mp3");
}

void level_1::walk_sound_stop() {
    stopLoopingEffect(walkSoundId_);
}

void level_1::check_done() {
    if (totalFound_ != 7) return;

    for (SkeletonAnimation* partner : {bride_, groom_}) {
        partner->setAnimation(0, "Animation_2", false);
        partner->addAnimation(0, "Animation_3", true, 0);
        partner->addAnimation(0, "Animation_4", false, 0);
    }

    heart_->clearTracks();
    heart_->setAnimation(0, "Animation", true);
    heart_->runAction(Sequence::create(DelayTime::create(2.2), Show::create(),
                                       DelayTime::create(6.0), Hide::create()));

    kissSoundId_ = playLoopingEffect("Kiss.mp3");
    runAction(Sequence::create(DelayTime::create(2.0),
                               CallFunc::create([this] { stopLoopingEffect(kissSoundId_); })));

    scheduleOnce(&LevelBase::call_level_complete, 4.0f);
}

// ---- hints -------------------------------------------------------------------------------

void level_1::showHint() {
    const int r = random::UniformInt(1, 3)(random::engine());
    for (Task task : kHintOrders[r - 1]) {
        if (hintFor(task)) return;
    }
}

bool level_1::hintFor(int task) {
    Hand_Indication* h = hand();
    switch (task) {
        case kTowel:
            if (towel_->getOpacity() != 255) return false;
            h->TowWayMove(towel_->getPosition(), designPoint(kCameraX, kCameraY), 90, 0.2f, 1.0f,
                          kUntilHidden);
            return true;
        case kGlass:
            if (glass_->getOpacity() != 255) return false;
            h->TowWayMove(glass_->getPosition(), designPoint(460, 461), 90, 0.2f, 1.0f,
                          kUntilHidden);
            return true;
        case kPhone:
            if (phone_->getOpacity() != 255) return false;
            h->Blink(phone_->getPosition(), 80, 0.2f, 1.0f, kUntilHidden);
            return true;
        case kWindow:
            if (curtain_->isVisible()) return false;
            h->Blink(curtain_->getPosition(), 60, 0.2f, 1.0f, kUntilHidden);
            return true;
        case kSideGirl:
            if (!sideGirl_->isVisible()) return false;
            h->Blink(designPoint(319, 392), 45, 0.2f, 1.0f, kUntilHidden);
            return true;
        case kSideBoy:
            if (!sideBoy_->isVisible()) return false;
            h->Blink(designPoint(151, 409), 45, 0.2f, 1.0f, kUntilHidden);
            return true;
        case kDoor:
            if (door_->getOpacity() != 255 || !sideCharactersGone()) return false;
            h->Blink(door_->getPosition(), 90, 0.2f, 1.0f, kUntilHidden);
            return true;
        default:
            return false;
    }
}
