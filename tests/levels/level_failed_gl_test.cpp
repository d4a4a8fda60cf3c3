// The level-failed layer drawn on the offscreen GL backend over a plain test level, once it has
// fallen in. The frame goes to screenshots/ in the build folder to look at; the pixels checked
// are what a player would miss first: the dimmed level and the two buttons.
#include <gtest/gtest.h>

#include "levels/level_feild.h"
#include "tests/levels/result_layer_fixture.h"

namespace {

using LevelFailedGl = lv::test::ResultLayerGl<Level_Feild, 1100>;

TEST_F(LevelFailedGl, GameOverWithTwoButtonsOverTheDimmedLevel) {
    // The countdown has run out; the fall-in is over 1.2 s after the layer went on.
    open(4, 0, 1.2, {{411, 309}, {603, 305}});
    screenshot("level_failed_look.png");
    expectDimmedLevelUnderButtons();
}

}  // namespace
