// Level select's layout and carousel rules. Input is off for the first 1.0 s and for 0.2 s after
// each arrow tap; an arrow or icon takes taps only at full opacity and while nothing runs on it.
#include "screens/level_screen.h"

#include <cstdio>

#include "common/design.h"
#include "common/globals.h"
#include "common/layout.h"
#include "common/level_routes.h"
#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/easing.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/touch.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/sprite.h"
#include "host/ad_bridge.h"
#include "screens/main_screen.h"

using namespace lv;

namespace {

// Builds a carousel of eight level icons between two arrows and a home button, and opens the level
// whose icon is tapped. The global which_level says which icon belongs at the centre: init lays
// the icons out around it, and an arrow tap moves it by one while the old icon slides out and the
// new one in. onTouchBegan tries home, then the arrows, then the icons, and stops at the first
// match. The home button and the back key both leave through Replace_Home.
const Vec2 kCenter{512, 384};
const Vec2 kLeft{-1536, 384};
const Vec2 kRight{1536, 384};

// Stops a slide still under way, so the icon turns from where it is instead of following two moves
// at once. Each slide takes 1.0 s whatever the distance: 1024 design units from kRight to the
// centre, 2048 from kLeft.
void slideIcon(Sprite* icon, Vec2 to) {
    if (!icon) return;  // which_level outside 1..8 has no icon
    icon->stopAllActions();
    icon->runAction(EaseBackOut::create(MoveTo::create(1.0, designPoint(to.x, to.y))));
}

}  // namespace

bool Level_Screen::init() {
    if (!Layer::init()) return false;
    const float sx = designScaleX();

    addDesignSprite(this, "Level_BG.jpg", kCenter.x, kCenter.y, 0);
    addDesignSprite(this, "black_screen.png", kCenter.x, kCenter.y, 0);
    Sprite* rays = addDesignSprite(this, "level_Ray.png", kCenter.x, kCenter.y, 0);
    rays->runAction(Repeat::create(RotateBy::create(4.0, 180), kRepeatForever));

    for (int i = 1; i <= 8; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Level_Icon_%d.png", i);
        icons_[i] = addDesignSprite(this, name, kCenter.x, kCenter.y, 0);
        // With which_level 3, icons 1 and 2 wait on the left, 4 to 8 on the right, and 3 stays at
        // the centre.
        if (i < which_level) icons_[i]->setPosition(designPoint(kLeft.x, kLeft.y));
        if (i > which_level) icons_[i]->setPosition(designPoint(kRight.x, kRight.y));
    }

    next_ = addDesignSprite(this, "level_Next.png", 1500, 360, 0);
    if (which_level > 7) next_->setOpacity(180);
    next_->runAction(EaseBackOut::create(MoveTo::create(1.0, designPoint(966, 360))));

    previous_ = addDesignSprite(this, "level_Next.png", -500, 360, 0);
    // The same picture as next_, mirrored by a negative x scale; arrowPulse reads that sign.
    previous_->setScaleX(-sx);
    if (which_level < 2) previous_->setOpacity(180);
    previous_->runAction(EaseBackOut::create(MoveTo::create(1.0, designPoint(65, 360))));

    home_ = addDesignSprite(this, "Home.png", -200, 690, 0);
    home_->runAction(EaseBounceInOut::create(MoveTo::create(0.5, designPoint(74, 690))));
    home_->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(1.0), JumpBy::create(1.0, Vec2(0, 0), 5, 2))));

    particles_ = ParticleSystem::create("MV_ToolCompleteParticle.plist");
    particles_->setPosition(Vec2(100000000, 100000000));
    particles_->setScale(meanDesignScale());
    particles_->stopSystem();
    addChild(particles_, 10);

    scheduleOnce(&Level_Screen::KeyBackOn, 2.0f);

    setAnchorPoint(Vec2(0.5f, 1.0f));
    viewScale(0);
    schedule(&Level_Screen::viewScale);

    listenToTouches();

    switchOff(1.0f);
    return true;
}

void Level_Screen::switchOff(float enableAfter) {
    getEventDispatcher().setEnabled(false);
    scheduleOnce(&Level_Screen::Touch_Enable, enableAfter);
}

void Level_Screen::arrowPulse(Sprite* arrow) {
    const float sx = designScaleX(), sy = designScaleY();
    // The mirrored arrow keeps its mirroring through the pulse.
    const float flip = arrow->getScaleX() < 0 ? -1.0f : 1.0f;
    // The steps add up to 0.7 s, longer than the 0.2 s input is off, so the other arrow can be
    // tapped meanwhile. The opacity is set last: going from 7 to 8 dims next_ to 150 only when its
    // pulse ends.
    arrow->runAction(Sequence::create(
        {ScaleTo::create(0.2, flip * 0.7f * sx, sy), EaseBackOut::create(RotateBy::create(0.2, 45)),
         EaseBackOut::create(RotateBy::create(0.2, -45)),
         EaseBackOut::create(ScaleTo::create(0.1, flip * sx, sy)),
         CallFunc::create([this, arrow] { arrow->setOpacity(arrowOpacity(arrow)); })}));
}

// Dimmed exactly at the ends of the carousel. Decided when a pulse ends, from where the carousel
// stands then: a tap on the other arrow during the pulse may have moved it.
uint8_t Level_Screen::arrowOpacity(const Sprite* arrow) const {
    const bool atEnd = arrow == next_ ? which_level >= 8 : which_level <= 1;
    return atEnd ? 150 : 255;
}

bool Level_Screen::onTouchBegan(Touch*, Event*) {
    const Vec2 p = touchPoint_;

    // No test for running actions here, unlike the arrows: the endless hop started in init would
    // make it fail every time.
    if (home_->getBoundingBox().containsPoint(p)) {
        Tap_Sound();
        getEventDispatcher().setEnabled(false);
        pressPulse(home_, 0.2f, [this] { Replace_Home(); });
        return true;
    }
    if (next_->getBoundingBox().containsPoint(p) && next_->getNumberOfRunningActions() == 0) {
        // A dimmed arrow still uses up the tap, so it cannot reach an icon lying under it.
        if (next_->getOpacity() != 255 || which_level >= 8) return true;
        switchOff(0.2f);
        Tap_Sound();
        previous_->setOpacity(255);
        // The icon going out must be picked before which_level changes and the one coming in
        // after: from 3, icon 3 goes left, then 4 comes to the centre.
        slideIcon(icons_[which_level], kLeft);
        arrowPulse(next_);
        which_level += 1;
        slideIcon(icons_[which_level], kCenter);
        return true;
    }
    if (previous_->getBoundingBox().containsPoint(p) &&
        previous_->getNumberOfRunningActions() == 0) {
        if (previous_->getOpacity() != 255 || which_level <= 1) return true;
        switchOff(0.2f);
        Tap_Sound();
        next_->setOpacity(255);
        slideIcon(icons_[which_level], kRight);
        arrowPulse(previous_);
        which_level -= 1;
        slideIcon(icons_[which_level], kCenter);
        return true;
    }
    for (int i = 1; i <= 8; ++i) {
        Sprite* icon = icons_[i];
        // An icon still sliding or pulsing is passed over, so a second tap during its pulse does
        // not start it again.
        if (!icon->getBoundingBox().containsPoint(p) || icon->getNumberOfRunningActions() != 0 ||
            icon->getOpacity() != 255) {
            continue;
        }
        audio().playEffect("tool_particle.mp3");
        particles_->setPosition(icon->getPosition());
        particles_->resetSystem();
        // Replace_Screen is given no level and reads which_level when it fires, a second later.
        which_level = i;
        pressPulse(icon, 0.2f);
        scheduleOnce(&Level_Screen::Replace_Screen, 1.0f);
        break;
    }
    return true;
}

void Level_Screen::onKeyReleased(int keyCode, Event*) {
    if (keyCode != kKeyBack) return;
    // Both are turned off before the fade begins, so another tap or back key does not ask for a
    // second scene change.
    getEventDispatcher().setEnabled(false);
    setKeyboardEnabled(false);
    Replace_Home();
}

void Level_Screen::Replace_Screen(float) {
    replaceWithLevel(which_level);
}

void Level_Screen::Replace_Home() {
    Director::getInstance()->replaceSceneWithFade(main_screen::createScene(), 1.0);
}
