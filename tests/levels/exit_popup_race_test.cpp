// The exit popup and the result screens never both hold the screen: a back key or a level-list
// press shortly before (or in the very frame of) a complete or a failed screen of a timed level
// either opens the popup that the result then closes, or is withdrawn before the popup opens;
// the result comes either way, no popup is left under it, and the host's banner and box-ad calls
// stay balanced.
#include <gmock/gmock.h>

#include <string>

#include "common/globals.h"
#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "levels/level_1.h"
#include "levels/level_5.h"
#include "screens/setting_panel.h"
#include "tests/support/level_test.h"

namespace {

enum class Result { Complete, Failed };
enum class Ask { BackKey, LevelList };

struct Race {
    Result result;
    Ask ask;
    int framesBefore;  // the ask this many frames before the result's frame (0: the same frame)
};

std::string describe(const Race& r) {
    return std::string(r.result == Result::Complete ? "complete" : "failed") +
           (r.ask == Ask::BackKey ? ", back key " : ", level list ") +
           std::to_string(r.framesBefore) + " frames before";
}

class ExitPopupRace : public lv::test::LevelTest {
  protected:
    // Level 1 playing, its settings buttons fanned out (the level-list button at P1).
    level_1* ready() {
        level_1* level = play<level_1>();
        tap(61, 704);
        wait(2.0);
        return level;
    }

    // Frames until the one in which the result arrives: the complete layer through a 1 s
    // one-shot as the levels schedule it, the failed one through the countdown's next tick with
    // one second left. Returns that frame's number counted from now (its arrival is frame 60).
    int setUpArrival(level_1* level, Result result) {
        if (result == Result::Complete) {
            level->scheduleOnce(&LevelBase::call_level_complete, 1.0f);
            return 60;
        }
        // Right after a tick the next one is 60 frames away.
        const std::string shown = level->timeLabel()->getString();
        int n = 0;
        while (level->timeLabel()->getString() == shown && n++ < 120) frames(1);
        TotalTime = 1;
        return 60;
    }

    // The ask, injected so that it is dispatched in the current frame + `ahead`.
    void ask(Ask kind) {
        lv::Director* d = lv::Director::getInstance();
        if (kind == Ask::BackKey) {
            d->injectKey(lv::kKeyBack, true);
            d->injectKey(lv::kKeyBack, false);
        } else {
            // The menu acts on the release: the press went down the frame before.
            up(61, 608);
        }
    }
};

TEST_F(ExitPopupRace, ABackKeyOrALevelListPressJustBeforeAResultNeverLeavesAPopupUnderIt) {
    std::vector<Race> races;
    for (Result result : {Result::Complete, Result::Failed}) {
        for (Ask a : {Ask::BackKey, Ask::LevelList}) {
            // 0.3 s: the popup has opened; 0.2 s: it would open in the result's frame; 0.1 s;
            // one frame; the same frame.
            for (int before : {18, 12, 6, 1, 0}) races.push_back({result, a, before});
        }
    }
    for (const Race& race : races) {
        SCOPED_TRACE(describe(race));
        level_1* level = ready();
        setting_panel* panel = level->settings();
        const int arrival = setUpArrival(level, race.result);
        frames(arrival - race.framesBefore - 2);
        if (race.ask == Ask::LevelList) down(61, 608);
        frames(1);
        ask(race.ask);
        frames(race.framesBefore + 1);  // the last one is the result's frame
        ASSERT_TRUE(race.result == Result::Complete ? level->completeLayer() != nullptr
                                                    : level->failedLayer() != nullptr);

        wait(2.5);  // the press, the popup's 0.2 s, the result's first second off
        EXPECT_FALSE(isExitPopupVisible);
        EXPECT_EQ(panel->popup()->getScale(), 0);
        EXPECT_EQ(countTraced("host", " hide_Banner "), countTraced("host", " Show_Banner "));
        EXPECT_EQ(countTraced("host", " Show_Box_Landscape_Right "),
                  countTraced("host", " Hide_Box "));
        EXPECT_EQ(countTraced("host", " hide_Banner "), race.framesBefore > 12 ? 1 : 0)
            << "the popup opened only where its press had ended before the result";

        // Under the result the back key opens nothing.
        back();
        wait(0.5);
        EXPECT_FALSE(isExitPopupVisible);
        EXPECT_EQ(countTraced("host", " hide_Banner "), countTraced("host", " Show_Banner "));
        TearDown();
        SetUp();
    }
}

TEST_F(ExitPopupRace, AHintPressedAsThePopupComesTakesNoLockOverIt) {
    Level_5* level = play<Level_5>();
    wait(6.0);  // his sheet open, the hint button shown
    back();
    wait(0.1);
    tap(100, 38);  // within the level-list press
    wait(0.3);
    ASSERT_TRUE(isExitPopupVisible);
    EXPECT_EQ(level->foundTotal(), 0);
    EXPECT_EQ(countTraced("input", "off"), 0);
    back();
    EXPECT_FALSE(isExitPopupVisible);
}

}  // namespace
