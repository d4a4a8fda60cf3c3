// The level-5 script played by the built runner, headless, from launch through level select and
// both sheets to the level-complete screen: its trace read in order from the level's scene to
// the complete layer, with the places, the hint, the changeover and the ending at their times,
// and the screenshots it took on the way.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/levels/screen_samples.h"
#include "tests/support/scenario_test.h"

namespace {

using lv::test::expectPictures;
using lv::test::kComplete;
using lv::test::kDesk;
using lv::test::kHerPhoto;
using lv::test::kHerSheet;
using lv::test::kHisPhoto;
using lv::test::kHisSheet;
using lv::test::kInstructionPanel;
using lv::test::kLevelSelect;
using lv::test::kPassport;
using lv::test::kStoryPanel;
using lv::test::kUnderTheSheet;
using lv::test::ScenarioTest;
using lv::test::with;

class Level5RunTest : public ScenarioTest<Level5RunTest> {
  public:
    static constexpr const char* kScript = "scenarios/level5.txt";
};

TEST_F(Level5RunTest, PlaysBothSheetsFromLevelSelectToTheCompleteScreen) {
    ASSERT_EQ(run().status(), 0) << run().errors();

    // Level select, then level 5 built (hand before overlay) and faded in.
    size_t at = find("scene", "Level_Screen fade 1.0");
    ASSERT_NE(at, npos);
    const size_t hand = find("add", "Hand_Indication z=1000", at);
    const size_t overlay = find("add", "common_class z=1000", at);
    const size_t scene = find("scene", "Level_5 fade 1.0", at);
    ASSERT_NE(scene, npos);
    ASSERT_NE(hand, npos);
    ASSERT_NE(overlay, npos);
    EXPECT_LT(hand, overlay);
    EXPECT_LT(overlay, scene);
    EXPECT_NE(find("log", "\"dummy_r_girl[5] is 5\"", at), npos);
    at = scene;

    // Each sheet: the spot sound, then its five places counted 1..5.
    double fifth[2] = {0, 0};
    size_t spot[2] = {npos, npos};
    for (int sheet = 0; sheet < 2; ++sheet) {
        SCOPED_TRACE(sheet == 0 ? "his sheet" : "her sheet");
        spot[sheet] = find("effect", "play \"spot the diiference.mp3\" once", at);
        ASSERT_NE(spot[sheet], npos);
        at = spot[sheet];
        for (int n = 1; n <= 5; ++n) {
            const size_t found = find("log", "\"" + std::to_string(n) + " total found\"", at);
            ASSERT_NE(found, npos) << n;
            at = found;
        }
        fifth[sheet] = timeOf(at);
    }
    // His fifth place came by the hint: input off for 6 s from that very frame.
    const size_t off = find("input", "off", find("log", "\"4 total found\"", scene));
    ASSERT_NE(off, npos);
    EXPECT_NEAR(timeOf(off), fifth[0], 1e-6);
    const size_t on = find("input", "on", off);
    ASSERT_NE(on, npos);
    EXPECT_NEAR(timeOf(on) - timeOf(off), 6.0, 1e-6);
    // Her sheet's spot sound 4.2 s into the changeover, 2 s after his fifth place.
    EXPECT_NEAR(timeOf(spot[1]), fifth[0] + 2.0 + 4.2, 1e-6);
    // Her last tap found two places in the same frame.
    EXPECT_NEAR(timeOf(find("log", "\"4 total found\"", spot[1])), fifth[1], 1e-6);

    // The ending 2 s after her fifth place: the kiss from 0.5 s to 3.5 s, the falling stars at
    // 4 s, the complete layer at 6 s.
    const size_t kiss = find("effect", "play \"Kiss.mp3\" loop", at);
    ASSERT_NE(kiss, npos);
    EXPECT_NEAR(timeOf(kiss), fifth[1] + 2.5, 1e-6);
    const std::string id = lines()[kiss].details.substr(lines()[kiss].details.find("id="));
    const size_t kissStops = find("effect", "stop " + id, kiss);
    ASSERT_NE(kissStops, npos);
    EXPECT_NEAR(timeOf(kissStops), fifth[1] + 5.5, 1e-6);
    const size_t stars = find("effect", "play \"tool_particle.mp3\"", kiss);
    ASSERT_NE(stars, npos);
    EXPECT_NEAR(timeOf(stars), fifth[1] + 6.0, 1e-6);
    const size_t complete = find("add", "Level_Complate z=1200", at);
    ASSERT_NE(complete, npos);
    EXPECT_NEAR(timeOf(complete), fifth[1] + 8.0, 1e-6);

    // Nothing failed, nothing was found twice, nothing left the level on the way.
    EXPECT_EQ(find("add", "Level_Feild"), npos);
    EXPECT_EQ(find("effect", "play \"spot the diiference.mp3\"", spot[1] + 1), npos);
    EXPECT_EQ(find("log", "\"6 total found\""), npos);
    EXPECT_EQ(find("scene", "", scene + 1), npos);
    // The final dump shows the complete layer over the desk.
    EXPECT_NE(find("node", "1 Level_5", complete), npos);
    EXPECT_NE(find("node", "2 Level_Complate", complete), npos);
}

// The desk with his photo on the computer, his passport and sheet over it, then hers, and the
// desk again with her photo for the ending.
TEST_F(Level5RunTest, TakesAPictureOfEveryStepShowingWhatItMust) {
    ASSERT_EQ(run().status(), 0) << run().errors();
    const auto passport = with(kUnderTheSheet, kPassport);
    const auto his = with(kUnderTheSheet, kHisSheet), hers = with(kUnderTheSheet, kHerSheet);
    expectPictures(run().dir(), {
                                    {"level_select.png", kLevelSelect},
                                    {"story.png", kStoryPanel},
                                    {"instruction.png", kInstructionPanel},
                                    {"desk.png", with(kDesk, {kHisPhoto})},
                                    {"passport.png", passport},
                                    {"his_sheet.png", his},
                                    {"his_finds.png", his},
                                    {"hint_cooldown.png", his},
                                    {"her_passport.png", passport},
                                    {"her_sheet.png", hers},
                                    {"her_finds.png", hers},
                                    {"ending.png", with(kDesk, {kHerPhoto})},
                                    {"stars.png", with(kDesk, {kHerPhoto})},
                                    {"complete.png", kComplete},
                                });
}

}  // namespace
