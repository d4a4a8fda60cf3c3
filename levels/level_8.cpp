// The second dress-up scene: level 7's row with what differs. The lists stand a little further
// left, their pictures 20 apart in containers 11.7 pictures high, and each list's burst goes off
// where its garment is worn.
#include "levels/level_8.h"

#include "levels/level_7.h"

const DressUp& level_8::row() {
    static const DressUp kRow = [] {
        DressUp d = level_7::row();
        d.level = 8;
        d.skeleton = "Level_8";
        d.sound = "sound_8.mp3";
        d.left = {"Boy_pant_%d.png", "Pant/%d", {25, 40}, {453, 310}};
        d.right = {"Boy_tshirt_%d.png", "T_Shirt/%d", {865, 40}, {453, 436}};
        d.picturesHigh = 11.7;
        d.gap = 20;
        return d;
    }();
    return kRow;
}
