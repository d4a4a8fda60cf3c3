// The floors of the tree, read from its #include lines: the engine knows no game, the game's
// floors include only downwards (app -> levels -> screens -> ui, host -> common -> engine), no
// game file includes an engine backend or a system library the engine wraps, and only platform/
// and tests choose backends. Inside the engine its modules have floors of their own, and a
// module's front never names a backend. One row a folder, one a module; a broken rule names the
// file and its line.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file;  // relative to the source root
    int line;
    std::string target;  // what stands between the quotes or the angle brackets
    bool angled;
};

fs::path sourceRoot() {
    const char* dir = std::getenv("LV_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::current_path();
}

std::vector<Include> includesUnder(const std::string& folder) {
    std::vector<Include> found;
    const fs::path root = sourceRoot();
    if (!fs::exists(root / folder)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            // #include "x/y.h" or #include <x.h>, blanks allowed around the hash
            const size_t hash = text.find_first_not_of(" \t");
            if (hash == std::string::npos || text[hash] != '#') continue;
            const size_t word = text.find_first_not_of(" \t", hash + 1);
            if (word == std::string::npos || text.compare(word, 7, "include") != 0) continue;
            const size_t open = text.find_first_of("<\"", word + 7);
            if (open == std::string::npos) continue;
            const size_t close = text.find(text[open] == '<' ? '>' : '"', open + 1);
            if (close == std::string::npos) continue;
            found.push_back({fs::relative(entry.path(), root).string(), n,
                             text.substr(open + 1, close - open - 1), text[open] == '<'});
        }
    }
    return found;
}

// The first folder of a quoted include ("levels/level_1.h" -> "levels").
std::string floorOf(const std::string& target) {
    return target.substr(0, target.find('/'));
}

// An engine header below a module's own folder: engine/<module>/<backend>/...
bool isBackend(const std::string& target) {
    return floorOf(target) == "engine" && std::count(target.begin(), target.end(), '/') >= 3;
}

// System libraries the engine wraps: the game sees only engine types.
bool isWrappedLibrary(const std::string& target) {
    for (const char* prefix : {"SDL", "GL", "EGL", "ft2build", "freetype", "jni"}) {
        if (target.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

const std::set<std::string> kProjectFloors = {"engine", "common", "host",     "ui",    "screens",
                                              "levels", "app",    "platform", "tests", "tools"};

struct Rule {
    const char* folder;
    std::set<std::string> mayInclude;  // project floors its quoted includes may name
    bool backendsAllowed;
    bool wrappedLibrariesAllowed;
};

std::vector<std::string> violations(const Rule& rule, const std::vector<Include>& includes) {
    std::vector<std::string> broken;
    for (const Include& inc : includes) {
        const std::string where = inc.file + ":" + std::to_string(inc.line) + " " + inc.target;
        if (inc.angled) {
            if (!rule.wrappedLibrariesAllowed && isWrappedLibrary(inc.target))
                broken.push_back(where);
            continue;
        }
        const std::string floor = floorOf(inc.target);
        if (inc.target.find('/') == std::string::npos || !kProjectFloors.count(floor)) continue;
        if (!rule.mayInclude.count(floor) || (!rule.backendsAllowed && isBackend(inc.target))) {
            broken.push_back(where);
        }
    }
    return broken;
}

const std::vector<Rule>& rules() {
    static const std::vector<Rule> kRules = {
        // Which engine file may name which backend is the module table's to say (below).
        {"engine", {"engine"}, true, true},
        {"common", {"common", "engine"}, false, false},
        {"host", {"host", "common", "engine"}, false, false},
        {"ui", {"ui", "host", "common", "engine"}, false, false},
        {"screens", {"screens", "ui", "host", "common", "engine"}, false, false},
        {"levels", {"levels", "screens", "ui", "host", "common", "engine"}, false, false},
        {"app", {"app", "levels", "screens", "ui", "host", "common", "engine"}, false, false},
        {"platform",
         {"platform", "app", "levels", "screens", "ui", "host", "common", "engine"},
         true,
         true},
    };
    return kRules;
}

// The engine's modules by floor: a module includes only modules on floors below its own, so
// that two on one floor know nothing of each other.
const std::map<std::string, int>& moduleFloors() {
    static const std::map<std::string, int> kFloors = {
        // The ground: nothing of the engine.
        {"trace", 0},
        {"random", 0},
        // Nodes, the director, actions, files and the log, which write the trace.
        {"core", 1},
        // The services on the core.
        {"storage", 2},
        {"audio", 2},
        {"host", 2},
        {"render", 2},
        // What draws through the renderer.
        {"nodes", 3},
        {"skeleton", 3},
    };
    return kFloors;
}

// Where an engine path stands: engine/<module>/<file>, or engine/<module>/<backend>/<file>.
struct ModulePlace {
    std::string module;
    std::string backend;  // empty for the module's front
};

ModulePlace placeOf(const std::string& path) {
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t slash = path.find('/', from);
        parts.push_back(path.substr(from, slash - from));
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    ModulePlace place;
    if (parts.size() >= 3) place.module = parts[1];
    if (parts.size() >= 4) place.backend = parts[2];
    return place;
}

// The quoted engine includes of engine files that break the module table: a module that has no
// floor, an include of a module on the same floor or above, a front that names a backend of its
// own module, a backend that names another backend, anyone naming another module's backend.
std::vector<std::string> moduleViolations(const std::vector<Include>& includes) {
    const std::map<std::string, int>& floors = moduleFloors();
    std::vector<std::string> broken;
    for (const Include& inc : includes) {
        if (inc.angled || floorOf(inc.target) != "engine") continue;
        const std::string where = inc.file + ":" + std::to_string(inc.line) + " " + inc.target;
        const ModulePlace from = placeOf(inc.file);
        const ModulePlace to = placeOf(inc.target);
        const auto fromFloor = floors.find(from.module);
        const auto toFloor = floors.find(to.module);
        if (fromFloor == floors.end() || toFloor == floors.end()) {
            broken.push_back(where + " (a module with no floor)");
        } else if (from.module == to.module) {
            if (!to.backend.empty() && to.backend != from.backend) broken.push_back(where);
        } else if (!to.backend.empty() || toFloor->second >= fromFloor->second) {
            broken.push_back(where);
        }
    }
    return broken;
}

TEST(IncludeOrderTest, EveryFolderIncludesOnlyTheFloorsBelowIt) {
    for (const Rule& rule : rules()) {
        const std::vector<Include> includes = includesUnder(rule.folder);
        EXPECT_FALSE(includes.empty())
            << rule.folder << ": no includes found under " << (sourceRoot() / rule.folder);
        EXPECT_THAT(violations(rule, includes), ::testing::IsEmpty()) << "in " << rule.folder;
    }
}

// The checker itself, on lines made up for it: each must be caught, or let through.
TEST(IncludeOrderTest, CatchesWrongIncludesAndLetsTheRightOnesThrough) {
    const Rule& levels = rules()[5];
    const Rule& engine = rules()[0];
    const Rule& common = rules()[1];
    struct Case {
        const Rule& rule;
        Include include;
        bool broken;
    };
    const Case cases[] = {
        {levels, {"levels/a.cpp", 1, "screens/setting_panel.h", false}, false},
        {levels, {"levels/a.cpp", 2, "app/game_application.h", false}, true},
        {levels, {"levels/a.cpp", 3, "engine/audio/sdl/sdl_audio.h", false}, true},
        {levels, {"levels/a.cpp", 4, "SDL2/SDL.h", true}, true},
        {levels, {"levels/a.cpp", 5, "vector", true}, false},
        {engine, {"engine/core/a.cpp", 6, "levels/level_1.h", false}, true},
        {common, {"common/a.cpp", 8, "ui/hand_indication.h", false}, true},
        {common, {"common/a.cpp", 9, "common/design.h", false}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(violations(c.rule, {c.include}).size(), c.broken ? 1u : 0u)
            << c.include.file << " " << c.include.target;
    }
}

TEST(IncludeOrderTest, EngineModulesIncludeOnlyTheFloorsBelowThemAndNoFrontItsBackend) {
    EXPECT_THAT(moduleViolations(includesUnder("engine")), ::testing::IsEmpty());
}

TEST(IncludeOrderTest, CatchesIncludesAgainstTheModuleTable) {
    struct Case {
        const char* file;
        const char* target;
        bool broken;
    };
    const Case cases[] = {
        {"engine/nodes/sprite.cpp", "engine/render/renderer.h", false},
        {"engine/render/gl/gl_renderer.cpp", "engine/render/gl/gl_renderer.h", false},
        {"engine/render/gl/gl_renderer.cpp", "engine/render/texture.h", false},
        {"engine/audio/sdl/sdl_audio.cpp", "engine/core/files.h", false},
        {"engine/core/node.cpp", "engine/trace/trace.h", false},
        {"engine/render/frame_drawer.cpp", "engine/render/gl/graphics_context.h", true},
        {"engine/audio/audio.cpp", "engine/audio/sdl/sdl_audio.h", true},
        {"engine/render/gl/gl_renderer.cpp", "engine/render/null/null_renderer.h", true},
        {"engine/nodes/label.cpp", "engine/render/gl/gl_renderer.h", true},
        {"engine/render/renderer.cpp", "engine/nodes/sprite.h", true},
        {"engine/trace/trace.cpp", "engine/core/log.h", true},
        {"engine/storage/key_value_store.cpp", "engine/audio/audio.h", true},
        {"engine/physics/body.cpp", "engine/core/node.h", true},
        {"engine/core/node.cpp", "engine/physics/body.h", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(moduleViolations({{c.file, 1, c.target, false}}).size(), c.broken ? 1u : 0u)
            << c.file << " " << c.target;
    }
}

}  // namespace
