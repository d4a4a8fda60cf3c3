// The story overlay played as a player would: the narration and music switches in order and on
// time, the continue buttons firing once each (and not at all before their panel is shown),
// the back key's 2 s wait after the first continue, and the titles per level.
#include <gmock/gmock.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/globals.h"
#include "engine/core/scene.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/trace/trace.h"
#include "levels/common_class.h"
#include "tests/support/game_test.h"

namespace {

using lv::test::GameTest;
using ::testing::ElementsAre;

constexpr float kContinue1X = 516, kContinue1Y = 143;
constexpr float kContinue2X = 526, kContinue2Y = 191;
// Inside both buttons' boxes.
constexpr float kBothX = 521, kBothY = 170;

class StoryOverlayTest : public GameTest {
  protected:
    common_class* start(int level) {
        which_level = level;
        run(common_class::createScene());
        return find<common_class>();
    }
    // After the story panel has grown (1.0 s).
    void pressContinue1() {
        wait(1.1);
        tap(kContinue1X, kContinue1Y);
    }
    // After the instruction panel has grown (1.2 s + 1.0 s after continue 1).
    void pressContinue2() {
        wait(2.3);
        tap(kContinue2X, kContinue2Y);
    }
    // Lines of one kind without volume changes and effect ids.
    std::vector<std::string> playsAndStops(std::string_view kind) const {
        std::vector<std::string> out;
        for (std::string line : traced(kind)) {
            if (line.rfind("volume", 0) == 0) continue;
            if (auto id = line.find(" id="); id != std::string::npos) line.erase(id);
            out.push_back(line);
        }
        return out;
    }
    // Virtual time of the first line of `kind` containing `text`; -1 when none.
    static double timeOf(std::string_view kind, std::string_view text) {
        const std::string tag = " " + std::string(kind) + " ";
        for (const std::string& line : lv::trace::lines()) {
            const auto at = line.find(tag);
            if (at != std::string::npos && line.find(text, at) != std::string::npos) {
                return std::atof(line.c_str());
            }
        }
        return -1;
    }
    int taps() const { return countTraced("effect", "tap button.mp3"); }
};

TEST_F(StoryOverlayTest, NarrationAndMusicSwitchInOrderAndOnTime) {
    common_class* overlay = start(3);
    pressContinue1();
    const double continue1At = timeOf("effect", "tap button.mp3");
    pressContinue2();
    const double continue2At = timeOf("music", "bg_wedding_game.mp3");
    wait(1.0);

    EXPECT_THAT(playsAndStops("music"),
                ElementsAre("stop", "play \"Start_Vocal_3.mp3\" once",     // built
                            "stop",                                        // continue 1
                            "stop", "play \"EndVocal_3.mp3\" once",        // 1 s later
                            "stop", "play \"bg_wedding_game.mp3\" loop"))  // continue 2
        << traceText();
    EXPECT_THAT(playsAndStops("effect"),
                ElementsAre("stopall", "play \"tap button.mp3\" once",  // continue 1
                            "stopall", "play \"tap button.mp3\" once",  // continue 2
                            "play \"sound_3.mp3\" once"))
        << traceText();
    EXPECT_NEAR(timeOf("music", "EndVocal_3.mp3") - continue1At, 1.0, 1e-3);
    EXPECT_NEAR(timeOf("effect", "sound_3.mp3") - continue2At, 0.5, 1e-3);
    // The backdrop goes with the start sound: that is when the level may begin.
    EXPECT_FALSE(overlay->backdrop()->isVisible());
}

TEST_F(StoryOverlayTest, ContinueOneFiresOnceAndNotWhileItsPanelGrows) {
    common_class* overlay = start(1);
    wait(0.5);
    // The story panel is still growing; the instruction panel's continue, whose box at scale 0
    // still covers this spot, must not close the overlay either.
    tap(kBothX, kBothY);
    EXPECT_EQ(taps(), 0);
    EXPECT_EQ(overlay->continue1()->getOpacity(), 255);
    EXPECT_EQ(overlay->continue2()->getOpacity(), 255);
    EXPECT_FALSE(wasTraced("music", "bg_wedding_game.mp3"));

    wait(0.6);
    tap(kBothX, kBothY);
    EXPECT_EQ(taps(), 1);
    EXPECT_EQ(overlay->continue1()->getOpacity(), 254);
    wait(0.5);
    tap(kBothX, kBothY);  // instruction panel still on its way in
    wait(3.0);
    EXPECT_EQ(taps(), 1);
    EXPECT_EQ(countTraced("music", "EndVocal_1.mp3"), 1);
    EXPECT_TRUE(overlay->backdrop()->isVisible());
}

TEST_F(StoryOverlayTest, ContinueTwoStartsTheGameMusicOnceHoweverOftenPressed) {
    common_class* overlay = start(4);
    pressContinue1();
    pressContinue2();
    for (int i = 0; i < 3; ++i) {
        wait(0.2);
        tap(kContinue2X, kContinue2Y);
    }
    wait(2.0);
    for (int i = 0; i < 2; ++i) tap(kContinue2X, kContinue2Y);
    EXPECT_EQ(countTraced("music", "bg_wedding_game.mp3"), 1);
    EXPECT_EQ(countTraced("effect", "sound_4.mp3"), 1);
    EXPECT_EQ(taps(), 2);
    EXPECT_EQ(overlay->continue2()->getOpacity(), 254);
    EXPECT_EQ(overlay->instructionPanel()->getScaleX(), 0);
}

TEST_F(StoryOverlayTest, BackKeyWaitsTwoSecondsAfterContinueOneThenOpensAndClosesThePopup) {
    start(2);
    wait(3.0);
    back();  // story state: nothing
    EXPECT_FALSE(isExitPopupVisible);
    pressContinue1();
    wait(1.8);
    back();
    wait(0.5);
    EXPECT_FALSE(isExitPopupVisible);
    EXPECT_EQ(host().count("hide_Banner"), 0u);

    wait(0.5);
    back();
    wait(0.3);  // the level-list press effect, then the popup
    EXPECT_TRUE(isExitPopupVisible);
    EXPECT_EQ(host().count("hide_Banner"), 1u);
    EXPECT_EQ(host().count("Show_Box_Landscape_Right"), 1u);

    back();
    EXPECT_FALSE(isExitPopupVisible);
    EXPECT_EQ(host().count("Show_Banner"), 1u);
    EXPECT_EQ(host().count("Hide_Box"), 1u);
}

TEST_F(StoryOverlayTest, TitlesAndTextsPerLevel) {
    struct Case {
        int level;
        const char* title;
        float titleSize;
    };
    const Case cases[] = {{1, "Suhagraat", 45},
                          {2, "", 45},
                          {3, "Honeymoon Plans", 45},
                          {4, "Packing bags", 45},
                          {5, "Passport verification", 35},
                          {6, "Honeymoon destination", 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        common_class* overlay = start(c.level);
        EXPECT_EQ(overlay->titleLabel()->getString(), c.title);
        EXPECT_EQ(overlay->titleLabel()->getSystemFontSize(), c.titleSize);
        EXPECT_EQ(overlay->storyLabel()->getSystemFontSize(), 25);
        EXPECT_EQ(overlay->instructionLabel()->getSystemFontSize(), 38);
        // The story wraps inside its 680-wide box, which has no height of its own.
        EXPECT_FALSE(overlay->storyLabel()->getString().empty());
        EXPECT_GT(overlay->storyLabel()->getStringNumLines(), 1);
        EXPECT_EQ(overlay->storyLabel()->getDimensions().width, 680);
        EXPECT_EQ(overlay->storyLabel()->getDimensions().height, 0);
        EXPECT_FALSE(overlay->instructionLabel()->getString().empty());
        EXPECT_TRUE(wasTraced("music", "Start_Vocal_" + std::to_string(c.level) + ".mp3"));
    }
    // Level 3's story carries an em dash, stored as UTF-8.
    start(3);
    EXPECT_NE(find<common_class>()->storyLabel()->getString().find("\xE2\x80\x94"),
              std::string::npos);
}

}  // namespace
