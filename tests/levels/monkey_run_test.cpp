// A monkey: from launch into each level in turn, then a seeded storm of random taps, drags,
// two-finger bursts, touches the system cuts off (cancels, trips to the background with fingers
// down), back keys and trips to the background, played by the built runner with no drawing
// (fast, and every check here reads the trace; the null renderer walks the scene in the frame
// before each dump, so that the drawing code meets every state the checks look at). After each
// storm: the run ended by itself (no crash, no sanitizer report), the storm began in the level
// it was sent to, input was never left off for longer than the longest lock a screen takes plus
// a second, nothing stays lifted and no hold goes on kissing once every finger is up or cut off,
// the banner and the box ad are back as they were at every scene change, the store reads back
// as a whole JSON object, and no looping effect of a scene that is gone still plays. Each run is
// one row of a table of levels and runner configurations.
#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/levels/level_4_points.h"
#include "tests/support/script_run.h"

namespace {

namespace fs = std::filesystem;
using lv::test::ScriptRun;
using lv::test::TraceLine;

// Seconds the storm's end settles before the last dump, no finger down.
constexpr double kSettle = 12;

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
    // Where the storm begins: the tree, and its time stamp.
    s << "dump\n";
    return s.str();
}

// Where each level has something to pick, hold or press: a third of the storm's fingers come
// down near one of these (design points), so that drags, holds and presses are cut off often.
const std::vector<std::vector<std::pair<int, int>>>& hotSpots() {
    static const std::vector<std::vector<std::pair<int, int>>> kSpots = [] {
        std::vector<std::vector<std::pair<int, int>>> spots = {
            {},
            {{367, 66}, {374, 290}, {912, 38}, {319, 392}, {100, 450}, {303, 300}},
            {{389, 460}, {348, 456}, {98, 75}, {270, 311}, {704, 270}},
            {{530, 578}, {530, 518}, {530, 458}, {530, 398}},
            {{363, 515}, {800, 515}},
            {{428, 423}, {339, 409}, {346, 347}, {100, 38}},
            {{199, 387}, {180, 420}},
            {{130, 150}, {130, 350}, {130, 550}, {960, 250}, {960, 450}, {964, 713}},
            {{130, 150}, {130, 350}, {130, 550}, {960, 250}, {960, 450}, {964, 713}},
        };
        // The wardrobe: every item's pick point, the doors as often as the items.
        for (int i = 1; i <= 56; ++i) {
            spots[4].emplace_back(int(lv::test::kLevel4PickPoints[i][0]),
                                  int(lv::test::kLevel4PickPoints[i][1]));
            if (i % 4 == 0) spots[4].push_back(spots[4][size_t(i % 8 ? 0 : 1)]);
        }
        return spots;
    }();
    return kSpots;
}

// A device the monkey plays on: runner flags, and the vertical scale the banner leaves the
// screens, which keep their top edge (1 - banner / frame height; 1 with no banner).
struct Layout {
    const char* name;
    const char* flags;
    double bannerScale;
};
// The runner's defaults, a 90 px banner on a 768 px frame, which intoLevel's points are for.
constexpr Layout kPhone{"Default", "", 1 - 90.0 / 768};

// Where a screen's point shown at design y under kPhone is shown under `layout`.
double shownY(double y, const Layout& layout) {
    return 768 - (768 - y) * layout.bannerScale / kPhone.bannerScale;
}

// The script's touches where the screens show them under `layout` rather than kPhone.
std::string squeezed(const std::string& script, const Layout& layout) {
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
        out << command << " " << x << " " << std::lround(shownY(y, layout)) << rest << "\n";
    }
    return out.str();
}

// `events` random inputs at design points of kPhone's screen, a few frames apart, in level
// `level`, to be played squeezed to `layout`.
std::string storm(uint32_t seed, int level, int events, const Layout& layout) {
    std::mt19937 draw(seed);
    // A point where a finger comes down; never on the exit popup's yes button, which would end
    // the storm's stay in its level at the first open popup. The button is 110 x 110 at
    // (812, 544) of the level's layer once the popup has grown from the centre, and the layer is
    // shown unsqueezed while the popup is up (the banner is hidden or there is none), squeezed
    // again while it shrinks away: the point is tested where `layout` shows it, against both.
    // Such a point goes to its mirror across the middle, or to the bottom edge where the
    // button, grown hardly at all, covers the mirror too.
    auto onYes = [&layout](int px, int py) {
        const double y = shownY(py, layout);
        for (const double layerScale : {1.0, layout.bannerScale}) {
            for (int k = 1; k <= 20; ++k) {
                const double scale = double(k) / 20, half = 55 * scale;
                const double yesY = 768 - (768 - (384 + 160 * scale)) * layerScale;
                if (std::abs(px - (512 + 300 * scale)) < half + 10 &&
                    std::abs(y - yesY) < half * layerScale + 10) {
                    return true;
                }
            }
        }
        return false;
    };
    const std::vector<std::pair<int, int>>& spots = hotSpots()[size_t(level)];
    auto point = [&] {
        int px = int(draw() % 1024), py = int(draw() % 768);
        if (!spots.empty() && draw() % 3 == 0) {
            const auto [hx, hy] = spots[draw() % spots.size()];
            px = std::clamp(hx + int(draw() % 31) - 15, 0, 1023);
            py = std::clamp(hy + int(draw() % 31) - 15, 0, 767);
        }
        if (onYes(px, py)) py = onYes(px, 767 - py) ? 0 : 767 - py;
        return std::pair<int, int>(px, py);
    };
    std::ostringstream s;
    // After a touch cut off, with no finger down: the tree at once and 1.2 s later, so that
    // what stays lifted and a hold that kisses on with nobody on the glass show.
    auto checkAfterCutOff = [&s] { s << "frames 1\ndump\nwait 1.2\ndump\n"; };
    for (int i = 0; i < events; ++i) {
        const unsigned kind = draw() % 100;
        if (kind < 48) {
            const auto [px, py] = point();
            s << "tap " << px << " " << py << "\n";
        } else if (kind < 68) {  // a drag of a few steps, let go or taken back by the system
            auto [px, py] = point();
            s << "down " << px << " " << py << "\n";
            for (int k = 0; k < 4; ++k) {
                px = std::clamp(px + int(draw() % 121) - 60, 0, 1023);
                py = std::clamp(py + int(draw() % 121) - 60, 0, 767);
                s << "frames 1\nmove " << px << " " << py << "\n";
            }
            const bool cut = draw() % 3 == 0;
            s << "frames 1\n" << (cut ? "cancel " : "up ") << px << " " << py << "\n";
            if (cut) checkAfterCutOff();
        } else if (kind < 80) {  // two fingers at once, released in the other order or cut off
            const auto [ax, ay] = point();
            const auto [bx, by] = point();
            const unsigned held = 2 + draw() % 60;
            const bool cutB = draw() % 2, cutA = draw() % 2;
            s << "down " << ax << " " << ay << " 0\ndown " << bx << " " << by << " 1\nframes "
              << held << "\n"
              << (cutB ? "cancel " : "up ") << bx << " " << by << " 1\n"
              << (cutA ? "cancel " : "up ") << ax << " " << ay << " 0\n";
            if (cutA || cutB) checkAfterCutOff();
        } else if (kind < 86) {  // a finger down while the app goes away and comes back
            // Its release comes back with the app, or while it is away (and is dropped).
            const auto [ax, ay] = point();
            const unsigned before = 1 + draw() % 40, away = 1 + draw() % 30;
            const bool upAway = draw() % 2;
            s << "down " << ax << " " << ay << "\nframes " << before << "\nbackground\nframes "
              << away << "\n";
            if (upAway) s << "up " << ax << " " << ay << "\n";
            s << "foreground\nframes 1\n";
            if (!upAway) s << "up " << ax << " " << ay << "\n";
            checkAfterCutOff();
        } else if (kind < 94) {
            s << "back\n";
        } else {
            s << "background\nframes " << 1 + draw() % 30 << "\nforeground\n";
        }
        s << "frames " << 1 + draw() % 12 << "\n";
    }
    // Everything still moving settles, then the tree goes into the trace.
    s << "wait " << kSettle << "\ndump\n";
    return s.str();
}

struct Findings {
    double longestOff = 0;
    bool inputOnAtEnd = true;
    std::vector<std::string> loopsLeft;  // looping effects started before the last scene
    // Scene changes asked for with the banner hidden or the box ad up.
    std::vector<std::string> adsLeftOut;
    // The storm's start (the first dump) and the level layer running then.
    double stormAt = -1;
    std::string stormScene;
    // Seconds from the storm's start to the first scene change after it (or the end), and
    // whether that change came before any complete or failed layer (the level left otherwise
    // than through its end).
    double secondsInLevel = 0;
    bool leftEarly = false;
    // Objects of the last dump still lifted by a finger (a sprite of the scene's layer at a
    // finger's lift z, not done), and one-shot kiss ticks in the settled end, no finger down.
    std::vector<std::string> lifted;
    int kissesWithoutAFinger = 0;
};

// A dump line's depth, class, z, opacity, visibility and scale.
struct Node {
    int depth = -1, z = 0, opacity = 0, visible = 0;
    std::string type;
    float scaleX = 0, scaleY = 0;
};
Node parseNode(const std::string& details) {
    Node n;
    char type[64] = {};
    int tag = 0;
    float x = 0, y = 0, rot = 0;
    std::sscanf(details.c_str(),
                "%d %63s z=%d tag=%d pos=(%f,%f) scale=(%f,%f) rot=%f opacity=%d visible=%d",
                &n.depth, type, &n.z, &tag, &x, &y, &n.scaleX, &n.scaleY, &rot, &n.opacity,
                &n.visible);
    n.type = type;
    return n;
}

Findings read(const std::vector<TraceLine>& lines) {
    Findings f;
    double offSince = -1;
    std::map<std::string, double> loops;  // id -> start time, while playing
    double lastScene = 0;
    bool bannerHidden = false, boxUp = false, ended = false;
    std::vector<double> kisses, dumps;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TraceLine& l = lines[i];
        if (l.kind == "input") {
            if (l.details == "off" && offSince < 0) offSince = l.time;
            if (l.details == "on" && offSince >= 0) {
                f.longestOff = std::max(f.longestOff, l.time - offSince);
                offSince = -1;
            }
        } else if (l.kind == "scene") {
            lastScene = l.time;
            if (bannerHidden || boxUp) {
                f.adsLeftOut.push_back(std::to_string(l.time) + " " + l.details +
                                       (bannerHidden ? ": banner hidden" : "") +
                                       (boxUp ? ": box ad up" : ""));
            }
            if (f.stormAt >= 0 && f.secondsInLevel == 0) {
                f.secondsInLevel = l.time - f.stormAt;
                f.leftEarly = !ended;
            }
        } else if (l.kind == "add") {
            if (f.stormAt >= 0 && (l.details.rfind("Level_Complate", 0) == 0 ||
                                   l.details.rfind("Level_Feild", 0) == 0)) {
                ended = true;
            }
        } else if (l.kind == "host") {
            if (l.details.find(" hide_Banner ") != std::string::npos) bannerHidden = true;
            if (l.details.find(" Show_Banner ") != std::string::npos) bannerHidden = false;
            if (l.details.find(" Show_Box_Landscape_Right ") != std::string::npos) boxUp = true;
            if (l.details.find(" Hide_Box ") != std::string::npos) boxUp = false;
        } else if (l.kind == "node") {
            // Only the depth is wanted of most of the many dump lines.
            if (l.details.rfind("0 ", 0) == 0) dumps.push_back(l.time);
            if (f.stormAt < 0 && l.details.rfind("1 ", 0) == 0) {
                f.stormAt = l.time;
                f.stormScene = parseNode(l.details).type;
            }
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
            if (l.details.rfind("play \"Kiss.mp3\" once", 0) == 0) kisses.push_back(l.time);
        }
    }
    if (f.stormAt >= 0 && f.secondsInLevel == 0) f.secondsInLevel = lines.back().time - f.stormAt;
    // The quiet stretches: from a cut-off's first dump to its second, and the settled end (after
    // the last event's own locks and ticks).
    std::vector<std::pair<double, double>> quiet;
    // The dumps: the storm's start, a pair a cut-off, the final one.
    for (size_t i = 1; i + 2 < dumps.size(); i += 2) quiet.emplace_back(dumps[i], dumps[i + 1]);
    if (!dumps.empty()) quiet.emplace_back(dumps.back() - kSettle + 2, dumps.back());
    for (double t : kisses) {
        for (const auto& [from, to] : quiet) f.kissesWithoutAFinger += t > from && t <= to;
    }
    if (offSince >= 0) {
        f.inputOnAtEnd = false;
        f.longestOff = std::max(f.longestOff, lines.empty() ? 0 : lines.back().time - offSince);
    }
    for (const auto& [id, start] : loops) {
        if (start < lastScene) f.loopsLeft.push_back("id=" + id);
    }
    // At every dump but the storm's first no finger is down. A finger lifts its object to z 900
    // (level 1) or 1000 (level 4); a done one stays there at opacity 254, a packed one shrinks
    // to nothing.
    for (const TraceLine& l : lines) {
        if (l.kind != "node" || l.time <= f.stormAt || l.details.rfind("2 Sprite ", 0) != 0) {
            continue;
        }
        const Node n = parseNode(l.details);
        if (n.depth == 2 && n.type == "Sprite" && (n.z == 900 || n.z == 1000) && n.opacity == 255 &&
            n.visible && n.scaleX != 0 && n.scaleY != 0) {
            f.lifted.push_back(std::to_string(l.time) + " " + l.details);
        }
    }
    return f;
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

// How the runner is started for a storm, a row a device: the default frame, a small frame under a
// big banner, and a host without its ad classes (no banner at all, every host call doing nothing),
// the route and the storm squeezed as the screens are.
constexpr Layout kConfigs[] = {
    kPhone,
    {"SmallFrame", "--frame-height 240 --banner-height 200", 1 - 200.0 / 240},
    {"NoHost", "--no-host", 1},
};

class MonkeyTest : public ::testing::TestWithParam<std::tuple<int, Layout>> {};

TEST_P(MonkeyTest, AStormOnEveryLevelLeavesTheGameStandingAndUsable) {
    const auto& [level, config] = GetParam();
    for (const uint32_t seed : {11u, 2027u}) {
        SCOPED_TRACE("level " + std::to_string(level) + ", " + config.name + ", seed " +
                     std::to_string(seed));
        const fs::path script =
            fs::temp_directory_path() / ("lumivale-monkey-" + std::to_string(level) + "-" +
                                         config.name + "-" + std::to_string(seed) + ".txt");
        const std::string route = squeezed(intoLevel(level), config);
        std::ofstream(script) << route
                              << squeezed(storm(seed * 131 + level, level, 600, config), config);
        ScriptRun run(script.string(), "--no-draw --draw-shots-only --seed " +
                                           std::to_string(seed) + " " + config.flags);
        if (!std::getenv("LV_KEEP")) fs::remove(script);

        ASSERT_EQ(run.status(), 0) << run.errors();
        static const char* const kScenes[9] = {"",        "level_1", "CookingView",
                                               "level_3", "Level_4", "Level_5",
                                               "level_6", "level_7", "level_8"};
        // The route reached the level asked for, not the storm by chance.
        const size_t entered = run.find("scene", std::string(kScenes[level]) + " fade 1.0");
        ASSERT_NE(entered, ScriptRun::npos);
        ASSERT_LE(run.lines()[entered].time, playedSeconds(route)) << "reached only by the storm";
        std::map<std::string, int> scenes;
        for (const TraceLine& l : run.lines()) {
            if (l.kind == "scene") ++scenes[l.details.substr(0, l.details.find(' '))];
        }
        const Findings f = read(run.lines());
        std::string reached;
        for (const auto& [name, n] : scenes) reached += " " + name + "×" + std::to_string(n);
        std::printf(
            "level %d %s seed %u: %zu trace lines, %.0f s played, %.0f s in the level, "
            "scenes%s\n",
            level, config.name, seed, run.lines().size(),
            run.lines().empty() ? 0.0 : run.lines().back().time, f.secondsInLevel, reached.c_str());
        // The storm was played in the level it was sent to.
        EXPECT_EQ(f.stormScene, kScenes[level]);
        // Level 2 ends in its settings panel, whose only way out is the popup's yes.
        if (level != 2) {
            EXPECT_FALSE(f.leftEarly) << "left after " << f.secondsInLevel << " s";
        }
        EXPECT_LE(f.longestOff, kLongestLock);
        EXPECT_TRUE(f.inputOnAtEnd);
        EXPECT_THAT(f.loopsLeft, ::testing::IsEmpty());
        EXPECT_THAT(f.adsLeftOut, ::testing::IsEmpty());
        EXPECT_THAT(f.lifted, ::testing::IsEmpty());
        EXPECT_EQ(f.kissesWithoutAFinger, 0);
        EXPECT_NE(run.find("node", "0 Scene"), ScriptRun::npos) << "the final dump";
        // The store reads back: one JSON object, written whole.
        std::ifstream store(run.dir() / "lumivale_store.json");
        const std::string text((std::istreambuf_iterator<char>(store)), {});
        const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        EXPECT_TRUE(parsed.is_object()) << text;
        EXPECT_TRUE(parsed.is_object() && parsed.contains("FirstTime")) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MonkeyTest,
                         ::testing::Combine(::testing::Range(1, 9), ::testing::ValuesIn(kConfigs)),
                         [](const auto& p) {
                             return "Level" + std::to_string(std::get<0>(p.param)) +
                                    std::get<1>(p.param).name;
                         });

}  // namespace
