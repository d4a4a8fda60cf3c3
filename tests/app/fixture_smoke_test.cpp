// The game-test fixture itself: a fresh state per test, touches reaching a layer at design points.
#include "common/level_routes.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/scene.h"
#include "tests/support/game_test.h"

namespace {

using lv::test::GameTest;

// Records the touches it gets: the last position in design points, and how many began and ended.
// It starts from zero in each new layer, so a test can compare the counts directly.
class Tapped : public lv::Layer {
  public:
    static Tapped* create() {
        auto* layer = new Tapped();
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool init() override {
        if (!Layer::init()) return false;
        auto* listener = lv::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](lv::Touch* touch, lv::Event*) {
            last = touch->getLocation();
            ++began;
            // Returning true claims the touch. A listener that refuses the beginning is not told
            // of the end, and the ended count would stay 0.
            return true;
        };
        listener->onTouchEnded = [this](lv::Touch*, lv::Event*) { ++ended; };
        getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
        return true;
    }
    lv::Vec2 last;
    int began = 0, ended = 0;
};

TEST_F(GameTest, TouchesArriveAtDesignPointsAndStateStartsFresh) {
    auto* scene = lv::Scene::create();
    auto* layer = Tapped::create();
    scene->addChild(layer);
    run(scene);
    tap(100, 700);
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(layer->ended, 1);
    EXPECT_NEAR(layer->last.x, 100, 0.01);
    EXPECT_NEAR(layer->last.y, 700, 0.01);
    // A number with no level behind it, here 0 and 9, gives a null scene, so callers must check
    // before running the result.
    EXPECT_EQ(createLevelScene(0), nullptr);
    EXPECT_EQ(createLevelScene(9), nullptr);
}

}  // namespace
