// The title screen: first-install and cross-promotion rule, ignored touches and back key at the
// start, the speaker switch's volumes, and Play through the transition pass into level select.
#include <gmock/gmock.h>

#include "common/globals.h"
#include "engine/nodes/sprite.h"
#include "engine/render/texture.h"
#include "engine/storage/key_value_store.h"
#include "screens/level_screen.h"
#include "screens/main_screen.h"
#include "tests/support/game_test.h"

namespace {

using lv::test::GameTest;
using ::testing::HasSubstr;

// Drives the title scene on virtual time and judges it mainly by the trace it leaves. A test runs
// the scene from main_screen::createScene(), waits until the wanted input is accepted, presses at
// the design points below and then looks for lines of a kind such as store, host, effect or music.
// Taps and back presses use up frames themselves, so the waits decide where in the opening
// sequence a press lands.
constexpr float kPlayX = 170.56f, kPlayY = 218.27f;
constexpr float kSpeakerX = 966.26f, kSpeakerY = 606.7f;

class TitleTest : public GameTest {
  protected:
    lv::Sprite* spriteWithTexture(const std::string& file) { return findSprite(scene(), file); }
    // Depth-first search that tests the node itself before its children and wants the exact
    // texture name. The node must not be null, because its children are read when the cast fails.
    static lv::Sprite* findSprite(lv::Node* node, const std::string& file) {
        if (auto* s = dynamic_cast<lv::Sprite*>(node);
            s && s->getTexture() && s->getTexture()->name() == file) {
            return s;
        }
        for (lv::Node* child : node->getChildren()) {
            if (lv::Sprite* hit = findSprite(child, file)) return hit;
        }
        return nullptr;
    }
};

TEST_F(TitleTest, FirstBuildAfterInstallStoresTheKeyAndLaterBuildsAskForCrossPromotion) {
    run(main_screen::createScene());
    EXPECT_TRUE(lv::store().getBoolForKey("FirstInstall", false));
    EXPECT_TRUE(wasTraced("store", "set FirstInstall bool true"));
    EXPECT_TRUE(wasTraced("store", "flush"));
    EXPECT_EQ(countTraced("host", "Show_Cross_Full_AD"), 0);

    // The second build of the same run (through Home from level select) asks for it.
    lv::Director::getInstance()->replaceSceneWithFade(main_screen::createScene(), 1.0);
    // The trace still holds the first build's lines, so the count of 1 below covers both builds
    // together.
    frames(1);
    EXPECT_EQ(countTraced("host", "com/quillon/rorireravi Show_Cross_Full_AD ()V"), 1);
}

TEST_F(TitleTest, TouchesWaitThreeSecondsAndTheBackKeyTwo) {
    run(main_screen::createScene());
    wait(1.0);
    EXPECT_EQ(countTraced("effect", "main_Screen_title_sound.mp3"), 1);  // the voice at 1.0 s
    back();
    EXPECT_EQ(countTraced("host", "popup1"), 0);
    wait(1.0);
    // Frames so far are 1 from run, 60, 1 from back and 60, so this press goes in at 122/60, about
    // 2.03 s, while the one before went in at about 1.02 s.
    back();
    EXPECT_EQ(countTraced("host", "popup1"), 1);
    tap(kPlayX, kPlayY);  // about 2.1 s: Play is still growing, touches off
    EXPECT_EQ(countTraced("effect", "tool_particle.mp3"), 0);
    wait(1.0);
    tap(kPlayX, kPlayY);
    EXPECT_EQ(countTraced("effect", "tool_particle.mp3"), 1);
    tap(kPlayX, kPlayY);  // touches stay off until the scene is replaced
    EXPECT_EQ(countTraced("effect", "tool_particle.mp3"), 1);
    wait(0.4);
    EXPECT_EQ(countTraced("scene", "loading_add fade 1.0"), 1) << traceText();
}

TEST_F(TitleTest, SpeakerSwitchesOnlyTheVolumes) {
    run(main_screen::createScene());
    EXPECT_TRUE(wasTraced("music", "volume 0.4"));
    wait(3.0);
    tap(kSpeakerX, kSpeakerY);
    EXPECT_EQ(isSound, 0);
    std::vector<std::string> music = traced("music");
    EXPECT_EQ(music.back(), "volume 0");
    EXPECT_EQ(traced("effect").back(), "volume 0");
    EXPECT_NE(spriteWithTexture("Main_Speaker_Off.png"), nullptr);
    wait(0.5);
    tap(kSpeakerX, kSpeakerY);
    EXPECT_EQ(isSound, 1);
    EXPECT_EQ(traced("music").back(), "volume 0.4");
    EXPECT_EQ(traced("effect").back(), "volume 1");
    EXPECT_NE(spriteWithTexture("Main_Speaker_ON.png"), nullptr);
    // Goes through the music lines of the whole test, those from the scene's start included, so a
    // single play or stop line fails it.
    for (const std::string& line : traced("music")) {
        EXPECT_THAT(line, HasSubstr("volume")) << "the switch never stops or starts the music";
    }
}

TEST_F(TitleTest, PlayLeadsThroughTheTransitionPassToLevelSelect) {
    // Has to follow SetUp, which resets the globals.
    isFirstTimeLoad = true;
    run(main_screen::createScene());
    wait(3.0);
    tap(kPlayX, kPlayY);
    wait(0.4);
    wait(2.0);
    EXPECT_EQ(countTraced("scene", "Level_Screen fade 1.0"), 1) << traceText();
    EXPECT_EQ(countTraced("host", "Show_Interstitial_AD"), 0);  // the first pass shows none
    // Lets the 1.0 s fade run out, since find looks only in the active scene.
    wait(1.0);
    EXPECT_NE(find<Level_Screen>(), nullptr);
}

}  // namespace
