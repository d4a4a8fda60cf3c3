// A monkey: from launch into each level in turn, then a seeded storm of random taps, drags,
// two-finger bursts, back keys and trips to the background, played by the built runner with no
// drawing (fast, and every check here reads the trace). After each storm: the run ended by
// itself (no crash, no sanitizer report), input was never left off for longer than the longest
// lock a screen takes plus a second, the store reads back, and no looping effect of a scene
// that is gone still plays.
#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>

#include "tests/support/script_run.h"

namespace {

namespace fs = std::filesystem;
using lv::test::ScriptRun;
using lv::test::TraceLine;

// The longest time a screen switches all input off on purpose (level 5's hint: 6 s), plus
// the fade it may start and a second.
constexpr double kLongestLock = 6.0 + 1.0 + 1.0;

// From launch to level `n` under its story overlay, as the demo goes: the loading bar, the
// title's 3 s without touches, Play, level select, the next arrow n - 1 times, the icon.
std::string intoLevel(int n) {
    std::ostringstream s;
    s << "wait 7.2\nwait 3.4\ntap 171 283\nwait 4.6\n";
    for (int i = 1; i < n; ++i) s << "tap 966 408\nwait 1.0\n";
    s << "tap 512 429\nwait 3.5\n";
    // Both continue buttons of the story overlay (levels 7 and 8 have none: harmless taps).
    s << "tap 516 216\nwait 2.5\ntap 526 259\nwait 1.5\n";
    return s.str();
}

// `events` random inputs at design points, a few frames apart.
std::string storm(uint32_t seed, int events) {
    std::mt19937 draw(seed);
    auto x = [&] { return int(draw() % 1024); };
    auto y = [&] { return int(draw() % 768); };
    std::ostringstream s;
    for (int i = 0; i < events; ++i) {
        const unsigned kind = draw() % 100;
        if (kind < 55) {
            s << "tap " << x() << " " << y() << "\n";
        } else if (kind < 75) {  // a drag of a few steps
            int px = x(), py = y();
            s << "down " << px << " " << py << "\n";
            for (int k = 0; k < 4; ++k) {
                px = std::clamp(px + int(draw() % 121) - 60, 0, 1023);
                py = std::clamp(py + int(draw() % 121) - 60, 0, 767);
                s << "frames 1\nmove " << px << " " << py << "\n";
            }
            s << "frames 1\nup " << px << " " << py << "\n";
        } else if (kind < 88) {  // two fingers at once, released in the other order
            const int ax = x(), ay = y(), bx = x(), by = y();
            s << "down " << ax << " " << ay << " 0\ndown " << bx << " " << by << " 1\nframes 2\n"
              << "up " << bx << " " << by << " 1\nup " << ax << " " << ay << " 0\n";
        } else if (kind < 95) {
            s << "back\n";
        } else {
            s << "background\nframes " << 1 + draw() % 30 << "\nforeground\n";
        }
        s << "frames " << 1 + draw() % 12 << "\n";
    }
    // Everything still moving settles, then the tree goes into the trace.
    s << "wait 12\ndump\n";
    return s.str();
}

struct Findings {
    double longestOff = 0;
    bool inputOnAtEnd = true;
    std::vector<std::string> loopsLeft;  // looping effects started before the last scene
};

Findings read(const std::vector<TraceLine>& lines) {
    Findings f;
    double offSince = -1;
    std::map<std::string, double> loops;  // id -> start time, while playing
    double lastScene = 0;
    for (const TraceLine& l : lines) {
        if (l.kind == "input") {
            if (l.details == "off" && offSince < 0) offSince = l.time;
            if (l.details == "on" && offSince >= 0) {
                f.longestOff = std::max(f.longestOff, l.time - offSince);
                offSince = -1;
            }
        } else if (l.kind == "scene") {
            lastScene = l.time;
        } else if (l.kind == "effect") {
            const size_t id = l.details.find(" id=");
            if (l.details.rfind("play ", 0) == 0 &&
                l.details.find(" loop id=") != std::string::npos) {
                loops[l.details.substr(id + 4)] = l.time;
            } else if (l.details.rfind("stop id=", 0) == 0) {
                loops.erase(l.details.substr(8));
            } else if (l.details == "stopall") {
                loops.clear();
            }
        }
    }
    if (offSince >= 0) {
        f.inputOnAtEnd = false;
        f.longestOff = std::max(f.longestOff, lines.empty() ? 0 : lines.back().time - offSince);
    }
    for (const auto& [id, start] : loops) {
        if (start < lastScene) f.loopsLeft.push_back("id=" + id);
    }
    return f;
}

// A device the monkey plays on: runner flags, and the vertical scale the banner leaves the
// screens, which keep their top edge (1 - banner / frame height; 1 with no banner).
struct Layout {
    const char* name;
    const char* flags;
    double bannerScale;
};
// The runner's defaults, a 90 px banner on a 768 px frame, which intoLevel's points are for.
constexpr Layout kPhone{"phone", "", 1 - 90.0 / 768};

// The script's touches where the screens show them under `layout` rather than kPhone: a
// screen's point shown at design y under kPhone is at 768 - (768 - y) * scale / kPhone's.
std::string squeezed(const std::string& script, const Layout& layout) {
    const double scale = layout.bannerScale / kPhone.bannerScale;
    std::istringstream in(script);
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string command, rest;
        double x = 0, y = 0;
        words >> command;
        if (layout.bannerScale == kPhone.bannerScale ||
            (command != "tap" && command != "down" && command != "move" && command != "up" &&
             command != "cancel") ||
            !(words >> x >> y)) {
            out << line << "\n";
            continue;
        }
        std::getline(words, rest);
        out << command << " " << x << " " << std::lround(768 - (768 - y) * scale) << rest
            << "\n";
    }
    return out.str();
}

// The virtual seconds a script plays (its waits, frames and taps).
double playedSeconds(const std::string& script) {
    std::istringstream in(script);
    double seconds = 0;
    for (std::string command; in >> command;) {
        double value = 0;
        if (command == "wait" && in >> value) seconds += value;
        if (command == "frames" && in >> value) seconds += value / 60;
        if (command == "tap") seconds += 1.0 / 60;
        in.ignore(1 << 20, '\n');
    }
    return seconds;
}

void stormsOn(int level, const Layout& layout) {
    for (const uint32_t seed : {11u, 2027u}) {
        SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
        const fs::path script =
            fs::temp_directory_path() /
            ("lumivale-monkey-" + std::to_string(level) + "-" + std::to_string(seed) + ".txt");
        const std::string route = squeezed(intoLevel(level), layout);
        std::ofstream(script) << route << squeezed(storm(seed * 131 + level, 600), layout);
        ScriptRun run(script.string(),
                      "--no-draw --seed " + std::to_string(seed) + " " + layout.flags);
        fs::remove(script);

        ASSERT_EQ(run.status(), 0) << run.errors();
        // The storm began in the level asked for: the route reached it.
        static const char* const kScenes[9] = {"",        "level_1", "CookingView",
                                               "level_3", "Level_4", "Level_5",
                                               "level_6", "level_7", "level_8"};
        const size_t entered = run.find("scene", std::string(kScenes[level]) + " fade 1.0");
        ASSERT_NE(entered, ScriptRun::npos);
        ASSERT_LE(run.lines()[entered].time, playedSeconds(route)) << "reached only by the storm";
        std::map<std::string, int> scenes;
        for (const TraceLine& l : run.lines()) {
            if (l.kind == "scene") ++scenes[l.details.substr(0, l.details.find(' '))];
        }
        std::string reached;
        for (const auto& [name, n] : scenes) reached += " " + name + "×" + std::to_string(n);
        std::printf("%s, level %d seed %u: %zu trace lines, %.0f s played, scenes%s\n",
                    layout.name, level, seed, run.lines().size(),
                    run.lines().empty() ? 0.0 : run.lines().back().time, reached.c_str());
        const Findings f = read(run.lines());
        EXPECT_LE(f.longestOff, kLongestLock);
        EXPECT_TRUE(f.inputOnAtEnd);
        EXPECT_THAT(f.loopsLeft, ::testing::IsEmpty());
        EXPECT_NE(run.find("node", "0 Scene"), ScriptRun::npos) << "the final dump";
        // The store reads back: a JSON object written whole.
        std::ifstream store(run.dir() / "lumivale_store.json");
        std::string text((std::istreambuf_iterator<char>(store)), {});
        EXPECT_EQ(text.empty() ? '?' : text.front(), '{') << text;
        EXPECT_NE(text.find("\"FirstTime\""), std::string::npos) << text;
    }
}

class MonkeyTest : public ::testing::TestWithParam<int> {};

TEST_P(MonkeyTest, AStormOnEveryLevelLeavesTheGameStandingAndUsable) {
    stormsOn(GetParam(), kPhone);
}

INSTANTIATE_TEST_SUITE_P(Levels, MonkeyTest, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "Level" + std::to_string(p.param);
                         });

// Small frames with big banners, and a host without its ad classes (no banner at all, and every
// host call doing nothing): the same route and storm, squeezed as the screens are.
constexpr Layout kSmallFrames[] = {
    {"240 px frame, 200 px banner", "--frame-height 240 --banner-height 200", 1 - 200.0 / 240},
    {"no host", "--no-host", 1},
};

class MonkeyLayoutTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(MonkeyLayoutTest, AStormOnEveryLevelLeavesTheGameStandingAndUsable) {
    stormsOn(std::get<1>(GetParam()), kSmallFrames[std::get<0>(GetParam())]);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MonkeyLayoutTest,
                         ::testing::Combine(::testing::Range(0, 2), ::testing::Range(1, 9)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& p) {
                             return std::string(std::get<0>(p.param) ? "NoHost" : "SmallFrame") +
                                    "Level" + std::to_string(std::get<1>(p.param));
                         });

}  // namespace
