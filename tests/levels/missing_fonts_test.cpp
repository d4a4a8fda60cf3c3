// Level 1 on an asset folder whose fonts are all missing or all broken, the default font too:
// every label is left out with one log line a font, and the level still runs from its story
// overlay through its countdown to the failed screen.
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/globals.h"
#include "common/level_routes.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "levels/common_class.h"
#include "levels/level_1.h"
#include "tests/support/level_test.h"

namespace {

namespace fs = std::filesystem;
using lv::test::LevelTest;

enum class Fonts { Missing, Broken };

// The generated assets seen through links, with every font left out or replaced by bytes that
// are no font.
class NoUsableFontTest : public LevelTest, public ::testing::WithParamInterface<Fonts> {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        const char* assets = std::getenv("LV_ASSETS");
        ASSERT_NE(assets, nullptr);
        std::string pattern = (fs::temp_directory_path() / "lumivale-fonts-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        for (const fs::directory_entry& e : fs::directory_iterator(assets)) {
            std::string ext = e.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            const fs::path here = folder_ / e.path().filename();
            if (ext != ".ttf" && ext != ".otf") {
                fs::create_symlink(e.path(), here);
            } else if (GetParam() == Fonts::Broken) {
                std::ofstream(here, std::ios::binary) << "\x89PNG not a font at all";
            }
        }
        lv::files::setAssetDir(folder_.string());
    }
    void TearDown() override {
        LevelTest::TearDown();
        if (const char* assets = std::getenv("LV_ASSETS")) lv::files::setAssetDir(assets);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    int labelLogLines() const {
        const auto lines = logLines();
        return int(std::count_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.rfind("Label:", 0) == 0; }));
    }

    fs::path folder_;
};

TEST_P(NoUsableFontTest, Level1RunsWithoutItsLabelsToTheFailedScreen) {
    level_1* level = start<level_1>();
    ASSERT_NE(level, nullptr);
    common_class* overlay = level_1_comman;
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->storyLabel(), nullptr);
    EXPECT_EQ(overlay->titleLabel(), nullptr);
    EXPECT_EQ(overlay->instructionLabel(), nullptr);
    EXPECT_EQ(level->timeLabel(), nullptr);
    // One line a font: the overlay's three labels share theirs, the time display has its own.
    EXPECT_EQ(labelLogLines(), 2) << traceText();

    closeOverlay(level);
    wait(3);
    EXPECT_LT(TotalTime, 150) << "the countdown runs without its figures";
    wait(150);
    EXPECT_EQ(countTraced("add", "Level_Feild"), 1);
    EXPECT_EQ(labelLogLines(), 2) << "nothing is logged again";
}

// Every level through the level table: built, its overlay closed where it has one, a minute of
// play with taps around the screen, and none of them falls over a label that was not made.
TEST_P(NoUsableFontTest, EveryLevelPlaysOnWithoutItsLabels) {
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        lv::Director::getInstance()->reset();
        which_level = n;
        lv::Scene* scene = createLevelScene(n);
        ASSERT_NE(scene, nullptr);
        run(scene);
        wait(1.1);
        tap(516, 143);
        wait(2.3);
        tap(526, 191);
        for (int i = 0; i < 60; ++i) {
            tap(100.0f + float(i * 137 % 820), 60.0f + float(i * 89 % 640));
            wait(1.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, NoUsableFontTest, ::testing::Values(Fonts::Missing, Fonts::Broken),
                         [](const ::testing::TestParamInfo<Fonts>& p) {
                             return p.param == Fonts::Missing ? "Missing" : "Broken";
                         });

}  // namespace
