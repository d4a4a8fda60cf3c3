// The dress-up scenario played by the built runner, headless: from launch through level select
// into level 7, its settings row and exit popup, a choice from each list, Done, Next into level 8,
// a choice from each list and Done; its trace read in order from the first loading screen to the
// last complete layer, and the pictures it took on the way.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/levels/screen_samples.h"
#include "tests/support/scenario_test.h"

namespace {

using lv::test::expectPictures;
using lv::test::kComplete;
using lv::test::kCompleteLast;
using lv::test::kDressUp;
using lv::test::kExitPopup;
using lv::test::kLevelSelect;
using lv::test::kSettingsRow;
using lv::test::ScenarioTest;
using lv::test::with;

class Level7RunTest : public ScenarioTest<Level7RunTest> {
  public:
    static constexpr const char* kScript = "scenarios/level7.txt";
};

TEST_F(Level7RunTest, PlaysBothDressUpLevelsFromLaunchToTheLastCompleteScreen) {
    ASSERT_EQ(run().status(), 0) << run().errors();
    const std::string ad = "com/quillon/rorireravi ";

    struct Step {
        const char* kind;
        std::string text;
        double after;  // seconds after the level's scene line; < 0: whenever it comes
    };
    const Step start[] = {
        {"scene", "loading_add", -1},
        {"scene", "main_screen", -1},
        {"scene", "loading_add fade 1.0", -1},
        {"scene", "Level_Screen fade 1.0", -1},
    };
    size_t at = find("scene", "loading_add");
    ASSERT_EQ(at, find("scene", ""));  // the first scene of the run
    for (const Step& step : start) {
        SCOPED_TRACE(std::string(step.kind) + " " + step.text);
        at = find(step.kind, step.text, at);
        ASSERT_NE(at, npos);
    }
    EXPECT_NEAR(lines()[find("scene", "main_screen")].time, 7.0, 1e-6);

    // Each level: the panel, then the hand, one interstitial; its sound 1.5 s in; a choice from
    // each list, each with a praise (they are more than 2 s apart); Done and the complete layer.
    struct Level {
        int number;
        std::vector<std::string> choices;
    };
    const Level levels[] = {{7, {"\"tag is 9\"", "\"tag is 7\""}},
                            {8, {"\"tag is 10\"", "\"tag is 8\""}}};
    size_t lastComplete = npos;
    for (const Level& level : levels) {
        SCOPED_TRACE(level.number);
        const std::string name = "level_" + std::to_string(level.number);
        const size_t before = at;
        const size_t panel = find("add", "setting_panel z=1000", at);
        ASSERT_NE(panel, npos);
        const size_t scene = find("scene", name + " fade 1.0", at);
        ASSERT_NE(scene, npos);
        EXPECT_EQ(find("add", "Hand_Indication z=1000", panel), panel + 1);
        EXPECT_LT(panel + 1, scene);
        const double t0 = lines()[scene].time;
        const size_t sound =
            find("effect", "play \"sound_" + std::to_string(level.number) + ".mp3\" once", scene);
        ASSERT_NE(sound, npos);
        EXPECT_NEAR(lines()[sound].time, t0 + 1.5, 1e-6);

        at = scene;
        for (const std::string& choice : level.choices) {
            const size_t c = find("log", choice, at);
            ASSERT_NE(c, npos) << choice;
            at = c;
        }
        const size_t complete = find("add", "Level_Complate z=1200", at);
        ASSERT_NE(complete, npos);
        EXPECT_EQ(count("host", ad + "Show_Interstitial_AD", before, complete), 1);
        EXPECT_EQ(count("log", "\"tag is", scene, complete), 2);
        // A praise voice with each of the two choices.
        int praises = 0;
        for (const char* v :
             {"amzing", "Excellent", "GOOD_JOB", "owsome", "perfect", "Vary_Good", "Well_Done"}) {
            praises += count("effect", std::string("play \"") + v + ".mp3\"", scene, complete);
        }
        EXPECT_EQ(praises, 2);
        // The falling stars' sound 0.2 s after Done.
        const size_t stars = find("effect", "play \"tool_particle.mp3\"", complete);
        ASSERT_NE(stars, npos);
        EXPECT_NEAR(lines()[stars].time, lines()[complete].time + 0.2, 1e-6);
        at = complete;
        lastComplete = complete;
    }

    // Level 7's exit popup swapped the banner for the box ad and back, and it was answered.
    const size_t seven = find("scene", "level_7");
    const size_t eight = find("scene", "level_8");
    const size_t boxAd = find("host", ad + "Show_Box_Landscape_Right", seven);
    ASSERT_NE(boxAd, npos);
    EXPECT_LT(boxAd, eight);
    EXPECT_NE(find("host", ad + "Hide_Box", boxAd), npos);
    EXPECT_EQ(count("host", ad + "hide_Banner", 0, lines().size()),
              count("host", ad + "Show_Banner ", 0, lines().size()));

    // Level 7's Next led on; nothing failed and nothing left level 8; the last complete layer
    // is the run's last, with its strip full and no Next.
    EXPECT_NE(find("log", "\"Next action is 8\"", seven), npos);
    EXPECT_EQ(find("add", "Level_Feild"), npos);
    EXPECT_EQ(find("scene", "", eight + 1), npos);
    EXPECT_EQ(find("add", "Level_Complate", lastComplete + 1), npos);
    EXPECT_NE(find("node", "1 level_8", lastComplete), npos);
    const size_t strip = find("node", "3 ProgressTimer", lastComplete);
    ASSERT_NE(strip, npos);
    EXPECT_NE(lines()[strip].details.find("percent=100"), std::string::npos);
    const size_t next = find("node", "3 Menu z=0 tag=-1 pos=(628,278)", lastComplete);
    ASSERT_NE(next, npos);
    EXPECT_NE(lines()[next].details.find("visible=0"), std::string::npos);
}

// The waterside of both dress-up levels, the settings row and the exit popup over level 7, and
// the complete layers (level 8's without Next).
TEST_F(Level7RunTest, TakesAPictureAtEachStepShowingWhatItMust) {
    ASSERT_EQ(run().status(), 0) << run().errors();
    expectPictures(run().dir(), {
                                    {"level_select_7.png", kLevelSelect},
                                    {"level7_rest.png", kDressUp},
                                    {"level7_settings.png", with(kDressUp, kSettingsRow)},
                                    {"level7_exit_popup.png", kExitPopup, false},
                                    {"level7_reaction.png", kDressUp},
                                    {"level7_dressed.png", kDressUp},
                                    {"level7_complete.png", kComplete},
                                    {"level8_rest.png", kDressUp},
                                    {"level8_reaction.png", kDressUp},
                                    {"level8_dressed.png", kDressUp},
                                    {"level8_complete.png", kCompleteLast},
                                });
}

}  // namespace
