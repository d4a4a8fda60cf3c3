// Every asset name the game's sources use must be in the generated asset folder. The scanner
// is checked on small fixtures first (what counts as a literal, an asset name, a pattern), then
// run over the game folders; on a tree without game code it finds nothing and passes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/tools/asset_scan.h"

namespace {

using lv::assetscan::expand;
using lv::assetscan::isAssetName;
using lv::assetscan::literals;
using lv::assetscan::Range;

// The ranges the game's name patterns run over.
const std::vector<Range> kRanges = {
    {"Level_Icon_", 1, 8},  {"B_", 1, 10},          {"D_", 1, 10},
    {"Boy_pant_", 1, 10},   {"Boy_tshirt_", 1, 10}, {"dining_chair", 1, 2},
    {"Start_Vocal_", 1, 8}, {"EndVocal_", 1, 8},    {"sound_", 1, 8},
};

// Paths relative to the source folder that the last test scans. A folder of game code not listed
// here goes unchecked, and a listed one that does not exist adds nothing.
const std::vector<std::string> kGameFolders = {"app",    "host", "screens",
                                               "levels", "ui",   "platform"};

TEST(AssetScan, FindsLiteralsAndSkipsCommentsAndCharacters) {
    // The rows hold the cases that can throw a scanner off: a double quote inside a character
    // literal, the separator in 1'000, which must not open one, and escaped quotes, which come
    // back decoded. A raw string must run to its own )x" end and keep the quotes inside it.
    struct Case {
        const char* source;
        std::vector<std::string> want;
    } cases[] = {
        {R"(a("x.png"); b("tap button.mp3");)", {"x.png", "tap button.mp3"}},
        {"// \"in_comment.png\"\nf(\"real.png\");", {"real.png"}},
        {"/* \"block.png\" */ g(\"after.png\");", {"after.png"}},
        {R"(c = '"'; d("quoted.png");)", {"quoted.png"}},
        {R"(n = 1'000; s("after_separator.png"); t = '\'';)", {"after_separator.png"}},
        {R"(e("with \"escape\" and \\ slash.png");)", {"with \"escape\" and \\ slash.png"}},
        {"r = R\"x(raw \"inner\" text.png)x\"; q(\"next.png\");",
         {"raw \"inner\" text.png", "next.png"}},
        {"u8\"utf8.png\"", {"utf8.png"}},
    };
    // Compares whole lists, so an extra literal or a changed order fails as well as a missing one.
    for (const Case& c : cases) EXPECT_EQ(literals(c.source), c.want) << c.source;
}

TEST(AssetScan, KnowsAssetExtensionsInAnyCase) {
    // A pattern such as Level_Icon_%d.png counts as a name too, which is what lets expand receive
    // it later.
    for (const char* yes : {"a.png", "b.JPG", "ERASBD_0.TTF", "c.plist", "d.json", "e.atlas",
                            "tap button.mp3", "f.wav", "g.vsh", "h.fsh", "Level_Icon_%d.png"}) {
        EXPECT_TRUE(isAssetName(yes)) << yes;
    }
    // A bare extension has no name in front of it, and in a.png.txt only the last extension
    // counts.
    for (const char* no :
         {"", ".png", "png", "totalFound %d", "%.2d : %.2d", "a.png.txt", "picture"}) {
        EXPECT_FALSE(isAssetName(no)) << no;
    }
}

TEST(AssetScan, ExpandsPatternsOverTheirRanges) {
    std::string err;
    // A name without a placeholder comes back unchanged as the only entry and needs no range.
    EXPECT_EQ(expand("plain.png", kRanges, &err), std::vector<std::string>{"plain.png"});
    auto icons = expand("Level_Icon_%d.png", kRanges, &err);
    // Has to stop the test on a mismatch, because front and back on an empty vector are undefined.
    ASSERT_EQ(icons.size(), 8u);
    EXPECT_EQ(icons.front(), "Level_Icon_1.png");
    EXPECT_EQ(icons.back(), "Level_Icon_8.png");
    // The precision pads to two digits, so 1 becomes 01 here, while a plain %d gives 1.
    EXPECT_EQ(expand("B_%.2d.png", kRanges, &err).front(), "B_01.png");
    EXPECT_EQ(expand("dining_chair%d.png", kRanges, &err),
              (std::vector<std::string>{"dining_chair1.png", "dining_chair2.png"}));
    EXPECT_TRUE(err.empty()) << err;

    // A pattern the table does not know, or one that cannot be expanded, is an error rather
    // than silently skipped.
    for (const char* bad : {"Unknown_%d.png", "%s.png", "B_%d_%d.png", "sound_%f.mp3"}) {
        // Cleared on each round, so that a message left by one pattern cannot pass for the next
        // one's.
        err.clear();
        EXPECT_TRUE(expand(bad, kRanges, &err).empty()) << bad;
        EXPECT_FALSE(err.empty()) << bad;
    }
}

TEST(AssetScan, ScansOnlyTheGivenFoldersOfATree) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder; the
    // removal below clears what an earlier process with the same id may have left.
    fs::path root = fs::temp_directory_path() / ("lv_asset_scan_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "levels" / "sub");
    fs::create_directories(root / "engine");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // scan reads it.
    auto write = [](const fs::path& p, const char* text) { std::ofstream(p) << text; };
    write(root / "levels" / "a.cpp", "f(\"one.png\"); g(\"not an asset\");");
    write(root / "levels" / "sub" / "b.h", "h(\"two.MP3\");");
    write(root / "levels" / "notes.txt", "\"ignored.png\"");
    write(root / "engine" / "c.cpp", "k(\"engine_only.png\");");
    auto uses = lv::assetscan::scanTree(root.string(), {"levels", "missing_folder"});
    // Removed before the checks, so a failed assertion leaves no folder behind.
    fs::remove_all(root);
    // Two remain of the five literals: "not an asset" has no asset extension, notes.txt is not a
    // source file and engine was not asked for. The file in sub shows that the scan goes down into
    // subfolders.
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[0].literal, "one.png");
    EXPECT_EQ(uses[0].file, "levels/a.cpp");
    EXPECT_EQ(uses[1].literal, "two.MP3");
}

TEST(AssetNames, EveryNameTheGameUsesIsGenerated) {
    const char* source = std::getenv("LV_SOURCE_DIR");
    const char* assets = std::getenv("LV_ASSETS");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(assets, nullptr);
    // Sets drop repeats and sort the report. The file is part of each entry, so a name missing in
    // two files is listed for both.
    std::set<std::string> missing, problems;
    size_t checked = 0;
    for (const auto& use : lv::assetscan::scanTree(source, kGameFolders)) {
        std::string err;
        for (const std::string& name : expand(use.literal, kRanges, &err)) {
            // Counts expanded names, repeats included: one Level_Icon_%d.png adds 8.
            ++checked;
            if (!std::filesystem::exists(std::filesystem::path(assets) / name))
                missing.insert("\"" + name + "\" (" + use.file + ")");
        }
        // A pattern that fails to expand yields no names, so the loop above does nothing for it
        // and only this line brings it into the report.
        if (!err.empty()) problems.insert(err + " (" + use.file + ")");
    }
    std::string report;
    for (const auto& m : missing) report += "\n  missing " + m;
    for (const auto& p : problems) report += "\n  " + p;
    // A single check after the scan, so one run lists every missing name and bad pattern instead
    // of stopping at the first.
    EXPECT_TRUE(missing.empty() && problems.empty()) << checked << " names checked:" << report;
}

}  // namespace
