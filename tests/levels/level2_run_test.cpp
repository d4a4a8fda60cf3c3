// The kitchen scenario played by the built runner, headless, from launch through level select
// and the story overlay to the settings panel at the end: its trace read in order from the fade
// into the kitchen to the stop of the bread's clock tick, and the final dump of the served table.
#include <gmock/gmock.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tests/levels/screen_samples.h"
#include "tests/support/scenario_test.h"

namespace {

using lv::test::expectPictures;
using lv::test::kInstructionPanel;
using lv::test::kKitchen;
using lv::test::kKitchenTiles;
using lv::test::kLevelSelect;
using lv::test::kSettingsColumn;
using lv::test::kStoryPanel;
using lv::test::PictureSamples;
using lv::test::ScenarioTest;
using lv::test::with;

class Level2RunTest : public ScenarioTest<Level2RunTest> {
  public:
    static constexpr const char* kScript = "scenarios/level2.txt";
};

TEST_F(Level2RunTest, CooksThreeDishesFromTheFadeToTheLastTick) {
    ASSERT_EQ(run().status(), 0) << run().errors();

    const size_t select = find("scene", "Level_Screen fade 1.0");
    ASSERT_NE(select, npos);
    // The kitchen is built under its story overlay (level 2's narration), with no hint hand.
    const size_t narration = find("music", "play \"Start_Vocal_2.mp3\"", select);
    ASSERT_NE(narration, npos);
    EXPECT_NE(find("add", "common_class z=1000", narration), npos);
    const size_t kitchen = find("scene", "CookingView fade 1.0", select);
    ASSERT_NE(kitchen, npos);
    const double built = lines()[kitchen].time;

    struct Step {
        const char* kind;
        const char* text;
    };
    const Step steps[] = {
        {"music", "play \"EndVocal_2.mp3\""},
        {"music", "play \"bg_wedding_game.mp3\" loop"},
        {"effect", "play \"sound_2.mp3\""},
    };
    size_t at = kitchen;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        const size_t next = find(step.kind, step.text, at);
        ASSERT_NE(next, npos);
        at = next;
    }

    // Two pan rounds, each ticking for 3.0 s and stopped by its own serving; the tea between
    // them has no clock.
    double stops[2] = {0, 0};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const size_t tick = find("effect", "play \"ClockTick.mp3\" loop", at);
        ASSERT_NE(tick, npos);
        const std::string& details = lines()[tick].details;
        const std::string id = details.substr(details.find("id="));
        const size_t stop = find("effect", "stop " + id, tick);
        ASSERT_NE(stop, npos);
        EXPECT_NEAR(lines()[stop].time - lines()[tick].time, 3.0, 1e-6);
        stops[round] = lines()[stop].time;
        at = stop;
    }
    EXPECT_EQ(find("effect", "play \"ClockTick.mp3\"", at), npos);
    EXPECT_GT(stops[1] - stops[0], 4.0);

    // Nothing else ever covers the kitchen, and it stays the scene to the end.
    for (const char* layer : {"Hand_Indication", "Level_Complate", "Level_Feild"}) {
        EXPECT_EQ(find("add", layer, kitchen), npos) << layer;
    }
    EXPECT_EQ(find("scene", "", kitchen + 1), npos);

    // The final dump: the three dishes on the table, the bride back in place, the clock
    // frozen where the bread was served, the settings buttons fanned out.
    const size_t dump = findNode({"1 CookingView"}, at);
    ASSERT_NE(dump, npos);
    EXPECT_NE(findNode({"pos=(771,367)", "visible=1", "\"Dish.png\""}, dump), npos);
    EXPECT_NE(findNode({"pos=(700,380)", "visible=1", "\"tea.png\""}, dump), npos);
    EXPECT_NE(findNode({"pos=(849,359)", "visible=1", "\"Dish.png\""}, dump), npos);
    EXPECT_NE(findNode({"Skeleton", "pos=(-40,-100)", "scale=(0.8,0.8)", "anim=\"Ideal\""}, dump),
              npos);
    const int left = 120 - int(stops[1] - built);
    char shown[32];
    std::snprintf(shown, sizeof shown, "text=\"%.2d : %.2d\"", left / 60, left % 60);
    EXPECT_NE(findNode({"Label z=10", shown}, dump), npos) << shown;
    for (const char* slot : {"pos=(61,608)", "pos=(61,512)", "pos=(61,416)"}) {
        EXPECT_NE(findNode({"Menu", slot}, dump), npos) << slot;
    }
}

// The kitchen under every picture of the cooking, and the settings panel's column of buttons
// at the end.
TEST_F(Level2RunTest, TakesAPictureOfEveryStepShowingWhatItMust) {
    ASSERT_EQ(run().status(), 0) << run().errors();
    std::vector<PictureSamples> pictures = {
        {"level_select_2.png", kLevelSelect},
        {"story.png", kStoryPanel},
        {"instruction.png", kInstructionPanel},
        {"settings_open.png", with(kKitchen, kSettingsColumn)},
    };
    for (const char* name : {"kitchen.png", "hint.png", "oil_salt.png", "egg.png", "pan_next.png",
                             "clock.png", "carry_omelet.png", "walk_back.png", "carry_tea.png",
                             "bread.png", "carry_bread.png", "ending.png"}) {
        pictures.push_back({name, with(kKitchen, {kKitchenTiles})});
    }
    expectPictures(run().dir(), pictures);
}

}  // namespace
