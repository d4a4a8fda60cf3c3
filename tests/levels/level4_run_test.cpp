// The packing level through the built runner, headless, from launch: the scenario with the
// default seed read from the level's scene to its complete layer (doors, the twelve matches, the
// bursts, the complete layer 1.0 s after the last) with its screenshots; and, for another seed,
// a script grown request by request: each run ends in a node dump, the request is read off the
// thought bubble, its drag is added, and the grown script is played again from launch (a run is
// a function of its script and seed) until the complete screen.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "levels/level_4.h"
#include "tests/levels/level_4_points.h"
#include "tests/levels/screen_samples.h"
#include "tests/support/scenario_test.h"

namespace {

namespace fs = std::filesystem;
using lv::test::expectPictures;
using lv::test::kComplete;
using lv::test::kLeftOpen;
using lv::test::kLeftShut;
using lv::test::kLevel4PickPoints;
using lv::test::kPackingRoom;
using lv::test::kRightOpen;
using lv::test::kRightShut;
using lv::test::kStoryPanel;
using lv::test::ScenarioTest;
using lv::test::ScriptRun;
using lv::test::TraceLine;
using lv::test::with;

constexpr size_t npos = ScriptRun::npos;

bool mentions(const TraceLine& line, const std::string& kind, const std::string& text) {
    return line.kind == kind && line.details.find(text) != std::string::npos;
}

class Level4Run : public ScenarioTest<Level4Run> {
  public:
    static constexpr const char* kScript = "scenarios/level4.txt";
};

TEST_F(Level4Run, TheScenarioPacksTwelveRequestsAndReachesTheCompleteScreen) {
    ASSERT_EQ(run().status(), 0) << run().errors();
    const std::vector<TraceLine>& lines = run().lines();
    const size_t scene = run().find("scene", "Level_4 fade 1.0");
    ASSERT_NE(scene, npos);
    // The level's layers went on as it was built, just before its scene was asked for.
    EXPECT_NE(run().find("add", "common_class z=1000"), npos);
    EXPECT_LT(run().find("add", "Hand_Indication z=1000"), scene);
    const size_t complete = run().find("add", "Level_Complate z=1200", scene);
    ASSERT_NE(complete, npos);

    // The story narration as the level is built, then the instruction narration, the game
    // music and the level's start sound.
    EXPECT_LT(run().find("music", "play \"Start_Vocal_4.mp3\""), scene);
    size_t at = scene;
    for (const char* step : {"play \"EndVocal_4.mp3\"", "play \"bg_wedding_game.mp3\" loop"}) {
        at = run().find("music", step, at);
        ASSERT_NE(at, npos) << step;
    }
    ASSERT_NE(run().find("effect", "play \"sound_4.mp3\"", at), npos);

    // From there to the complete layer: doors open and shut in turn, each with input off for
    // 1.1 s; twelve matches, each with the put sound in its frame and its burst 1.0 s later.
    std::vector<std::string> doors, matches;
    std::vector<double> puts, bursts, slides;
    // (the last burst is due in the frame of the complete layer, after it)
    for (size_t i = at; i < lines.size(); ++i) {
        const TraceLine& l = lines[i];
        if (mentions(l, "effect", "tool_particle.mp3")) bursts.push_back(l.time);
        if (i >= complete) continue;
        if (mentions(l, "effect", "laundery_open_door.mp3")) doors.push_back("open");
        if (mentions(l, "effect", "laundery_close_door.mp3")) doors.push_back("close");
        if (mentions(l, "effect", "laundery_")) slides.push_back(l.time);
        if (mentions(l, "effect", "phase2_put sound.mp3")) puts.push_back(l.time);
        if (l.kind == "log" && l.details.find("Match") != std::string::npos) {
            matches.push_back(l.details);
            EXPECT_FALSE(puts.empty() || puts.back() != l.time) << l.details;
        }
    }
    ASSERT_EQ(doors.size(), 13u);
    for (size_t i = 0; i < doors.size(); ++i) EXPECT_EQ(doors[i], i % 2 ? "close" : "open") << i;
    for (double slide : slides) {
        SCOPED_TRACE(slide);
        size_t off = npos;
        for (size_t i = at; i < lines.size() && off == npos; ++i) {
            if (lines[i].kind == "input" && lines[i].details == "off" && lines[i].time >= slide)
                off = i;
        }
        ASSERT_NE(off, npos);
        EXPECT_NEAR(lines[off].time, slide, 2e-3);
        const size_t on = run().find("input", "on", off);
        ASSERT_NE(on, npos);
        EXPECT_NEAR(lines[on].time - slide, 1.1, 2e-3);
    }
    std::vector<std::string> expected;
    for (int n = 2; n <= 13; ++n) expected.push_back("\"Match,,,,, " + std::to_string(n) + "\"");
    EXPECT_EQ(matches, expected);
    ASSERT_EQ(puts.size(), 12u);
    // One burst a match 1.0 s after it, and the falling stars with the twelfth.
    ASSERT_EQ(bursts.size(), 13u);
    for (size_t i = 0; i < 11; ++i) EXPECT_NEAR(bursts[i] - puts[i], 1.0, 2e-3) << i;
    EXPECT_NEAR(bursts[11], puts[11], 2e-3);
    EXPECT_NEAR(bursts[12] - puts[11], 1.0, 2e-3);
    EXPECT_NEAR(lines[complete].time - puts[11], 1.0, 2e-3);

    // Nothing failed, nothing left the level, nobody said "no": every drag was a match.
    EXPECT_EQ(run().find("add", "Level_Feild"), npos);
    EXPECT_EQ(run().find("scene", "", scene + 1), npos);
    for (const char* wrong :
         {"\"No.mp3\"", "\"ohono.mp3\"", "\"wrong_ans123.mp3\"", "\"girl-oops-try-again.mp3\""}) {
        EXPECT_EQ(run().find("effect", std::string("play ") + wrong), npos) << wrong;
    }
    // The final dump: the complete layer over the level.
    EXPECT_NE(run().find("node", "1 Level_4", complete), npos);
    EXPECT_NE(run().find("node", "2 Level_Complate", complete), npos);
}

// The wardrobe shut, then each half open in turn behind the drags.
TEST_F(Level4Run, TakesAPictureOfTheWardrobeShutEachDoorOpenADragOverTheBagAndTheEnd) {
    ASSERT_EQ(run().status(), 0) << run().errors();
    expectPictures(run().dir(), {
                                    {"story.png", kStoryPanel},
                                    {"shut.png", with(kPackingRoom, {kLeftShut, kRightShut})},
                                    {"left_door.png", with(kPackingRoom, {kLeftOpen, kRightShut})},
                                    {"right_door.png", with(kPackingRoom, {kLeftShut, kRightOpen})},
                                    {"over_bag.png", with(kPackingRoom, {kLeftShut, kRightOpen})},
                                    {"stars.png", with(kPackingRoom, {kLeftOpen, kRightShut})},
                                    {"complete.png", kComplete},
                                });
}

// ---- a script grown from the dumps ------------------------------------------------------------

// Without a banner the screens are not shrunk: layer points are script points. The runs only dump
// and take no picture, so they draw nothing (the same trace and dumps, many times faster); the
// small frame has the design stretched onto it as onto any other. Each run plays the one before
// it again and goes on: the scene is walked in every frame of the last one only, which plays
// every frame the others did, and in the others only where they dump.
constexpr const char* kGrowFlags = "--no-draw --seed 2027 --banner-height 0 --frame-height 192";
constexpr const char* kOnlyDumps = " --draw-shots-only";

// Launch, level select turned to level 4, the story overlay closed.
const char* kToTheLevel = R"(wait 7.1
wait 3.4
tap 170 218
wait 4.6
tap 966 360
wait 1.5
tap 966 360
wait 1.5
tap 966 360
wait 1.5
tap 512 384
wait 3.5
tap 516 143
wait 2.5
tap 526 191
wait 1.5
)";

// The item shown in the bubble in the last dump of a run, 0 when there is none.
int requestInDump(const std::vector<TraceLine>& lines, std::string* texture) {
    int found = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (!mentions(lines[i], "node", "texture=\"level_4_PoPoup.png\"")) continue;
        const std::string& item = lines[i + 1].details;
        const size_t tag = item.find("tag="), tex = item.find("texture=\"");
        if (tag == std::string::npos || tex == std::string::npos) continue;
        found = std::stoi(item.substr(tag + 4));
        *texture = item.substr(tex + 9, item.find('"', tex + 9) - tex - 9);
    }
    return found;
}

class GrownScript {
  public:
    GrownScript() {
        std::string pattern = (fs::temp_directory_path() / "lumivale-grow-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        text_ << kToTheLevel;
    }
    ~GrownScript() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Slides the doors so that item i's half is open: an open door lies on the other half's
    // place, so a touch there shuts it, and a second one opens the wanted door.
    void openHalfOf(int i) {
        const bool left = i <= Level_4::kLeftItems;
        const float x = left ? Level_4::kLeftDoorX : Level_4::kRightDoorX;
        if (left ? rightOpen_ : leftOpen_) tapDoor(x);
        (left ? rightOpen_ : leftOpen_) = false;
        if (!(left ? leftOpen_ : rightOpen_)) tapDoor(x);
        (left ? leftOpen_ : rightOpen_) = true;
    }
    // From the item's pick point to the bag in eight moves, then up.
    void drag(int i) {
        const float x0 = kLevel4PickPoints[i][0], y0 = kLevel4PickPoints[i][1];
        text_ << "down " << x0 << " " << y0 << "\nframes 1\n";
        for (int s = 1; s <= 8; ++s) {
            const float t = s / 8.0f;
            text_ << "move " << x0 + (564 - x0) * t << " " << y0 + (61 - y0) * t << "\nframes 1\n";
        }
        text_ << "up 564 61\nwait 0.2\n";
    }
    // Plays the script so far with `tail` after it, from launch, with `flags` added.
    std::unique_ptr<ScriptRun> play(const std::string& tail, const std::string& flags = "") {
        const fs::path file = dir_ / "grown.txt";
        std::ofstream(file) << text_.str() << tail;
        const char* source = std::getenv("LV_SOURCE_DIR");
        const std::string relative = fs::relative(file, source ? source : ".").string();
        return std::make_unique<ScriptRun>(relative, kGrowFlags + flags);
    }

  private:
    void tapDoor(float x) { text_ << "tap " << x << " " << Level_4::kDoorY << "\nwait 1.2\n"; }

    fs::path dir_;
    std::ostringstream text_;
    bool rightOpen_ = false, leftOpen_ = false;
};

TEST(Level4Grown, AnotherSeedIsWonByReadingEachRequestOffTheBubble) {
    GrownScript script;
    std::set<int> kinds;
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE("request " + std::to_string(n));
        const auto run = script.play("dump\nquit\n", kOnlyDumps);
        ASSERT_EQ(run->status(), 0) << run->errors();
        // The drags so far were all matches again: the run repeats what the last one did.
        int matched = 0;
        for (const TraceLine& l : run->lines()) matched += mentions(l, "log", "Match,,,,, ");
        ASSERT_EQ(matched, n - 1);
        std::string texture;
        const int wanted = requestInDump(run->lines(), &texture);
        ASSERT_GE(wanted, 1);
        ASSERT_LE(wanted, Level_4::kItems);
        EXPECT_EQ(texture, Level_4::kClothes[wanted].image);
        EXPECT_TRUE(kinds.insert(Level_4::kClothes[wanted].kind).second) << "a kind came twice";
        script.openHalfOf(wanted);
        script.drag(wanted);
    }

    const auto run = script.play("wait 1.5\ndump\nquit\n");
    ASSERT_EQ(run->status(), 0) << run->errors();
    const size_t last = run->find("log", "\"Match,,,,, 13\"");
    ASSERT_NE(last, npos);
    const size_t complete = run->find("add", "Level_Complate z=1200", last);
    ASSERT_NE(complete, npos);
    EXPECT_NEAR(run->lines()[complete].time - run->lines()[last].time, 1.0, 2e-3);
    EXPECT_EQ(run->find("add", "Level_Feild"), npos);
    EXPECT_NE(run->find("node", "2 Level_Complate", complete), npos);
}

}  // namespace
