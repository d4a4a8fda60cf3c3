// The kitchen's layout, its nine taps in order (the action tag says which one the level waits
// for; 0 locks the taps while an animation runs), the cooking clock, the three walks to the
// dining table, the hint button with its text panel, the kitchen clock and the ending.
#include "levels/cooking_view.h"

#include <vector>

#include "common/design.h"
#include "common/layout.h"
#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/nodes/label.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/sprite.h"
#include "engine/skeleton/skeleton_animation.h"
#include "levels/common_class.h"

using namespace lv;

namespace {

// Drives a tap-by-tap cooking level as a small state machine built on timed actions. A touch is
// tested only against what step_ waits for; a hit locks the step, starts the animations, and a
// callback at their end opens the next step. Taps on the pan go through ClockEffect(),
// startClockTicSound() and stopClockTicSound() to serve(), and the bride's return in
// characterNormalExpression() opens the first step of the next dish. servingPhase_ runs beside
// step_ and tells the shared serving code which dish is due. Because the callbacks carry the level
// forward, stopping all actions on a node that holds one leaves the level locked.
constexpr int kPulseTag = 0x2417;     // the endless pulse of the next item
// Its own tag lets this move be cancelled while the hand's endless blinking goes on.
constexpr int kHandMoveTag = 0x2418;  // the pointing hand on its way to the pan

// In design units: onTouchBegan() multiplies it by the mean design scale, so at a scale of 1.5 the
// radius passed to hits() is 30.
constexpr float kTapRadius = 20;
// Far off to the right of any screen: where the pan's layers of a served dish wait.
constexpr float kFarOffX = 238000;
constexpr const char* kClockTick = "ClockTick.mp3";
constexpr const char* kSteam = "KitchenSmoke1.plist";

struct ItemPlace {
    float x, y;
};
// Runs parallel to kItemFiles, and the index constants in the class point into both. Index 13, for
// example, is kTea: tea.png at (704, 251). Inserting or reordering an entry means changing both
// tables and the constants together.
constexpr ItemPlace kItemPlaces[CookingView::kItems] = {
    {303, 439}, {348, 441}, {389, 445}, {425, 443}, {467, 439}, {501, 439}, {535, 443},
    {574, 438}, {616, 440}, {701, 438}, {980, 228}, {937, 193}, {817, 193}, {704, 251},
    {587, 210}, {593, 194}, {473, 237}, {404, 197}, {417, 213}, {405, 212},
};

// A steam plume on `parent` at `at`, turned upwards.
ParticleSystem* addSteam(Node* parent, Vec2 at, int tag = -1) {
    ParticleSystem* steam = ParticleSystem::create(kSteam);
    steam->setPosition(at);
    steam->setRotation(90);
    // A negative tag means the caller does not look the plume up later. The pan's egg and bread
    // pass 1 and 2, because the pan tap finds their steam again with getChildByTag().
    if (tag >= 0) steam->setTag(tag);
    parent->addChild(steam);
    return steam;
}

// The result is in the node's own content space, so it suits children of the node and not its
// siblings.
Vec2 centerOf(const Node* node) {
    const Size s = node->getContentSize();
    return {s.width / 2, s.height / 2};
}

// A served dish on the table: the plate at half the mean design scale with its food and steam.
Sprite* addDish(Node* parent, const char* food, float foodScale, float x, float y) {
    Sprite* dish = Sprite::create("Dish.png");
    dish->setPosition(designPoint(x, y));
    dish->setScale(0.5f * meanDesignScale());
    Sprite* onPlate = Sprite::create(food);
    // Food and steam are children of the plate, so their scale multiplies with the plate's: a
    // foodScale of 1.2 on a plate at 0.5 gives 0.6 of the mean design scale. Showing or hiding the
    // dish takes them along.
    onPlate->setPosition(centerOf(dish));
    onPlate->setScale(foodScale);
    dish->addChild(onPlate);
    addSteam(dish, centerOf(dish), 1);
    dish->setVisible(false);
    parent->addChild(dish, 0);
    return dish;
}

}  // namespace

// The order also sets how the egg tray is stacked: the egg (18) is added between the tray's back
// (17) and its front (19), all at the same depth.
const char* const CookingView::kItemFiles[kItems] = {
    "Mango.png",   "Salt.png",        "Oil.png",           "Honey.png",    "Icream_Powder.png",
    "Cauchup.png", "Breadpacket.png", "Chocolate.png",     "Milk_Box.png", "Bread_Machin.png",
    "Bowal.png",   "Butter.png",      "Dishes.png",        "tea.png",      "vegetables.png",
    "onion.png",   "fruits_dish.png", "egg_tray_back.png", "eggwhole.png", "egg_tray_front.png",
};

CookingView::CookingView() : LevelBase(2) {}

// Builds the scene from back to front and leaves what appears later in place but hidden, by
// visibility for things that pop up and by opacity 0 for things that fade in. The touch and
// serving code uses these nodes without null checks; only the two labels may be missing.
bool CookingView::buildLevel() {
    const float sx = designScaleX(), sy = designScaleY(), mean = meanDesignScale();
    const Vec2 center = windowCenter();

    Sprite* background = Sprite::create("Background.png");
    background->setPosition(center);
    background->setScale(sx, sy);
    addChild(background, 0);

    // The first ten items go to depth 0, behind the front table at 3; the other ten go to 4, in
    // front of it.
    for (int i = 0; i < kItems; ++i) {
        items_[i] = addDesignSprite(this, kItemFiles[i], kItemPlaces[i].x, kItemPlaces[i].y,
                                    i < 10 ? 0 : 4);
        // With the anchor at the bottom centre, the table's y is where an item stands, and the
        // pulse scales it from its foot.
        items_[i]->setAnchorPoint(Vec2(0.5f, 0));
    }
    addDesignSprite(this, "dining_chair1.png", 763, 347, 0);
    addDesignSprite(this, "dining_chair2.png", 948, 281, 0);

    SkeletonAnimation* groom = addDesignSkeleton(this, "Boy", 615, 223, 0, "Animation_1");
    groom->setScale(1.0f);
    SkeletonAnimation* seated = addDesignSkeleton(this, "Setting_Girl", 814, 159, 0, "Animation_1");
    seated->setScale(1.0f);
    addDesignSprite(this, "dining_table.png", 768, 294, 0);

    omeletDish_ = addDish(this, "OmleteOnPlate.png", 1.0f, 771, 367);
    teaOnTable_ = Sprite::create("tea.png");
    teaOnTable_->setPosition(designPoint(700, 380));
    teaOnTable_->setScale(0.7f * mean);
    addSteam(teaOnTable_,
             Vec2(teaOnTable_->getContentSize().width / 2, teaOnTable_->getContentSize().height));
    teaOnTable_->setVisible(false);
    addChild(teaOnTable_, 0);
    breadDish_ = addDish(this, "Bread.png", 1.2f, 849, 359);

    bride_ = addDesignSkeleton(this, "Level_2", -40, -100, 0, "Ideal");
    bride_->setScale(0.8f, 0.8f);
    // Clears all three dish slots, so that she starts with empty hands.
    characterHandIteamShowHide(0, 0);

    Sprite* front = Sprite::create("Front_Table.png");
    front->setPosition(center);
    front->setScale(sx, sy);
    addChild(front, 3);
    addDesignSprite(this, "stuv.png", 168, 250, 4);
    // The pan is drawn in layers at one depth: the pan first, then oil, salt, egg, omelette and
    // bread, and pan_Front.png last, so the contents lie inside it. Keep this order when adding a
    // layer.
    pan_ = addDesignSprite(this, "pan.png", 270, 311, 4);
    panOil_ = addDesignSprite(this, "pan_oil.png", 238, 295, 4);
    panOil_->setOpacity(0);
    panSalt_ = addDesignSprite(this, "pan_salt.png", 238, 295, 4);
    panSalt_->setOpacity(0);
    panEgg_ = addDesignSprite(this, "pan_egg.png", 238, 295, 4);
    // The steam needs its own hidden flag: the egg shows as soon as it lands, but the steam comes
    // only with the pan tap that starts the cooking.
    addSteam(panEgg_, centerOf(panEgg_), 1)->setVisible(false);
    panEgg_->setVisible(false);
    cookedOmelet_ = addDesignSprite(this, "BoildOmlete.png", 238, 300, 4);
    cookedOmelet_->setOpacity(0);
    panBread_ = addDesignSprite(this, "Bread.png", 238, 295, 4);
    addSteam(panBread_, centerOf(panBread_), 2)->setVisible(false);
    panBread_->setVisible(false);
    addDesignSprite(this, "pan_Front.png", 270, 311, 4);

    clock_ = addDesignSprite(this, "Clock_Back.png", -200, 200, 4);
    clockHand_ = Sprite::create("Clcock_S.png");
    // Anchored at its bottom end, the hand turns about the same point (57, 50) where the cap is
    // placed over it.
    clockHand_->setAnchorPoint(Vec2(0.5f, 0));
    clockHand_->setPosition(Vec2(57, 50));
    clock_->addChild(clockHand_);
    Sprite* cap = Sprite::create("Clock_+UP.png");
    cap->setPosition(Vec2(57, 50));
    clock_->addChild(cap);

    addDesignSprite(this, "txttime.png", 911, 714, 10);
    // Without a usable font a label is not made (logged once): the kitchen plays on without it.
    clockLabel_ = Label::createWithTTF("00:00", "ERASBD_0.TTF", 30);
    if (clockLabel_) {
        clockLabel_->setTextColor({0, 0, 0, 255});
        clockLabel_->setPosition(designPoint(911, 714));
        clockLabel_->setScale(sx, sy);
        addChild(clockLabel_, 10);
    }

    pointingHand_ = Sprite::create("Hand_Indication.png");
    pointingHand_->setAnchorPoint(Vec2(0.35f, 1.0f));
    pointingHand_->setPosition(Vec2(-200, 200));
    pointingHand_->setScale(0.6f * sx, 0.6f * sy);
    addChild(pointingHand_, 10);
    // One blink takes 2.9 s: 0.2 s out, 1.0 s hidden, 0.2 s in and 1.5 s shown. It starts while
    // the hand is still off screen and runs on through every move.
    pointingHand_->runAction(
        RepeatForever::create(Sequence::create(FadeTo::create(0.2, 0), DelayTime::create(1.0),
                                               FadeTo::create(0.2, 255), DelayTime::create(1.5))));

    hintButton_ = addDesignSprite(this, "HintButton.png", 98, 75, 10);
    hintButton_->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.2, 0.9f), ScaleTo::create(0.1, 1.0f))));

    hintPanel_ = addDesignSprite(this, "HintPanal.png", 524, 77, 10);
    hintLabel_ = Label::createWithTTF(kOmeletHint, "ERASBD_0.TTF", 30, Size(), TextHAlignment::Left,
                                      TextVAlignment::Top);
    if (hintLabel_) {
        hintLabel_->setHorizontalAlignment(TextHAlignment::Center);
        hintLabel_->setDimensions(600, 0);
        hintLabel_->setTextColor({0, 0, 0, 255});
        hintLabel_->setPosition(centerOf(hintPanel_));
        hintPanel_->addChild(hintLabel_);
    }
    hintPanel_->setVisible(false);

    stars_ = ParticleSystem::create("fallingstar.plist");
    stars_->setPosition(center);
    stars_->setScale(mean);
    // Keeps the stars from playing now; serve() starts them with resetSystem() after the last
    // dish.
    stars_->stopSystem();
    // In front of the counter and its items, which cover the lower half of the screen; under
    // the clock and the pointing hand.
    addChild(stars_, 6);

    // The kitchen clock runs from now on, the story panel still up.
    schedule(&CookingView::timerCounter, 1.0f);
    Touch_Enable();
    // The first target pulses from the start (the tag is 1 before any tap).
    pulseTarget(step_);
    return true;
}

// ---- the clock ------------------------------------------------------------------------------

void CookingView::timerCounter(float) {
    // Stops at 0 and triggers nothing there, so running out of time does not end the level. The
    // first tick turns 120 into 119; until then the label keeps its initial 00:00.
    if (secondsLeft_ > 0) --secondsLeft_;
    if (clockLabel_) clockLabel_->setString(timeText(secondsLeft_));
}

// ---- touches --------------------------------------------------------------------------------

bool CookingView::onTouchBegan(Touch*, Event*) {
    // The arguments are ignored in favour of touchPoint_, so that must hold the current touch
    // before this runs.
    const Vec2 p = touchPoint_;
    const float r = kTapRadius * meanDesignScale();
    const float sy = designScaleY();
    const Vec2 panAt = pan_->getPosition();

    // Each case tests for a hit before it changes anything, so a wrong tap leaves the step as it
    // was. While Locked, the default case swallows the tap.
    switch (step_) {
        case Step::Oil:
        case Step::Salt: {
            // Oil, then salt: poured into the pan, which shows it once the bottle is there.
            Sprite* bottle = items_[step_ == Step::Oil ? kOil : kSalt];
            Sprite* inPan = step_ == Step::Oil ? panOil_ : panSalt_;
            if (!hits(bottle, p, r)) break;
            // The next step and the pan layer must be picked before the lock, because
            // setActionTag() overwrites step_.
            const Step next = step_ == Step::Oil ? Step::Salt : Step::Egg;
            setActionTag(Step::Locked);
            lift(bottle);
            // Bottle and pan layer run side by side: 0.5 s of travel, then 0.5 s in which the
            // bottle fades out as its contents fade in. The next step opens after 1.0 s, from the
            // pan layer's sequence.
            bottle->runAction(Sequence::create(MoveTo::create(0.5, panOil_->getPosition()),
                                               FadeTo::create(0.5, 0)));
            inPan->runAction(
                Sequence::create(DelayTime::create(0.5), FadeTo::create(0.5, 255),
                                 CallFunc::create([this, next] { setActionTag(next); })));
            break;
        }
        case Step::Egg: {
            // The tray's back takes the tap, although it is the egg that pulses as the target and
            // flies to the pan.
            if (!hits(items_[kEggTrayBack], p, r)) break;
            setActionTag(Step::Locked);
            Sprite* egg = items_[kEgg];
            lift(egg);
            egg->runAction(
                Sequence::create(JumpTo::create(1.0, panAt, 100 * sy, 1), Hide::create()));
            // The 1.0 s delay matches the egg's jump, so the egg in the pan appears as the flying
            // one hides. Change both times together.
            panEgg_->runAction(
                Sequence::create(DelayTime::create(1.0), Show::create(),
                                 CallFunc::create([this] { setActionTag(Step::Onion); })));
            break;
        }
        case Step::Onion: {
            Sprite* onion = items_[kOnion];
            if (!hits(onion, p, r)) break;
            setActionTag(Step::Locked);  // sends the pointing hand to the pan in 1.0 s
            lift(onion);
            onion->runAction(
                Sequence::create(JumpTo::create(1.0, panAt, 100 * sy, 1), Hide::create(),
                                 CallFunc::create([this] { setActionTag(Step::OmeletPan); })));
            break;
        }
        case Step::OmeletPan:
        case Step::BreadPan: {
            if (!hits(pan_, p, r)) break;
            // Must be read before the lock, which resets step_. Both pan steps share this case and
            // differ only in what they show and in the serving phase.
            const bool bread = step_ == Step::BreadPan;
            setActionTag(Step::Locked);
            if (bread) {
                panOil_->runAction(FadeTo::create(0.5, 100));
                panBread_->getChildByTag(2)->setVisible(true);
                // Set before the clock starts, since stopClockTicSound() picks the dish from this
                // phase when the time is up.
                servingPhase_ = kBreadCooking;
            } else {
                panEgg_->getChildByTag(1)->setVisible(true);
            }
            handOff();
            ClockEffect();
            break;
        }
        case Step::Tea: {
            Sprite* tea = items_[kTea];
            if (!hits(tea, p, r)) break;
            setActionTag(Step::Locked);
            // Tea needs no pan, so the clock round is skipped: after the 1.0 s jump,
            // stopClockTicSound() is called directly, only for its serving part. No ticking runs
            // then, so clockTickId_ is 0 and there is no sound to stop.
            tea->runAction(Sequence::create(JumpTo::create(1.0, designPoint(181, 289), 100, 1),
                                            Hide::create(), CallFunc::create([this] {
                                                characterHandIteamShowHide(3, 1);
                                                stopClockTicSound();
                                            })));
            break;
        }
        case Step::Butter: {
            Sprite* butter = items_[kButter];
            if (!hits(butter, p, r)) break;
            setActionTag(Step::Locked);
            lift(butter);
            butter->runAction(
                Sequence::create(JumpTo::create(1.0, panAt, 100 * sy, 1), Hide::create()));
            // Locked until the butter has melted into the pan: a pan tap in between would
            // start a cooking round with nothing but butter in it.
            panOil_->runAction(
                Sequence::create(DelayTime::create(1.0), FadeTo::create(0.2, 255),
                                 CallFunc::create([this] { setActionTag(Step::BreadPacket); })));
            break;
        }
        case Step::BreadPacket: {
            Sprite* packet = items_[kBreadPacket];
            if (!hits(packet, p, r)) break;
            setActionTag(Step::Locked);  // sends the pointing hand to the pan in 1.0 s
            lift(packet);
            // One sequence for the packet's landing and the bread in the pan, so that the pan
            // is next whatever order the two would run in.
            packet->runAction(Sequence::create(JumpTo::create(1.0, panAt, 100 * sy, 1),
                                               Hide::create(), CallFunc::create([this] {
                                                   panBread_->setVisible(true);
                                                   setActionTag(Step::BreadPan);
                                               })));
            break;
        }
        default:
            break;
    }
    // Claimed, so that the release reaches the hint button.
    return true;
}

// Works in any step, even while Locked: the panel still opens, but hintAction() then finds no
// target to pulse.
void CookingView::onTouchEnded(Touch*, Event*) {
    if (!hits(hintButton_, touchPoint_)) return;
    // The button's own pulse ends for good with the first press.
    hintButton_->stopAllActions();
    hintButton_->runAction(
        Sequence::create(ScaleTo::create(0.2, 0.9f), ScaleTo::create(0.1, 1.0f)));
    // Drops the pending hide of an earlier press, so each press shows the panel for a full 5 s.
    hintPanel_->stopAllActions();
    hintPanel_->runAction(Sequence::create(Show::create(), DelayTime::create(5.0), Hide::create()));
    hintAction(nullptr);
}

void CookingView::hintAction(Ref*) {
    pulseTarget(step_);
}

// ---- the state machine ----------------------------------------------------------------------

Sprite* CookingView::target(Step step) const {
    switch (step) {
        case Step::Oil:
            return items_[kOil];
        case Step::Salt:
            return items_[kSalt];
        case Step::Egg:
            return items_[kEgg];
        case Step::Onion:
            return items_[kOnion];
        case Step::Tea:
            return items_[kTea];
        case Step::Butter:
            return items_[kButter];
        case Step::BreadPacket:
            return items_[kBreadPacket];
        default:
            return nullptr;
    }
}

// False for Locked and for the two pan steps, which have no target item.
bool CookingView::targetPulsing() const {
    Sprite* t = target();
    return t && t->getActionByTag(kPulseTag);
}

void CookingView::pulseTarget(Step step) {
    Sprite* t = target(step);
    if (!t) return;
    // A pulse started again replaces the running one instead of fighting it.
    t->stopActionByTag(kPulseTag);
    // Scales to absolute values, 0.9 and back to 1.0, so a pulse restarted halfway does not drift
    // in size.
    Action* pulse = Repeat::create(
        Sequence::create(ScaleTo::create(0.3, 0.9f), ScaleTo::create(0.3, 1.0f)), kRepeatForever);
    pulse->setTag(kPulseTag);
    t->runAction(pulse);
}

// The only place that changes step_ once the level runs. Its order matters: step_ still holds the
// step being left until the last line, and the pointing hand depends on that.
void CookingView::setActionTag(Step step) {
    pulseTarget(step);
    if (hintLabel_ && step == Step::Tea) hintLabel_->setString(kTeaHint);
    if (hintLabel_ && step == Step::Butter) hintLabel_->setString(kBreadHint);
    // Tests the step being left. A tap on the onion calls this with Locked while step_ is still
    // Onion, so the hand sets out; the later call with OmeletPan finds step_ Locked and does not
    // send it again.
    if (step_ == Step::Onion || step_ == Step::BreadPacket) {
        pointingHand_->stopActionByTag(kHandMoveTag);
        Action* move =
            Sequence::create(DelayTime::create(1.0), MoveTo::create(0, panOil_->getPosition()));
        move->setTag(kHandMoveTag);
        pointingHand_->runAction(move);
    }
    step_ = step;
}

// Call it before giving the sprite its flight, since it stops every action on it, the endless
// pulse included. Depth 5 is above the stove and pan at 4.
void CookingView::lift(Sprite* sprite) {
    sprite->stopAllActions();
    sprite->setLocalZOrder(5);
}

// Cancels the move by tag, which also covers one still waiting out its delay. Stopping all actions
// here would end the blinking too.
void CookingView::handOff() {
    pointingHand_->stopActionByTag(kHandMoveTag);
    pointingHand_->setPosition(Vec2(-200, 200));
}

// ---- the cooking clock and the serving ------------------------------------------------------

void CookingView::ClockEffect() {
    clock_->stopAllActions();
    // The ticking starts only once the clock has arrived, 0.5 s after the pan tap.
    clock_->runAction(Sequence::create(MoveTo::create(0.5, Vec2(200, 200)),
                                       CallFunc::create([this] { startClockTicSound(); })));
}

void CookingView::startClockTicSound() {
    // An id of 0 means that no loop is playing. A running loop is stopped before its id is
    // overwritten, or nothing could stop it later.
    if (clockTickId_) stopLoopingEffect(clockTickId_);
    clockTickId_ = playLoopingEffect(kClockTick);
    // This turn is the cooking timer: 3.0 s for a full circle, which also brings the hand back to
    // its starting angle for the next round. The callback sits on the hand because
    // stopClockTicSound() stops all actions of the clock itself.
    clockHand_->runAction(Sequence::create(RotateBy::create(3.0, 360),
                                           CallFunc::create([this] { stopClockTicSound(); })));
    // Starting at 10 degrees, turns of -20 and +20 swing the clock evenly between 10 and -10.
    clock_->setRotation(10);
    clock_->runAction(RepeatForever::create(
        Sequence::create(RotateBy::create(0.1, -20), RotateBy::create(0.1, 20))));
    // Finishes within the 3.0 s of cooking. It runs in the bread round as well, when the omelette
    // layer has already been moved far off.
    cookedOmelet_->runAction(FadeTo::create(2.0, 255));
}

// Shared end of all three dishes, with or without a clock round before it. It resets the clock and
// the pan, then hands over to the serving phase.
void CookingView::stopClockTicSound() {
    if (clockTickId_) {
        stopLoopingEffect(clockTickId_);
        clockTickId_ = 0;
    }
    clock_->stopAllActions();
    clock_->setRotation(0);
    clock_->runAction(
        Sequence::create(DelayTime::create(0.5), MoveTo::create(0.5, Vec2(-200, 200))));

    bride_->setAnimation(0, "Side_Ideal", true);
    // Far off to the right: the next round's fade-ins go on where nobody sees them.
    for (Sprite* s : {panSalt_, panEgg_, cookedOmelet_}) s->setPosition(designPoint(kFarOffX, 295));
    // The oil layer is only made transparent and stays where it is, because the butter step fades
    // it in again and its position is still the goal of the pointing hand.
    panOil_->setOpacity(0);

    // kServeBread has no case: the bread's pan tap changes the phase to kBreadCooking before the
    // clock starts. The number for her hand and the number for the table differ, so the omelette
    // is 2 in her hand but 1 in serve().
    switch (servingPhase_) {
        case kServeOmelet:
            characterHandIteamShowHide(2, 1);
            serve(1);
            break;
        case kServeTea:
            characterHandIteamShowHide(3, 1);
            serve(2);
            break;
        case kBreadCooking:
            panBread_->setVisible(false);
            characterHandIteamShowHide(1, 1);
            serve(3);
            // The kitchen clock freezes at the time reached when the last dish is carried out.
            unschedule(&CookingView::timerCounter);
            break;
        default:
            break;
    }
}

// Walks her 400 units in 1.0 s, shows the dish and starts the way back. For the omelette, the tea
// step opens about 5.5 s after the pan tap: 0.5 s for the clock to arrive, 3.0 s of cooking and
// 1.0 s for each walk.
void CookingView::serve(int onTable) {
    std::vector<FiniteTimeAction*> steps = {
        MoveBy::create(1.0, Vec2(400, 0)),
        CallFunc::create([this, onTable] { showIteamOnTable(onTable); }),
        CallFunc::create([this] { characterWalkLeft(); }),
    };
    // characterWalkLeft() starts a separate action and returns at once, so this delay runs
    // alongside the 1.0 s walk back, and the ending comes about 1 s after she is home. Stopping
    // all her actions in the walk would cancel the ending.
    if (onTable == 3) {
        // The last dish: stars and the settings panel once she is back.
        steps.push_back(DelayTime::create(2.0));
        steps.push_back(CallFunc::create([this] {
            stars_->resetSystem();
            if (overlay()) overlay()->open_setting();
        }));
    }
    bride_->runAction(Sequence::create(steps));
}

void CookingView::characterHandIteamShowHide(int dish, float alpha) {
    static constexpr const char* kSlots[3] = {"Bread_Plate", "Eagg_Plate", "Tee_Cup"};
    // Every slot is cleared first, so at most one dish shows, and dish 0 empties her hands. The
    // skeleton must have all three slots, as the lookups are used unchecked.
    for (const char* slot : kSlots) bride_->findSlot(slot)->color.a = 0;
    if (dish >= 1 && dish <= 3) bride_->findSlot(kSlots[dish - 1])->color.a = alpha;
}

// Only ever shows: a served dish stays on the table for the rest of the level.
void CookingView::showIteamOnTable(int dish) {
    if (dish == 1) omeletDish_->setVisible(true);
    if (dish == 2) teaOnTable_->setVisible(true);
    if (dish == 3) breadDish_->setVisible(true);
}

void CookingView::characterWalkLeft() {
    characterHandIteamShowHide(0, 0);
    // A plain position, not a design point: the walk back runs from 793 to 393, and then
    // characterNormalExpression() puts her at her design position.
    bride_->setPositionX(793);
    // The negative x scale mirrors her for the way back; it is undone when she is home.
    bride_->setScaleX(-0.8f);
    bride_->runAction(Sequence::create(MoveBy::create(1.0, Vec2(-400, 0)),
                                       CallFunc::create([this] { characterNormalExpression(); })));
}

void CookingView::characterWalkRight() {
    bride_->setScaleX(0.8f);
    bride_->runAction(MoveBy::create(1.0, Vec2(400, 0)));
}

// Ends each walk back and is what unlocks the kitchen for the next dish. In the phase
// kBreadCooking neither branch applies, so step_ stays Locked and no more items can be tapped
// after the last dish.
void CookingView::characterNormalExpression() {
    bride_->setPosition(designPoint(-40, -100));
    bride_->setAnimation(0, "Ideal", true);
    bride_->setScale(0.8f, 0.8f);
    // The else matters: with two separate tests, the phase would go from omelette through tea to
    // bread in a single call.
    if (servingPhase_ == kServeOmelet) {
        servingPhase_ = kServeTea;
        setActionTag(Step::Tea);
    } else if (servingPhase_ == kServeTea) {
        servingPhase_ = kServeBread;
        setActionTag(Step::Butter);
    }
}
