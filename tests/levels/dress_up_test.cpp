// The two dress-up scenes played with injected touches on virtual time, each test a table over
// both levels: the build and its layout, the lists (laid out by their pictures' sizes, scrolled
// by drags, clipped to their frames), the outfit a picture puts on, the praise throttle and the
// reaction, Done, the back key and the exit popup, and the routes into and out of the levels.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "common/globals.h"
#include "common/level_routes.h"
#include "engine/core/director.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/scroll_view.h"
#include "engine/nodes/sprite.h"
#include "engine/render/render_target.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/trace/trace.h"
#include "levels/level_7.h"
#include "levels/level_8.h"
#include "levels/level_complate.h"
#include "screens/level_screen.h"
#include "screens/setting_panel.h"
#include "tests/support/level_test.h"
#include "ui/hand_indication.h"

namespace {

using lv::Vec2;
using ::testing::ElementsAre;

constexpr float kDone[2] = {964, 713};
// The exit popup's yes button, C + (300, 160).
constexpr float kYes[2] = {812, 544};
// The complete screen's buttons.
constexpr float kReplay[2] = {515, 278};
constexpr float kNext[2] = {628, 278};
// A list frame's top edge in the design (lists stand at y 40 and are 600 high).
constexpr float kFrameTop = 640;

// What tells the two levels apart, as a player sees it.
struct Level {
    const char* name;
    int number;
    const char* scene;  // the level layer's class name
    const char* sound;
    // Each list's skeleton slots and pictures: slot PREFIXn, picture PICTUREn.png.
    const char* slots[2];
    const char* pictures[2];
    Vec2 burst[2];  // where a choice's burst goes off
    Vec2 listAt[2];
    // Centres of the ten pictures in the inner container when every picture is 120 high.
    float firstCentre, step;
};

const Level kLevels[] = {
    {"level7",
     7,
     "level_7",
     "sound_7.mp3",
     {"B_", "D_"},
     {"B_", "D_"},
     {{489, 438}, {489, 438}},
     {{30, 40}, {873, 40}},
     1140,
     120},
    {"level8",
     8,
     "level_8",
     "sound_8.mp3",
     {"Pant/", "T_Shirt/"},
     {"Boy_pant_", "Boy_tshirt_"},
     {{453, 310}, {453, 436}},
     {{25, 40}, {865, 40}},
     1344,
     140},
};

void PrintTo(const Level& level, std::ostream* out) {
    *out << level.name;
}

std::string levelName(const ::testing::TestParamInfo<Level>& info) {
    return info.param.name;
}

Vec2 onScreen(const lv::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

class DressUpTest : public lv::test::LevelTest, public ::testing::WithParamInterface<Level> {
  protected:
    const Level& L() const { return GetParam(); }

    // The level's scene, as the first scene or in place of the running one.
    DressUpLevel* start() {
        which_level = L().number;  // as level select, replay and Next leave it
        lv::Scene* next = L().number == 7 ? level_7::createScene() : level_8::createScene();
        if (scene()) {
            lv::Director::getInstance()->replaceScene(next);
            frames(1);
        } else {
            run(next);
        }
        return find<DressUpLevel>();
    }
    // Started and past the lists' first scroll and the back key's 2 s.
    DressUpLevel* ready() {
        DressUpLevel* level = start();
        wait(2.1);
        return level;
    }

    // Whether the centre of picture n of `side` shows inside its list's frame.
    static bool showing(DressUpLevel* level, int side, int n) {
        const float y = onScreen(level->picture(side, n)).y;
        return y > 40 + 20 && y < kFrameTop - 20;
    }
    // Drags the list (from its middle) until picture n shows, then lets it settle.
    void bringIntoView(DressUpLevel* level, int side, int n) {
        const float x = onScreen(level->picture(side, 1)).x;
        for (int i = 0; i < 6 && !showing(level, side, n); ++i) {
            const bool down = onScreen(level->picture(side, n)).y > kFrameTop - 20;
            drag(x, down ? 500 : 180, x, down ? 180 : 500);
            wait(1.5);
        }
        ASSERT_TRUE(showing(level, side, n)) << "picture " << n << " of list " << side;
    }
    // A child's tap on picture n of `side`, scrolling to it first.
    void choose(DressUpLevel* level, int side, int n) {
        bringIntoView(level, side, n);
        const Vec2 at = onScreen(level->picture(side, n));
        tap(at.x, at.y);
    }
    // Indexes (1..10) of the worn slots of `side`, read from the skeleton by their names.
    std::vector<int> worn(DressUpLevel* level, int side) const {
        std::vector<int> out;
        for (int n = 1; n <= 10; ++n) {
            const std::string slot = L().slots[side] + std::to_string(n);
            EXPECT_TRUE(level->dresser()->hasSlot(slot)) << slot;
            if (level->dresser()->findSlot(slot)->color.a == 1.0f) out.push_back(n);
        }
        return out;
    }
    int choicesLogged() const { return countTraced("log", "tag is"); }
    // A press of Done by a child.
    void done() { tap(kDone[0], kDone[1]); }
    // The back key pressed, then the level-list press (0.2 s) and the popup's scaling (0.2 s).
    void backAndSettle() {
        back();
        wait(0.45);
    }
};

// ---- the build -------------------------------------------------------------------------------

TEST_P(DressUpTest, BuildsPanelThenHandOverTheSceneryWithEveryOutfitOff) {
    TotalTime = 37;
    how_open = 1;
    isExitPopupVisible = true;
    DressUpLevel* level = start();

    EXPECT_THAT(traced("add"), ElementsAre("setting_panel z=1000", "Hand_Indication z=1000"));
    EXPECT_EQ(host().count("Show_Interstitial_AD"), 1u);
    EXPECT_EQ(how_open, 0);
    EXPECT_FALSE(isExitPopupVisible);
    EXPECT_EQ(TotalTime, 37);  // no countdown
    EXPECT_EQ(level->timeLabel(), nullptr);
    EXPECT_EQ(level->hintButton(), nullptr);
    setting_panel* panel = level->settings();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 1000);
    EXPECT_EQ(panel->slot(1), Vec2(147, 704));
    EXPECT_EQ(panel->slot(3), Vec2(339, 704));
    EXPECT_EQ(L().number == 7 ? level_7_setting : level_8_setting, panel);
    EXPECT_EQ(L().number == 7 ? level_7_hand : level_8_hand, level->hand());

    for (int side = 0; side < 2; ++side) {
        EXPECT_THAT(worn(level, side), ::testing::IsEmpty());
    }
    EXPECT_EQ(level->dresser()->getCurrentAnimationName(), "Animation_1");
    EXPECT_EQ(level->dresser()->getOpacity(), 255);

    // The layout table, a row a node in the order they are added: asset (for the sprites),
    // position, z, horizontal scale (design scale, mirrored where the table says; the lists at
    // the mean design scale).
    struct Row {
        const char* what;
        const lv::Node* node;
        const char* asset;
        Vec2 at;
        int z;
        float scaleX;
    };
    const float duck1Y = level->duck(0)->getPosition().y;  // drawn from 526..635
    const Row rows[] = {
        {"background", spriteOf(level, "level_7_bg.jpg"), "level_7_bg.jpg", {512, 384}, 0, 1},
        {"cloud 1", level->cloud(0), "level_7_Cloud.png", {-136, 700}, 2, 1},
        {"cloud 2", level->cloud(1), "level_7_Cloud.png", {-336, 680}, 2, 1},
        {"cloud 3", level->cloud(2), "level_7_Cloud.png", {-636, 650}, 2, 1},
        {"bird 1", level->bird(0), "", {1174, 610}, 2, -1},
        {"bird 2", level->bird(1), "", {1224, 645}, 2, -1},
        {"bird 3", level->bird(2), "", {1274, 680}, 2, -1},
        {"duck 1", level->duck(0), "", {102, duck1Y}, 2, 1},
        {"tree 1", level->tree(0), "", {790, 386}, 2, 1},
        {"duck 2", level->duck(1), "", {833, 530}, 2, -1},
        {"tree 2", level->tree(1), "", {232, 376}, 2, -1},
        {"water", level->water(), "", {0, 408}, 0, 1},
        {"sun", level->sun(), "", {748, 658}, 0, 1},
        {"chair", level->chair(), "level_7_Chair.png", {502, 370}, 2, 1},
        {"dresser", level->dresser(), "", {330, 29}, 3, 1},
        {"left panel", level->panel(0), "level_7_Panal.png", {87, 341}, 3, 1},
        {"right panel", level->panel(1), "level_7_Panal.png", {937, 341}, 3, 1},
        {"left list", level->list(0), "", L().listAt[0], 4, 1},
        {"right list", level->list(1), "", L().listAt[1], 4, 1},
        {"Done", level->doneButton(), "btn_Done.png", {964, 713}, 3, 1},
    };
    // One frame has gone by: the clouds, birds and ducks have moved off by a step.
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].what);
        ASSERT_NE(rows[i].node, nullptr);
        EXPECT_NEAR(rows[i].node->getPosition().x, rows[i].at.x, 3);
        EXPECT_NEAR(rows[i].node->getPosition().y, rows[i].at.y, 0.01);
        EXPECT_EQ(rows[i].node->getLocalZOrder(), rows[i].z);
        EXPECT_FLOAT_EQ(rows[i].node->getScaleX(), rows[i].scaleX);
        if (auto* sprite = dynamic_cast<const lv::Sprite*>(rows[i].node)) {
            EXPECT_EQ(sprite->getFileName(), rows[i].asset);
        }
        if (i > 0) {
            EXPECT_GT(rows[i].node->getOrderOfArrival(), rows[i - 1].node->getOrderOfArrival());
        }
    }
    EXPECT_GE(duck1Y, 526);
    EXPECT_LE(duck1Y, 635);
    EXPECT_EQ(level->duck(0)->getOpacity(), 200);
    EXPECT_FLOAT_EQ(level->water()->getTimeScale(), 0.3f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(level->bird(i)->getTimeScale(), 0.8f);
        EXPECT_LT(level->bird(i)->getTimeScale(), 1.0f);
    }

    // The level's own sound 1.5 s after the build.
    wait(2);
    EXPECT_THAT(times("effect", L().sound), ElementsAre(::testing::DoubleNear(1.5, 1e-6)));
    EXPECT_EQ(countTraced("effect", "sound_"), 1);
}

// What a child sees of the scene: the dressed character in front of the chair and clear of
// both lists; each list over its panel and within it; Done on the screen, pressed where it
// shows, under nothing else; the settings row over the scene, clear of Done.
TEST_P(DressUpTest, EveryPictureAndDoneShowWhereAChildCanPressThem) {
    DressUpLevel* level = ready();
    const lv::Rect dresser = screenBox(level->dresser());
    EXPECT_TRUE(drawnOver(level->dresser(), level->chair()));
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side == 0 ? "left list" : "right list");
        EXPECT_TRUE(drawnOver(level->list(side), level->panel(side)));
        const lv::Rect panel = screenBox(level->panel(side));
        EXPECT_TRUE(isOnScreen(panel));
        int shown = 0;
        for (int n = 1; n <= 10; ++n) {
            if (!showing(level, side, n)) continue;
            ++shown;
            SCOPED_TRACE(n);
            // Its middle half, which takes the press: on the panel, clear of the character.
            const lv::Rect box = screenBox(level->picture(side, n));
            const lv::Rect middle(box.midX() - box.size.width / 4, box.midY() - box.size.height / 4,
                                  box.size.width / 2, box.size.height / 2);
            EXPECT_TRUE(isOnScreen(middle));
            EXPECT_TRUE(panel.containsPoint({middle.minX(), middle.minY()}) &&
                        panel.containsPoint({middle.maxX(), middle.maxY()}));
            EXPECT_FALSE(middle.intersectsRect(dresser));
        }
        EXPECT_GE(shown, 3);
    }
    const lv::Rect done = screenBox(level->doneButton());
    EXPECT_TRUE(isOnScreen(done));
    EXPECT_TRUE(done.containsPoint({kDone[0], kDone[1]}));
    EXPECT_TRUE(drawnOver(level->doneButton(), level->sun()));
    for (int side = 0; side < 2; ++side) {
        EXPECT_FALSE(screenBox(level->list(side)).containsPoint({kDone[0], kDone[1]}));
    }
    // The settings row fanned out by the gear.
    setting_panel* panel = level->settings();
    EXPECT_TRUE(drawnOver(panel, level->doneButton()));
    const lv::Rect gear = screenBox(panel->gearItem());
    tap(gear.midX(), gear.midY());
    wait(1);
    for (const lv::Node* button : {static_cast<const lv::Node*>(panel->gearItem()),
                                   static_cast<const lv::Node*>(panel->levelItem()),
                                   static_cast<const lv::Node*>(panel->soundItem())}) {
        const lv::Rect box = screenBox(button);
        EXPECT_TRUE(isOnScreen(box));
        EXPECT_FALSE(box.intersectsRect(done));
    }
    EXPECT_FALSE(screenBox(panel->soundItem()).intersectsRect(gear)) << "the row is open";
}

TEST_P(DressUpTest, SceneryKeepsMovingAndTheDucksTurnAtEachEnd) {
    DressUpLevel* level = start();
    const Vec2 cloud = level->cloud(0)->getPosition();
    // Each bird waits at most 2 s before it flies off to the left.
    wait(5);
    for (int i = 0; i < 3; ++i) EXPECT_LT(level->bird(i)->getPosition().x, 1174 + 50 * i - 300);
    wait(5);
    EXPECT_GT(level->cloud(0)->getPosition().x, cloud.x + 300);
    // Duck 2 swims left to x -100 in 25 s, turns right and comes back.
    EXPECT_LT(level->duck(1)->getPosition().x, 833);
    wait(15.5);
    EXPECT_FLOAT_EQ(level->duck(1)->getScaleX(), 1);
    EXPECT_FLOAT_EQ(level->duck(0)->getScaleX(), -1);
    const float y = level->duck(0)->getPosition().y;
    EXPECT_GE(y, 490);
    EXPECT_LE(y, 500);
}

// ---- the lists -------------------------------------------------------------------------------

TEST_P(DressUpTest, ListsLayTheirPicturesOutByTheirHeightsAndScrollToTheBottom) {
    DressUpLevel* level = start();
    for (int side = 0; side < 2; ++side) {
        lv::ScrollView* list = level->list(side);
        EXPECT_EQ(list->getContentSize(), lv::Size(200, 600));
        EXPECT_EQ(list->getScrollBarOpacity(), 0);
        EXPECT_TRUE(list->isBounceEnabled());
        for (int n = 1; n <= 10; ++n) {
            EXPECT_EQ(level->picture(side, n)->getTag(), 10 * (side + 1) + n);
            EXPECT_EQ(level->picture(side, n)->getNormalImage()->getFileName(),
                      L().pictures[side] + std::to_string(n) + ".png");
        }
    }
    // Each card stands on the middle of its panel, as far as their pictures show.
    auto shownMidX = [](lv::Sprite* sprite) {
        const lv::Rect box = sprite->getTexture()->getOpaqueRect();
        return sprite->convertToWorldSpace({box.midX(), 0}).x;
    };
    for (int side = 0; side < 2; ++side)
        EXPECT_NEAR(shownMidX(level->picture(side, 1)->getNormalImage()),
                    shownMidX(level->panel(side)), 1.0)
            << "side " << side;

    // It starts at the top end and reaches the bottom end in 1.0 s.
    EXPECT_LT(level->list(0)->getInnerContainerPosition().y, 0);
    wait(1.05);
    EXPECT_FLOAT_EQ(level->list(0)->getInnerContainerPosition().y, 0);
    EXPECT_TRUE(showing(level, 0, 10));
    EXPECT_FALSE(showing(level, 0, 1));

    // Ten fixture pictures 100 x 120 in place of the list's own, laid out again.
    std::vector<uint8_t> pixels(100 * 120 * 4, 200);
    const std::string file = dataDir() + "/picture_120.png";
    ASSERT_TRUE(lv::savePng(file, 100, 120, pixels.data()));
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        for (int n = 1; n <= 10; ++n) level->picture(side, n)->loadTextureNormal(file);
        level->layOutList(side);
        const lv::Size inner = level->list(side)->getInnerContainerSize();
        EXPECT_FLOAT_EQ(inner.height, L().number == 7 ? 1200 : 1404);
        for (int n = 1; n <= 10; ++n) {
            EXPECT_EQ(level->picture(side, n)->getPosition(),
                      Vec2(62, L().firstCentre - float(n - 1) * L().step))
                << "picture " << n;
        }
        wait(1.05);
        EXPECT_FLOAT_EQ(level->list(side)->getInnerContainerPosition().y, 0);
    }
}

TEST_P(DressUpTest, ADragScrollsAListAndDressesNothing) {
    DressUpLevel* level = ready();
    const Vec2 at = onScreen(level->picture(0, 9));
    const float before = level->list(0)->getInnerContainerPosition().y;
    down(at.x, at.y);
    frames(1);
    for (int i = 1; i <= 10; ++i) {
        move(at.x, at.y - 30.0f * float(i));
        frames(1);
    }
    up(at.x, at.y - 300);
    wait(1.5);
    EXPECT_LT(level->list(0)->getInnerContainerPosition().y, before - 100);
    EXPECT_THAT(worn(level, 0), ::testing::IsEmpty());
    EXPECT_EQ(choicesLogged(), 0);
    EXPECT_EQ(countTraced("effect", "tap button.mp3"), 0);

    // A move just past the threshold is enough to turn a press into a scroll.
    const Vec2 now = onScreen(level->picture(0, 5));
    down(now.x, now.y);
    frames(1);
    move(now.x, now.y + lv::ScrollView::kScrollThreshold + 2);
    frames(1);
    up(now.x, now.y + lv::ScrollView::kScrollThreshold + 2);
    wait(1);
    EXPECT_THAT(worn(level, 0), ::testing::IsEmpty());
    EXPECT_EQ(choicesLogged(), 0);
}

TEST_P(DressUpTest, APictureScrolledOutOfItsFrameTakesNoTap) {
    DressUpLevel* level = ready();
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        // Just above the frame, on a picture that lies there, out of view.
        const float x = onScreen(level->picture(side, 1)).x;
        const Vec2 point(x, kFrameTop + 12);
        int under = 0;
        for (int n = 1; n <= 10; ++n) {
            const lv::Button* p = level->picture(side, n);
            const Vec2 local = p->convertToNodeSpace(point);
            const lv::Size s = p->getContentSize();
            if (local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height)
                under = n;
        }
        ASSERT_NE(under, 0);
        tap(point.x, point.y);
        wait(0.5);
        EXPECT_THAT(worn(level, side), ::testing::IsEmpty());
    }
    EXPECT_EQ(choicesLogged(), 0);
}

// ---- the outfit choice -------------------------------------------------------------------------

TEST_P(DressUpTest, APictureWearsItsOwnSlotAndOnlyThatOneOfItsList) {
    DressUpLevel* level = ready();
    struct Choice {
        int side, n;
        const char* logged;
    };
    // 20 mod 10 and 30 mod 10 are read as 10.
    const Choice choices[] = {{0, 10, "tag is 10"},
                              {1, 10, "tag is 10"},
                              {0, 1, "tag is 1"},
                              {1, 3, "tag is 3"},
                              {0, 7, "tag is 7"}};
    for (const Choice& c : choices) {
        SCOPED_TRACE(std::to_string(c.side) + "/" + std::to_string(c.n));
        const int other = 1 - c.side;
        const std::vector<int> otherBefore = worn(level, other);
        const int taps = countTraced("effect", "tap button.mp3");
        lv::trace::clear();
        choose(level, c.side, c.n);
        EXPECT_THAT(worn(level, c.side), ElementsAre(c.n));
        EXPECT_EQ(worn(level, other), otherBefore);
        EXPECT_THAT(logLines(), ElementsAre(c.logged));
        EXPECT_EQ(countTraced("effect", "tap button.mp3"), 1) << taps;
        // The small burst where this list's garment goes, 0.2 s later.
        lv::ParticleSystem* burst = level->hand()->particle();
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->getPosition(), L().burst[c.side]);
        EXPECT_EQ(burst->getFile(), "MV_ToolCompleteParticle.plist");
        wait(0.3);
        EXPECT_EQ(countTraced("effect", "tool_particle.mp3"), 1);
        wait(2);
    }
}

TEST_P(DressUpTest, PraiseAndReactionAtMostOnceEveryTwoSeconds) {
    DressUpLevel* level = ready();
    lv::SkeletonAnimation* dresser = level->dresser();
    const char* reactions[] = {"Animation_2", "Animation_3", "Animation_4", "Animation_5",
                               "Animation_6"};

    choose(level, 0, 10);
    EXPECT_EQ(praises(), 1);
    EXPECT_EQ(dresser->getOpacity(), 254);
    EXPECT_THAT(dresser->getCurrentAnimationName(), ::testing::AnyOfArray(reactions));

    // 0.5 s and 1.8 s after the praise: dressed, no voice, no new reaction.
    wait(0.5 - 2 * kFrame);
    choose(level, 1, 9);
    EXPECT_THAT(worn(level, 1), ElementsAre(9));
    wait(1.3 - 2 * kFrame);
    choose(level, 0, 8);
    EXPECT_THAT(worn(level, 0), ElementsAre(8));
    EXPECT_EQ(praises(), 1);
    EXPECT_EQ(dresser->getCurrentAnimationName(), "Animation_1");  // the reaction has ended

    // 2.3 s after it the throttle is open again.
    wait(0.5 - 2 * kFrame);
    EXPECT_EQ(dresser->getOpacity(), 255);
    choose(level, 1, 7);
    EXPECT_EQ(praises(), 2);
    EXPECT_THAT(dresser->getCurrentAnimationName(), ::testing::AnyOfArray(reactions));
    wait(1.6);
    EXPECT_EQ(dresser->getCurrentAnimationName(), "Animation_1");
    EXPECT_EQ(countTraced("log", "tag is"), 4);
}

// ---- Done --------------------------------------------------------------------------------------

TEST_P(DressUpTest, DoneOnceEndsTheLevelWithAFullStripWhateverWasChosen) {
    struct Case {
        const char* name;
        bool dressFirst;
    };
    for (const Case c : {Case{"nothing chosen", false}, Case{"dressed", true}}) {
        SCOPED_TRACE(c.name);
        lv::trace::clear();
        TotalTime = 37;  // as a timed level left it
        DressUpLevel* level = ready();
        if (c.dressFirst) {
            choose(level, 0, 2);
            choose(level, 1, 5);
        }
        const int taps = countTraced("effect", "tap button.mp3");
        done();
        EXPECT_FALSE(level->doneButton()->isVisible());
        EXPECT_EQ(countTraced("effect", "tap button.mp3"), taps + 1);
        ASSERT_NE(level->completeLayer(), nullptr);
        EXPECT_EQ(countTraced("add", "Level_Complate z=1200"), 1);
        EXPECT_EQ(level->completeLayer()->getLocalZOrder(), 1200);
        EXPECT_TRUE(wasTraced("log", "\"ank is 24\""));
        // The falling stars at the centre 0.2 s later.
        EXPECT_EQ(level->hand()->particle()->getFile(), "fallingstar.plist");
        EXPECT_EQ(level->hand()->particle()->getPosition(), Vec2(512, 384));

        wait(1.05);
        EXPECT_EQ(level->panel(0)->getPosition(), Vec2(-187, 341));
        EXPECT_EQ(level->panel(1)->getPosition(), Vec2(1137, 341));
        EXPECT_EQ(level->list(0)->getPosition(), Vec2(-230, 40));
        EXPECT_EQ(level->list(1)->getPosition(), Vec2(1073, 40));

        // A second touch where Done was does nothing.
        wait(1);
        done();
        wait(2.5);
        EXPECT_EQ(countTraced("add", "Level_Complate"), 1);
        EXPECT_EQ(countTraced("effect", "tap button.mp3"), taps + 1);
        EXPECT_FLOAT_EQ(level->completeLayer()->starFill()->getPercentage(), 100);
        EXPECT_EQ(level->completeLayer()->nextMenu()->isVisible(), L().number == 7);
    }
}

// ---- the back key and the exit popup ------------------------------------------------------

TEST_P(DressUpTest, BackKeyOpensAndClosesTheExitPopupFromTwoSecondsOn) {
    DressUpLevel* level = start();
    wait(1.9);
    backAndSettle();
    EXPECT_FALSE(isExitPopupVisible);
    EXPECT_EQ(host().count("hide_Banner"), 0u);

    backAndSettle();
    EXPECT_TRUE(isExitPopupVisible);
    EXPECT_FLOAT_EQ(level->settings()->popup()->getScaleX(), 1);
    // Drawn over the hint hand, whose bursts would otherwise go off on top of the popup.
    const auto& drawn = level->getChildren();
    EXPECT_GT(std::find(drawn.begin(), drawn.end(), level->settings()) - drawn.begin(),
              std::find(drawn.begin(), drawn.end(), level->hand()) - drawn.begin());
    EXPECT_EQ(host().count("hide_Banner"), 1u);
    EXPECT_EQ(host().count("Show_Box_Landscape_Right"), 1u);

    backAndSettle();
    EXPECT_FALSE(isExitPopupVisible);
    EXPECT_FLOAT_EQ(level->settings()->popup()->getScaleX(), 0);
    EXPECT_EQ(host().count("Show_Banner"), 1u);
    EXPECT_EQ(host().count("Hide_Box"), 1u);

    // Open again, and yes leads to level select on the level just left.
    backAndSettle();
    EXPECT_TRUE(isExitPopupVisible);
    tap(kYes[0], kYes[1]);
    frames(1);
    EXPECT_TRUE(wasTraced("scene", "Level_Screen"));
    EXPECT_EQ(which_level, L().number);
    ASSERT_NE(find<Level_Screen>(), nullptr);
    EXPECT_EQ(host().count("Show_Banner"), 2u);
    EXPECT_EQ(host().count("Hide_Box"), 2u);
    EXPECT_TRUE(isExitPopupVisible);  // until a level resets it

    // A fresh entry starts with the popup closed: the back key opens it, not closes it.
    ASSERT_TRUE(replaceWithLevel(L().number));
    wait(1.1);
    EXPECT_FALSE(isExitPopupVisible);
    wait(2.1);
    backAndSettle();
    EXPECT_TRUE(isExitPopupVisible);
    EXPECT_EQ(host().count("hide_Banner"), 3u);
}

TEST_P(DressUpTest, DoneWaitsWhileTheExitPopupIsOpenOrOpening) {
    DressUpLevel* level = ready();
    struct Case {
        const char* name;
        double after;  // seconds after the back key
    };
    // In the press before the popup scales in, and with it open.
    for (const Case c : {Case{"opening", 0.1}, Case{"open", 0.5}}) {
        SCOPED_TRACE(c.name);
        back();
        wait(c.after - kFrame);
        done();
        wait(0.5);
        EXPECT_TRUE(isExitPopupVisible);
        EXPECT_TRUE(level->doneButton()->isVisible());
        EXPECT_EQ(level->completeLayer(), nullptr);
        backAndSettle();
        EXPECT_FALSE(isExitPopupVisible);
    }
    // Closed again, Done works.
    done();
    EXPECT_NE(level->completeLayer(), nullptr);
    EXPECT_EQ(host().count("hide_Banner"), host().count("Show_Banner"));
}

TEST_P(DressUpTest, BackKeyDoesNothingOnceDoneIsPressed) {
    DressUpLevel* level = ready();
    done();
    // While input is off, once it is on again, and once the complete layer takes keys.
    for (double w : {0.5, 0.6, 1.5}) {
        wait(w);
        back();
        wait(0.3);
        EXPECT_FALSE(isExitPopupVisible);
        EXPECT_EQ(level->settings()->levelItem()->getNumberOfRunningActions(), 0u);
    }
    EXPECT_EQ(host().count("hide_Banner"), 0u);
    EXPECT_EQ(host().count("Show_Box_Landscape_Right"), 0u);
}

// ---- routes ------------------------------------------------------------------------------------

TEST_P(DressUpTest, ReachedFromLevelSelectReplayAndTheLevelBefore) {
    // Level select opens on which_level; its centred icon starts the level.
    which_level = L().number;
    run(Level_Screen::createScene());
    wait(1.5);
    tap(512, 384);
    wait(2.5);
    EXPECT_TRUE(wasTraced("scene", std::string(L().scene) + " fade 1.0"));
    DressUpLevel* level = find<DressUpLevel>();
    ASSERT_NE(level, nullptr);
    EXPECT_STREQ(level->typeName(), L().scene);

    // Replay from its complete screen builds it again.
    wait(0.5);
    done();
    wait(1.5);
    lv::trace::clear();
    tap(kReplay[0], kReplay[1]);
    wait(1.5);
    EXPECT_THAT(traced("scene"), ElementsAre(std::string(L().scene) + " fade 1.0"));
    EXPECT_EQ(which_level, L().number);

    // Next on the screen of the level before leads here; level 8's screen has no Next.
    DressUpLevel* again = find<DressUpLevel>();
    ASSERT_NE(again, nullptr);
    if (L().number == 8) {
        wait(2.5);
        which_level = 7;
        level_7* seven = nullptr;
        ASSERT_TRUE(replaceWithLevel(7));
        wait(3.5);
        seven = find<level_7>();
        ASSERT_NE(seven, nullptr);
        done();
        wait(1.5);
        // Held on to: the scene it is in goes when the fade starts.
        lv::Menu* next = seven->completeLayer()->nextMenu();
        next->retain();
        EXPECT_TRUE(next->isVisible());
        lv::trace::clear();
        tap(kNext[0], kNext[1]);
        wait(0.25);
        EXPECT_EQ(which_level, 8);
        EXPECT_FALSE(next->isVisible());
        next->release();
        wait(1.5);
        EXPECT_THAT(traced("scene"), ElementsAre("level_8 fade 1.0"));
        EXPECT_TRUE(wasTraced("log", "\"Next action is 8\""));
        ASSERT_NE(find<level_8>(), nullptr);
    } else {
        // From level 6's complete screen (over any scene: level 6 is someone else's).
        which_level = 6;
        Level_Complate* six = Level_Complate::create();
        scene()->addChild(six, 1200);
        wait(2.5);
        lv::trace::clear();
        tap(kNext[0], kNext[1]);
        wait(1.5);
        EXPECT_EQ(which_level, 7);
        EXPECT_THAT(traced("scene"), ElementsAre("level_7 fade 1.0"));
        ASSERT_NE(find<level_7>(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(BothLevels, DressUpTest, ::testing::ValuesIn(kLevels), levelName);

}  // namespace
