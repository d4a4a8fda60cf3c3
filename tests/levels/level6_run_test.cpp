// The love-meter script played by the built runner, headless, from launch to level 6's complete
// screen: its trace read in order from the level's scene to the complete layer, with every kiss
// rising while nobody watches, the walks every 10 s with their footsteps, the win and its
// celebration on time, and the screenshots it took on the way.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/levels/screen_samples.h"
#include "tests/support/scenario_test.h"

namespace {

using lv::test::expectPictures;
using lv::test::kComplete;
using lv::test::kInstructionPanel;
using lv::test::kLevelSelect;
using lv::test::kMeterLeftEmpty;
using lv::test::kMeterLeftFilled;
using lv::test::kMeterRightEmpty;
using lv::test::kMeterRightFilled;
using lv::test::kStoryPanel;
using lv::test::kWaterside;
using lv::test::ScenarioTest;
using lv::test::with;

constexpr double kMs = 1e-3;  // trace times carry milliseconds

class Level6RunTest : public ScenarioTest<Level6RunTest> {
  public:
    static constexpr const char* kScript = "scenarios/level6.txt";
};

TEST_F(Level6RunTest, PlaysFromLaunchToTheLoveMeterFull) {
    ASSERT_EQ(run().status(), 0) << run().errors();

    // Launch, title, level select, then level 6 chosen from the carousel.
    size_t at = 0;
    for (const char* scene : {"loading_add", "main_screen", "loading_add fade 1.0",
                              "Level_Screen fade 1.0", "level_6 fade 1.0"}) {
        SCOPED_TRACE(scene);
        const size_t next = find("scene", scene, at);
        ASSERT_NE(next, npos);
        at = next;
    }
    const size_t level = at;
    EXPECT_EQ(find("scene", "", level + 1), npos) << "nothing left the level";

    // The overlay's narrations, then the game music; play begins as the start sound plays.
    const size_t end = find("music", "play \"EndVocal_6.mp3\"", level);
    const size_t music = find("music", "play \"bg_wedding_game.mp3\" loop", end);
    const size_t begins = find("effect", "play \"sound_6.mp3\"", music);
    ASSERT_NE(end, npos);
    ASSERT_NE(music, npos);
    ASSERT_NE(begins, npos);
    const double play = lines()[begins].time + 1.0 / 60;  // the countdown's first frame

    // The complete layer closes the run; nothing failed on the way.
    const size_t complete = find("add", "Level_Complate z=1200", begins);
    ASSERT_NE(complete, npos);
    EXPECT_EQ(find("add", "Level_Feild"), npos);

    // A walk every 10 s from the start of play until the win, each with its own looping
    // footsteps for 7 s.
    const std::vector<size_t> walks = all("effect", "play \"Walk.mp3\" loop", begins, complete);
    ASSERT_EQ(walks.size(), 6u);
    EXPECT_EQ(find("effect", "play \"Walk.mp3\"", complete), npos) << "none after the win";
    for (size_t k = 0; k < walks.size(); ++k) {
        SCOPED_TRACE("walk " + std::to_string(k + 1));
        EXPECT_NEAR(lines()[walks[k]].time - play, 10.0 * double(k + 1), kMs);
        const std::string& details = lines()[walks[k]].details;
        const size_t stop = find("effect", "stop " + details.substr(details.find("id=")), walks[k]);
        ASSERT_NE(stop, npos);
        EXPECT_NEAR(lines()[stop].time - lines()[walks[k]].time, 7.0, kMs);
    }

    // Kissing only while nobody watched: 32 rises of 3 points, none falling, from 3 to 96 %.
    const std::vector<size_t> rises = all("log", "\"Increse", begins, complete);
    ASSERT_EQ(rises.size(), 32u);
    for (size_t n = 0; n < rises.size(); ++n) {
        EXPECT_EQ(lines()[rises[n]].details,
                  "\"Increse +++++++++++++++++ " + std::to_string(3 * (n + 1)) + ".000000\"");
    }
    EXPECT_EQ(find("log", "\"Decrese", begins), npos);

    // The next kiss wins and logs nothing: the falling stars 1.0 s later, the complete layer
    // 2.0 s later.
    const size_t win = find("effect", "play \"Kiss.mp3\"", rises.back() + 1);
    ASSERT_NE(win, npos);
    ASSERT_LT(win, complete);
    EXPECT_EQ(all("effect", "play \"Kiss.mp3\"", win + 1, complete).size(), 0u);
    const size_t stars = find("effect", "play \"tool_particle.mp3\"", win);
    ASSERT_NE(stars, npos);
    EXPECT_NEAR(lines()[stars].time - lines()[win].time, 1.0, kMs);
    EXPECT_NEAR(lines()[complete].time - lines()[win].time, 2.0, kMs);

    // The final dump shows the complete layer over the waterside with the meter full.
    EXPECT_NE(find("node", "1 level_6", complete), npos);
    EXPECT_NE(find("node", "2 Level_Complate", complete), npos);
    const size_t meter = find("node", "2 ProgressTimer", complete);
    ASSERT_NE(meter, npos);
    EXPECT_NE(lines()[meter].details.find("percent=100"), std::string::npos);
}

// The waterside under every picture of play, its love meter empty, part filled while kissing and
// full at the win.
TEST_F(Level6RunTest, TakesAPictureOfEveryStepShowingWhatItMust) {
    ASSERT_EQ(run().status(), 0) << run().errors();
    expectPictures(run().dir(),
                   {
                       {"level_select.png", kLevelSelect},
                       {"story.png", kStoryPanel},
                       {"instruction.png", kInstructionPanel},
                       {"waterside.png", with(kWaterside, {kMeterLeftEmpty, kMeterRightEmpty})},
                       {"kiss.png", with(kWaterside, {kMeterLeftFilled, kMeterRightEmpty})},
                       {"walk.png", with(kWaterside, {kMeterLeftFilled, kMeterRightEmpty})},
                       {"celebration.png", with(kWaterside, {kMeterLeftFilled, kMeterRightFilled})},
                       {"complete.png", kComplete},
                   });
}

}  // namespace
