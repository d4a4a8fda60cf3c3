// The application object the engine drives: launch (view, frame interval, design resolution,
// first-run keys, the frame height, background music, the bottom banner, the loading screen),
// background and foreground. Exactly one lives per process, held by the native start-up entry.
#pragma once

#include "engine/core/application.h"

class GameApplication : public lv::Application {
  public:
    // Fills the level routing table (fillLevelRoutes) before anything can route.
    GameApplication();
    ~GameApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
};

// Puts every built level's scene factory into its routing slot; the application does it when it
// is made, and game tests whose routes lead into real levels call it themselves.
void fillLevelRoutes();

// The native start-up entry the host calls when it loads the library (the desktop runner calls it
// too): logs a debug line and creates the one GameApplication, replacing an earlier one.
extern "C" void lumivale_native_startup();

// The instance the start-up entry made (nullptr before it ran).
GameApplication* currentGameApplication();
