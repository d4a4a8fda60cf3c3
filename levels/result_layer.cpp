// The shared half of the level-complete and level-failed layers. Each button sits alone in a
// menu so that one press can switch every menu off; the full-screen backdrop menu below them
// takes every other touch so the level underneath sees none.
#include "levels/result_layer.h"

#include <utility>

#include "common/design.h"
#include "common/globals.h"
#include "common/level_routes.h"
#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/easing.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "screens/loading_add.h"

using namespace lv;

Sprite* ResultLayer::addSprite(Node* parent, const char* file, float x, float y) {
    auto* sprite = Sprite::create(file);
    sprite->setPosition(designPoint(x, y));
    sprite->setScale(designScaleX(), designScaleY());
    parent->addChild(sprite);
    return sprite;
}

Menu* ResultLayer::addButtonMenu(Node* parent, MenuItemImage*& item, const char* file, float x,
                                 float y, std::function<void(Ref*)> callback) {
    item = MenuItemImage::create(file, file, std::move(callback));
    item->setScale(designScaleX(), designScaleY());
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(designPoint(x, y));
    parent->addChild(menu);
    return menu;
}

bool ResultLayer::layOutPanel(const char* titleFile, Vec2 titleAt) {
    if (!Layer::init()) return false;
    // The class name is what the trace's `add` line shows.
    setTraceName(typeName());

    backdropMenu_ = addButtonMenu(this, backdropItem_, "black_screen.png", 512, 384, nullptr);

    ray_ = addSprite(this, "level_Ray.png", 512, 384);
    ray_->runAction(Repeat::create(RotateBy::create(4.0, 180), kRepeatForever));

    panel_ = addSprite(this, "level_fail_popup.png", 512, 384);
    title_ = addSprite(this, titleFile, titleAt.x, titleAt.y);
    return true;
}

void ResultLayer::addLevelAndReplay(Vec2 levelAt, Vec2 replayAt) {
    levelMenu_ = addButtonMenu(this, levelButton_, "LF_Btn_Level.png", levelAt.x, levelAt.y,
                               [this](Ref* sender) { LevelAction(sender); });
    replayMenu_ = addButtonMenu(this, replayButton_, "LF_Btn_Replay.png", replayAt.x, replayAt.y,
                                [this](Ref* sender) { ReplayAction(sender); });
}

void ResultLayer::fallIn() {
    setAnchorPoint({0.5f, 1.0f});

    setPositionY(768);
    runAction(EaseBounceOut::create(MoveTo::create(1.0, Vec2(0, 0))));

    Touch_Disable();
    scheduleOnce(&ResultLayer::Touch_Enable, 1.0f);
    scheduleOnce(&ResultLayer::KeyBackOn, 2.0f);

    listenToTouches();
}

void ResultLayer::press(Ref* sender, std::function<void()> then) {
    Tap_Sound();
    disbleAllButton();
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    pressPulse(item, 0.1f, std::move(then));
}

void ResultLayer::LevelAction(Ref* sender) {
    press(sender, [this] { ReplaceLevel(); });
}
void ResultLayer::ReplayAction(Ref* sender) {
    press(sender, [this] { ReplayLevel(); });
}

void ResultLayer::ReplaceLevel() {
    Director::getInstance()->replaceSceneWithFade(loading_add::createScene(), 1.0);
}

// A level with no scene (an empty slot, a number outside 1..8) leaves the player here with
// every button usable again, rather than on a screen that no longer answers.
void ResultLayer::ReplayLevel() {
    if (!replaceWithLevel(which_level)) enableAllButton();
}

void ResultLayer::disbleAllButton() {
    levelMenu_->setEnabled(false);
    replayMenu_->setEnabled(false);
}

void ResultLayer::enableAllButton() {
    levelMenu_->setEnabled(true);
    replayMenu_->setEnabled(true);
}

void ResultLayer::onKeyReleased(int, Event*) {}
