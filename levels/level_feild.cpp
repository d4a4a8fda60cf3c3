// The level-failed layer: layout, the fall-in and the two buttons. The first press switches both
// button menus off, so one scene change starts however often the player taps; the full-screen
// backdrop menu below them takes every other touch so the level underneath sees none.
#include "levels/level_feild.h"

#include "app/design.h"
#include "app/globals.h"
#include "app/level_routes.h"
#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/easing.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/input/touch.h"
#include "engine/nodes/menu.h"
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

}  // namespace

Level_Feild* Level_Feild::create() {
    return createAutoreleased<Level_Feild>();
}

bool Level_Feild::init() {
    if (!Layer::init()) return false;
    setTraceName("Level_Feild");

    backdropMenu_ = addButtonMenu(this, backdropItem_, "black_screen.png", 512, 384, nullptr);

    ray_ = addSprite(this, "level_Ray.png", 512, 384);
    ray_->runAction(Repeat::create(RotateBy::create(4.0, 180), kForever));

    panel_ = addSprite(this, "level_fail_popup.png", 512, 384);
    title_ = addSprite(this, "Game_Over.png", 510, 450);

    levelMenu_ = addButtonMenu(this, levelButton_, "LF_Btn_Level.png", 411, 309,
                               [this](Ref* sender) { LevelAction(sender); });
    replayMenu_ = addButtonMenu(this, replayButton_, "LF_Btn_Replay.png", 603, 305,
                                [this](Ref* sender) { ReplayAction(sender); });

    setAnchorPoint({0.5f, 1.0f});

    setPositionY(768);
    runAction(EaseBounceOut::create(MoveTo::create(1.0, Vec2(0, 0))));

    Touch_Disable();
    scheduleOnce(&Level_Feild::Touch_Enable, 1.0f);
    scheduleOnce(&Level_Feild::KeyBackOn, 2.0f);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void Level_Feild::press(Ref* sender, void (Level_Feild::*then)()) {
    Tap_Sound();
    disbleAllButton();
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    const float sx = designScaleX(), sy = designScaleY();
    item->runAction(Sequence::create(ScaleTo::create(0.1, 0.9f * sx, 0.9f * sy),
                                     ScaleTo::create(0.1, sx, sy),
                                     CallFunc::create([this, then] { (this->*then)(); })));
}

void Level_Feild::LevelAction(Ref* sender) {
    press(sender, &Level_Feild::ReplaceLevel);
}
void Level_Feild::ReplayAction(Ref* sender) {
    press(sender, &Level_Feild::ReplayLevel);
}

void Level_Feild::ReplaceLevel() {
    Director::getInstance()->replaceSceneWithFade(loading_add::createScene(), 1.0);
}

void Level_Feild::ReplayLevel() {
    replaceWithLevel(which_level);
}

void Level_Feild::disbleAllButton() {
    levelMenu_->setEnabled(false);
    replayMenu_->setEnabled(false);
}

void Level_Feild::enableAllButton() {
    levelMenu_->setEnabled(true);
    replayMenu_->setEnabled(true);
}

void Level_Feild::Tap_Sound() {
    audio().playEffect("tap button.mp3");
}
void Level_Feild::Touch_Enable(float) {
    getEventDispatcher().setEnabled(true);
}
void Level_Feild::Touch_Disable(float) {
    getEventDispatcher().setEnabled(false);
}
void Level_Feild::KeyBackOn(float) {
    setKeyboardEnabled(true);
}
void Level_Feild::onKeyReleased(int, Event*) {}

bool Level_Feild::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    return true;
}

void Level_Feild::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void Level_Feild::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}
