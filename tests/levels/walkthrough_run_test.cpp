// The whole game played by the built runner: scenarios/walkthrough.txt from launch through all
// eight levels and back, read from its trace. The long run draws nothing (--no-draw, its
// screenshot lines left out; the null renderer still walks the scene in every frame, the one run
// that takes the drawing code through every level's frames) and plays the script twice in one
// process: the tests read its first round, and the second must play the same game; the pictures
// come from a run that draws only the frames they take, whose trace must be the first round's.
#include <gmock/gmock.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/levels/screen_samples.h"
#include "tests/support/script_run.h"

namespace {

namespace fs = std::filesystem;
using lv::test::expectPictures;
using lv::test::kChat;
using lv::test::kComplete;
using lv::test::kCompleteLast;
using lv::test::kDressUp;
using lv::test::kFailed;
using lv::test::kHisSheet;
using lv::test::kKitchen;
using lv::test::kKitchenTiles;
using lv::test::kLeftShut;
using lv::test::kMeterLeftFilled;
using lv::test::kMeterRightEmpty;
using lv::test::kPackingRoom;
using lv::test::kRightOpen;
using lv::test::kRoom;
using lv::test::kSettingsColumn;
using lv::test::kUnderTheSheet;
using lv::test::kWaterside;
using lv::test::ScriptRun;
using lv::test::TraceLine;
using lv::test::with;

constexpr size_t npos = ScriptRun::npos;
constexpr const char* kScript = "scenarios/walkthrough.txt";

// The walkthrough without its screenshot lines, which --no-draw refuses.
std::string withoutScreenshots(const fs::path& into) {
    std::ifstream in(fs::path(std::getenv("LV_SOURCE_DIR")) / kScript);
    std::ofstream out(into);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("screenshot ", 0) != 0) out << line << "\n";
    }
    return into.string();
}

// A level: its scene line, its narration number (0: none), what its complete layer logs.
struct Level {
    const char* scene;
    int story;    // Start_Vocal_N / EndVocal_N / sound_N
    int percent;  // "ank is N": seconds left * 100 / 150; -1: no complete layer
};
// Percent from the seconds left on the 150 s countdown when the goal was met: level 1 126 s,
// level 3 120, level 4 126, level 5 131, level 6 81. Levels 7 and 8 have no countdown: their
// strip fills to 100 % and the log shows the quotient of the last countdown, level 6's.
const Level kPartOne[] = {
    {"level_1", 1, 84}, {"CookingView", 2, -1}, {"level_3", 3, 80}, {"Level_4", 4, 84},
    {"Level_5", 5, 87}, {"level_6", 6, 54},     {"level_7", 7, 54}, {"level_8", 8, 54},
};

class WalkthroughRunTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        script_ = fs::temp_directory_path() /
                  ("lumivale-walkthrough-" + std::to_string(::getpid()) + ".txt");
        run_ = std::make_unique<ScriptRun>(withoutScreenshots(script_), "--no-draw --rounds 2");
        // The first round's end, from what the runner says of its memory after each round.
        const std::string said = run_->errors();
        const size_t at = said.find("round 1 of 2 played at ");
        end_ = at == std::string::npos ? 0 : std::stod(said.substr(at + 23));
        for (const TraceLine& l : run_->lines())
            if (l.time <= end_ + 1e-9) round1_.push_back(l);
    }
    static void TearDownTestSuite() {
        run_.reset();
        round1_.clear();
        fs::remove(script_);
    }

    // The first round's lines.
    static const std::vector<TraceLine>& lines() { return round1_; }
    static size_t find(const std::string& kind, const std::string& text, size_t from = 0) {
        return lv::test::findLine(round1_, kind, text, from);
    }
    static int count(const std::string& kind, const std::string& text, size_t from, size_t to) {
        int n = 0;
        for (size_t i = from; i < to && i < lines().size(); ++i)
            n += lines()[i].kind == kind && lines()[i].details.rfind(text, 0) == 0;
        return n;
    }
    // Where part two begins: level 8's level-list button, the transition pass after level 8.
    static size_t partTwo() {
        return find("scene", "loading_add fade 1.0", find("scene", "level_8 fade 1.0"));
    }

    static fs::path script_;
    static std::unique_ptr<ScriptRun> run_;
    static double end_;
    static std::vector<TraceLine> round1_;
};

fs::path WalkthroughRunTest::script_;
std::unique_ptr<ScriptRun> WalkthroughRunTest::run_;
double WalkthroughRunTest::end_ = 0;
std::vector<TraceLine> WalkthroughRunTest::round1_;

TEST_F(WalkthroughRunTest, PartOneWinsEveryLevelInTurnAndPartTwoLosesLevel3OnTime) {
    ASSERT_EQ(run_->status(), 0) << run_->errors();
    std::vector<std::string> scenes;
    for (const TraceLine& l : lines())
        if (l.kind == "scene") scenes.push_back(l.details);
    EXPECT_THAT(scenes,
                ::testing::ElementsAre(
                    // launch, the title, Play, level select
                    "loading_add", "main_screen", "loading_add fade 1.0", "Level_Screen fade 1.0",
                    // part one: level 2 is left through its exit popup's yes
                    "level_1 fade 1.0", "CookingView fade 1.0", "Level_Screen", "level_3 fade 1.0",
                    "Level_4 fade 1.0", "Level_5 fade 1.0", "level_6 fade 1.0", "level_7 fade 1.0",
                    "level_8 fade 1.0",
                    // part two: level 8's level list, level 3, its replay, yes, back
                    "loading_add fade 1.0", "Level_Screen fade 1.0", "level_3 fade 1.0",
                    "level_3 fade 1.0", "Level_Screen", "main_screen fade 1.0"));

    const size_t two = partTwo();
    ASSERT_NE(two, npos);
    EXPECT_EQ(count("add", "Level_Complate z=1200", 0, two), 7);
    EXPECT_EQ(count("add", "Level_Complate", two, lines().size()), 0);
    EXPECT_EQ(count("add", "Level_Feild", 0, two), 0);
    EXPECT_EQ(count("add", "Level_Feild z=1100", two, lines().size()), 1);
    // The failed layer came 150 s into the first level 3 of part two, and its replay led on.
    const size_t three = find("scene", "level_3 fade 1.0", two);
    const size_t failed = find("add", "Level_Feild", two);
    ASSERT_NE(three, npos);
    EXPECT_LT(three, failed);
    EXPECT_LT(failed, find("scene", "level_3 fade 1.0", three + 1));
    EXPECT_GT(lines()[failed].time - lines()[three].time, 150.0);

    // Each level of part one: its complete layer inside its own scene, with its stars; level 2
    // ends in its exit popup instead.
    for (size_t n = 0; n < std::size(kPartOne); ++n) {
        const Level& level = kPartOne[n];
        SCOPED_TRACE(level.scene);
        const size_t start = find("scene", std::string(level.scene) + " fade 1.0");
        ASSERT_NE(start, npos);
        const size_t end = find("scene", "", start + 1);
        ASSERT_NE(end, npos);
        const size_t complete = find("add", "Level_Complate z=1200", start);
        if (level.percent < 0) {
            EXPECT_GT(complete, end);
            EXPECT_LT(find("host", "com/quillon/rorireravi Show_Box_Landscape_Right", start), end);
            continue;
        }
        ASSERT_LT(complete, end);
        const size_t stars = find("log", "\"ank is ", start);
        ASSERT_LT(stars, end);
        EXPECT_EQ(lines()[stars].details, "\"ank is " + std::to_string(level.percent) + "\"");
        // Next leads on from every complete screen but the last.
        if (n + 1 < std::size(kPartOne)) {
            EXPECT_NE(find("log", "\"Next action is " + std::to_string(n + 2) + "\"", complete),
                      npos);
        }
    }
    // Level 8's complete screen: the strip full, no Next.
    const size_t lastDump =
        find("node", "1 level_8", find("add", "Level_Complate", find("scene", "level_8")));
    ASSERT_NE(lastDump, npos);
    const size_t strip = find("node", "3 ProgressTimer", lastDump);
    ASSERT_NE(strip, npos);
    EXPECT_THAT(lines()[strip].details, ::testing::HasSubstr("percent=100"));
    const size_t next = find("node", "3 Menu z=0 tag=-1 pos=(628,278)", lastDump);
    ASSERT_NE(next, npos);
    EXPECT_THAT(lines()[next].details, ::testing::HasSubstr("visible=0"));
}

TEST_F(WalkthroughRunTest, EveryLevelHasItsMusicAndNarrationInOrder) {
    ASSERT_EQ(run_->status(), 0) << run_->errors();
    // Levels 1 to 6 open on their story narration and go back to the tune when the player
    // moves on; levels 7 and 8 keep the tune. Part two plays level 3 twice.
    std::vector<std::string> expected = {"play \"bg_wedding_game.mp3\" loop"};
    std::vector<std::string> sounds;
    auto story = [&](int n) {
        expected.push_back("play \"Start_Vocal_" + std::to_string(n) + ".mp3\" once");
        expected.push_back("play \"EndVocal_" + std::to_string(n) + ".mp3\" once");
        expected.push_back("play \"bg_wedding_game.mp3\" loop");
    };
    for (const Level& level : kPartOne) {
        if (level.story <= 6) story(level.story);
        sounds.push_back("play \"sound_" + std::to_string(level.story) + ".mp3\" once");
    }
    story(3);
    story(3);
    sounds.push_back("play \"sound_3.mp3\" once");
    sounds.push_back("play \"sound_3.mp3\" once");

    std::vector<std::string> music, heard;
    for (const TraceLine& l : lines()) {
        if (l.kind == "music" && l.details.rfind("play ", 0) == 0) music.push_back(l.details);
        if (l.kind == "effect" && l.details.rfind("play \"sound_", 0) == 0)
            heard.push_back(l.details.substr(0, l.details.find(" id=")));
    }
    EXPECT_EQ(music, expected);
    EXPECT_EQ(heard, sounds);
    // The music never stops for good: the last word on it is the tune, looping.
    EXPECT_EQ(music.back(), "play \"bg_wedding_game.mp3\" loop");
}

TEST_F(WalkthroughRunTest, NoLoopingEffectOutlivesItsSceneAndInputIsOnAtTheEnd) {
    ASSERT_EQ(run_->status(), 0) << run_->errors();
    // Every scene change: the loops started under the scene that is left must have stopped by
    // the frame of the change (its onExit), whatever scene it was.
    std::map<std::string, std::string> playing;  // id -> file, of loops started in this scene
    std::string scene;
    std::vector<std::string> leftPlaying;
    size_t loops = 0;
    for (size_t i = 0; i < lines().size(); ++i) {
        const TraceLine& l = lines()[i];
        if (l.kind == "effect") {
            if (l.details.find(" loop id=") != std::string::npos) {
                playing[l.details.substr(l.details.find(" id=") + 4)] = l.details;
                ++loops;
            } else if (l.details.rfind("stop id=", 0) == 0) {
                playing.erase(l.details.substr(8));
            } else if (l.details == "stopall") {
                playing.clear();
            }
        } else if (l.kind == "scene") {
            // Stops stamped in the same frame as the change still count.
            for (size_t k = i + 1; k < lines().size() && lines()[k].time <= l.time + 1e-6; ++k) {
                const TraceLine& same = lines()[k];
                if (same.kind == "effect" && same.details.rfind("stop id=", 0) == 0)
                    playing.erase(same.details.substr(8));
                if (same.kind == "effect" && same.details == "stopall") playing.clear();
            }
            for (const auto& [id, what] : playing) leftPlaying.push_back(scene + ": " + what);
            playing.clear();
            scene = l.details;
        }
    }
    EXPECT_GT(loops, 5u);  // the walks, the clock, the kisses: there were loops to stop
    EXPECT_THAT(leftPlaying, ::testing::IsEmpty());

    std::string lastInput;
    for (const TraceLine& l : lines())
        if (l.kind == "input") lastInput = l.details;
    EXPECT_EQ(lastInput, "on");
}

TEST_F(WalkthroughRunTest, ItsPicturesComeFromARunThatDrawsOnlyThemWithTheSameTrace) {
    ASSERT_EQ(run_->status(), 0) << run_->errors();
    const ScriptRun drawn(kScript, "--draw-shots-only");
    ASSERT_EQ(drawn.status(), 0) << drawn.errors();
    ASSERT_EQ(drawn.lines().size(), lines().size());
    for (size_t i = 0; i < lines().size(); ++i) {
        const TraceLine &a = drawn.lines()[i], &b = lines()[i];
        ASSERT_EQ(a.time, b.time) << i;
        ASSERT_EQ(a.kind + " " + a.details, b.kind + " " + b.details) << i;
    }
    // Each level as play begins and as it ends, and level 3 lost in part two.
    expectPictures(drawn.dir(),
                   {
                       {"level1.png", kRoom},
                       {"level1_complete.png", kComplete},
                       {"level2.png", with(kKitchen, {kKitchenTiles})},
                       {"level2_end.png", with(kKitchen, kSettingsColumn)},
                       {"level3.png", kChat},
                       {"level3_complete.png", kComplete},
                       {"level4.png", with(kPackingRoom, {kLeftShut, kRightOpen})},
                       {"level4_complete.png", kComplete},
                       {"level5.png", with(kUnderTheSheet, kHisSheet)},
                       {"level5_complete.png", kComplete},
                       {"level6.png", with(kWaterside, {kMeterLeftFilled, kMeterRightEmpty})},
                       {"level6_complete.png", kComplete},
                       {"level7.png", kDressUp},
                       {"level7_complete.png", kComplete},
                       {"level8.png", kDressUp},
                       {"level8_complete.png", kCompleteLast},
                       {"level3_failed.png", kFailed},
                   });
}

TEST_F(WalkthroughRunTest, ASecondRoundInTheSameProcessPlaysTheSameGame) {
    ASSERT_EQ(run_->status(), 0) << run_->errors();
    const std::string said = run_->errors();
    ASSERT_GT(end_, 0) << said;
    EXPECT_NE(said.find("round 2 of 2 played at "), std::string::npos);
    const double end = end_;

    // The second round starts on the title the first ended on, with which_level, how_open and
    // the stored keys as the first left them; from Play on it is the same game at the same
    // moments, the first round's lines moved by the round's length.
    // Times as frame numbers: the trace's three decimals give each frame back exactly.
    auto frame = [](double seconds) { return long(std::lround(seconds * 60)); };
    auto story = [&](const std::vector<TraceLine>& all, double from, double to, double shift) {
        std::vector<std::string> out;
        for (const TraceLine& l : all) {
            if (l.time < from || l.time >= to) continue;
            if (l.kind != "scene" && l.kind != "add" && l.kind != "music" && l.kind != "log")
                continue;
            out.push_back(std::to_string(frame(l.time) - frame(shift)) + " " + l.kind + " " +
                          l.details);
        }
        return out;
    };
    const double play = lines()[find("scene", "loading_add fade 1.0")].time;
    const std::vector<std::string> first = story(lines(), play, end, 0);
    const std::vector<std::string> second = story(run_->lines(), end + play, 2 * end, end);
    ASSERT_GT(first.size(), 100u);
    EXPECT_EQ(second, first);
}

}  // namespace
