// The running level's globals (its overlay or own settings panel, its hint hand, the overlay's
// panel): set from the level's row when it is built, cleared when its scene exits, and left to
// the next level of the same number where that one was built first (a replay).
#include <gmock/gmock.h>

#include "common/globals.h"
#include "engine/core/director.h"
#include "levels/common_class.h"
#include "levels/level_1.h"
#include "levels/level_7.h"
#include "screens/level_screen.h"
#include "tests/support/level_test.h"

namespace {

class LevelGlobals : public lv::test::LevelTest {
  protected:
    void replaceWith(lv::Scene* next) {
        lv::Director::getInstance()->replaceScene(next);
        frames(2);
    }
};

TEST_F(LevelGlobals, PointIntoTheRunningLevelOnly) {
    level_1* first = start<level_1>();
    EXPECT_EQ(level_1_comman, first->overlay());
    EXPECT_EQ(level_1_hand, first->hand());
    EXPECT_EQ(comman_setting, first->settings());

    // A replay builds the new level before the old scene exits: the new one's stay.
    replaceWith(level_1::createScene());
    level_1* second = find<level_1>();
    EXPECT_EQ(level_1_comman, second->overlay());
    EXPECT_EQ(level_1_hand, second->hand());
    EXPECT_EQ(comman_setting, second->settings());

    replaceWith(Level_Screen::createScene());
    EXPECT_EQ(level_1_comman, nullptr);
    EXPECT_EQ(level_1_hand, nullptr);
    EXPECT_EQ(comman_setting, nullptr);

    which_level = 7;
    replaceWith(level_7::createScene());
    EXPECT_EQ(level_7_setting, find<level_7>()->settings());
    EXPECT_EQ(level_7_hand, find<level_7>()->hand());
    replaceWith(Level_Screen::createScene());
    EXPECT_EQ(level_7_setting, nullptr);
    EXPECT_EQ(level_7_hand, nullptr);
}

}  // namespace
