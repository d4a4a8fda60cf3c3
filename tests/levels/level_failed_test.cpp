// The level-failed layer over a small test level, played as a player would: the first second
// without input, the backdrop taking every touch that misses a button, the back key doing
// nothing, and the two buttons routing through the level table (fixture scenes in its slots)
// once, however often they are pressed.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "common/globals.h"
#include "engine/nodes/menu.h"
#include "engine/trace/trace.h"
#include "levels/level_feild.h"
#include "tests/levels/result_layer_fixture.h"

namespace {

// Button centres: each menu stands at its button's place and holds it at its origin.
constexpr float kLevelX = 411, kLevelY = 309, kReplayX = 603, kReplayY = 305;

// The layer goes on at z 1100 as the countdown step puts it, the countdown just run out.
using LevelFailedTest = lv::test::ResultLayerTest<Level_Feild, 1100, 0>;

TEST_F(LevelFailedTest, FallsInWithInputOffForTheFirstSecondAndSwallowsTouchesAfter) {
    open(4);
    EXPECT_EQ(traced("add"), std::vector<std::string>{"Level_Feild z=1100"});
    expectFirstSecondOffThenSwallowed({kReplayX, kReplayY}, {{100, 100}, {512, 384}});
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
        expectOneRouteStarted(c.scene);
        EXPECT_EQ(which_level, c.level);
        expectOneRouteDone(c.scene);
        EXPECT_TRUE(traced("log").empty()) << traceText();
    }
}

TEST_F(LevelFailedTest, ReplayIntoAnEmptySlotLeavesTheScreenUsable) {
    expectDeadEndLeavesTheScreenUsable(5, 5, {kReplayX, kReplayY}, {kLevelX, kLevelY});
}

TEST_F(LevelFailedTest, PressShrinksTheButtonAndFadesTwoTenthsOfASecondLater) {
    Level_Feild* layer = openReady(3);
    expectPressEffectThenFade(layer->levelButton(), {kLevelX, kLevelY});
    EXPECT_EQ(traced("scene").back(), "loading_add fade 1.0");
}

}  // namespace
