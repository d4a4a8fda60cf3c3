// The loading screen: the title picture with the couple, and on the start-up pass a loading bar.
// It takes no input: touches are only recorded, the back key is never enabled.
#include "screens/loading_add.h"

#include "common/design.h"
#include "common/globals.h"
#include "common/layout.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/nodes/label.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "host/ad_bridge.h"
#include "screens/level_screen.h"
#include "screens/main_screen.h"

using namespace lv;

bool loading_add::init() {
    if (!Layer::init()) return false;
    const float sx = designScaleX(), sy = designScaleY();

    addDesignSprite(this, "bg_main.png", 512, 384, 1);
    addDesignSkeleton(this, "couple_girl", 586.88f, 143.4f, 1, "Animation_1");
    addDesignSkeleton(this, "couple_Boy", 461.08f, 142.4f, 1, "Animation_1");
    addDesignSprite(this, "title.png", 180.55f, 496.82f, 20);

    label_ = Label::createWithTTF("Loading...", "BD_Cartoon_Shout_0.ttf", 50, Size(),
                                  TextHAlignment::Left, TextVAlignment::Top);
    // With no font at all (not even the fallback) the label is an empty node, not a crash.
    if (!label_) label_ = Label::create();
    // Below the couple's feet (they stand at y 143): at y 137 the word covered the groom's legs.
    label_->setPosition(designPoint(512, 92));
    label_->setTextColor(Color4B{255, 255, 255, 255});
    label_->setScale(sx, sy);
    addChild(label_, 20);

    barFrame_ = addDesignSprite(this, "Progress_back.png", 512, 234, 2);

    bar_ = ProgressTimer::create(Sprite::create("Progress_bar.png"));
    bar_->setType(ProgressTimer::Type::BAR);
    bar_->setPercentage(0);
    bar_->setMidpoint(Vec2(0, 1));
    bar_->setBarChangeRate(Vec2(1, 0));
    bar_->setPosition(designPoint(512, 234));
    addChild(bar_, 3);

    if (!isFirstTimeLoad) {
        isFirstTimeLoad = true;
        bar_->runAction(ProgressFromTo::create(7.0, 0, 100));
        scheduleOnce(&loading_add::ReplaceToMainScreen, 7.0f);
    } else {
        label_->setVisible(false);
        barFrame_->setVisible(false);
        bar_->setVisible(false);
        scheduleOnce(&loading_add::Full_Add, 0.0f);
        scheduleOnce(&loading_add::ReplaceScene, 2.0f);
    }

    setAnchorPoint(Vec2(0.5f, 1.0f));
    viewScale(0);
    schedule(&loading_add::viewScale);

    listenToTouches();
    return true;
}

void loading_add::ReplaceToMainScreen(float) {
    Director::getInstance()->replaceScene(main_screen::createScene());
}

void loading_add::ReplaceScene(float) {
    Director::getInstance()->replaceSceneWithFade(Level_Screen::createScene(), 1.0);
}

void loading_add::Full_Add(float) {
    if (isFullAdShow + 1 < 2) {
        ++isFullAdShow;
        return;
    }
    isFullAdShow = 0;
    BridgeClass::admobFullAd();
}
