// The first dress-up scene's row: the girl's blouses (B_n) and skirts (D_n), one picture under
// another in containers ten pictures high.
#include "levels/level_7.h"

const DressUp& level_7::row() {
    static const DressUp kRow = [] {
        DressUp d;
        d.level = 7;
        d.skeleton = "Level_7";
        d.sound = "sound_7.mp3";
        d.left = {"B_%d.png", "B_%d", {30, 40}, {489, 438}};
        d.right = {"D_%d.png", "D_%d", {873, 40}, {489, 438}};
        d.picturesHigh = 10;
        d.gap = 0;
        return d;
    }();
    return kRow;
}
