// The level-failed layer over a small test level, played as a player would: the first second
// without input, the backdrop taking every touch that misses a button, the back key doing
// nothing, and the two buttons routing through the level table (fixture scenes in its slots)
// once, however often they are pressed.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "app/level_routes.h"
#include "engine/core/scene.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/nodes/menu.h"
#include "engine/trace/trace.h"
#include "levels/level_feild.h"
#include "tests/support/game_test.h"

namespace {

using lv::test::GameTest;

// A level stand-in: it counts the touches that reach it, and its class name tells which slot of
// the level table built it.
class TestLevel : public lv::Layer {
  public:
    static constexpr const char* kNames[9] = {"test_level_0", "test_level_1", "test_level_2",
                                              "test_level_3", "test_level_4", "test_level_5",
                                              "test_level_6", "test_level_7", "test_level_8"};
    static TestLevel* create(int number) {
        auto* level = new TestLevel();
        level->number_ = number;
        if (!level->init()) {
            level->release();
            return nullptr;
        }
        level->autorelease();
        return level;
    }
    bool init() override {
        if (!Layer::init()) return false;
        auto* listener = lv::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](lv::Touch*, lv::Event*) {
            ++touches;
            return true;
        };
        getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
        return true;
    }
    const char* typeName() const override { return kNames[number_]; }

    int touches = 0;

  private:
    int number_ = 0;
};

template <int N>
lv::Scene* testLevelScene() {
    lv::Scene* scene = lv::Scene::create();
    scene->addChild(TestLevel::create(N));
    return scene;
}

constexpr LevelSceneFactory kFactories[9] = {
    nullptr,           testLevelScene<1>, testLevelScene<2>, testLevelScene<3>, testLevelScene<4>,
    testLevelScene<5>, testLevelScene<6>, testLevelScene<7>, testLevelScene<8>};

// Button centres: each menu stands at its button's place and holds it at its origin.
constexpr float kLevelX = 411, kLevelY = 309, kReplayX = 603, kReplayY = 305;

class LevelFailedTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        for (int n = 1; n <= 8; ++n) saved_[n] = setLevelSceneFactory(n, kFactories[n]);
    }
    void TearDown() override {
        for (int n = 1; n <= 8; ++n) setLevelSceneFactory(n, saved_[n]);
        GameTest::TearDown();
    }

    // A running test level whose countdown has just run out; the layer goes on as the
    // countdown step puts it, between two frames.
    Level_Feild* open(int level) {
        which_level = level;
        TotalTime = 0;
        auto* scene = lv::Scene::create();
        level_ = TestLevel::create(0);
        scene->addChild(level_);
        run(scene);
        layer_ = Level_Feild::create();
        level_->addChild(layer_, 1100);
        return layer_;
    }
    Level_Feild* openReady(int level) {
        Level_Feild* layer = open(level);
        wait(1.0);
        return layer;
    }
    bool inputOn() const { return lv::Director::getInstance()->getEventDispatcher()->isEnabled(); }
    int taps() const { return countTraced("effect", "play \"tap button.mp3\" once"); }

    TestLevel* level_ = nullptr;
    Level_Feild* layer_ = nullptr;

  private:
    LevelSceneFactory saved_[9] = {};
};

TEST_F(LevelFailedTest, FallsInWithInputOffForTheFirstSecondAndSwallowsTouchesAfter) {
    Level_Feild* layer = open(4);
    EXPECT_EQ(traced("add"), std::vector<std::string>{"Level_Feild z=1100"});
    EXPECT_FLOAT_EQ(layer->getPositionY(), 768);
    EXPECT_FALSE(inputOn());

    wait(0.5);
    tap(kReplayX, kReplayY);
    back();
    frames(59 - 33);  // 59 frames since the layer went on
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(taps(), 0);
    EXPECT_EQ(level_->touches, 0);
    frames(1);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(traced("input"), (std::vector<std::string>{"off", "on"}));
    EXPECT_FLOAT_EQ(layer->getPositionY(), 0);

    tap(100, 100);
    tap(512, 384);
    wait(1.0);
    EXPECT_TRUE(layer->isKeyboardEnabled());
    back();
    wait(2.0);
    EXPECT_EQ(level_->touches, 0);
    EXPECT_EQ(taps(), 0);
    EXPECT_EQ(countTraced("scene", ""), 1) << traceText();
    EXPECT_EQ(countTraced("host", ""), 0);
    EXPECT_EQ(which_level, 4);
}

TEST_F(LevelFailedTest, EachButtonRoutesOnceThroughTheLevelTable) {
    struct Case {
        const char* name;
        float x, y;
        int level;
        const char* scene;  // the faded-to scene, nullptr for none
    };
    const Case cases[] = {
        {"level list", kLevelX, kLevelY, 5, "loading_add fade 1.0"},
        {"replay level 4", kReplayX, kReplayY, 4, "test_level_4 fade 1.0"},
        {"replay level 1", kReplayX, kReplayY, 1, "test_level_1 fade 1.0"},
        {"replay level 6", kReplayX, kReplayY, 6, "test_level_6 fade 1.0"},
        // Outside the table nothing happens and the player stays on this screen.
        {"replay on level 0", kReplayX, kReplayY, 0, nullptr},
        {"replay on level 9", kReplayX, kReplayY, 9, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level_Feild* layer = openReady(c.level);
        lv::trace::clear();
        tap(c.x, c.y);
        EXPECT_FALSE(layer->levelMenu()->isEnabled());
        EXPECT_FALSE(layer->replayMenu()->isEnabled());
        // The first press starts the only scene change: more presses of either button are lost.
        tap(c.x, c.y);
        tap(kLevelX, kLevelY);
        tap(kReplayX, kReplayY);
        wait(0.2);
        EXPECT_EQ(taps(), 1);
        if (c.scene) {
            EXPECT_EQ(traced("scene"), std::vector<std::string>{c.scene});
        } else {
            EXPECT_TRUE(traced("scene").empty()) << traceText();
        }
        EXPECT_EQ(which_level, c.level);
        wait(1.5);
        EXPECT_EQ(traced("scene").size(), c.scene ? 1u : 0u);
        EXPECT_TRUE(traced("log").empty()) << traceText();
    }
}

TEST_F(LevelFailedTest, PressShrinksTheButtonAndFadesTwoTenthsOfASecondLater) {
    Level_Feild* layer = openReady(3);
    down(kLevelX, kLevelY);
    frames(1);
    up(kLevelX, kLevelY);
    frames(1);
    const double pressed = now();
    frames(6);
    EXPECT_LT(layer->levelButton()->getScaleX(), 0.95f);
    while (traced("scene").size() == 1 && now() - pressed < 1.0) frames(1);
    EXPECT_NEAR(now() - pressed, 0.2, 1.5 / 60);
    EXPECT_EQ(traced("scene").back(), "loading_add fade 1.0");
    EXPECT_FLOAT_EQ(layer->levelButton()->getScaleX(), 1);
}

}  // namespace
