// One run of the game on the desktop: the view (a window, or an offscreen context when
// headless), the stand-in host, audio, the key-value folder, the seed and the trace, then the
// start-up entry and launch; after that it steps frames for a script or for the player.
// Relies on SDL2 for the window and events, and on the engine's gl and null renderers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/geometry.h"
#include "platform/options.h"
#include "platform/script.h"
#include "platform/window_geometry.h"

namespace lv {
class GraphicsContext;
class Renderer;
class LocalHost;
}  // namespace lv
class StandInHost;
class HostViewDrawer;
class FramePresenter;
class ScriptWriter;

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
    uint32_t seed() const { return seed_; }

    // The window (not headless): fullscreen on the display it is on, or back to the size and
    // place it had before.
    bool fullscreen() const;
    void setFullscreen(bool on);
    // Where the frame is shown in the window, in window coordinates; the rest is bars.
    PixelRect picture() const;

  private:
    void pumpEvents();
    void setBackground(bool background);
    bool openView(std::string& error);
    void dressWindow();
    // Keeps the frame buffer the picture's size, before each frame is drawn.
    void fitFrame();
    void present();
    // One frame of 1/60 s, counted for the recording.
    void step();
    // One frame of a script: with --real-speed in a window it waits for its moment on the clock,
    // and while the game is in the background no frame of the script is spent.
    void scriptFrame();
    // A mouse position (window coordinates) in frame pixels; none on a bar unless clamped.
    std::optional<lv::Vec2> toFrame(int x, int y, bool clamp) const;
    void touch(ScriptCommand::Op op, const lv::Vec2& framePoint);
    std::optional<bool> answerExitPrompt();
    void record(const std::string& line);

    RunnerOptions options_;
    std::string dataDir_;
    std::FILE* traceFile_ = nullptr;
    bool ownTraceFile_ = false;
    bool videoStarted_ = false;
    std::unique_ptr<lv::GraphicsContext> context_;
    std::unique_ptr<lv::Renderer> nullRenderer_;
    std::unique_ptr<HostViewDrawer> drawer_;
    std::unique_ptr<StandInHost> standIn_;
    std::unique_ptr<FramePresenter> presenter_;
    PixelRect windowed_;  // the window's size and place before it went fullscreen
    uint32_t seed_ = 0;
    std::ofstream recordFile_;
    std::unique_ptr<ScriptWriter> recorder_;
    std::optional<bool> scriptAnswer_;  // a script's answer for the next exit prompt
    bool quit_ = false;
    bool background_ = false;
    bool pointerDown_ = false;
    double nextFrameAt_ = -1;  // --real-speed: the clock's seconds when the next frame is due
};

// The whole desktop program: flags, then a window or a headless script. Returns the exit status.
int runLumivale(int argc, char** argv);
