// The game-test fixture itself: touches reaching a layer at design points, and a fresh state for
// every test whatever the one before it left.
#include <cstdint>
#include <string>

#include "common/globals.h"
#include "common/level_routes.h"
#include "engine/audio/audio.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/scene.h"
#include "engine/host/host.h"
#include "engine/random/random.h"
#include "engine/storage/key_value_store.h"
#include "tests/support/game_test.h"
#include "ui/game_layer.h"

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

// A stand-in for a level, to see a route replaced by a test put back.
class fixture_level : public lv::Layer {
  public:
    LV_CREATE_FUNC(fixture_level)
    const char* typeName() const override { return "fixture_level"; }
};

// The class name of the root layer of level `n`'s scene, "" when there is none.
std::string levelClass(int n) {
    lv::Scene* scene = createLevelScene(n);
    if (!scene) return "";
    return scene->getChildren().front()->typeName();
}

class FixtureTest : public GameTest {
  protected:
    // The next test's start, in this one.
    void restart() {
        TearDown();
        SetUp();
    }
};

TEST_F(FixtureTest, TouchesArriveAtDesignPoints) {
    auto* scene = lv::Scene::create();
    auto* layer = Tapped::create();
    scene->addChild(layer);
    run(scene);
    tap(100, 700);
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(layer->ended, 1);
    EXPECT_NEAR(layer->last.x, 100, 0.01);
    EXPECT_NEAR(layer->last.y, 700, 0.01);
}

// Whatever a test leaves behind, the next one starts as a fresh process on a fresh install
// does: the globals at their first values, every level routed to its own scene, nothing in the
// store, the trace, the audio or the host, the draws of the fixed seed, the clock at 0.
TEST_F(FixtureTest, WhatATestLeavesBehindTheNextOneDoesNotSee) {
    const uint32_t firstDraw = lv::random::random32();
    auto* first = lv::Scene::create();
    first->addChild(Tapped::create());
    run(first);
    which_level = 6;
    how_open = 0;
    isSound = 0;
    TotalTime = 42;
    isExitPopupVisible = true;
    isFirstTimeLoad = true;
    setLevelSceneFactory(3, GameLayer::sceneWith<fixture_level>);
    lv::store().setBoolForKey("FirstTime", true);
    lv::audio().playEffect("tap button.mp3");
    lv::host().callStaticVoid("com/quillon/rorireravi", "Show_Banner_Bottom", "()V");
    wait(1);
    ASSERT_EQ(levelClass(3), "fixture_level");

    restart();
    EXPECT_EQ(which_level, 1);
    EXPECT_EQ(how_open, 1);
    EXPECT_EQ(isSound, 1);
    EXPECT_EQ(TotalTime, 0);
    EXPECT_FALSE(isExitPopupVisible);
    EXPECT_FALSE(isFirstTimeLoad);
    EXPECT_FALSE(lv::store().getBoolForKey("FirstTime"));
    EXPECT_TRUE(audio().calls().empty());
    EXPECT_EQ(host().count("Show_Banner_Bottom"), 0u);
    EXPECT_EQ(traceText(), "");
    EXPECT_EQ(now(), 0);
    EXPECT_EQ(scene(), nullptr);
    EXPECT_EQ(lv::random::random32(), firstDraw);
    // (building the levels draws and traces: last)
    const char* levels[] = {"",        "level_1", "CookingView", "level_3", "Level_4",
                            "Level_5", "level_6", "level_7",     "level_8", ""};
    for (int n = 0; n <= 9; ++n) EXPECT_EQ(levelClass(n), levels[n]) << n;
}

}  // namespace
