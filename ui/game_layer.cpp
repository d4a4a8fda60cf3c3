// The shared operations of the game's layers, written once.
#include "ui/game_layer.h"

#include <utility>

#include "common/design.h"
#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/touch.h"
#include "host/ad_bridge.h"

using namespace lv;

void GameLayer::Tap_Sound() {
    audio().playEffect(kTapSound);
}

// Takes a float it ignores, as do Touch_Disable, KeyBackOn and viewScale.
void GameLayer::Touch_Enable(float) {
    getEventDispatcher().setEnabled(true);
}

// Every Touch_Disable needs a matching Touch_Enable from something other than an input handler,
// since no listener is served while the dispatcher is off.
void GameLayer::Touch_Disable(float) {
    getEventDispatcher().setEnabled(false);
}

void GameLayer::KeyBackOn(float) {
    setKeyboardEnabled(true);
}

// Only the vertical scale is set; the horizontal one keeps its value.
void GameLayer::viewScale(float) {
    setScaleY(BridgeClass::scaleMyView());
}

Action* GameLayer::pressPulse(Node* node, float half, std::function<void()> then) {
    const float sx = designScaleX(), sy = designScaleY();
    Action* pulse =
        then ? Sequence::create(ScaleTo::create(half, 0.9f * sx, 0.9f * sy),
                                ScaleTo::create(half, sx, sy), CallFunc::create(std::move(then)))
             : Sequence::create(ScaleTo::create(half, 0.9f * sx, 0.9f * sy),
                                ScaleTo::create(half, sx, sy));
    node->runAction(pulse);
    return pulse;
}

EventListenerTouchOneByOne* GameLayer::listenToTouches(TouchBegan began, TouchHandler moved,
                                                       TouchHandler ended) {
    auto* listener = EventListenerTouchOneByOne::create();
    // The point is stored before the handler runs, so a handler can read touchPoint_ for the
    // current touch.
    listener->onTouchBegan = [this, began = std::move(began)](Touch* t, Event* e) {
        keepTouchPoint(t);
        return began ? began(t, e) : true;
    };
    listener->onTouchMoved = [this, moved = std::move(moved)](Touch* t, Event* e) {
        keepTouchPoint(t);
        if (moved) moved(t, e);
    };
    listener->onTouchEnded = [this, ended = std::move(ended)](Touch* t, Event* e) {
        keepTouchPoint(t);
        if (ended) ended(t, e);
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    return listener;
}

// The returned reference is to the member, which the next touch overwrites; copy it to keep a
// point.
const Vec2& GameLayer::keepTouchPoint(const Touch* touch) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    return touchPoint_;
}
