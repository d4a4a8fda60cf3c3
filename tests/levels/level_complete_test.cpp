// The level-complete layer over a small test level, played as a player would: the star strip for
// the time that was left, the first second without input, the next button after level 7, and
// each button's route through the level table (fixture scenes in its slots), once per layer.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "app/level_routes.h"
#include "engine/core/scene.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/progress_timer.h"
#include "engine/trace/trace.h"
#include "levels/level_complate.h"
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
constexpr float kLevelX = 402, kReplayX = 515, kNextX = 628, kButtonY = 278;

class LevelCompleteTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        for (int n = 1; n <= 8; ++n) saved_[n] = setLevelSceneFactory(n, kFactories[n]);
    }
    void TearDown() override {
        for (int n = 1; n <= 8; ++n) setLevelSceneFactory(n, saved_[n]);
        GameTest::TearDown();
    }

    // A running test level with `totalTime` s left; the layer goes on as call_level_complete
    // puts it, between two frames.
    Level_Complate* open(int level, int totalTime) {
        which_level = level;
        TotalTime = totalTime;
        auto* scene = lv::Scene::create();
        level_ = TestLevel::create(0);
        scene->addChild(level_);
        run(scene);
        layer_ = Level_Complate::create();
        level_->addChild(layer_, 1200);
        return layer_;
    }
    // Open and past the first second, the fall-in done.
    Level_Complate* openReady(int level, int totalTime = 100) {
        Level_Complate* layer = open(level, totalTime);
        wait(1.0);
        return layer;
    }
    bool inputOn() const { return lv::Director::getInstance()->getEventDispatcher()->isEnabled(); }
    int taps() const { return countTraced("effect", "play \"tap button.mp3\" once"); }

    TestLevel* level_ = nullptr;
    Level_Complate* layer_ = nullptr;

  private:
    LevelSceneFactory saved_[9] = {};
};

TEST_F(LevelCompleteTest, StarStripFillsToTheShareOfTimeLeftOverThreeSeconds) {
    struct Case {
        int level, totalTime;
        float target;
        const char* logged;
    };
    const Case cases[] = {
        {1, 150, 100, "ank is 100"},
        {3, 149, 99, "ank is 99"},
        {4, 75, 50, "ank is 50"},
        {5, 2, 1, "ank is 1"},
        {6, 1, 0, "ank is 0"},
        // The dress-up levels have no countdown: a full strip whatever the clock holds.
        {7, 0, 100, "ank is 0"},
        {8, 37, 100, "ank is 24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.totalTime) +
                     " s left");
        lv::trace::clear();
        Level_Complate* layer = open(c.level, c.totalTime);
        EXPECT_EQ(traced("log"), std::vector<std::string>{std::string("\"") + c.logged + "\""});
        EXPECT_FLOAT_EQ(layer->starFill()->getPercentage(), 0);
        wait(1.5);
        if (c.target > 0) {
            EXPECT_GT(layer->starFill()->getPercentage(), 0);
            EXPECT_LT(layer->starFill()->getPercentage(), c.target);
        }
        wait(1.5);
        EXPECT_FLOAT_EQ(layer->starFill()->getPercentage(), c.target);
        EXPECT_FLOAT_EQ(Level_Complate::starTarget(c.level, c.totalTime), c.target);
    }
}

TEST_F(LevelCompleteTest, FallsInWithInputOffForTheFirstSecondAndSwallowsTouchesAfter) {
    Level_Complate* layer = open(3, 90);
    EXPECT_EQ(traced("add"), std::vector<std::string>{"Level_Complate z=1200"});
    EXPECT_FLOAT_EQ(layer->getPositionY(), 768);
    EXPECT_FALSE(inputOn());

    // Nothing reaches anything in the first second: not the buttons, not the level.
    wait(0.5);
    tap(kReplayX, kButtonY);
    back();
    frames(59 - 33);  // 59 frames since the layer went on
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(taps(), 0);
    EXPECT_EQ(level_->touches, 0);
    frames(1);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(traced("input"), (std::vector<std::string>{"off", "on"}));
    EXPECT_FLOAT_EQ(layer->getPositionY(), 0);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0);

    // After it, the backdrop takes every touch that misses a button; the back key, once the
    // layer listens for keys, still does nothing.
    tap(100, 100);
    tap(900, 700);
    wait(1.0);
    EXPECT_TRUE(layer->isKeyboardEnabled());
    back();
    wait(2.0);
    EXPECT_EQ(level_->touches, 0);
    EXPECT_EQ(taps(), 0);
    EXPECT_EQ(countTraced("scene", ""), 1) << traceText();
    EXPECT_EQ(countTraced("host", ""), 0);
}

TEST_F(LevelCompleteTest, NextButtonHiddenAndOutOfReachAfterLevelSeven) {
    for (int level : {7, 8, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Level_Complate* layer = open(level, 0);
        EXPECT_EQ(layer->nextMenu()->isVisible(), level <= 7);
        EXPECT_EQ(layer->nextMenu()->isEnabled(), level <= 7);
    }
    // On level 8's screen a tap where Next would be is swallowed and changes nothing.
    lv::trace::clear();
    openReady(8);
    tap(kNextX, kButtonY);
    wait(1.5);
    EXPECT_EQ(which_level, 8);
    EXPECT_EQ(taps(), 0);
    EXPECT_EQ(countTraced("scene", "fade"), 0);
}

TEST_F(LevelCompleteTest, EachButtonRoutesOnceThroughTheLevelTable) {
    struct Case {
        const char* name;
        float x;
        int level;
        const char* scene;  // the faded-to scene, nullptr for none
        int levelAfter;
        const char* logged;  // the Next log line, nullptr for none
    };
    const Case cases[] = {
        {"level list", kLevelX, 3, "loading_add fade 1.0", 3, nullptr},
        {"replay", kReplayX, 4, "test_level_4 fade 1.0", 4, nullptr},
        {"next from 1", kNextX, 1, "test_level_2 fade 1.0", 2, "\"Next action is 2\""},
        {"next from 5", kNextX, 5, "test_level_6 fade 1.0", 6, "\"Next action is 6\""},
        {"next from 7", kNextX, 7, "test_level_8 fade 1.0", 8, "\"Next action is 8\""},
        {"replay on level 8", kReplayX, 8, "test_level_8 fade 1.0", 8, nullptr},
        // Outside the table nothing happens and the player stays on this screen.
        {"replay on level 0", kReplayX, 0, nullptr, 0, nullptr},
        {"replay on level 9", kReplayX, 9, nullptr, 9, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level_Complate* layer = openReady(c.level);
        lv::trace::clear();
        tap(c.x, kButtonY);
        // The second press and any other button find every menu off.
        EXPECT_FALSE(layer->levelMenu()->isEnabled());
        EXPECT_FALSE(layer->replayMenu()->isEnabled());
        EXPECT_FALSE(layer->nextMenu()->isEnabled());
        tap(c.x, kButtonY);
        tap(kLevelX, kButtonY);
        tap(kReplayX, kButtonY);
        wait(0.2);
        EXPECT_EQ(taps(), 1);
        if (c.scene) {
            EXPECT_EQ(traced("scene"), std::vector<std::string>{c.scene});
        } else {
            EXPECT_TRUE(traced("scene").empty()) << traceText();
        }
        EXPECT_EQ(which_level, c.levelAfter);
        if (c.logged) {
            EXPECT_EQ(traced("log"), std::vector<std::string>{c.logged});
            // Going on to level 8 hides Next at once, while the fade still shows this screen.
            EXPECT_EQ(layer->nextMenu()->isVisible(), c.levelAfter != 8);
        }
        wait(1.5);
        EXPECT_EQ(traced("scene").size(), c.scene ? 1u : 0u);
    }
}

TEST_F(LevelCompleteTest, PressShrinksTheButtonAndFadesTwoTenthsOfASecondLater) {
    Level_Complate* layer = openReady(6);
    down(kReplayX, kButtonY);
    frames(1);
    up(kReplayX, kButtonY);
    frames(1);
    const double pressed = now();
    frames(6);
    EXPECT_LT(layer->replayButton()->getScaleX(), 0.95f);
    EXPECT_EQ(traced("scene").size(), 1u) << "no fade before the press effect ends";
    while (traced("scene").size() == 1 && now() - pressed < 1.0) frames(1);
    EXPECT_NEAR(now() - pressed, 0.2, 1.5 / 60);
    EXPECT_FLOAT_EQ(layer->replayButton()->getScaleX(), 1);
    EXPECT_FLOAT_EQ(layer->replayButton()->getScaleY(), 1);
}

}  // namespace
