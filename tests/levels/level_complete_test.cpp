// The level-complete layer over a small test level, played as a player would: the star strip for
// the time that was left, the first second without input, the next button after level 7, and
// each button's route through the level table (fixture scenes in its slots), once per layer.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "common/globals.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/progress_timer.h"
#include "engine/trace/trace.h"
#include "levels/level_complate.h"
#include "tests/levels/result_layer_fixture.h"

namespace {

// Button centres: each menu stands at its button's place and holds it at its origin.
constexpr float kLevelX = 402, kReplayX = 515, kNextX = 628, kButtonY = 278;

// The layer goes on at z 1200 as call_level_complete puts it; 100 s left unless a test says.
using LevelCompleteTest = lv::test::ResultLayerTest<Level_Complate, 1200, 100>;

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
    open(3, 90);
    EXPECT_EQ(traced("add"), std::vector<std::string>{"Level_Complate z=1200"});
    expectFirstSecondOffThenSwallowed({kReplayX, kButtonY}, {{100, 100}, {900, 700}});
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
        expectOneRouteStarted(c.scene);
        EXPECT_EQ(which_level, c.levelAfter);
        if (c.logged) {
            EXPECT_EQ(traced("log"), std::vector<std::string>{c.logged});
            // Going on to level 8 hides Next at once, while the fade still shows this screen.
            EXPECT_EQ(layer->nextMenu()->isVisible(), c.levelAfter != 8);
        }
        expectOneRouteDone(c.scene);
    }
}

TEST_F(LevelCompleteTest, NextOrReplayIntoAnEmptySlotLeavesTheScreenUsable) {
    // Next from 7 into an empty slot 8: Next stays shown and usable too.
    expectDeadEndLeavesTheScreenUsable(7, 8, {kNextX, kButtonY}, {kLevelX, kButtonY},
                                       [](Level_Complate* layer) {
                                           EXPECT_TRUE(layer->nextMenu()->isVisible());
                                           EXPECT_TRUE(layer->nextMenu()->isEnabled());
                                       });
    expectDeadEndLeavesTheScreenUsable(3, 3, {kReplayX, kButtonY}, {kLevelX, kButtonY});
}

TEST_F(LevelCompleteTest, PressShrinksTheButtonAndFadesTwoTenthsOfASecondLater) {
    Level_Complate* layer = openReady(6);
    expectPressEffectThenFade(layer->replayButton(), {kReplayX, kButtonY});
}

}  // namespace
