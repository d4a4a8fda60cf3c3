// The level-failed layer: the shared panel with "Game_Over.png" above the two buttons. The first
// press switches both button menus off, so one scene change starts however often the player taps.
#include "levels/level_feild.h"

bool Level_Feild::init() {
    if (!layOutPanel("Game_Over.png", {510, 450})) return false;
    addLevelAndReplay({411, 309}, {603, 305});
    fallIn();
    return true;
}
