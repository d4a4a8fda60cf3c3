// The demo script played by the built runner, headless, from launch to level 1's complete
// screen: its trace read in order from the first loading screen to the complete layer, with the
// level's seven tasks and its ending at their times, and the screenshots it took on the way.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/levels/screen_samples.h"
#include "tests/support/scenario_test.h"

namespace {

using lv::test::diffPictures;
using lv::test::expectPictures;
using lv::test::kBanner;
using lv::test::kComplete;
using lv::test::kExitPopup;
using lv::test::kInstructionPanel;
using lv::test::kLevelSelect;
using lv::test::kRoom;
using lv::test::kSettingsColumn;
using lv::test::kStoryPanel;
using lv::test::Sample;
using lv::test::ScenarioTest;
using lv::test::ScriptRun;
using lv::test::with;

class DemoTest : public ScenarioTest<DemoTest> {
  public:
    static constexpr const char* kScript = "scenarios/demo.txt";
};

TEST_F(DemoTest, PlaysFromLaunchToTheLevelCompleteScreen) {
    ASSERT_EQ(run().status(), 0) << run().errors();

    // The screens in the order a player meets them, each at its time.
    struct Step {
        const char* kind;
        const char* text;
        double at;  // < 0: whenever it comes
    };
    const Step steps[] = {
        {"scene", "loading_add", 0},
        {"scene", "main_screen", 7.0},
        {"scene", "loading_add fade 1.0", -1},
        {"scene", "Level_Screen fade 1.0", -1},
        // Level 1 is built, its overlay opens with the story narration.
        {"add", "setting_panel z=10000", -1},
        {"music", "play \"Start_Vocal_1.mp3\"", -1},
        {"add", "common_class z=1000", -1},
        {"add", "Hand_Indication z=1000", -1},
        {"scene", "level_1 fade 1.0", -1},
        // The instruction narration, then the game music once the overlay has gone.
        {"music", "play \"EndVocal_1.mp3\"", -1},
        {"music", "play \"bg_wedding_game.mp3\" loop", -1},
        // The exit popup swaps the banner for a box ad and back.
        {"host", "com/quillon/rorireravi Show_Box_Landscape_Right", -1},
        {"host", "com/quillon/rorireravi Hide_Box", -1},
    };
    size_t at = find("scene", "loading_add");
    ASSERT_NE(at, npos);
    EXPECT_EQ(at, find("scene", ""));  // the first scene of the run
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.kind) + " " + step.text);
        const size_t next = find(step.kind, step.text, at);
        ASSERT_NE(next, npos);
        if (step.at >= 0) {
            EXPECT_NEAR(lines()[next].time, step.at, 1e-6);
        }
        at = next;
    }

    // The seven tasks, in the demo's order, each with its sound.
    const char* sounds[7] = {"tap button.mp3",         "Curtain close.mp3", "put sound.mp3",
                             "tap button.mp3",         "Walk.mp3",          "Walk.mp3",
                             "laundery_close_door.mp3"};
    double seventh = 0;
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        const size_t found = find("log", "\"totalFound " + std::to_string(n) + "\"", at);
        ASSERT_NE(found, npos);
        bool heard = false;
        for (size_t i = at; i <= found; ++i) {
            heard |= lines()[i].kind == "effect" &&
                     lines()[i].details.find(sounds[n - 1]) != std::string::npos;
        }
        EXPECT_TRUE(heard) << sounds[n - 1];
        at = found;
        seventh = lines()[found].time;
    }

    // The ending: the kiss for 2.0 s, and the complete layer 4.0 s after the seventh task.
    const size_t kiss = find("effect", "play \"Kiss.mp3\" loop", at);
    ASSERT_NE(kiss, npos);
    EXPECT_NEAR(lines()[kiss].time, seventh, 1e-6);
    const std::string id = lines()[kiss].details.substr(lines()[kiss].details.find("id="));
    const size_t kissStops = find("effect", "stop " + id, kiss);
    ASSERT_NE(kissStops, npos);
    EXPECT_NEAR(lines()[kissStops].time, seventh + 2.0, 1e-6);
    const size_t complete = find("add", "Level_Complate z=1200", at);
    ASSERT_NE(complete, npos);
    EXPECT_NEAR(lines()[complete].time, seventh + 4.0, 1e-6);

    // Nothing failed and nothing left the level on the way.
    EXPECT_EQ(find("add", "Level_Feild"), npos);
    EXPECT_EQ(find("scene", "", find("scene", "level_1") + 1), npos);
    // The final dump shows the complete layer over the room.
    EXPECT_NE(find("node", "1 level_1", complete), npos);
    EXPECT_NE(find("node", "2 Level_Complate", complete), npos);
}

// Each screen at its layout's places: the loading bar half full, the title's Play, the room
// under the settings column, the exit popup and the complete layer.
TEST_F(DemoTest, TakesAPictureOfEveryScreenShowingWhatItMust) {
    ASSERT_EQ(run().status(), 0) << run().errors();
    const std::vector<Sample> stage = {
        kBanner,
        {"the stage's wall", 800, 600, {255, 196, 189}},
        {"the stage's floor", 250, 120, {217, 136, 104}},
    };
    expectPictures(run().dir(),
                   {
                       {"loading.png", with(stage, {{"the bar, filled", 300, 236, {255, 198, 81}},
                                                    {"the bar, empty", 700, 236, {58, 30, 20}}})},
                       {"title.png", with(stage, {{"Play", 84, 229, {111, 185, 113}}})},
                       {"transition.png", stage},
                       {"level_select.png", kLevelSelect},
                       {"level_select_2.png", kLevelSelect},
                       {"story.png", kStoryPanel},
                       {"instruction.png", kInstructionPanel},
                       {"room.png", kRoom},
                       {"settings.png", with(kRoom, kSettingsColumn)},
                       {"exit_popup.png", kExitPopup, false},
                       {"hint.png", kRoom},
                       {"walk.png", kRoom},
                       {"ending.png", kRoom},
                       {"complete.png", kComplete},
                   });
}

// With no drawing at all the same script gives the same trace, line for line, dumps included;
// only its screenshots are refused (the exit status says so).
TEST_F(DemoTest, WithoutDrawingTheTraceIsTheSameAndScreenshotsAreRefused) {
    ASSERT_EQ(run().status(), 0) << run().errors();
    ScriptRun plain("scenarios/demo.txt", "--no-draw");
    EXPECT_EQ(plain.status(), 1);
    EXPECT_NE(plain.errors().find("screenshot loading.png refused"), std::string::npos)
        << plain.errors();
    EXPECT_FALSE(std::filesystem::exists(plain.dir() / "loading.png"));
    ASSERT_EQ(plain.lines().size(), lines().size());
    for (size_t i = 0; i < lines().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plain.lines()[i].time, lines()[i].time);
        EXPECT_EQ(plain.lines()[i].kind, lines()[i].kind);
        EXPECT_EQ(plain.lines()[i].details, lines()[i].details);
    }
}

// Drawing every frame, as the window does, gives the pictures of the run that draws only the
// frames its screenshots take, pixel for pixel, and the same trace: what a frame keeps of the
// one before it (the parts it does not draw again) is what drawing it whole would give.
TEST_F(DemoTest, DrawingEveryFrameGivesTheSamePicturesAndTrace) {
    ASSERT_EQ(run().status(), 0) << run().errors();
    const ScriptRun drawn("scenarios/demo.txt");
    ASSERT_EQ(drawn.status(), 0) << drawn.errors();
    ASSERT_EQ(drawn.lines().size(), lines().size());
    for (size_t i = 0; i < lines().size(); ++i) {
        ASSERT_EQ(drawn.lines()[i].time, lines()[i].time) << i;
        ASSERT_EQ(drawn.lines()[i].kind + " " + drawn.lines()[i].details,
                  lines()[i].kind + " " + lines()[i].details)
            << i;
    }
    std::string report;
    EXPECT_EQ(diffPictures(drawn.dir(), run().dir(), &report), 0) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 14) << report;
}

}  // namespace
