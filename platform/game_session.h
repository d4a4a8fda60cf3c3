// One run of the game on the desktop: the view (a window, or an offscreen context when
// headless), the stand-in host, audio, the key-value folder, the seed and the trace, then the
// start-up entry and launch; after that it steps frames for a script or for the player.
// Relies on SDL2 for the window and events, and on the engine's gl and null renderers.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/options.h"
#include "platform/script.h"

namespace lv {
class GraphicsContext;
class Renderer;
class LocalHost;
}  // namespace lv
class StandInHost;
class HostViewDrawer;

class GameSession {
  public:
    explicit GameSession(RunnerOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Everything up to and including launch. False, with the reason, when the run cannot start.
    bool start(std::string& error);

    // Plays a checked script; returns the exit status (0, or 1 when a command failed).
    int play(const Script& script);
    // The player's loop until the window closes or the player quits. Returns the exit status.
    int runWindow();

    // One frame of 1/60 s; in a window it also handles the window's events and shows the frame.
    void frame();
    bool quitting() const { return quit_; }

    const std::string& dataDir() const { return dataDir_; }
    StandInHost* standIn() const { return standIn_.get(); }

  private:
    void pumpEvents();
    void setBackground(bool background);
    bool openView(std::string& error);

    RunnerOptions options_;
    std::string dataDir_;
    std::FILE* traceFile_ = nullptr;
    bool ownTraceFile_ = false;
    bool videoStarted_ = false;
    std::unique_ptr<lv::GraphicsContext> context_;
    std::unique_ptr<lv::Renderer> nullRenderer_;
    std::unique_ptr<HostViewDrawer> drawer_;
    std::unique_ptr<StandInHost> standIn_;
    bool quit_ = false;
    bool background_ = false;
    bool pointerDown_ = false;
};

// The whole desktop program: flags, then a window or a headless script. Returns the exit status.
int runLumivale(int argc, char** argv);
