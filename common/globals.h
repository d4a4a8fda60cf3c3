// The game's process-wide state: plain globals that every screen reads and writes, with the
// initial values they take when the library loads. Only main-thread code touches them.
#pragma once

class common_class;
class Hand_Indication;
class setting_panel;
class PixelCollision;

extern int which_level;  // level chosen or played, 1..8; also the carousel position
extern int levelNo;      // saved progress read at launch; nobody uses it
extern int how_open;     // settings panel layout: 1 column at the left, 0 row at the top
extern int isSound;      // 1 sound on, 0 off; back to 1 at every launch
extern int TotalTime;    // seconds left on the running level's countdown
extern bool isExitPopupVisible;
extern bool isFirstTimeLoad;              // the loading screen has run its start-up pass
extern int isFullAdShow;                  // every second transition pass asks for an interstitial
extern float heightY;                     // device frame height in pixels, read at launch
extern const char* AppActivityClassName;  // JNI path of the host activity class

// Non-owning pointers into the running level's scene; meaningful only while it runs.
extern common_class* level_1_comman;
extern common_class* level_2_comman;
extern common_class* level_3_comman;
extern common_class* Level_4_comman;
extern common_class* level_5_comman;
extern common_class* level_6_comman;
extern Hand_Indication* level_1_hand;
extern Hand_Indication* level_3_hand;
extern Hand_Indication* Level_4_hand;
extern Hand_Indication* level_5_hand;
extern Hand_Indication* level_6_hand;
extern Hand_Indication* level_7_hand;
extern Hand_Indication* level_8_hand;
extern setting_panel* comman_setting;
extern setting_panel* level_7_setting;
extern setting_panel* level_8_setting;
extern PixelCollision* pixColor;

// Applies isSound to the volumes: music 0.4 and effects 1.0 with sound on, both 0 with it off.
// The music keeps playing either way.
void applySoundVolumes();

// Puts every global back to its load-time value (a new launch in the same process, and tests).
void resetGameGlobals();
