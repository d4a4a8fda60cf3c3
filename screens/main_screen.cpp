// The title screen's layout, idle animations and touch rules. Touches are off for its first
// 3.0 s; the back key works from 2.0 s.
#include "screens/main_screen.h"

#include "common/design.h"
#include "common/globals.h"
#include "common/layout.h"
#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/easing.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/touch.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/sprite.h"
#include "engine/random/random.h"
#include "engine/storage/key_value_store.h"
#include "host/ad_bridge.h"
#include "screens/loading_add.h"

using namespace lv;

namespace {

// wait `before`, jump in place (height, 3 jumps) in 1.0 s, wait `after`, for ever.
Action* jumpLoop(float before, float height, float after) {
    // One round lasts before + 1.0 + after seconds: Play's (1.0, 5, 1.5) hops once every 3.5 s.
    // The zero offset brings the node back to where it took off.
    return RepeatForever::create(Sequence::create(DelayTime::create(before),
                                                  JumpBy::create(1.0, Vec2(0, 0), height, 3),
                                                  DelayTime::create(after)));
}

}  // namespace

// The entrances are staggered by their delays: the title lands at 1.0 s, rate at 1.5 s, the
// speaker at 2.0 s, more apps and Play at 2.5 s. The glow and the touches follow at 3.0 s, so
// nothing can be tapped while it is still arriving.
bool main_screen::init() {
    if (!Layer::init()) return false;
    const float sx = designScaleX(), sy = designScaleY();

    KeyValueStore& kv = store();
    // A missing key reads as false, which marks the first build after install. The flag is flushed
    // at once so that it does not depend on a later save.
    if (!kv.getBoolForKey("FirstInstall", false)) {
        kv.setBoolForKey("FirstInstall", true);
        kv.flush();
    } else {
        AdBridge::Show_interstitial_Cross_Promotion();
    }

    addDesignSprite(this, "bg_main.png", 512, 384, 1);

    play_ = addDesignSprite(this, "Play_main_screen.png", 170.56f, 218.27f, 20);
    // Play grows from nothing instead of sliding in. Its hop loop starts at the same time, so the
    // first hop (1.0 to 2.0 s) passes at scale 0 and the first one seen comes at 4.5 s.
    play_->setScale(0);
    play_->runAction(Sequence::create(DelayTime::create(2.0),
                                      EaseBackInOut::create(ScaleTo::create(0.5, sx, sy))));
    play_->runAction(jumpLoop(1.0f, 5, 1.5f));

    // d, d1 and d2 are drawn once per build, each separately.
    const int d1 = random::randomInt(2, 3);
    const int d2 = random::randomInt(2, 3);
    rate_ = addDesignSprite(this, "Main_Star_Bt.png", 1500, 709.61f, 20);
    rate_->runAction(
        Sequence::create(DelayTime::create(1.0),
                         EaseBackOut::create(MoveTo::create(0.5, designPoint(959.27f, 709.61f)))));
    // The shortest first wait, 2 s, is still longer than the slide, which ends at 1.5 s, so the
    // hops start from the resting place. A round takes 5 to 7 s.
    rate_->runAction(jumpLoop(float(d1), 5, float(d2)));

    speaker_ = addDesignSprite(this, isSound == 1 ? "Main_Speaker_ON.png" : "Main_Speaker_Off.png",
                               1600, 606.7f, 20);
    applySoundVolumes();
    speaker_->runAction(
        Sequence::create(DelayTime::create(1.5),
                         EaseBackOut::create(MoveTo::create(0.5, designPoint(966.26f, 606.7f)))));
    speaker_->runAction(jumpLoop(1.0f, 5, float(random::randomInt(2, 3))));

    moreApps_ = addDesignSprite(this, "main_screen_More_Apps.png", 1500, 509.45f, 20);
    moreApps_->runAction(
        Sequence::create(DelayTime::create(2.0),
                         EaseBackOut::create(MoveTo::create(0.5, designPoint(969.25f, 509.45f)))));
    moreApps_->runAction(jumpLoop(1.0f, 5, float(random::randomInt(2, 3))));

    title_ = addDesignSprite(this, "title.png", 180.55f, 1500, 20);
    title_->runAction(
        Sequence::create(DelayTime::create(0),
                         EaseBackIn::create(MoveTo::create(1.0, designPoint(180.55f, 496.82f)))));
    // An 8 s round: wait, hop, wait, lean to 5 degrees and back, wait, lean to -5 and back. The
    // first hop starts at 1.0 s, just as the drop ends.
    title_->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(1.0), JumpBy::create(1.0, Vec2(0, 0), 10, 3), DelayTime::create(2.0),
         RotateTo::create(0.5, 5), RotateTo::create(0.5, 0), DelayTime::create(1.0),
         RotateTo::create(1.0, -5), RotateTo::create(1.0, 0)})));

    playGlow_ = addDesignSprite(this, "Play_Back_Ray.png", 176.55f, 213.28f, 10);
    playGlow_->setVisible(false);
    // The fade loop already runs while the glow is hidden. At 3.0 s it has gone to 100, to 255 and
    // back to 100, so the glow appears at its dimmest and then brightens.
    playGlow_->runAction(Sequence::create(DelayTime::create(3.0), Show::create()));
    playGlow_->runAction(RepeatForever::create(
        Sequence::create(FadeTo::create(1.0, 100), FadeTo::create(1.0, 255))));
    playGlow_->runAction(RepeatForever::create(RotateBy::create(3.0, 180)));

    addDesignSkeleton(this, "couple_girl", 586.88f, 143.4f, 7, "Animation_1");
    addDesignSkeleton(this, "couple_Boy", 461.08f, 142.4f, 6, "Animation_1");

    playParticles_ = ParticleSystem::create("MV_ToolCompleteParticle.plist");
    playParticles_->setScale(meanDesignScale());
    playParticles_->setPosition(designPoint(396.98f, 871.41f));
    // Kept silent until a tap on Play moves it onto the button and restarts it with resetSystem.
    playParticles_->stopSystem();
    addChild(playParticles_, 30);

    static const Vec2 kTitleSparkles[] = {
        {44.73f, 191.5f},   {242.34f, 242.07f}, {244.4f, 97.65f}, {152.55f, 144.58f},
        {160.61f, 252.87f}, {273.35f, 205.48f}, {173.52f, 68.7f}, {40.73f, 265.38f}};
    // These points are in the title's own space, so they skip designPoint, and the sparkles drop,
    // hop and lean with the title.
    for (const Vec2& at : kTitleSparkles) {
        auto* sparkle = Sprite::create("toolComplete.png");
        sparkle->setPosition(at);
        title_->addChild(sparkle, 20);
        twinkle(sparkle);
    }
    static const Vec2 kScreenSparkles[] = {
        {199.51f, 223.27f}, {691.71f, 645.57f}, {650.77f, 656.55f}, {347.27f, 642.58f},
        {495.03f, 743.41f}, {338.29f, 444.9f},  {848.45f, 749.4f},  {999.2f, 653.56f},
        {1003.19f, 443.9f}, {670.74f, 445.9f},  {494.03f, 585.67f}, {851.44f, 582.67f},
        {845.45f, 300.14f}};
    for (const Vec2& at : kScreenSparkles) {
        auto* sparkle = Sprite::create("toolComplete.png");
        sparkle->setPosition(designPoint(at.x, at.y));
        addChild(sparkle, 2000);
        twinkle(sparkle);
    }

    // The listener has to be stored before touch_off, which dereferences it.
    listener_ = listenToTouches();
    touch_off();

    // The voice starts as the title lands.
    scheduleOnce(&main_screen::Start_Vocal, 1.0f);
    scheduleOnce(&main_screen::touch_on, 3.0f);
    scheduleOnce(&main_screen::KeyBackOn, 2.0f);

    setAnchorPoint(Vec2(0.5f, 1.0f));
    viewScale(0);
    schedule(&main_screen::viewScale);
    return true;
}

void main_screen::twinkle(Sprite* sparkle) {
    // One draw a statement: the order of a call's arguments is the compiler's choice, and the
    // draws must come in the same order on every platform.
    const float sx = random::randomReal(0.5f, 0.7f);
    const float sy = random::randomReal(0.5f, 0.7f);
    sparkle->setScale(designScaleX() * sx, designScaleY() * sy);
    const float wait = float(random::randomInt(3, 4));
    const float in = random::randomReal(1.5f, 2.0f);
    const float out = random::randomReal(1.4f, 2.1f);
    // A round lasts from 5.9 s (3 + 1.5 + 1.4) to 8.1 s (4 + 2.0 + 2.1), so the sparkles drift out
    // of step with each other.
    sparkle->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(wait), FadeIn::create(in), FadeOut::create(out))));
}

// Acts on the press, not the release. The point comes from touchPoint_, which must be filled in
// before this runs. Where boxes overlap, the first match in the chain wins.
bool main_screen::onTouchBegan(Touch*, Event*) {
    const Vec2 p = touchPoint_;
    if (play_->getBoundingBox().containsPoint(p)) {
        audio().playEffect("tool_particle.mp3");
        playParticles_->setPosition(play_->getPosition());
        playParticles_->resetSystem();
        // Not switched back on in this branch: the scene is about to be replaced, and a second tap
        // during the pulse would start a second replacement.
        touch_off();
        pressPulse(play_, 0.2f, [this] { ReplaceScene(); });
    } else if (moreApps_->getBoundingBox().containsPoint(p)) {
        Tap_Sound();
        pressPulse(moreApps_, 0.2f, [this] {
            touch_on(0);
            MoreAppCall();
        });
    } else if (title_->getBoundingBox().containsPoint(p)) {
        // Taps stay off for 3.0 s so that the voice is not started again over itself. The wiggle
        // takes 0.8 s and ends upright.
        touch_off();
        scheduleOnce(&main_screen::touch_on, 3.0f);
        Title_Sound();
        title_->runAction(Sequence::create(RotateTo::create(0.2, 10), RotateTo::create(0.2, 0),
                                           RotateTo::create(0.2, -10), RotateTo::create(0.2, 0)));
    } else if (speaker_->getBoundingBox().containsPoint(p)) {
        Tap_Sound();
        pressPulse(speaker_, 0.2f);
        // The flag flips before the volumes and the picture are updated, since both follow its new
        // value. Anything other than 1 counts as off and turns to 1.
        isSound = isSound == 1 ? 0 : 1;
        applySoundVolumes();
        speaker_->setTexture(isSound == 1 ? "Main_Speaker_ON.png" : "Main_Speaker_Off.png");
    } else if (rate_->getBoundingBox().containsPoint(p)) {
        touch_off();
        Tap_Sound();
        BridgeClass::RateGame();
        // The host is asked at once, but touches return only when the pulse ends, so a quick
        // double tap asks once.
        pressPulse(rate_, 0.2f, [this] { touch_on(0); });
    }
    return true;
}

void main_screen::onKeyReleased(int keyCode, Event*) {
    if (keyCode == kKeyBack) BridgeClass::exitGame();
}

void main_screen::ReplaceScene() {
    // Play leads to level select through loading_add: with isFirstTimeLoad set, that screen takes
    // its 2 s pass and moves on to Level_Screen. Were it unset, the loading bar would run and lead
    // back here.
    Director::getInstance()->replaceSceneWithFade(loading_add::createScene(), 1.0);
}

void main_screen::MoreAppCall() {
    AdBridge::Show_MoreGames();
}
void main_screen::Start_Vocal(float) {
    Title_Sound();
}
void main_screen::Title_Sound() {
    audio().playEffect("main_Screen_title_sound.mp3");
}
// The argument is there for scheduleOnce and is ignored; direct callers pass 0. This is a plain
// switch, not a counter: one call undoes any number of touch_off calls.
void main_screen::touch_on(float) {
    listener_->setEnabled(true);
}
void main_screen::touch_off() {
    listener_->setEnabled(false);
}
