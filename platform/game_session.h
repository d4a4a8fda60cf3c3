// One run of the game on the desktop: the view (a window, or an offscreen context when
// headless), the stand-in host, audio, the key-value folder, the seed and the trace, then the
// start-up entry and launch; after that it steps frames for a script or for the player.
// Its members live by what they do: game_session.cpp (start, end, exit prompt, the frame),
// window_loop.cpp (events, the real-time loop, the window), script_player.cpp (scripts).
// Relies on SDL2 for the window and events, and on the engine's gl and null renderers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
class FrameStats;
class ScriptWriter;
struct OpeningView;

struct SDL_TouchFingerEvent;

class GameSession {
  public:
    // One frame of virtual time.
    static constexpr double kFrame = 1.0 / 60.0;

    explicit GameSession(RunnerOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Everything up to and including launch. False, with the reason, when the run cannot start.
    bool start(std::string& error);

    // Plays a checked script; returns the exit status (0, or 1 when a command failed).
    int play(const Script& script);
    // A script played a piece at a time (a browser must hand control back between frames).
    struct ScriptRun {
        explicit ScriptRun(const Script& s) : script(s) {}
        const Script& script;
        size_t next = 0;      // the next command
        long framesLeft = 0;  // frames still owed to the current wait
        int status = 0;       // the exit status so far
    };
    // Plays on for at most `budget` frames; false once the script is done or the run quit.
    bool playSome(ScriptRun& run, long budget);
    // The player's loop until the window closes or the player quits. Returns the exit status.
    int runWindow();
    // One pass of that loop, `elapsed` real seconds after the last: events, then the frames
    // owed. Paused: the game draws nothing now; Early: less than a frame is owed yet.
    enum class Tick { Stepped, Paused, Early };
    Tick tick(double elapsed);
    // The app leaving or returning to the foreground (as the window's focus does).
    void setBackground(bool background);
    // The sound driver of a headless run, before start(): SDL's silent "dummy" by default, which
    // needs threads that a browser build lacks (there the page's own audio, muted, stands in).
    void setHeadlessAudioDriver(std::string driver) { headlessAudio_ = std::move(driver); }
    // Asks the player whether to quit, in place of the desktop's message box.
    void setQuitDialog(std::function<bool()> dialog) { quitDialog_ = std::move(dialog); }

    // One frame of 1/60 s; in a window it also handles the window's events and shows the frame.
    void frame();
    bool quitting() const { return quit_; }
    // The run's output finished: the scene leaves (what it says on leaving is still traced),
    // and the trace and the recording are flushed. Returns `status`, or at least 1 when either
    // could not be written (a full disk, a closed stream), which standard error is told: a run
    // whose record is lost does not end as a success.
    int finishOutput(int status);
    // Ends the process with `status` (finishOutput's) once the run is over: the scene leaves (what
    // it says on leaving is still traced), the last frame is drawn to its end and the trace is
    // written; the memory, the GL driver and the sound device are left to the system.
    [[noreturn]] void endProcess(int status);

    const std::string& dataDir() const { return dataDir_; }
    StandInHost* standIn() const { return standIn_.get(); }
    uint32_t seed() const { return seed_; }

    // The window's size in its own pixels, where the platform decides it (a browser's page
    // sizes its canvas itself); the frame follows before the next frame is drawn.
    void setWindowSize(int w, int h);

    // The view's GL context taken away and given back, empty (a browser's page says when): the
    // game goes on meanwhile, drawing nothing; once it is back, everything it draws with is made
    // again and a game standing still (paused) draws its moment again at once.
    void loseContext();
    void restoreContext();

    // The window (not headless): fullscreen on the display it is on, or back to the size and
    // place it had before.
    bool fullscreen() const;
    void setFullscreen(bool on);
    // Where the frame is shown in the window, in window coordinates; the rest is bars.
    PixelRect picture() const;

  private:
    // The running scene leaves; what it says on leaving (a looping sound stopped) is traced.
    void leaveScene();
    void pumpEvents();
    // The view: opened at once, or (headless) begun here and finished by finishView() after
    // launch, which also makes the frame drawer.
    bool openView(std::string& error);
    bool finishView(std::string& error);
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
    void touch(ScriptCommand::Op op, const lv::Vec2& framePoint, int finger = 0);
    // A touch screen's finger, when SDL hands fingers over apart from the mouse.
    void fingerEvent(const SDL_TouchFingerEvent& finger);
    std::optional<bool> answerExitPrompt();
    void record(const std::string& line);

    RunnerOptions options_;
    std::string dataDir_;
    std::FILE* traceFile_ = nullptr;
    std::string traceName_;  // where the trace goes, for the message when it cannot
    bool ownTraceFile_ = false;
    bool videoStarted_ = false;
    std::unique_ptr<lv::GraphicsContext> context_;
    std::unique_ptr<lv::Renderer> nullRenderer_;
    std::unique_ptr<OpeningView> opening_;
    std::unique_ptr<lv::Renderer> launchRenderer_;
    std::unique_ptr<HostViewDrawer> drawer_;
    std::unique_ptr<StandInHost> standIn_;
    std::unique_ptr<FramePresenter> presenter_;
    std::unique_ptr<FrameStats> frameStats_;  // --frame-stats, in a window
    PixelRect windowed_;  // the window's size and place before it went fullscreen
    uint32_t seed_ = 0;
    std::ofstream recordFile_;
    std::unique_ptr<ScriptWriter> recorder_;
    std::optional<bool> scriptAnswer_;  // a script's answer for the next exit prompt
    bool quit_ = false;
    bool background_ = false;
    bool pointerDown_ = false;
    struct Finger {
        int id = 0;   // the game's number for it
        lv::Vec2 at;  // where it was last, in frame pixels
    };
    std::map<int64_t, Finger> fingers_;  // by SDL's finger id, while held down
    double owed_ = 0;                    // real seconds the window loop has not stepped yet
    std::function<bool()> quitDialog_;
    std::string headlessAudio_ = "dummy";
    double nextFrameAt_ = -1;  // --real-speed: the clock's seconds when the next frame is due
};
