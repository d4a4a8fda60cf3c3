// The passport check's layout, the opening of each sheet, the tap rule over both pictures, the
// hint with its radial cool-down, the changeover to her sheet and the ending. A found place is
// read from its left marker (opacity 254); the sheet being played from each sheet layer's scale.
#include "levels/level_5.h"

#include <string>

#include "common/design.h"
#include "common/layout.h"
#include "common/markers.h"
#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/random/random.h"
#include "engine/skeleton/skeleton_animation.h"
#include "ui/hand_indication.h"

using namespace lv;

namespace {

constexpr const char* kSpotSound = "spot the diiference.mp3";
// Keys of the two sheet checks: a later place replaces the pending check of its sheet.
constexpr int kCheckHis = 5001;
constexpr int kCheckHers = 5002;
// The hint cool-down's run-down action.
constexpr int kCooldownRun = 5003;

const float (*placesOf(bool her, bool right))[2] {
    if (her) return right ? Level_5::kGirlRight : Level_5::kGirlLeft;
    return right ? Level_5::kBoyRight : Level_5::kBoyLeft;
}

}  // namespace

Level_5::Level_5() : LevelBase(5) {}

bool Level_5::buildLevel() {
    addDesignSprite(this, "level_5_Background.png", 512, 384, 0);
    wife_ = addDesignSkeleton(this, "level_5_girl", 414, 135, 0, "Ideal");
    husband_ = addDesignSkeleton(this, "level_5_Boy", 363, 192, 0, "Ideal");
    hearts_ = addDesignSkeleton(this, "Heart", 469, 22, 0, "Animation");
    hearts_->setVisible(false);
    addDesignSprite(this, "level_5_Table.png", 512, 384, 0);
    computerPhoto_ = addDesignSprite(this, "boy_photo_pc.png", 176, 230, 0);

    buildSheet(his_, false);
    buildSheet(her_, true);

    addTimeDisplay();

    foundLabel_ = Label::createWithSystemFont("0", "debussy.ttf", 28);
    if (!foundLabel_) foundLabel_ = Label::create();  // no usable font (logged): no figures
    foundLabel_->setTextColor({195, 95, 29, 255});
    foundLabel_->setPosition(designPoint(716, 205));
    foundLabel_->setScale(designScaleX(), designScaleY());
    foundLabel_->setVisible(false);
    addChild(foundLabel_, 6);

    addHintButton();
    hintButton()->setOpacity(255);
    hintMenu()->setVisible(false);

    hintTimer_ = ProgressTimer::create(Sprite::create("hint_button.png"));
    hintTimer_->setType(ProgressTimer::Type::RADIAL);
    hintTimer_->setMidpoint({0.5f, 0.5f});
    hintTimer_->setPercentage(0);
    hintTimer_->setPosition(designPoint(100, 38));
    addChild(hintTimer_, 7);
    return true;
}

void Level_5::buildSheet(Sheet& s, bool her) {
    const float sx = designScaleX(), sy = designScaleY();
    s.layer = Layer::create();
    s.layer->setPosition(0, 0);
    s.layer->setScale(0);
    addChild(s.layer, 2);

    Sprite* backdrop = Sprite::create("black_screen.png");
    backdrop->setPosition(designPoint(512, 384));
    backdrop->setScale(sx, sy);
    s.layer->addChild(backdrop);

    s.passport = Sprite::create(her ? "Girl_Passport.png" : "Boy_Passport.png");
    s.passport->setPosition(designPoint(512, 384));
    s.passport->setScale(0, sy);
    s.passport->setVisible(false);
    s.layer->addChild(s.passport);

    s.pictures =
        Sprite::create(her ? "Passport_Verifications_girl.png" : "Passport_Verifications_boy.png");
    s.pictures->setPosition(designPoint(512, 384));
    s.pictures->setScale(0, sy);
    s.pictures->setVisible(false);
    s.layer->addChild(s.pictures);

    const char* who = her ? "girl" : "boy";
    for (int i = 0; i < kPlaces; ++i) {
        for (bool right : {false, true}) {
            const float(*at)[2] = placesOf(her, right);
            Sprite* m = Sprite::create("Article_dummy.png");
            m->setScale(0.3f * sx, 0.3f * sy);
            m->setPosition(designPoint(at[i][0], at[i][1]));
            m->setTag(i + 1);
            m->setVisible(false);
            s.layer->addChild(m, -700);
            (right ? s.right : s.left)[i] = m;
            lv::log((std::string("dummy_") + (right ? "r_" : "l_") + who + "[%d] is %d").c_str(),
                    i + 1, i + 1);
        }
    }
}

Sprite* Level_5::marker(bool her, bool right, int place) const {
    if (place < 1 || place > kPlaces) return nullptr;
    const Sheet& s = sheet(her);
    return (right ? s.right : s.left)[place - 1];
}

// ---- the two sheets opening ----------------------------------------------------------------

void Level_5::countdownStarted() {
    openSheet(his_, 1.0f, 2.0f, 4.7f, 5.4f);
    foundLabel_->runAction(Sequence::create(DelayTime::create(5.4), Show::create()));
}

void Level_5::openSheet(Sheet& s, float layerAt, float passportAt, float picturesAt,
                        float controlsAt) {
    const float sx = designScaleX(), sy = designScaleY();
    after(picturesAt, [] { audio().playEffect(kSpotSound); });
    s.layer->runAction(Sequence::create(DelayTime::create(layerAt), ScaleTo::create(0.2, 1)));
    // Each opens sideways from width 0; the passport goes again as the pictures come.
    s.passport->runAction(Sequence::create(DelayTime::create(passportAt), Show::create(),
                                           ScaleTo::create(0.7, sx, sy), DelayTime::create(2.0),
                                           Hide::create()));
    s.pictures->runAction(Sequence::create(DelayTime::create(picturesAt), Show::create(),
                                           ScaleTo::create(0.7, sx, sy)));
    hintMenu()->runAction(Sequence::create(DelayTime::create(controlsAt), Show::create()));
}

// ---- taps ------------------------------------------------------------------------------------

bool Level_5::standsOpen(const Sheet& s) {
    return s.layer->getScaleX() == 1 && s.layer->getScaleY() == 1;
}

bool Level_5::takesTaps(const Sheet& s) {
    return s.layer->getScaleX() != 0 && s.layer->getScaleY() != 0 && s.pictures->isVisible();
}

Vec2 Level_5::inSheet(const Sheet& s, Vec2 point) {
    return s.layer->getNodeToParentTransform().inverse().apply(point);
}

bool Level_5::placeUnder(const Sheet& s, int index, Vec2 point) {
    return hits(s.left[index], point) || hits(s.right[index], point);
}

int Level_5::firstUnfound(const Sheet& s) {
    for (int i = 0; i < kPlaces; ++i) {
        if (isOpen(s.left[i])) return i + 1;
    }
    return 0;
}

bool Level_5::onTouchBegan(Touch*, Event*) {
    // Only an open sheet is tested, in its own space: a closed one (scale 0) has no places.
    const bool his = takesTaps(his_), hers = takesTaps(her_);
    const Vec2 pHis = his ? inSheet(his_, touchPoint_) : Vec2();
    const Vec2 pHers = hers ? inSheet(her_, touchPoint_) : Vec2();
    // Every place is examined: one tap where two overlap finds both.
    for (int i = 0; i < kPlaces; ++i) {
        if (his && placeUnder(his_, i, pHis)) {
            if (isOpen(his_.left[i])) {
                Tap_Sound();
                boy_spot = i + 1;
                show_boy_hint();
            }
        } else if (hers && placeUnder(her_, i, pHers)) {
            if (isOpen(her_.left[i])) {
                Tap_Sound();
                girl_spot = i + 1;
                show_girl_hint();
            }
        }
    }
    return true;
}

// ---- places found ----------------------------------------------------------------------------

void Level_5::show_boy_hint() {
    found(his_, boy_spot, false);
}

void Level_5::show_girl_hint() {
    found(her_, girl_spot, true);
}

void Level_5::found(Sheet& s, int spot, bool her) {
    if (spot < 1 || spot > kPlaces) return;
    const float sx = designScaleX(), sy = designScaleY();
    markDone(s.left[spot - 1]);
    // A sparkle on the place in both pictures, until the sheet closes.
    for (Sprite* m : {s.left[spot - 1], s.right[spot - 1]}) {
        ParticleSystem* sparkle = ParticleSystem::create("hint.plist");
        sparkle->setScale(0.2f * sx, 0.2f * sy);
        sparkle->setPosition(m->getPosition());
        s.layer->addChild(sparkle, 6);
    }
    ++foundTotal_;
    lv::log("%d total found", foundTotal_);
    foundLabel_->setString(std::to_string(foundTotal_));
    if (random::random32() & 1u) appriciation();
    if (her) {
        afterOnly(kCheckHers, 2.0f, [this] { check_done_girl(); });
    } else {
        afterOnly(kCheckHis, 2.0f, [this] { check_done_boy(); });
    }
}

void Level_5::check_done_boy() {
    // Time ran out in the 2 s before: the level is lost and her sheet never comes.
    if (failedLayer()) return;
    if (stage_ != Stage::His || foundTotal_ != kPlaces) return;
    stage_ = Stage::Hers;

    hintTimer_->setVisible(false);
    his_.layer->runAction(Sequence::create(DelayTime::create(0.5), ScaleTo::create(0, 0)));
    computerPhoto_->setTexture("girl_photo_pc.png");
    hintMenu()->setVisible(false);
    openSheet(her_, 0.6f, 1.5f, 4.2f, 4.9f);

    foundTotal_ = 0;
    foundLabel_->setVisible(false);
    foundLabel_->setString("0");
    foundLabel_->runAction(Sequence::create(DelayTime::create(4.9), Show::create()));
    // Shown full (the button as it is) until her first hint runs it down again.
    hintTimer_->setPercentage(100);
    hintTimer_->runAction(Sequence::create(DelayTime::create(4.9), Show::create()));
}

void Level_5::check_done_girl() {
    if (stage_ != Stage::Hers || foundTotal_ != kPlaces) return;
    stage_ = Stage::Ending;

    hintTimer_->setVisible(false);
    her_.layer->runAction(Sequence::create(DelayTime::create(0.5), ScaleTo::create(0, 0)));
    hintMenu()->setVisible(false);
    foundLabel_->setVisible(false);
    hintTimer_->setPercentage(0);

    stopCountdown();

    for (SkeletonAnimation* partner : {wife_, husband_}) {
        partner->clearTracks();
        partner->setToSetupPose();
        partner->setAnimation(0, "Side_Ideal", true);
        partner->addAnimation(0, "Ideal", true, 0);
    }

    hearts_->setVisible(true);
    hearts_->runAction(Sequence::create(DelayTime::create(2.3), Hide::create()));

    after(0.5f, [this] {
        kiss_sound = playLoopingEffect("Kiss.mp3");
        after(3.0f, [this] { stopLoopingEffect(kiss_sound); });
    });

    hand()->Particle(windowCenter(), 4.0f, true);
    scheduleOnce(&LevelBase::call_level_complete, 6.0f);
}

// ---- the hint button -------------------------------------------------------------------------

// The framework has taken the press (its cool-down, its 6 s lock): the indicator runs down and
// the next likeness shows.
void Level_5::showHint() {
    // Only the run-down restarts: a pending show of the display stays.
    hintTimer_->stopActionByTag(kCooldownRun);
    Action* runDown = ProgressFromTo::create(5.0, 100, 0);
    runDown->setTag(kCooldownRun);
    hintTimer_->runAction(runDown);

    // Only a sheet standing open gets a hint; one that opens or closes spends it for nothing.
    if (standsOpen(his_)) {
        if (const int i = firstUnfound(his_)) {
            boy_spot = i;
            show_boy_hint();
        }
    } else if (standsOpen(her_)) {
        if (const int i = firstUnfound(her_)) {
            girl_spot = i;
            show_girl_hint();
        }
    }
}
