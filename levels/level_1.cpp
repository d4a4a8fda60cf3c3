// The wedding-night room's layout, its seven touch rules, the two drags, the side characters'
// walks out through the door, the hints and the kiss at the end. Done tasks are read from the
// nodes: opacity 254 on the phone, towel, glass and door, a visible curtain, hidden lurkers.
#include "levels/level_1.h"

#include "common/design.h"
#include "common/layout.h"
#include "common/markers.h"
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

// The rows of the hint table.
enum Task { kSideGirl, kSideBoy, kTowel, kPhone, kGlass, kWindow, kDoor };

// The order in which a hint looks for an open task, by the draw 1..3.
constexpr int kHintOrders[3][7] = {
    {kSideGirl, kSideBoy, kTowel, kPhone, kGlass, kWindow, kDoor},
    {kTowel, kSideGirl, kGlass, kSideBoy, kWindow, kPhone, kDoor},
    {kWindow, kGlass, kSideBoy, kTowel, kPhone, kSideGirl, kDoor},
};

}  // namespace

level_1::level_1() : LevelBase(1) {}

bool level_1::buildLevel() {
    // The z values decide what hides what: the four passing figures at 2 stand behind the room
    // pictures at 3 and 4, the side characters at 5 stand between the open cabinet (4) and its
    // door (6), and the bed picture, the door and the groom share 6 below the bride at 7.
    addDesignSprite(this, "main_bg_level_1.png", 512, 384, 1);
    addDesignSprite(this, "level_1_bg.png", 512, 384, 3);
    addDesignSprite(this, "temp_Room_UP.png", 512, 384, 4);
    curtain_ = addDesignSprite(this, "Window_Close.png", 485, 638, 4);
    // Visibility is this task's state: hidden means the window is still open, and both the touch
    // rule and the hint row test it.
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
    // Built hidden and not looping; check_done restarts it as a loop and shows it later.
    heart_ = addDesignSkeleton(this, "Heart", 426, -100, 100, "Animation", false);
    heart_->setVisible(false);

    SkeletonAnimation* boy1 = addDesignSkeleton(this, "level_Boy", 797, 270, 2, "Animation");
    // At 0.8 speed he drifts out of step with the other level_Boy, which plays the same animation.
    // The second level_Girl below is slowed for the same effect.
    boy1->setTimeScale(0.8f);
    addDesignSkeleton(this, "level_Girl", 820, 257, 2, "Animation");
    addDesignSkeleton(this, "level_Boy", 502, 348, 2, "Animation");
    SkeletonAnimation* girl2 = addDesignSkeleton(this, "level_Girl", 343, 400, 2, "Animation");
    girl2->setTimeScale(0.8f);

    sideBoy_ = addDesignSkeleton(this, "Boy_Side", 97, 288, 5, "Idle_EB");
    sideGirl_ = addDesignSkeleton(this, "Girl_Side", 326, 159, 5, "Idle_EB");
    addHints();
    return true;
}

// ---- touches ----------------------------------------------------------------------------

bool level_1::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touchPoint_;

    // The first matching branch takes the tap, so the order is the priority where boxes overlap.
    // An object already marked done fails isOpen, and the tap falls through to the later branches
    // instead of counting twice.
    if (hits(phone_, p) && isOpen(phone_)) {
        hand()->HideHand();
        Tap_Sound();
        markDone(phone_);
        phone_->setTexture("Phone_Off.png");
        score(phone_->getPosition(), 0.2f);
    } else if (hits(door_, p) && isOpen(door_) && sideCharactersGone()) {
        // The door can be closed only once both side characters are hidden. Each exit puts
        // Door_Open.png back 0.3 s before its character hides, so no exit is left to reopen the
        // picture set here.
        audio().playEffect("laundery_close_door.mp3");
        hand()->HideHand();
        markDone(door_);
        door_->setTexture("Door_Close.png");
        score(designPoint(922, 468), 0.2f);
    } else if (hits(towel_, p) && isOpen(towel_)) {
        // One object in hand at a time; a second finger on the other one does nothing.
        if (held()) return true;
        Tap_Sound();
        hand()->HideHand();
        // The lifted picture lasts only while the towel is held or covers the camera; heldWentHome
        // restores the lying one after a miss.
        towel_->setTexture("Table_1_Towale_Camera_Up.png");
        pickUp(towel_, touch, 900);
    } else if (hits(glass_, p) && isOpen(glass_)) {
        if (held()) return true;
        Tap_Sound();
        hand()->HideHand();
        pickUp(glass_, touch, 900);
    } else if (hits(sideGirl_, p) && sideGirl_->isVisible()) {
        walk_sound_start();
        Tap_Sound();
        hand()->HideHand();
        // The walk takes the input away; whatever another finger held goes back with it.
        Touch_Disable();
        sideGirl_->clearTracks();
        sideGirl_->setAnimation(0, "Walk_2", true);
        // Three moves of 1.2 s bring her to the door at 3.6 s, the same moment at which the door's
        // own sequence below swings it fully open. Change both together.
        sideGirl_->runAction(Sequence::create(MoveTo::create(1.2, designPoint(525, 228)),
                                              MoveTo::create(1.2, designPoint(729, 228)),
                                              MoveTo::create(1.2, designPoint(892, 228)),
                                              CallFunc::create([this] { side_girl_out_door(); })));
        door_->runAction(Sequence::create(DelayTime::create(3.6), CallFunc::create([this] {
                                              door_->setTexture("Door_Full_Open.png");
                                          })));
        // Counted at the tap, although she stays visible for another 5.6 s (3.6 walking, 2.0
        // leaving). Visibility is the only test in this branch, so the disabled input is what
        // keeps a second tap from counting her again.
        countTask();
        // This cannot be the winning check: the door needs both side characters gone, so its task
        // is still open here.
        check_done();
    } else if (hits(sideBoy_, p) && sideBoy_->isVisible()) {
        walk_sound_start();
        Tap_Sound();
        hand()->HideHand();
        Touch_Disable();
        sideBoy_->clearTracks();
        sideBoy_->setAnimation(0, "Side_Walk_1", false);
        sideBoy_->addAnimation(0, "Side_Walk_2", true, 0);
        sideBoy_->runAction(Sequence::create(
            CallFunc::create([this] { sideBoy_->setLocalZOrder(5); }),
            MoveTo::create(1.0, designPoint(224, 250)), MoveTo::create(3.0, designPoint(834, 254)),
            CallFunc::create([this] { side_boy_out_door(); })));
        // 1.0 s out of the cabinet plus 3.0 s across the room gives the 4.0 s after which the door
        // opens for him.
        door_->runAction(Sequence::create(DelayTime::create(4.0), CallFunc::create([this] {
                                              door_->setTexture("Door_Full_Open.png");
                                          })));
        // He came out of the cabinet: it shows closed from now on.
        cabinetOpen_->setVisible(false);
        cabinetDoor_->setVisible(false);
        countTask();
        check_done();
    } else if (hits(curtain_, p) && !curtain_->isVisible()) {
        // After the side characters, who stand in front of the window: the open window's box
        // reaches down over the side girl's hair, and a tap there is meant for her.
        audio().playEffect("Curtain close.mp3");
        hand()->HideHand();
        curtain_->setVisible(true);
        markDone(curtain_);
        score(designPoint(486, 705), 0.2f);
    }
    // Every touch is claimed, even one that hit nothing, so the move and end handlers must check
    // for themselves whether that finger holds an object.
    return true;
}

void level_1::onTouchMoved(Touch* touch, Event*) {
    if (!holds(touch)) return;
    followFinger();
    if (held() == towel_) {
        // The towel lands as soon as its box covers the camera point; the finger need not be
        // lifted.
        if (hits(towel_, designPoint(kCameraX, kCameraY))) rumal_action();
    } else if (hits(glass_, designPoint(kCoupleX, kCoupleY))) {
        // Let go before the input is disabled: Touch_Disable sends a held object home, which would
        // compete with the glass's own moves in milk_action.
        dropHeld();
        Touch_Disable();
        milk_action();
    }
}

void level_1::onTouchEnded(Touch* touch, Event*) {
    if (!holds(touch)) return;
    // An object still held at release missed its target, since a hit lets go of it during the
    // move.
    putBackHeld();
    wrong_appriciation();
}

void level_1::heldWentHome(Node* node) {
    if (node == towel_) towel_->setTexture("Towale_Down.png");
}

int level_1::dragState() const {
    return held() == towel_ ? 1 : held() == glass_ ? 2 : 0;
}

// ---- the tasks ---------------------------------------------------------------------------

void level_1::score(Vec2 at, float delay) {
    hand()->Particle(at, delay, false);
    scheduleOnce(&LevelBase::appriciation, delay);
    // The task counts at once; only the burst and the praise wait for the delay. The win test
    // reads the count, so it must come after.
    countTask();
    check_done();
}

bool level_1::sideCharactersGone() const {
    return !sideGirl_->isVisible() && !sideBoy_->isVisible();
}

void level_1::rumal_action() {
    audio().playEffect("put sound.mp3");
    // Snapped into place first, because the burst below goes off at the towel's position.
    towel_->setPosition(designPoint(185, 139));
    towel_->setTexture("Table_1_Towale_Camera_Up.png");
    markDone(towel_);  // it stays at z 900, over the table
    dropHeld();
    score(towel_->getPosition(), 0.5f);
}

void level_1::milk_action() {
    // Marked before the glass moves, so its hint row closes at once.
    markDone(glass_);
    // The win test waits until the glass has been shown to the couple and put back.
    glass_->runAction(Sequence::create(MoveTo::create(0.1, designPoint(kCoupleX, kCoupleY)),
                                       DelayTime::create(2.0),
                                       MoveTo::create(0.1, designPoint(kGlassHomeX, kGlassHomeY)),
                                       CallFunc::create([this] { check_done(); })));
    hand()->Particle(designPoint(461, 458), 2.2f, false);
    scheduleOnce(&LevelBase::appriciation, 2.2f);
    countTask();
    // The glass's sequence ends with the win test at 2.2 s (0.1 + 2.0 + 0.1), and input returns
    // only at 2.5 s. No other task can therefore be finished before that test, which would
    // otherwise find seven tasks a second time and start the ending again.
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
    // The character shrinks to 0.9 while stepping to x 1000 in the first second, the steps fall
    // silent, and after a second move to x 1300 it is hidden at 2.0 s. That hiding is what
    // sideCharactersGone waits for.
    who->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(1.0, 0.9f * designScaleX(), 0.9f * designScaleY()),
                      MoveTo::create(1.0, designPoint(1000, 310))),
        CallFunc::create([this] { walk_sound_stop(); }),
        MoveTo::create(1.0, designPoint(1300, 310)), Hide::create()));
    door_->runAction(Sequence::create(
        DelayTime::create(1.7), CallFunc::create([this] { door_->setTexture("Door_Open.png"); })));
    hand()->Particle(designPoint(1000, 310), 1.0f, false);
    scheduleOnce(&LevelBase::appriciation, 1.0f);
    // Gives back the input that the tap on the character took away.
    scheduleOnce(&LevelBase::Touch_Enable, 2.0f);
}

void level_1::walk_sound_start() {
    // One id is enough because input stays disabled during a walk, so two walks cannot overlap.
    walkSoundId_ = playLoopingEffect("Walk.mp3");
}

void level_1::walk_sound_stop() {
    stopLoopingEffect(walkSoundId_);
}

void level_1::check_done() {
    // Nothing here remembers that the ending has started, so each call with seven tasks counted
    // plays it. Callers must test only once after the last task.
    if (tasksDone() != 7) return;

    for (SkeletonAnimation* partner : {bride_, groom_}) {
        partner->setAnimation(0, "Animation_2", false);
        partner->addAnimation(0, "Animation_3", true, 0);
        partner->addAnimation(0, "Animation_4", false, 0);
    }

    heart_->clearTracks();
    heart_->setAnimation(0, "Animation", true);
    // The heart shows from 2.2 s to 8.2 s, so it is still up when the level completes at 4.0 s.
    heart_->runAction(Sequence::create(DelayTime::create(2.2), Show::create(),
                                       DelayTime::create(6.0), Hide::create()));

    kissSoundId_ = playLoopingEffect("Kiss.mp3");
    after(2.0f, [this] { stopLoopingEffect(kissSoundId_); });

    scheduleOnce(&LevelBase::call_level_complete, 4.0f);
}

// ---- hints -------------------------------------------------------------------------------

void level_1::showHint() {
    // The draw is 1 to 3 and the table starts at 0: a draw of 2 takes the second row, which tries
    // the towel first. The door is last in every row because it depends on both side characters.
    const int r = random::UniformInt(1, 3)(random::engine());
    showFirstOpenHint(kHintOrders[r - 1]);
}

void level_1::addHints() {
    Hand_Indication* h = hand();
    // Rows are indexed by Task, so a new task needs an enum entry, a larger size here and a place
    // in each hint order. Each row pairs a test for an open task with the hand movement that shows
    // it; both read the nodes when called, not now.
    std::vector<Hint> rows(7);
    rows[kTowel] = {[this] { return isOpen(towel_); },
                    [this, h] {
                        h->TowWayMove(towel_->getPosition(), designPoint(kCameraX, kCameraY), 90,
                                      0.2f, 1.0f, kRepeatForever);
                    }};
    rows[kGlass] = {[this] { return isOpen(glass_); },
                    [this, h] {
                        h->TowWayMove(glass_->getPosition(), designPoint(460, 461), 90, 0.2f, 1.0f,
                                      kRepeatForever);
                    }};
    rows[kPhone] = {[this] { return isOpen(phone_); },
                    [this, h] { h->Blink(phone_->getPosition(), 80, 0.2f, 1.0f, kRepeatForever); }};
    rows[kWindow] = {
        [this] { return !curtain_->isVisible(); },
        [this, h] { h->Blink(curtain_->getPosition(), 60, 0.2f, 1.0f, kRepeatForever); }};
    // A fixed point well above the spot where the skeleton is placed (y 392 against 159); the
    // boy's row does the same.
    rows[kSideGirl] = {[this] { return sideGirl_->isVisible(); },
                       [h] { h->Blink(designPoint(319, 392), 45, 0.2f, 1.0f, kRepeatForever); }};
    rows[kSideBoy] = {[this] { return sideBoy_->isVisible(); },
                      [h] { h->Blink(designPoint(151, 409), 45, 0.2f, 1.0f, kRepeatForever); }};
    // The same condition as the touch rule, so the hand does not point at the door while a tap on
    // it would be ignored.
    rows[kDoor] = {[this] { return isOpen(door_) && sideCharactersGone(); },
                   [this, h] { h->Blink(door_->getPosition(), 90, 0.2f, 1.0f, kRepeatForever); }};
    setHints(std::move(rows));
}
