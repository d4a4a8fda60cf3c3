// The desktop runner's command line: every flag, its default and the usage text. Parsing only;
// what the flags do is up to the session that runs the game. Relies on the standard library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RunnerOptions {
    bool headless = false;
    bool noDraw = false;  // headless on the null renderer: no GL context at all
    std::string script;   // empty: none
    std::string trace;    // empty: standard output when headless, none in a window; "-" stdout
    std::optional<uint32_t> seed;  // none: fixed when headless, from the clock in a window
    std::string dataDir;           // empty: the user's data folder (window) or a new temporary one
    std::string assets;            // empty: the assets folder beside the executable
    int frameHeight = 768;         // the device frame is 4:3 at this height
    int bannerHeight = 90;         // the stand-in host's banner, device pixels
    bool noHost = false;
    bool mute = false;
    bool fullscreen = false;  // the window starts fullscreen (F11 and Alt+Enter toggle it)
    std::string record;       // empty: none; else the player's session is written there as a script
    int rounds = 1;           // the script is played this many times in a row, each round going on
                              // from where the one before left the game
    bool realSpeed = false;   // in a window, a script plays at the game's own pace to be watched
    std::string frameStats;   // empty: none; else each shown frame's interval and CPU time there
    bool drawShotsOnly = false;  // headless, drawing only the frames that screenshots take
    bool finishFrames = false;   // headless, every frame drawn to its end before the next
    bool help = false;
    bool version = false;

    int frameWidth() const { return (frameHeight * 4 + 1) / 3; }
};

struct ParsedOptions {
    RunnerOptions options;
    std::string error;  // empty when the command line was good
};

ParsedOptions parseRunnerOptions(const std::vector<std::string>& args);
std::string runnerUsage();
// "lumivale VERSION", one line.
std::string runnerVersion();
