// The operations every screen and level of the game layer offers under their legacy names: the
// tap sound, the application-wide input switch, the back key, the banner-adjusted vertical scale,
// the press pulse, one way to make a screen's scene, and one touch protocol. Relies on the host
// bridge for the banner.
//     class my_screen : public GameLayer {
//     public:
//         LV_CREATE_FUNC(my_screen)
//         static lv::Scene* createScene() { return sceneWith<my_screen>(); }
//         bool init() override;  // starts with GameLayer::init(), ends with listenToTouches()
//         bool onTouchBegan(lv::Touch* touch, lv::Event* event) override;  // reads touchPoint_
//     };
#pragma once

#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace lv {
class Action;
class Event;
class EventListenerTouchOneByOne;
class Node;
class Touch;
}  // namespace lv

class GameLayer : public lv::Layer {
  public:
    static constexpr const char* kTapSound = "tap button.mp3";

    // A new scene holding one L (empty when L fails to build): a screen's createScene.
    template <class L>
    static lv::Scene* sceneWith() {
        lv::Scene* scene = lv::Scene::create();
        if (L* layer = L::create()) scene->addChild(layer);
        return scene;
    }

    // "tap button.mp3" once.
    void Tap_Sound();
    // The application's whole event dispatcher: touches, menus and the back key everywhere.
    void Touch_Enable(float dt = 0);
    // Input off everywhere; no release can arrive while it is off, so every touch the game's
    // layers in this scene hold is cut off right after (their handlers see input off).
    void Touch_Disable(float dt = 0);
    // The layer's own back-key handling.
    void KeyBackOn(float dt = 0);
    // Vertical scale 1 - banner height / frame height; with anchor (0.5, 1) the top edge stays.
    void viewScale(float dt = 0);

    // Every touch this layer holds ends as cancelled (onTouchCancelled); what those fingers do
    // afterwards is ignored until they touch again.
    void cancelTouches();
    // The last touch location, in the layer's own coordinates.
    const lv::Vec2& touchPoint() const { return touchPoint_; }

    // cancelTouches() on every game layer of the running scene, but `except`.
    static void cancelTouchesInScene(const GameLayer* except = nullptr);

  protected:
    // Registers the layer's one-by-one touch listener at scene-graph priority; it never
    // swallows. Every event first keeps the touch point, then reaches the handlers below: a
    // touch that began while takesTouches() was false is claimed and otherwise ignored, and a
    // finger that begins again before its end arrived (input was off, the app was away) is
    // cancelled first. Returns the listener.
    lv::EventListenerTouchOneByOne* listenToTouches();

    // The layer's touch handlers; touchPoint_ is set when they run. Began claims by default.
    virtual bool onTouchBegan(lv::Touch* touch, lv::Event* event);
    virtual void onTouchMoved(lv::Touch* touch, lv::Event* event);
    virtual void onTouchEnded(lv::Touch* touch, lv::Event* event);
    // A touch the system took back (a call, the shade, the app leaving) or the game cut off: it
    // ends as a release that does nothing. The default does nothing.
    virtual void onTouchCancelled(lv::Touch* touch, lv::Event* event);
    // Whether a touch beginning now reaches the handlers.
    virtual bool takesTouches() const { return true; }

    // Scales `node` to 0.9 of the design scale in `half` seconds and back in `half`, then runs
    // `then` (when given): the press effect of the game's buttons. Returns the running action.
    static lv::Action* pressPulse(lv::Node* node, float half, std::function<void()> then = nullptr);

    // The last touch location, in the layer's own coordinates.
    lv::Vec2 touchPoint_;

  private:
    static void cancelTouchesIn(lv::Node* root, const GameLayer* except);
    // Converts the touch into the layer's space and keeps it in touchPoint_.
    const lv::Vec2& keepTouchPoint(const lv::Touch* touch);
    // Whether `touch` is one of the touches in progress; takes it out when `forget`.
    bool tracks(const lv::Touch* touch, bool forget);
    // The touches claimed and handed to the handlers that have not ended yet.
    std::vector<lv::RefPtr<lv::Touch>> touches_;
};
