// Level select: the carousel's dimmed ends and opacity markers, taps ignored while input is off or
// an arrow pulses, the icon tap's 1.0 s wait and fade into the level through the routing table,
// and Home / the back key to the title screen.
#include <gmock/gmock.h>

#include "common/globals.h"
#include "common/level_routes.h"
#include "engine/nodes/sprite.h"
#include "engine/render/texture.h"
#include "screens/level_screen.h"
#include "tests/support/game_test.h"

namespace {

using lv::test::GameTest;

constexpr float kNextX = 966, kNextY = 360;
constexpr float kPrevX = 65, kPrevY = 360;

class FixtureLevel : public lv::Layer {
  public:
    LV_CREATE_FUNC(FixtureLevel)
    const char* typeName() const override { return "fixture_level"; }
};

lv::Scene* fixtureLevelScene() {
    lv::Scene* scene = lv::Scene::create();
    scene->addChild(FixtureLevel::create());
    return scene;
}

class LevelSelectTest : public GameTest {
  protected:
    void TearDown() override {
        for (int i = 1; i <= 8; ++i) setLevelSceneFactory(i, saved_[i]);
        GameTest::TearDown();
    }
    void routeEveryLevelToTheFixture() {
        for (int i = 1; i <= 8; ++i) saved_[i] = setLevelSceneFactory(i, fixtureLevelScene);
    }
    // The sprite showing `file` (the first one; both arrows use the same picture).
    std::vector<lv::Sprite*> sprites(const std::string& file) {
        std::vector<lv::Sprite*> out;
        for (lv::Node* child : find<Level_Screen>()->getChildren()) {
            auto* s = dynamic_cast<lv::Sprite*>(child);
            if (s && s->getTexture() && s->getTexture()->name() == file) out.push_back(s);
        }
        return out;
    }
    lv::Sprite* next() { return sprites("level_Next.png").at(0); }
    lv::Sprite* previous() { return sprites("level_Next.png").at(1); }
    lv::Sprite* icon(int n) { return sprites("Level_Icon_" + std::to_string(n) + ".png").at(0); }

    LevelSceneFactory saved_[9] = {nullptr};
};

TEST_F(LevelSelectTest, EndsAreDimmedAtLevelOneAndLevelEight) {
    struct Case {
        int level;
        int next, previous;
    } cases[] = {{1, 255, 180}, {8, 180, 255}, {4, 255, 255}};
    for (const Case& c : cases) {
        lv::Director::getInstance()->reset();
        which_level = c.level;
        run(Level_Screen::createScene());
        wait(1.0);
        EXPECT_EQ(next()->getOpacity(), c.next) << c.level;
        EXPECT_EQ(previous()->getOpacity(), c.previous) << c.level;
        EXPECT_EQ(icon(c.level)->getPosition(), lv::Vec2(512, 384));
        if (c.level > 1) {
            EXPECT_EQ(icon(c.level - 1)->getPosition(), lv::Vec2(-1536, 384));
        }
        if (c.level < 8) {
            EXPECT_EQ(icon(c.level + 1)->getPosition(), lv::Vec2(1536, 384));
        }
    }
}

TEST_F(LevelSelectTest, SevenNextsReachLevelEightAndLeaveTheArrowAt150) {
    run(Level_Screen::createScene());
    tap(kNextX, kNextY);  // input is off for the first second
    EXPECT_EQ(which_level, 1);
    wait(1.0);
    for (int i = 0; i < 7; ++i) {
        tap(kNextX, kNextY);
        tap(kNextX, kNextY);  // within 0.2 s: input off
        wait(0.3);
        tap(kNextX, kNextY);  // the arrow still pulses (0.7 s)
        wait(0.5);
    }
    EXPECT_EQ(which_level, 8);
    EXPECT_EQ(next()->getOpacity(), 150);
    EXPECT_EQ(previous()->getOpacity(), 255);
    tap(kNextX, kNextY);
    wait(1.0);
    EXPECT_EQ(which_level, 8);
    EXPECT_EQ(countTraced("effect", "tap button.mp3"), 7);
    wait(1.0);
    EXPECT_EQ(icon(8)->getPosition(), lv::Vec2(512, 384));

    tap(kPrevX, kPrevY);
    wait(1.0);
    EXPECT_EQ(which_level, 7);
    EXPECT_EQ(next()->getOpacity(), 255);
}

// A tap on one arrow while the other still pulses: when that pulse ends it must not dim its
// arrow in the middle of the carousel.
TEST_F(LevelSelectTest, AnArrowIsDimmedOnlyAtItsEndWhateverTheOtherArrowDidDuringItsPulse) {
    struct Case {
        int from;
        float x1, y1, x2, y2;  // first and third tap, then the second
        int to;
    } cases[] = {
        {1, kNextX, kNextY, kPrevX, kPrevY, 2},  // next, previous, next
        {8, kPrevX, kPrevY, kNextX, kNextY, 7},  // previous, next, previous
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        lv::Director::getInstance()->reset();
        which_level = c.from;
        run(Level_Screen::createScene());
        wait(1.0);
        tap(c.x1, c.y1);
        wait(0.3);
        tap(c.x2, c.y2);  // its pulse runs until 0.7 s after this tap
        wait(0.45);
        tap(c.x1, c.y1);
        wait(1.0);
        EXPECT_EQ(which_level, c.to);
        EXPECT_EQ(next()->getOpacity(), 255);
        EXPECT_EQ(previous()->getOpacity(), 255);
        // And the arrow answers: one more tap on it moves the carousel back.
        tap(c.x2, c.y2);
        wait(1.0);
        EXPECT_EQ(which_level, c.from);
    }
}

TEST_F(LevelSelectTest, TappingTheCentredIconStartsItsLevelAfterOneSecondInAFade) {
    routeEveryLevelToTheFixture();
    which_level = 5;
    run(Level_Screen::createScene());
    tap(512, 384);  // still sliding in / input off
    wait(1.0);
    tap(512, 384);
    EXPECT_EQ(countTraced("effect", "tool_particle.mp3"), 1);
    wait(1.0 - 2 * kFrame);
    EXPECT_EQ(countTraced("scene", "fixture_level"), 0);
    wait(2 * kFrame);
    EXPECT_EQ(countTraced("scene", "fixture_level fade 1.0"), 1) << traceText();
    EXPECT_EQ(which_level, 5);
}

TEST_F(LevelSelectTest, AnEmptySlotDoesNothing) {
    routeEveryLevelToTheFixture();
    setLevelSceneFactory(3, nullptr);
    which_level = 3;
    run(Level_Screen::createScene());
    wait(1.0);
    tap(512, 384);
    wait(2.0);
    EXPECT_EQ(traced("scene"), std::vector<std::string>{"Level_Screen"});
}

TEST_F(LevelSelectTest, BackKeyWorksOnlyAfterTwoSecondsAndGoesHome) {
    run(Level_Screen::createScene());
    wait(1.5);
    back();
    EXPECT_EQ(countTraced("scene", "main_screen"), 0);
    wait(0.5);
    back();
    EXPECT_EQ(countTraced("scene", "main_screen fade 1.0"), 1);
    EXPECT_TRUE(wasTraced("input", "off"));
}

TEST_F(LevelSelectTest, HomeGoesToTheTitleAfterItsPress) {
    run(Level_Screen::createScene());
    wait(1.0);
    tap(74, 690);
    EXPECT_EQ(countTraced("scene", "main_screen"), 0);
    wait(0.4);
    EXPECT_EQ(countTraced("scene", "main_screen fade 1.0"), 1);
}

}  // namespace
