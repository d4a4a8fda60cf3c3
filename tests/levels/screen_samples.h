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
    {"the story panel's pink frame", 118, 428, {231, 120, 147}},
};
inline const std::vector<Sample> kInstructionPanel = {
    kBanner,
    {"the instruction panel", 512, 485, {248, 242, 219}},
    {"the instruction panel's title band", 512, 616, {87, 207, 196}},
};

// The settings panel's buttons fanned out in their column at the left edge (level list, sound,
// more games).
inline const std::vector<Sample> kSettingsColumn = {
    {"the level-list button", 37, 608, {245, 178, 90}},
    {"the sound button", 32, 512, {99, 204, 194}},
    {"the more-games button", 32, 416, {193, 177, 221}},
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
    {"the star strip's middle star", 512, 474, {255, 206, 79}},
    {"the level-select button", 418, 248, {238, 157, 47}},
    {"the replay button", 515, 278, {155, 207, 246}},
    {"the next button", 594, 271, {115, 186, 117}},
};
// After the last level: no next button, the panel shows where it would be.
inline const std::vector<Sample> kCompleteLast = {
    kBanner,
    {"the popup panel", 300, 330, {249, 238, 220}},
    {"the star strip's middle star", 512, 474, {255, 206, 79}},
    {"the level-select button", 418, 248, {238, 157, 47}},
    {"the replay button", 515, 278, {155, 207, 246}},
    {"the panel where no next button is", 600, 278, {248, 236, 220}},
};

// The level failed layer: the panel at (512, 384), its two buttons at (411, 309) and (603, 305).
inline const std::vector<Sample> kFailed = {
    kBanner,
    {"the popup panel", 512, 384, {250, 239, 220}},
    {"the level-select button", 380, 309, {248, 180, 88}},
    {"the replay button", 570, 309, {158, 208, 247}},
};

// ---- the levels' own screens ------------------------------------------------------------------

// Level 1's room.
inline const std::vector<Sample> kRoom = {
    kBanner,
    {"the wall", 760, 620, {246, 176, 155}},
    {"the floor", 856, 180, {204, 122, 77}},
    {"the rug", 520, 60, {242, 109, 143}},
};

// Level 2's kitchen, and its tiles while no panel darkens them.
inline const std::vector<Sample> kKitchen = {
    kBanner,
    {"the cupboards under the worktop", 376, 140, {217, 138, 78}},
    {"the wall cupboards", 424, 700, {242, 184, 114}},
    {"the window", 904, 660, {124, 201, 241}},
};
inline constexpr Sample kKitchenTiles = {"the tiles", 40, 420, {255, 248, 230}};

// Level 3: his office on the left and her room on the right, the chat's phone between them.
inline const std::vector<Sample> kChat = {
    kBanner,
    {"his wall", 40, 420, {190, 215, 234}},
    {"his desk", 136, 100, {137, 81, 43}},
    {"her wall", 856, 420, {251, 198, 209}},
    {"her sofa", 904, 220, {191, 71, 121}},
    {"the chat's title bar on the phone", 520, 700, {242, 109, 143}},
};

// Level 4: the room's wall and floor under the wardrobe, and each half of the wardrobe shut
// behind its glass door or open on what hangs inside.
inline const std::vector<Sample> kPackingRoom = {
    kBanner,
    {"the wall", 40, 380, {255, 213, 182}},
    {"the floor", 376, 140, {186, 124, 78}},
};
inline constexpr Sample kLeftShut = {"the left half behind its door", 330, 620, {203, 216, 221}};
inline constexpr Sample kLeftOpen = {"the left half open", 330, 620, {98, 68, 53}};
inline constexpr Sample kRightShut = {"the right half behind its door", 880, 620, {203, 216, 221}};
inline constexpr Sample kRightOpen = {"the right half open", 874, 620, {98, 68, 53}};

// Level 5: the desk in the open with his or her photo on the computer; darkened under a sheet
// layer's backdrop, with a passport or a sheet in the frame of its colour.
inline const std::vector<Sample> kDesk = {
    kBanner,
    {"the wall", 40, 500, {251, 232, 207}},
    {"the desk", 500, 120, {175, 117, 74}},
    {"the window", 320, 600, {171, 219, 254}},
};
inline constexpr Sample kHisPhoto = {"his photo on the computer", 160, 215, {140, 155, 165}};
inline constexpr Sample kHerPhoto = {"her photo on the computer", 160, 215, {46, 196, 182}};
inline const std::vector<Sample> kUnderTheSheet = {
    kBanner,
    {"the wall under the backdrop", 40, 500, {113, 105, 93}},
    {"the desk under the backdrop", 500, 120, {79, 53, 33}},
};
inline const std::vector<Sample> kPassport = {
    {"the passport's page", 240, 330, {246, 238, 221}},
    {"the window under the backdrop", 320, 600, {77, 99, 115}},
};
inline const std::vector<Sample> kHisSheet = {
    {"his sheet", 240, 330, {239, 240, 217}},
    {"his sheet's frame", 320, 596, {87, 207, 196}},
};
inline const std::vector<Sample> kHerSheet = {
    {"her sheet", 240, 330, {254, 234, 214}},
    {"her sheet's frame", 320, 596, {244, 137, 165}},
};

// Level 6's waterside (the path, the lake, the grass) and its love meter along the bottom,
// empty or filled at its left and right.
inline const std::vector<Sample> kWaterside = {
    kBanner,
    {"the path", 88, 220, {240, 215, 159}},
    {"the lake", 40, 500, {72, 144, 216}},
    {"the grass", 328, 300, {126, 202, 97}},
};
inline constexpr Sample kMeterLeftEmpty = {"the meter's left, empty", 400, 28, {246, 214, 224}};
inline constexpr Sample kMeterLeftFilled = {"the meter's left, filled", 400, 28, {252, 141, 173}};
inline constexpr Sample kMeterRightEmpty = {"the meter's right, empty", 680, 28, {246, 214, 224}};
inline constexpr Sample kMeterRightFilled = {"the meter's right, filled", 680, 28, {235, 63, 105}};

// Levels 7 and 8: the waterside with the two list panels and Done.
inline const std::vector<Sample> kDressUp = {
    kBanner,
    {"the grass", 376, 140, {115, 193, 94}},
    {"the lake", 616, 460, {59, 137, 214}},
    {"the left panel's frame", 35, 341, {179, 120, 80}},
    {"the right panel's frame", 990, 341, {164, 125, 68}},
    {"Done", 922, 712, {104, 180, 106}},
};

// `base` with `more` after it.
inline std::vector<Sample> with(std::vector<Sample> base, const std::vector<Sample>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

}  // namespace lv::test
