// The shared level skeleton, through a small test level built on it: the countdown waiting for
// the story overlay and handing off to the failed layer, the complete layer stopping it, the
// hint button's 5 s lock, the back key under the result layers, the exit popup cleared before
// them, build order and globals per setup, the voices' draws and looping effects at exit; and the
// helpers levels share: the finger-owned drag, task counting, the hint table, delayed calls and
// hit tests.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/globals.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "engine/random/random.h"
#include "engine/trace/trace.h"
#include "levels/common_class.h"
#include "levels/level_base.h"
#include "levels/level_complate.h"
#include "levels/level_feild.h"
#include "screens/setting_panel.h"
#include "tests/support/level_test.h"
#include "ui/hand_indication.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The setup the next test level is built with.
LevelSetup nextSetup;

// Smallest level that exercises LevelBase: one box to drag, one looping effect, and a counter in
// each overridden hook so a test can tell how often the base called it. The using lines lift base
// helpers to public so tests can call them directly.
class test_level : public LevelBase {
  public:
    LV_CREATE_FUNC(test_level)
    static lv::Scene* createScene() { return sceneWith<test_level>(); }
    const char* typeName() const override { return "test_level"; }

    // Counts the touches that get past the overlay. touchPoint_ is read before the base handler
    // runs, so it has to hold this touch's position already. Nothing here asks whether the box is
    // already held: a second finger on it also reaches pickUp, which must leave the box with the
    // first finger. 900 is the z while lifted, up from 3.
    bool onTouchBegan(lv::Touch* touch, lv::Event* event) override {
        ++touches;
        if (hits(box, touchPoint_)) pickUp(box, touch, 900);
        return LevelBase::onTouchBegan(touch, event);
    }

    // A held box follows its finger; a release anywhere puts it back.
    void onTouchMoved(lv::Touch* touch, lv::Event*) override {
        // The holds check ties the box to the finger that lifted it; without it any finger's move
        // would drag the box along.
        if (holds(touch)) followFinger();
    }
    void onTouchEnded(lv::Touch* touch, lv::Event*) override {
        // After dropHeld the finger no longer holds anything, so this release leaves the box where
        // it was dropped.
        if (holds(touch)) putBackHeld();
    }

    using LevelBase::after;
    using LevelBase::afterOnly;
    using LevelBase::countTask;
    using LevelBase::dropHeld;
    using LevelBase::Hint;
    using LevelBase::pickUp;
    using LevelBase::setHints;
    using LevelBase::showFirstOpenHint;

    // wentHome counts every return of the box that the base reports, also those not caused by a
    // release, such as input being switched off in mid-drag.
    int touches = 0, hints = 0, starts = 0, timeUps = 0, wentHome = 0;
    // Id of the looping effect started in buildLevel, kept so a test can ask the audio for that
    // very sound.
    unsigned footsteps = 0;
    lv::Sprite* box = nullptr;  // at (300, 300), z 3

    // The create function passes no arguments, so the setup comes in through nextSetup, which must
    // be filled before the level is created.
    test_level() : LevelBase(nextSetup) {}

  protected:
    bool buildLevel() override {
        footsteps = playLoopingEffect("Walk.mp3");
        box = lv::Sprite::create("Towale_Down.png");
        box->setPosition(300, 300);
        addChild(box, 3);
        return true;
    }
    void heldWentHome(lv::Node*) override { ++wentHome; }
    void countdownStarted() override { ++starts; }
    void showHint() override { ++hints; }
    void timeRanOut() override { ++timeUps; }
};

constexpr float kHintX = 912, kHintY = 38;

class LevelFrameworkTest : public lv::test::LevelTest {
  protected:
    // Sets nextSetup first because the constructor reads it. The base start is called by its
    // qualified name since this overload hides it.
    test_level* start(const LevelSetup& setup) {
        nextSetup = setup;
        return LevelTest::start<test_level>();
    }
    void pressContinue1() {
        wait(1.1);
        tap(516, 143);
    }
    // Needs a setup with a time display: for one without, such as level 7's, timeLabel() is null
    // and this would dereference it.
    std::string label(test_level* level) const { return level->timeLabel()->getString(); }
};

// The untouched label reads "00:00" without spaces, while the countdown writes "00 : 00" with
// them, so the checks can tell a clock that has not started from one that has run out.
TEST_F(LevelFrameworkTest, CountdownWaitsForTheOverlayThenTicksDownToTheFailedLayer) {
    test_level* level = start(LevelSetup::of(1));
    wait(30);
    EXPECT_EQ(label(level), "00:00");
    EXPECT_EQ(TotalTime, 150);
    EXPECT_EQ(level->starts, 0);

    closeOverlay(level);
    // At 60 frames a second, the first frame notices the closed overlay and the 60 after it make
    // up the second. So 60 frames show no tick and the 61st takes 150 to 149, which is 2 * 60 +
    // 29.
    frames(60);
    EXPECT_EQ(label(level), "00:00");
    frames(1);  // 1 s after the first frame that saw the backdrop hidden
    EXPECT_EQ(label(level), "02 : 29");
    EXPECT_EQ(level->starts, 1);

    // 148 more ticks take 149 down to 1; the next one reaches 0 and brings up the failed layer in
    // the same step.
    wait(148);
    EXPECT_EQ(label(level), "00 : 01");
    EXPECT_EQ(level->failedLayer(), nullptr);
    wait(1);
    EXPECT_EQ(label(level), "00 : 00");
    ASSERT_NE(level->failedLayer(), nullptr);
    EXPECT_EQ(level->failedLayer()->getLocalZOrder(), 1100);
    EXPECT_EQ(level->timeUps, 1);

    // Time past zero must neither add a second failed layer nor take TotalTime below 0.
    wait(5);
    EXPECT_EQ(countTraced("add", "Level_Feild z=1100"), 1);
    EXPECT_EQ(TotalTime, 0);
    EXPECT_EQ(level->starts, 1);
}

TEST_F(LevelFrameworkTest, LevelCompleteStopsTheCountdownForGood) {
    test_level* level = start(LevelSetup::of(1));
    closeOverlay(level);
    // Ten whole ticks fit into 10.5 s: 150 - 10 = 140, shown as 2 * 60 + 20. The extra half second
    // keeps the check away from the moment of a tick.
    wait(10.5);
    EXPECT_EQ(label(level), "02 : 20");
    level->call_level_complete();
    ASSERT_NE(level->completeLayer(), nullptr);
    EXPECT_EQ(level->completeLayer()->getLocalZOrder(), 1200);
    // Longer than the 140 s left, so a countdown still running would have reached the failed layer
    // by now.
    wait(200);
    EXPECT_EQ(label(level), "02 : 20");
    EXPECT_EQ(TotalTime, 140);
    EXPECT_EQ(level->failedLayer(), nullptr);
    EXPECT_FALSE(wasTraced("add", "Level_Feild"));
}

TEST_F(LevelFrameworkTest, TimeRunningOutInTheWinDelayPutsTheCompleteLayerOverTheFailedOne) {
    test_level* level = start(LevelSetup::of(1));
    // Set after start, because building this level puts TotalTime back to 150.
    TotalTime = 3;
    closeOverlay(level);
    wait(1.5);  // the winning move, with the level's 4 s delay before its complete layer
    // Time runs out about 3 s after the overlay closes, while this call comes at 1.5 + 4 = 5.5 s.
    // The failed layer is therefore already up when the complete layer arrives, and the wait below
    // ends at 6.5 s, past both.
    level->scheduleOnce(&LevelBase::call_level_complete, 4.0f);
    wait(5);
    ASSERT_NE(level->failedLayer(), nullptr);
    ASSERT_NE(level->completeLayer(), nullptr);
    EXPECT_LT(lineOf("add", "Level_Feild z=1100"), lineOf("add", "Level_Complate z=1200"));
    const auto& drawn = level->getChildren();
    const auto failedAt = std::find(drawn.begin(), drawn.end(), level->failedLayer());
    const auto completeAt = std::find(drawn.begin(), drawn.end(), level->completeLayer());
    EXPECT_LT(failedAt, completeAt);  // drawn later, on top
}

TEST_F(LevelFrameworkTest, HintButtonGivesOneHintAndOneTapPerFiveSeconds) {
    test_level* level = start(LevelSetup::of(1));
    wait(1.1);
    tap(kHintX, kHintY);  // overlay open: the button is at 200
    EXPECT_EQ(level->hints, 0);
    EXPECT_EQ(countTraced("effect", "tap button.mp3"), 0);

    closeOverlay(level);
    frames(1);
    EXPECT_EQ(level->hintButton()->getOpacity(), 255);
    // Counted after the overlay has closed, so sounds made while closing it do not enter into the
    // comparison.
    const int tapsBefore = countTraced("effect", "tap button.mp3");
    tap(kHintX, kHintY);
    wait(2.0);
    // Two seconds into the lock this tap must be lost altogether: no second hint and no second tap
    // sound.
    tap(kHintX, kHintY);
    EXPECT_EQ(level->hints, 1);
    EXPECT_EQ(countTraced("effect", "tap button.mp3"), tapsBefore + 1);
    EXPECT_EQ(level->hintButton()->getOpacity(), 200);

    // Together with the 2 s above this makes 5.1 s, just past the lock. The button must be back at
    // full opacity and full size before it gives the next hint.
    wait(3.1);
    EXPECT_EQ(level->hintButton()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(level->hintButton()->getScaleX(), 1.0f);
    tap(kHintX, kHintY);
    EXPECT_EQ(level->hints, 2);
}

TEST_F(LevelFrameworkTest, TouchesReachTheLevelOnlyOnceTheOverlayHasClosed) {
    test_level* level = start(LevelSetup::of(1));
    wait(1.1);
    tap(200, 600);
    EXPECT_EQ(level->touches, 0);
    closeOverlay(level);
    tap(200, 600);
    // One touch in total also shows that the taps which closed the overlay did not leak through to
    // the level.
    EXPECT_EQ(level->touches, 1);
}

// Setup 1 has an overlay and a hint button, setup 3 the overlay without the button, and setup 7
// neither overlay nor time display. The add order is compared exactly, so a changed build order
// fails here.
TEST_F(LevelFrameworkTest, BuildOrderGlobalsAndStartValuesPerSetup) {
    struct Case {
        int level;
        std::vector<std::string> adds;
    };
    const Case cases[] = {
        {1, {"setting_panel z=10000", "common_class z=1000", "Hand_Indication z=1000"}},
        {3, {"Hand_Indication z=1000", "setting_panel z=10000", "common_class z=1000"}},
        {7, {"setting_panel z=1000", "Hand_Indication z=1000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        lv::trace::clear();
        // Start values chosen to show who writes what: TotalTime goes from 7 to 150 with a
        // countdown and stays 7 in level 7, while how_open goes from 1 to 0 in level 7 alone.
        TotalTime = 7;
        how_open = 1;
        isExitPopupVisible = true;
        test_level* level = start(LevelSetup::of(c.level));
        EXPECT_THAT(traced("add"), ElementsAreArray(c.adds));
        EXPECT_EQ(level->getAnchorPoint(), lv::Vec2(0.5f, 1.0f));
        if (c.level == 7) {
            EXPECT_EQ(level_7_setting, level->settings());
            EXPECT_EQ(level_7_hand, level->hand());
            EXPECT_EQ(level->timeLabel(), nullptr);
            EXPECT_EQ(TotalTime, 7);
            EXPECT_EQ(how_open, 0);
            EXPECT_FALSE(isExitPopupVisible);
        } else {
            common_class* overlay = c.level == 1 ? level_1_comman : level_3_comman;
            Hand_Indication* hand = c.level == 1 ? level_1_hand : level_3_hand;
            EXPECT_EQ(overlay, level->overlay());
            EXPECT_EQ(hand, level->hand());
            EXPECT_EQ(comman_setting, level->settings());
            EXPECT_EQ(TotalTime, 150);
            EXPECT_EQ(how_open, 1);
            EXPECT_EQ(level->timeLabel()->getString(), "00:00");
            EXPECT_EQ(level->timeIcon()->getPosition(),
                      c.level == 1 ? lv::Vec2(917, 731) : lv::Vec2(928, 40));
            EXPECT_EQ(level->hintButton() != nullptr, c.level == 1);
        }
    }
}

TEST_F(LevelFrameworkTest, EveryLevelsTimeDisplayLiesWhollyOnTheScreen) {
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        test_level* level = start(LevelSetup::of(n));
        lv::Sprite* icon = level->timeIcon();
        // Setups without a time display have nothing to measure.
        if (!icon) continue;
        const lv::Rect box = icon->getBoundingBox();
        // An empty box could pass the four edge checks without showing anything, so the icon must
        // have a real width first.
        ASSERT_GT(box.size.width, 0);
        EXPECT_GE(box.minX(), 0);
        EXPECT_LE(box.maxX(), 1024);
        EXPECT_GE(box.minY(), 0);
        EXPECT_LE(box.maxY(), 768);
    }
}

TEST_F(LevelFrameworkTest, OwnSettingsPanelTakesTheBackKeyTwoSecondsAfterTheBuild) {
    start(LevelSetup::of(7));
    wait(1.5);
    back();
    wait(0.3);
    EXPECT_FALSE(isExitPopupVisible);
    // The first press came at 1.5 s and was ignored. This wait brings the second to 1.5 + 0.3 +
    // 0.5 = 2.3 s, past the two seconds; the third press then closes the popup.
    wait(0.5);
    back();
    wait(0.3);
    EXPECT_TRUE(isExitPopupVisible);
    back();
    EXPECT_FALSE(isExitPopupVisible);
    EXPECT_EQ(host().count("Show_Banner"), 1u);
}

TEST_F(LevelFrameworkTest, BackKeyDoesNothingUnderTheCompleteOrFailedLayer) {
    struct Case {
        int level;
        bool failed;
    };
    for (const Case c : {Case{1, false}, Case{1, true}, Case{7, false}}) {
        SCOPED_TRACE(::testing::Message() << c.level << (c.failed ? " failed" : " complete"));
        // Host calls from the round before must not count towards the zeros checked below.
        host().clear();
        test_level* level = start(LevelSetup::of(c.level));
        if (c.level == 1) {
            // With one second left, the failed case gets its layer within the 1.1 s wait below,
            // while the complete case puts its own layer on before that second is up.
            TotalTime = 1;
            closeOverlay(level);  // the back key is on from 2 s after continue 1
        } else {
            // Past the panel's two-second delay, so the back key would open the popup here if no
            // result layer were on top.
            wait(2.5);
        }
        if (c.failed) {
            wait(1.1);
            ASSERT_NE(level->failedLayer(), nullptr);
        } else {
            level->call_level_complete();
        }
        wait(1.5);  // past the result layer's own input pause
        back();
        wait(0.5);
        EXPECT_FALSE(isExitPopupVisible);
        EXPECT_EQ(host().count("hide_Banner"), 0u);
        EXPECT_EQ(host().count("Show_Box_Landscape_Right"), 0u);
    }
}

TEST_F(LevelFrameworkTest, ExitPopupIsHiddenBeforeAResultLayerGoesOnTop) {
    for (const bool failed : {true, false}) {
        SCOPED_TRACE(failed ? "failed" : "complete");
        lv::trace::clear();
        test_level* level = start(LevelSetup::of(1));
        // Leaves time to open the popup first. In the failed round the waits of 0.3 and 3 s then
        // carry the countdown past zero with the popup still open.
        TotalTime = 3;
        closeOverlay(level);
        back();
        wait(0.3);
        ASSERT_TRUE(isExitPopupVisible);
        if (failed) {
            wait(3);
        } else {
            level->call_level_complete();
        }
        EXPECT_FALSE(isExitPopupVisible);
        // Trace positions stand for order: the host calls that put the popup away must come before
        // the line that adds the result layer.
        const int added = lineOf("add", failed ? "Level_Feild" : "Level_Complate");
        ASSERT_GE(added, 0);
        EXPECT_LT(lineOf("host", "Show_Banner"), added);
        EXPECT_LT(lineOf("host", "Hide_Box"), added);
        // A line that is not found gives a negative position, which would pass the less-than check
        // above, so the banner line must also exist.
        EXPECT_GE(lineOf("host", "Show_Banner"), 0);
        wait(1.5);  // the result layer's input pause ends before the next round
    }
}

TEST_F(LevelFrameworkTest, VoicesDrawFreshFromTheSharedGenerator) {
    for (const int like : {1, 3}) {
        SCOPED_TRACE(like);
        lv::trace::clear();
        test_level* level = start(LevelSetup::of(like));
        // Seeded after the level is built, so draws made during the build cannot shift the
        // sequence.
        lv::random::seed(2024);
        for (int i = 0; i < 12; ++i) {
            level->appriciation();
            // Runs at i = 0, 3, 6 and 9, after praises 1, 4, 7 and 10, so 12 praises and 4 wrong
            // voices make the 16 entries below. Both kinds draw from one generator, so the order
            // of the calls decides the voices.
            if (i % 3 == 0) level->wrong_appriciation();
        }
        // Seed 2024's draws: praise 5 5 6 2 1 7 2 1 1 6 5 5, wrong 4 3 4 4 (after praises 1, 4, 7,
        // 10).
        std::vector<std::string> expected = {
            "perfect.mp3",   "girl-oops-try-again.mp3", "perfect.mp3", "Vary_Good.mp3",
            "Excellent.mp3", "wrong_ans123.mp3",        "amzing.mp3",  "Well_Done.mp3",
            "Excellent.mp3", "girl-oops-try-again.mp3", "amzing.mp3",  "amzing.mp3",
            "Vary_Good.mp3", "girl-oops-try-again.mp3", "perfect.mp3", "perfect.mp3"};
        if (like == 3) {  // level 3 silences every effect before a wrong voice
            // Goes from the back, because each insert moves everything after it: putting the entry
            // at 1 first would push the wrong voice at 5 to 6.
            for (size_t i : {13u, 9u, 5u, 1u})
                expected.insert(expected.begin() + long(i), "stopall");
        }
        EXPECT_EQ(voicesPlayed(), expected);
    }
}

TEST_F(LevelFrameworkTest, LoopingEffectStopsWhenTheLevelIsReplaced) {
    test_level* level = start(LevelSetup::of(1));
    // Copied out so the checks after the scene change need not touch the level, which may be gone
    // by then.
    const unsigned footsteps = level->footsteps;
    wait(1.0);
    EXPECT_TRUE(audio().isEffectPlaying(footsteps));
    lv::Director::getInstance()->replaceSceneWithFade(lv::Scene::create(), 1.0);
    // One frame into a fade of one second: the loop must stop when the change starts, not when the
    // fade is over.
    frames(1);
    EXPECT_EQ(countTraced("effect", "stop id=" + std::to_string(footsteps)), 1);
    EXPECT_FALSE(audio().isEffectPlaying(footsteps));
}

}  // namespace

TEST_F(LevelFrameworkTest, ADragBelongsToItsFingerAndGoesHomeWhenItCannotEnd) {
    test_level* level = start(LevelSetup::of(1));
    closeOverlay(level);
    lv::Sprite* box = level->box;

    // Finger 0 lifts the box; finger 1 can neither take it nor move it.
    down(300, 300, 0);
    frames(1);
    EXPECT_EQ(level->held(), box);
    EXPECT_EQ(box->getLocalZOrder(), 900);
    down(300, 300, 1);
    // Finger 1 moves first and finger 0 after it; the box must end at finger 0's point, and
    // lifting finger 1 must not let go of it.
    move(200, 500, 1);
    frames(1);
    move(350, 250, 0);
    frames(1);
    EXPECT_EQ(box->getPosition(), lv::Vec2(350, 250));
    up(200, 500, 1);
    frames(1);
    EXPECT_EQ(level->held(), box);

    // Its own release puts it back, at its old z.
    up(350, 250, 0);
    frames(1);
    EXPECT_EQ(level->held(), nullptr);
    EXPECT_EQ(box->getPosition(), lv::Vec2(300, 300));
    EXPECT_EQ(box->getLocalZOrder(), 3);
    EXPECT_EQ(level->wentHome, 1);

    // The level switching input off puts it back at once.
    down(300, 300, 0);
    move(320, 280, 0);
    frames(1);
    level->Touch_Disable();
    EXPECT_EQ(level->held(), nullptr);
    EXPECT_EQ(box->getPosition(), lv::Vec2(300, 300));
    level->Touch_Enable();

    // A release lost while another layer had input off: the finger's next touch sends it home
    // before the level sees that touch.
    down(300, 300, 0);
    move(320, 280, 0);
    frames(1);
    // With the dispatcher off the release below is not delivered, so the level still believes the
    // finger holds the box.
    lv::Director::getInstance()->getEventDispatcher().setEnabled(false);
    up(320, 280, 0);
    frames(1);
    lv::Director::getInstance()->getEventDispatcher().setEnabled(true);
    EXPECT_EQ(level->held(), box);
    down(600, 600, 0);
    frames(1);
    EXPECT_EQ(level->held(), nullptr);
    EXPECT_EQ(box->getPosition(), lv::Vec2(300, 300));
    // Three returns so far: the finger's own release, input switched off, and the lost release
    // made good by the next touch.
    EXPECT_EQ(level->wentHome, 3);

    // Dropped on a target it stays where it is, still lifted.
    up(600, 600, 0);
    down(300, 300, 0);
    move(500, 500, 0);
    frames(1);
    // Called before the finger lifts, so the release finds nothing held and the box keeps both its
    // place and z 900.
    level->dropHeld();
    up(500, 500, 0);
    frames(1);
    EXPECT_EQ(box->getPosition(), lv::Vec2(500, 500));
    EXPECT_EQ(box->getLocalZOrder(), 900);
}

TEST_F(LevelFrameworkTest, TasksCountWithTheLevelsLogLineUntilTheLastOne) {
    LevelSetup setup = LevelSetup::of(1);
    setup.tasks = 2;
    setup.taskLog = "found %d";
    test_level* level = start(setup);
    EXPECT_FALSE(level->countTask());
    // countTask returns true on the call that completes the setup's tasks, here the second of two.
    EXPECT_TRUE(level->countTask());
    EXPECT_EQ(level->tasksDone(), 2);
    EXPECT_THAT(logLines(), ElementsAre("found 1", "found 2"));

    lv::trace::clear();
    setup.taskLog = nullptr;  // a level without a log line of its own
    level = start(setup);
    level->countTask();
    EXPECT_THAT(logLines(), ElementsAre());
}

TEST_F(LevelFrameworkTest, AHintGoesToTheFirstOpenTaskOfTheOrder) {
    test_level* level = start(LevelSetup::of(1));
    bool open[3] = {true, false, true};
    std::vector<int> shown;
    std::vector<test_level::Hint> rows;
    for (int i = 0; i < 3; ++i) {
        // open is captured by reference, so closing a task later changes what its row answers; i
        // is captured by value, so each row keeps its own number.
        rows.push_back({[&open, i] { return open[i]; }, [&shown, i] { shown.push_back(i); }});
    }
    level->setHints(std::move(rows));
    const int order[] = {1, 2, 0};
    const int outOfTable[] = {7, -1, 0};
    EXPECT_TRUE(level->showFirstOpenHint(order));  // 1 is done: 2
    // The table has rows 0 to 2, so 7 and -1 must be skipped without being looked up, and row 0 is
    // shown.
    EXPECT_TRUE(level->showFirstOpenHint(outOfTable));
    open[0] = open[2] = false;
    // With no open task the call reports false and shows nothing, so shown still holds just the 2
    // and 0 from before.
    EXPECT_FALSE(level->showFirstOpenHint(order));
    EXPECT_THAT(shown, ElementsAre(2, 0));
}

TEST_F(LevelFrameworkTest, DelayedCallsStackOrReplaceByKey) {
    test_level* level = start(LevelSetup::of(1));
    std::vector<double> stacked, replaced;
    const double t0 = now();
    level->after(1.0f, [&] { stacked.push_back(now()); });
    level->afterOnly(7, 1.0f, [&] { replaced.push_back(now()); });
    wait(0.5);
    level->after(1.0f, [&] { stacked.push_back(now()); });
    level->afterOnly(7, 1.0f, [&] { replaced.push_back(now()); });  // the first never runs
    // The callbacks write to local vectors through references, so this waits until all of them are
    // due, 2.5 s after t0.
    wait(2.0);
    ASSERT_EQ(stacked.size(), 2u);
    EXPECT_NEAR(stacked[0] - t0, 1.0, 1e-6);
    EXPECT_NEAR(stacked[1] - t0, 1.5, 1e-6);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_NEAR(replaced[0] - t0, 1.5, 1e-6);
}

TEST_F(LevelFrameworkTest, HitsTakeTheBoxOrACircleAroundThePoint) {
    test_level* level = start(LevelSetup::of(1));
    // Taken as a copy before the box is scaled to nothing, so its old centre can still be used as
    // the last test point.
    const lv::Rect box = level->box->getBoundingBox();
    struct Case {
        lv::Vec2 point;
        float radius;
        bool hit;
    };
    // The corner cases tell a true circle from a box widened by the radius: 15 to the side and 15
    // up is within 20 on each axis, yet 15 * 1.414 = 21.2 away. At 14 and 14 the distance is 19.8,
    // a hit.
    const Case cases[] = {
        {{box.midX(), box.midY()}, 0, true},
        {{box.maxX() + 10, box.midY()}, 0, false},
        {{box.maxX() + 10, box.midY()}, 20, true},        // the circle reaches the edge
        {{box.maxX() + 15, box.maxY() + 15}, 20, false},  // past the corner: 21.2 away
        {{box.maxX() + 14, box.maxY() + 14}, 20, true},   // 19.8 away
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelBase::hits(level->box, c.point, c.radius), c.hit)
            << c.point.x << "," << c.point.y << " r " << c.radius;
    }
    level->box->setScale(0);  // a box of no size is never hit
    EXPECT_FALSE(LevelBase::hits(level->box, {box.midX(), box.midY()}, 20));
}
