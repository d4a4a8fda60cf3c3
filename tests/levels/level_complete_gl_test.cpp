// The level-complete layer drawn on the offscreen GL backend over a plain test level, once the
// fall-in and the star strip have finished. The frames go to screenshots/ in the build folder
// to look at; the pixels checked are what a player would miss first: the dimmed level, the
// buttons and how far the star strip has filled.
#include <gtest/gtest.h>

#include "levels/level_complate.h"
#include "tests/levels/result_layer_fixture.h"

namespace {

class LevelCompleteGl : public lv::test::ResultLayerGl<Level_Complate, 1200> {
  protected:
    // Past the fall-in and the star strip's 3.0 s; the level-list and next buttons probed.
    Level_Complate* open(int level, int totalTime) {
        return ResultLayerGl::open(level, totalTime, 3.2, {{402, 278}, {628, 278}});
    }
    // A filled star is golden; the shadow under it is grey.
    static bool golden(lv::Color4B c) { return c.r > 180 && c.g > 120 && c.b < c.g - 60; }
};

TEST_F(LevelCompleteGl, HalfTheStarsOverTheDimmedLevel) {
    open(4, 75);
    screenshot("level_complete_look.png");
    expectDimmedLevelUnderButtons();
    // Half the strip: the left star filled, the right one only its shadow.
    EXPECT_TRUE(golden(pixel(404, 473)));
    EXPECT_FALSE(golden(pixel(620, 473)));
}

TEST_F(LevelCompleteGl, FullStripAndNoNextButtonOnLevelEight) {
    open(8, 0);
    screenshot("level_complete_level_8_look.png");
    EXPECT_TRUE(golden(pixel(404, 473)));
    EXPECT_TRUE(golden(pixel(620, 473)));
    // Where Next would stand, only the panel shows.
    EXPECT_EQ(pixel(628, 278), pixel(700, 278));
}

}  // namespace
