// The samples of the screens that every scenario passes through, for the pictures' tables of the
// scenario tests (tests/support/pictures.h): points of their layouts on backgrounds, panels and
// buttons, whose colours are the art's. A change of that art edits these lines only.
#pragma once

#include <vector>

#include "tests/support/pictures.h"

namespace lv::test {

// Level select: the centred icon's card at (512, 384), the next arrow slid to (966, 360).
inline const std::vector<Sample> kLevelSelect = {
    kBanner,
    {"the centred icon's card", 400, 300, {250, 236, 215}},
    {"the next arrow", 966, 325, {240, 159, 51}},
};

// The story overlay's story panel, then its instruction panel, over a level.
inline const std::vector<Sample> kStoryPanel = {
    kBanner,
    {"the story panel", 512, 485, {254, 238, 217}},
    {"the story panel's border", 160, 600, {228, 210, 188}},
};
inline const std::vector<Sample> kInstructionPanel = {
    kBanner,
    {"the instruction panel", 512, 485, {248, 242, 219}},
    {"the instruction panel's title band", 512, 620, {87, 207, 196}},
};

// The settings panel's buttons fanned out in their column at the left edge (level list, sound,
// more games).
inline const std::vector<Sample> kSettingsColumn = {
    {"the level-list button", 40, 608, {245, 178, 90}},
    {"the sound button", 35, 512, {101, 206, 196}},
    {"the more-games button", 35, 416, {195, 178, 222}},
};

// The same buttons in a row along the top, as every panel has them once a dress-up level has
// been built.
inline const std::vector<Sample> kSettingsRow = {
    {"the sound button", 225, 690, {88, 199, 188}},
    {"the more-games button", 320, 690, {188, 170, 216}},
};

// The exit popup over a level: the box ad on the television's screen, its yes and no buttons,
// the question's panel below (the banner hidden: the screens take the whole frame).
inline const std::vector<Sample> kExitPopup = {
    {"the box ad on the screen", 330, 380, {58, 84, 112}},
    {"the television", 160, 160, {115, 64, 34}},
    {"the yes button", 780, 528, {110, 183, 111}},
    {"the no button", 780, 368, {244, 147, 131}},
};

// The level complete layer at rest: the panel at (512, 384), the star strip at (512, 474), the
// three buttons at y 278.
inline const std::vector<Sample> kComplete = {
    kBanner,
    {"the popup panel", 300, 330, {249, 238, 220}},
    {"the star strip's middle star", 512, 474, {255, 201, 60}},
    {"the level-select button", 402, 278, {198, 138, 67}},
    {"the replay button", 515, 278, {155, 207, 246}},
    {"the next button", 600, 278, {116, 169, 110}},
};
// After the last level: no next button, the panel shows where it would be.
inline const std::vector<Sample> kCompleteLast = {
    kBanner,
    {"the popup panel", 300, 330, {249, 238, 220}},
    {"the star strip's middle star", 512, 474, {255, 201, 60}},
    {"the level-select button", 402, 278, {198, 138, 67}},
    {"the replay button", 515, 278, {155, 207, 246}},
    {"the panel where no next button is", 600, 278, {248, 236, 220}},
};

// `base` with `more` after it.
inline std::vector<Sample> with(std::vector<Sample> base, const std::vector<Sample>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

}  // namespace lv::test
