// The love-meter level's layout and background motion, the hold on the couple with its kiss
// ticks and the watching rule, the four passer-by walks and their tag points, the win and the
// hand-offs to the complete and failed layers. The watching state lives in the passers-by's
// tags, the taken win in the couple's opacity (254).
#include "levels/level_6.h"

#include "common/design.h"
#include "common/layout.h"
#include "common/markers.h"
#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/random/random.h"
#include "engine/skeleton/skeleton_animation.h"
#include "ui/hand_indication.h"

using namespace lv;

namespace {

constexpr float kWalkY = 200;

// One walk across the front: the walker starts at x[0], turns watching (tag 10) on reaching
// x[1], away again (tag 2) on reaching x[2], and is out of sight at x[3]; 7.0 s in all.
struct Walk {
    bool girl;
    float facing;  // +1 right, -1 left
    float x[4];
    float seconds[3];
};
constexpr Walk kWalks[4] = {
    {false, +1, {-120, 2, 880, 1100}, {0.7f, 5.03f, 1.27f}},
    {false, -1, {1100, 880, 2, -120}, {1.27f, 5.03f, 0.7f}},
    {true, +1, {-120, 2, 964, 1120}, {0.7f, 5.51f, 0.79f}},
    {true, -1, {1100, 964, 2, -120}, {0.79f, 5.51f, 0.7f}},
};

// Turns the mirrored boat round without changing its size.
CallFunc* face(Node* node, float scaleX) {
    return CallFunc::create([node, scaleX] { node->setScaleX(scaleX); });
}

}  // namespace

level_6::level_6() : LevelBase(6) {}

bool level_6::buildLevel() {
    addScenery();
    return true;
}

void level_6::addScenery() {
    const float sx = designScaleX(), sy = designScaleY();
    WatersideLook look;
    look.background = "level_6_bg.jpg";
    look.duckScale = 0.7f;
    look.waterTimeScale = 0.1f;
    look.foreground = "Background_Up.png";
    look.duckHeightFirst = true;
    addWaterside(this, look);
    boat_ = addDesignSkeleton(this, "Bot", -100, 569, 0, "Animation");
    boat_->runAction(Repeat::create(
        Sequence::create(MoveTo::create(10, designPoint(418, 571)),
                         MoveTo::create(10, designPoint(1287, 560)), face(boat_, -sx),
                         MoveTo::create(10, designPoint(418, 560)),
                         MoveTo::create(10, designPoint(-100, 560)), face(boat_, sx)),
        kRepeatForever));

    couple_ = addDesignSkeleton(this, "Level_6", kCoupleX, kCoupleY, 3, "Idal");
    couple_->setScale(0.5f * sx, 0.5f * sy);
    boy_ = addDesignSkeleton(this, "Boy_Side", -120, kWalkY, 5, "Side_Walk_2");
    boy_->setTag(kAway);
    boy_->setTimeScale(1.1f);
    girl_ = addDesignSkeleton(this, "Girl_Side", -120, kWalkY, 5, "Walk_2");
    girl_->setTag(kAway);
    girl_->setTimeScale(0.9f);

    addTimeDisplay();

    meterFrame_ = addDesignSprite(this, "level_6_Progress_Bar.png", 541, 32, 0);
    meter_ = ProgressTimer::create(Sprite::create("level_6_Progress_Bar_up.png"));
    meter_->setType(ProgressTimer::Type::BAR);
    meter_->setMidpoint(Vec2(0, 0.5f));
    meter_->setBarChangeRate(Vec2(1, 0));
    meter_->setPercentage(0);
    meter_->setPosition(designPoint(540, 32));
    addChild(meter_, 0);

    kiss_ = ParticleSystem::create("kissHearts.plist");
    kiss_->setPosition(designPoint(381, 627));
    kiss_->setScale(sx, sy);
    addChild(kiss_, 50000);
    kiss_->stopSystem();
}

// ---- the hold ---------------------------------------------------------------------------

bool level_6::onTouchBegan(Touch* touch, Event*) {
    if (!hits(couple_, touchPoint_)) return true;
    // One hold at a time; it belongs to the finger that began it.
    if (!beginHold(touch)) return true;
    // The rhythm first, then the kiss at once: a first kiss that wins stops the rhythm too.
    schedule(&level_6::start_progress, 1.0f);
    start_progress();
    return true;
}

void level_6::onTouchEnded(Touch* touch, Event*) {
    if (holdBelongsTo(touch)) letGo();  // a second finger lifting changes nothing
}

// A hold cut off ends as its release does.
void level_6::onTouchCancelled(Touch* touch, Event* event) {
    if (holdBelongsTo(touch)) letGo();
    LevelBase::onTouchCancelled(touch, event);
}

void level_6::letGo() {
    stopKissing();
    // Cut off because input went off: whoever switched it off switches it on again.
    if (!getEventDispatcher().isEnabled()) return;
    Touch_Disable();
    scheduleOnce(&LevelBase::Touch_Enable, 0.5f);
}

void level_6::stopKissing() {
    unschedule(&level_6::start_progress);
    kiss_->stopSystem();
    couple_->clearTracks();
    couple_->setAnimation(0, "Idal", false);
    endHold();
}

float level_6::meter() const {
    return meter_->getPercentage();
}

void level_6::start_progress(float) {
    audio().playEffect("Kiss.mp3");
    kiss_->resetSystem();
    couple_->clearTracks();
    couple_->setAnimation(1, "Side2", false);
    meter_->stopAllActions();

    if (meter() >= kWinsFrom && isOpen(couple_)) {
        markDone(couple_);  // the win is taken once
        meter_->setPercentage(100);
        hand()->Particle(designPoint(512, 384), 1.0f, true);
        scheduleOnce(&level_6::showComplete, 2.0f);
        kiss_->stopSystem();
        couple_->clearTracks();
        couple_->setAnimation(0, "Idal", false);
        unschedule(&level_6::start_progress);
        unschedule(&level_6::girl_boy_Action);
        return;
    }

    const int boy = boy_->getTag(), girl = girl_->getTag();
    if (boy == kWatching || girl == kWatching) {
        meter_->setPercentage(meter() - kStep);
        log("Decrese ---------------- %f", meter());
    } else if (boy == kAway || girl == kAway) {
        meter_->setPercentage(meter() + kStep);
        log("Increse +++++++++++++++++ %f", meter());
    }
}

void level_6::showComplete(float) {
    // Hearts still rising would draw over the result panel (they sit above everything).
    kiss_->setVisible(false);
    call_level_complete();
}

// ---- the passers-by ---------------------------------------------------------------------

void level_6::countdownStarted() {
    schedule(&level_6::girl_boy_Action, 10.0f);
}

void level_6::timeRanOut() {
    unschedule(&level_6::girl_boy_Action);
    // The failed layer cuts the hold off; the hearts already rising with it end here.
    kiss_->setVisible(false);
}

void level_6::girl_boy_Action(float) {
    walk_sound_start();
    const Walk& walk = kWalks[random::randomInt(1, 4) - 1];
    SkeletonAnimation* walker = walk.girl ? girl_ : boy_;
    (walk.girl ? boy_ : girl_)->setTag(walk.girl ? kBoyAside : kGirlAside);

    walker->setPosition(designPoint(walk.x[0], kWalkY));
    walker->setScaleX(walk.facing * designScaleX());
    walker->runAction(
        Sequence::create(MoveTo::create(walk.seconds[0], designPoint(walk.x[1], kWalkY)),
                         CallFunc::create([walker] { walker->setTag(kWatching); }),
                         MoveTo::create(walk.seconds[1], designPoint(walk.x[2], kWalkY)),
                         CallFunc::create([walker] { walker->setTag(kAway); }),
                         MoveTo::create(walk.seconds[2], designPoint(walk.x[3], kWalkY)),
                         CallFunc::create([this] { walk_sound_stop(); })));
}

void level_6::walk_sound_start() {
    walkSoundId_ = playLoopingEffect("Walk.mp3");
}

void level_6::walk_sound_stop() {
    stopLoopingEffect(walkSoundId_);
}
