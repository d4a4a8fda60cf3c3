// The love-meter script played by the built runner, headless, from launch to level 6's complete
// screen: its trace read in order from the level's scene to the complete layer, with every kiss
// rising while nobody watches, the walks every 10 s with their footsteps, the win and its
// celebration on time, and the screenshots it took on the way.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace {

using lv::test::pngSize;
using lv::test::ScriptRun;

constexpr double kMs = 1e-3;  // trace times carry milliseconds

class Level6RunTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { run_ = std::make_unique<ScriptRun>("scenarios/level6.txt"); }
    static void TearDownTestSuite() { run_.reset(); }

    static const std::vector<lv::test::TraceLine>& lines() { return run_->lines(); }
    static size_t find(const std::string& kind, const std::string& text, size_t from = 0) {
        return run_->find(kind, text, from);
    }
    // Indexes of the lines of that kind starting with `text`, from `from` to `to`.
    static std::vector<size_t> all(const std::string& kind, const std::string& text, size_t from,
                                   size_t to) {
        std::vector<size_t> out;
        for (size_t i = find(kind, text, from); i != npos && i < to; i = find(kind, text, i + 1)) {
            out.push_back(i);
        }
        return out;
    }
    static constexpr size_t npos = ScriptRun::npos;

    static std::unique_ptr<ScriptRun> run_;
};

std::unique_ptr<ScriptRun> Level6RunTest::run_;

TEST_F(Level6RunTest, PlaysFromLaunchToTheLoveMeterFull) {
    ASSERT_EQ(run_->status(), 0) << run_->errors();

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

TEST_F(Level6RunTest, TakesAPictureOfEveryStep) {
    ASSERT_EQ(run_->status(), 0) << run_->errors();
    for (const char* name : {"level_select.png", "story.png", "instruction.png", "waterside.png",
                             "kiss.png", "walk.png", "celebration.png", "complete.png"}) {
        SCOPED_TRACE(name);
        const auto size = pngSize(run_->dir() / name);
        EXPECT_EQ(size.first, 1024u);
        EXPECT_EQ(size.second, 768u);
    }
}

}  // namespace
