// The level-complete layer: layout, the fall-in, the star strip and the three buttons. Each
// button sits alone in a menu so that one press can switch every menu off; the full-screen
// backdrop menu below them takes every other touch so the level underneath sees none.
#include "levels/level_complate.h"

#include "app/design.h"
#include "app/globals.h"
#include "app/level_routes.h"
#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/easing.h"
#include "engine/core/log.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/input/touch.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "screens/loading_add.h"

using namespace lv;

namespace {

constexpr unsigned kForever = 4294967295u;

Sprite* addSprite(Node* parent, const char* file, float x, float y) {
    auto* sprite = Sprite::create(file);
    sprite->setPosition(designPoint(x, y));
    sprite->setScale(designScaleX(), designScaleY());
    parent->addChild(sprite);
    return sprite;
}

Menu* addButtonMenu(Node* parent, MenuItemImage*& item, const char* file, float x, float y,
                    MenuItem::Callback callback) {
    item = MenuItemImage::create(file, file, std::move(callback));
    item->setScale(designScaleX(), designScaleY());
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(designPoint(x, y));
    parent->addChild(menu);
    return menu;
}

// The quotient of the seconds left over the full 150 s, in whole percent.
int timeQuotient(int totalTime) {
    return totalTime * 100 / 150;
}

}  // namespace

Level_Complate* Level_Complate::create() {
    return createAutoreleased<Level_Complate>();
}

float Level_Complate::starTarget(int level, int totalTime) {
    if (level == 7 || level == 8) return 100.0f;
    return static_cast<float>(timeQuotient(totalTime));
}

bool Level_Complate::init() {
    if (!Layer::init()) return false;
    setTraceName("Level_Complate");

    backdropMenu_ = addButtonMenu(this, backdropItem_, "black_screen.png", 512, 384, nullptr);

    ray_ = addSprite(this, "level_Ray.png", 512, 384);
    ray_->runAction(Repeat::create(RotateBy::create(4.0, 180), kForever));

    panel_ = addSprite(this, "level_fail_popup.png", 512, 384);
    title_ = addSprite(this, "Well_Done.png", 510, 381);
    starShadow_ = addSprite(this, "Star_Shadow.png", 512, 474);

    starFill_ = ProgressTimer::create(Sprite::create("Star_image.png"));
    starFill_->setType(ProgressTimer::Type::BAR);
    starFill_->setMidpoint({0, 0.5f});
    starFill_->setBarChangeRate({1, 0});
    starFill_->setPercentage(0);
    starFill_->setPosition(designPoint(512, 474));
    addChild(starFill_);

    levelMenu_ = addButtonMenu(this, levelButton_, "LF_Btn_Level.png", 402, 278,
                               [this](Ref* sender) { LevelAction(sender); });
    replayMenu_ = addButtonMenu(this, replayButton_, "LF_Btn_Replay.png", 515, 278,
                                [this](Ref* sender) { ReplayAction(sender); });
    nextMenu_ = addButtonMenu(this, nextButton_, "Btn_Next.png", 628, 278,
                              [this](Ref* sender) { NextAction(sender); });
    // After level 8 there is nothing to go on to.
    if (which_level > 7) {
        nextMenu_->setVisible(false);
        nextMenu_->setEnabled(false);
    }

    setAnchorPoint({0.5f, 1.0f});

    const int quotient = timeQuotient(TotalTime);
    lv::log("ank is %d", quotient);
    starFill_->runAction(ProgressTo::create(3.0, starTarget(which_level, TotalTime)));

    setPositionY(768);
    runAction(EaseBounceOut::create(MoveTo::create(1.0, Vec2(0, 0))));

    Touch_Disable();
    scheduleOnce(&Level_Complate::Touch_Enable, 1.0f);
    scheduleOnce(&Level_Complate::KeyBackOn, 2.0f);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void Level_Complate::press(Ref* sender, void (Level_Complate::*then)()) {
    Tap_Sound();
    disbleAllButton();
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    const float sx = designScaleX(), sy = designScaleY();
    item->runAction(Sequence::create(ScaleTo::create(0.1, 0.9f * sx, 0.9f * sy),
                                     ScaleTo::create(0.1, sx, sy),
                                     CallFunc::create([this, then] { (this->*then)(); })));
}

void Level_Complate::LevelAction(Ref* sender) {
    press(sender, &Level_Complate::ReplaceLevel);
}
void Level_Complate::ReplayAction(Ref* sender) {
    press(sender, &Level_Complate::ReplayLevel);
}
void Level_Complate::NextAction(Ref* sender) {
    press(sender, &Level_Complate::NextLevel);
}

void Level_Complate::ReplaceLevel() {
    Director::getInstance()->replaceSceneWithFade(loading_add::createScene(), 1.0);
}

void Level_Complate::ReplayLevel() {
    replaceWithLevel(which_level);
}

void Level_Complate::NextLevel() {
    which_level += 1;
    lv::log("Next action is %d", which_level);
    if (which_level == 8) {
        nextMenu_->setVisible(false);
        nextMenu_->setEnabled(false);
    }
    replaceWithLevel(which_level);
}

void Level_Complate::disbleAllButton() {
    levelMenu_->setEnabled(false);
    replayMenu_->setEnabled(false);
    nextMenu_->setEnabled(false);
}

void Level_Complate::enableAllButton() {
    levelMenu_->setEnabled(true);
    replayMenu_->setEnabled(true);
    // A hidden next button stays out of reach.
    nextMenu_->setEnabled(nextMenu_->isVisible());
}

void Level_Complate::Tap_Sound() {
    audio().playEffect("tap button.mp3");
}
void Level_Complate::Touch_Enable(float) {
    getEventDispatcher().setEnabled(true);
}
void Level_Complate::Touch_Disable(float) {
    getEventDispatcher().setEnabled(false);
}
void Level_Complate::KeyBackOn(float) {
    setKeyboardEnabled(true);
}
void Level_Complate::onKeyReleased(int, Event*) {}

bool Level_Complate::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    return true;
}

void Level_Complate::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void Level_Complate::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}
