// The operations every screen and level of the game layer offers under their legacy names: the
// tap sound, the application-wide input switch, the back key, the banner-adjusted vertical scale,
// the press pulse, and one way to make a screen's scene. Relies on the host bridge for the banner.
//     class my_screen : public GameLayer {
//     public:
//         LV_CREATE_FUNC(my_screen)
//         static lv::Scene* createScene() { return sceneWith<my_screen>(); }
//         bool init() override;  // starts with GameLayer::init()
//     };
#pragma once

#include <functional>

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
    void Touch_Disable(float dt = 0);
    // The layer's own back-key handling.
    void KeyBackOn(float dt = 0);
    // Vertical scale 1 - banner height / frame height; with anchor (0.5, 1) the top edge stays.
    void viewScale(float dt = 0);

  protected:
    using TouchBegan = std::function<bool(lv::Touch*, lv::Event*)>;
    using TouchHandler = std::function<void(lv::Touch*, lv::Event*)>;

    // Registers a one-by-one touch listener on the layer at scene-graph priority that never
    // swallows: every layer sees every touch. Each callback first keeps the touch point, then
    // calls the handler given (began without a handler claims the touch).
    lv::EventListenerTouchOneByOne* listenToTouches(TouchBegan began = {}, TouchHandler moved = {},
                                                    TouchHandler ended = {});

    // Scales `node` to 0.9 of the design scale in `half` seconds and back in `half`, then runs
    // `then` (when given): the press effect of the game's buttons. Returns the running action.
    static lv::Action* pressPulse(lv::Node* node, float half, std::function<void()> then = nullptr);

    // Converts the touch into the layer's space and keeps it in touchPoint_.
    const lv::Vec2& keepTouchPoint(const lv::Touch* touch);

    // The last touch location, in the layer's own coordinates.
    lv::Vec2 touchPoint_;
};
