// Definitions and load-time values of the game's globals.
#include "common/globals.h"

#include "engine/audio/audio.h"

// resetGameGlobals repeats these start values by hand, so a changed value or a new global has to
// be entered in both places.
int which_level = 1;
int levelNo = -1;
int how_open = 1;
int isSound = 1;
int TotalTime = 0;
bool isExitPopupVisible = false;
bool isFirstTimeLoad = false;
int isFullAdShow = 0;
float heightY = 0;
const char* AppActivityClassName = "com/quillon/lumivale/AppActivity";

common_class* level_1_comman = nullptr;
common_class* level_2_comman = nullptr;
common_class* level_3_comman = nullptr;
common_class* Level_4_comman = nullptr;
common_class* level_5_comman = nullptr;
common_class* level_6_comman = nullptr;
Hand_Indication* level_1_hand = nullptr;
Hand_Indication* level_3_hand = nullptr;
Hand_Indication* Level_4_hand = nullptr;
Hand_Indication* level_5_hand = nullptr;
Hand_Indication* level_6_hand = nullptr;
Hand_Indication* level_7_hand = nullptr;
Hand_Indication* level_8_hand = nullptr;
setting_panel* comman_setting = nullptr;
setting_panel* level_7_setting = nullptr;
setting_panel* level_8_setting = nullptr;
PixelCollision* pixColor = nullptr;

void resetGameGlobals() {
    which_level = 1;
    levelNo = -1;
    how_open = 1;
    isSound = 1;
    TotalTime = 0;
    isExitPopupVisible = false;
    isFirstTimeLoad = false;
    isFullAdShow = 0;
    heightY = 0;
    // Only forgotten, not deleted: the scene owns these objects.
    level_1_comman = level_2_comman = level_3_comman = Level_4_comman = level_5_comman =
        level_6_comman = nullptr;
    level_1_hand = level_3_hand = Level_4_hand = level_5_hand = level_6_hand = level_7_hand =
        level_8_hand = nullptr;
    comman_setting = level_7_setting = level_8_setting = nullptr;
    pixColor = nullptr;
}

// Nothing calls this when isSound changes, so whoever sets the flag must call it too;
// resetGameGlobals sets isSound to 1 but leaves the volumes as they were. Any value other than 1
// mutes. With no backend installed, lv::audio() opens the SDL one here.
void applySoundVolumes() {
    lv::audio().setBackgroundMusicVolume(isSound == 1 ? 0.4f : 0.0f);
    lv::audio().setEffectsVolume(isSound == 1 ? 1.0f : 0.0f);
}
