// The shared operations of the game's layers, written once.
#include "ui/game_layer.h"

#include <utility>

#include "common/design.h"
#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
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

void GameLayer::Touch_Disable(float) {
    getEventDispatcher().setEnabled(false);
    // The running scene's, not this layer's own tree: a layer may switch input off while it is
    // being built, before it has a parent (the result layers do).
    cancelTouchesInScene();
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

EventListenerTouchOneByOne* GameLayer::listenToTouches() {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* t, Event* e) {
        keepTouchPoint(t);
        // The same finger still down: its end was lost while input was off or the app away.
        for (const RefPtr<Touch>& held : touches_) {
            if (held->getId() != t->getId()) continue;
            RefPtr<Touch> stale = held;
            tracks(stale.get(), true);
            EventTouch cut(EventTouch::Phase::Cancelled, stale.get());
            onTouchCancelled(stale.get(), &cut);
            break;
        }
        // Claimed either way, so that a touch ignored here never starts anything later.
        if (!takesTouches() || !getEventDispatcher().isEnabled()) return true;
        if (!onTouchBegan(t, e)) return false;
        touches_.emplace_back(t);
        return true;
    };
    listener->onTouchMoved = [this](Touch* t, Event* e) {
        keepTouchPoint(t);
        if (tracks(t, false)) onTouchMoved(t, e);
    };
    listener->onTouchEnded = [this](Touch* t, Event* e) {
        keepTouchPoint(t);
        if (tracks(t, true)) onTouchEnded(t, e);
    };
    listener->onTouchCancelled = [this](Touch* t, Event* e) {
        keepTouchPoint(t);
        if (tracks(t, true)) onTouchCancelled(t, e);
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    return listener;
}

bool GameLayer::tracks(const Touch* touch, bool forget) {
    for (auto it = touches_.begin(); it != touches_.end(); ++it) {
        if (it->get() != touch) continue;
        if (forget) touches_.erase(it);
        return true;
    }
    return false;
}

bool GameLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void GameLayer::onTouchMoved(Touch*, Event*) {}

void GameLayer::onTouchEnded(Touch*, Event*) {}

void GameLayer::onTouchCancelled(Touch*, Event*) {}

void GameLayer::cancelTouches() {
    // Handlers may cut off or begin touches themselves: each one is taken out before its call.
    while (!touches_.empty()) {
        RefPtr<Touch> touch = touches_.front();
        touches_.erase(touches_.begin());
        EventTouch cut(EventTouch::Phase::Cancelled, touch.get());
        onTouchCancelled(touch.get(), &cut);
    }
}

void GameLayer::cancelTouchesInScene(const GameLayer* except) {
    cancelTouchesIn(Director::getInstance()->getActiveScene(), except);
}

void GameLayer::cancelTouchesIn(Node* root, const GameLayer* except) {
    if (!root) return;
    RefPtr<Node> keep = root;
    if (auto* layer = dynamic_cast<GameLayer*>(root); layer && layer != except) {
        layer->cancelTouches();
    }
    // By copy: a handler may change the tree.
    const std::vector<RefPtr<Node>> children(root->getChildren().begin(),
                                             root->getChildren().end());
    for (const RefPtr<Node>& child : children) cancelTouchesIn(child.get(), except);
}

// The returned reference is to the member, which the next touch overwrites; copy it to keep a
// point.
const Vec2& GameLayer::keepTouchPoint(const Touch* touch) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    return touchPoint_;
}
