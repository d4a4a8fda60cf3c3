// The level-3 script played by the built runner, headless: from level select into the chat,
// the overlay closed, one wrong reply and five right ones at their times, the closing stars and
// the level-complete layer 6 s after the fifth reply, and a picture of every step.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/levels/screen_samples.h"
#include "tests/support/scenario_test.h"

namespace {

using lv::test::expectPictures;
using lv::test::kChat;
using lv::test::kComplete;
using lv::test::kInstructionPanel;
using lv::test::kLevelSelect;
using lv::test::kStoryPanel;
using lv::test::PictureSamples;
using lv::test::ScenarioTest;

class Level3RunTest : public ScenarioTest<Level3RunTest> {
  public:
    static constexpr const char* kScript = "scenarios/level3.txt";
};

TEST_F(Level3RunTest, PlaysTheChatFromLevelSelectToTheCompleteScreen) {
    ASSERT_EQ(run().status(), 0) << run().errors();

    const size_t level = find("scene", "level_3 fade 1.0");
    ASSERT_NE(level, npos);
    EXPECT_NE(find("scene", "Level_Screen fade 1.0"), npos);
    EXPECT_LT(find("scene", "Level_Screen fade 1.0"), level);
    // The hand layer before the overlay, then the game music once the overlay has gone.
    const size_t hand = find("add", "Hand_Indication z=1000");
    ASSERT_NE(hand, npos);
    EXPECT_LT(hand, find("add", "common_class z=1000"));
    const size_t music = find("music", "play \"bg_wedding_game.mp3\" loop", level);
    ASSERT_NE(music, npos);

    // Six taps on cards: the first wrong (no praise), then five right ones, each with a praise
    // voice in the same frame and input off for 2 s.
    const char* praise[] = {"amzing.mp3",  "Excellent.mp3", "GOOD_JOB.mp3", "owsome.mp3",
                            "perfect.mp3", "Vary_Good.mp3", "Well_Done.mp3"};
    std::vector<double> taps, praised, off, on;
    for (size_t i = music; i < lines().size(); ++i) {
        const auto& l = lines()[i];
        // (the overlay's last button sounds in the frame the music starts)
        if (l.kind == "effect" && contains(i, "\"tap button.mp3\"") &&
            l.time > lines()[music].time) {
            taps.push_back(l.time);
        }
        if (l.kind == "effect") {
            for (const char* v : praise) {
                if (contains(i, std::string("\"") + v + "\"")) praised.push_back(l.time);
            }
        }
        if (l.kind == "input" && l.details == "off") off.push_back(l.time);
        if (l.kind == "input" && l.details == "on") on.push_back(l.time);
    }
    ASSERT_EQ(taps.size(), 6u);
    ASSERT_EQ(praised.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_NEAR(praised[k], taps[k + 1], 1e-6);
        bool wentOff = false, cameOn = false;
        for (double t : off) wentOff |= std::abs(t - taps[k + 1]) < 1e-6;
        for (double t : on) cameOn |= std::abs(t - taps[k + 1] - 2.0) < 1e-6;
        EXPECT_TRUE(wentOff);
        EXPECT_TRUE(cameOn);
    }

    // The falling stars 2 s after the fifth reply, the complete layer 6 s after it.
    const double fifth = taps.back();
    const size_t complete = find("add", "Level_Complate z=1200", music);
    ASSERT_NE(complete, npos);
    EXPECT_NEAR(lines()[complete].time, fifth + 6.0, 1e-6);
    bool stars = false;
    for (size_t i = music; i < complete; ++i) {
        stars |= lines()[i].kind == "effect" && contains(i, "tool_particle.mp3") &&
                 std::abs(lines()[i].time - fifth - 2.0) < 1e-6;
    }
    EXPECT_TRUE(stars);

    // Nothing failed, nothing left the level, and the last dump shows the complete layer.
    EXPECT_EQ(find("add", "Level_Feild"), npos);
    EXPECT_EQ(find("scene", "", level + 1), npos);
    EXPECT_NE(find("node", "1 level_3", complete), npos);
    EXPECT_NE(find("node", "2 Level_Complate", complete), npos);
}

// His office, her room and the phone between them under every picture of the chat.
TEST_F(Level3RunTest, TakesAPictureOfEveryStepShowingWhatItMust) {
    ASSERT_EQ(run().status(), 0) << run().errors();
    std::vector<PictureSamples> pictures = {
        {"level_select_3.png", kLevelSelect},
        {"story.png", kStoryPanel},
        {"instruction.png", kInstructionPanel},
        {"complete.png", kComplete},
    };
    for (const char* name : {"phone.png", "typing.png", "cards.png", "wrong.png", "right.png",
                             "message_2.png", "message_4.png", "stars.png"}) {
        pictures.push_back({name, kChat});
    }
    expectPictures(run().dir(), pictures);
}

}  // namespace
