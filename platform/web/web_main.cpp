// The game in a web browser: the desktop session (platform/game_session.h) on the page's canvas,
// driven by the browser's animation frames instead of a loop of its own. The page hands over the
// runner's flags, the canvas's size in pixels, and the app going away and coming back (a hidden
// tab, a window without focus: the page alone decides, SDL's own focus events are not used);
// with a script the run is headless on virtual time as on the desktop, played a slice of frames
// per animation frame so the page stays alive, and its end is reported to the page (which keeps
// the writable folder in browser storage). The WebGL context the browser takes away and gives
// back is handed over too. Relies on emscripten and SDL2.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "platform/game_session.h"
#include "platform/launch.h"
#include "platform/process_services.h"

namespace {

// Real milliseconds a script may take of one animation frame before the page gets it back (a
// longer slice made a headless run no faster: the browser's own work waits for it).
constexpr double kSliceMs = 12.0;

struct WebRun {
    RunnerOptions options;
    Script script;
    std::unique_ptr<GameSession> session;
    std::optional<GameSession::ScriptRun> scriptRun;
    double lastMs = 0;
    bool drawn = false;  // the first frame has been played
    long shown = 0;      // animation frames that stepped the game (the page's frame rate)
    // The canvas's WebGL context (0 without one), watched for the browser taking it away.
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
};
WebRun* g_run = nullptr;

// The frames a whole script plays, for the page's frame rate.
long scriptFrames(const Script& script) {
    long frames = 0;
    for (const ScriptCommand& c : script.commands) {
        if (c.op == ScriptCommand::Op::Wait || c.op == ScriptCommand::Op::Frames)
            frames += c.frames;
        if (c.op == ScriptCommand::Op::Tap) ++frames;
    }
    return frames;
}

// Tells the page the game has ended with `status` (the page syncs the storage and says so).
void finish(int status) {
    emscripten_cancel_main_loop();
    std::cout.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    EM_ASM(
        {
            if (Module.lvFinished) Module.lvFinished($0, $1);
        },
        status, g_run ? double(scriptFrames(g_run->script)) : 0.0);
}

// The page's load time ends with the first frame the game has drawn.
void firstFrameShown(WebRun& run) {
    if (run.drawn) return;
    run.drawn = true;
    EM_ASM({
        if (Module.lvFirstFrame) Module.lvFirstFrame();
    });
}

void loop() {
    WebRun& run = *g_run;
    const double now = emscripten_get_now();
    // Gone from the moment the browser took it, though its event may come a frame later: no
    // frame asks anything of it meanwhile.
    if (run.gl && emscripten_is_webgl_context_lost(run.gl)) run.session->loseContext();
    if (run.scriptRun) {
        bool more = true;
        do {
            more = run.session->playSome(*run.scriptRun, 1);
        } while (more && emscripten_get_now() - now < kSliceMs);
        firstFrameShown(run);
        if (more) return;
        const int status = run.scriptRun->status;
        run.scriptRun.reset();
        // Headless, the run ends with its script; in the page's view the player goes on.
        if (run.options.headless || run.session->quitting()) finish(status);
        run.lastMs = now;
        return;
    }
    const double elapsed = run.lastMs > 0 ? (now - run.lastMs) / 1000.0 : 1.0 / 60.0;
    run.lastMs = now;
    if (run.session->tick(elapsed) == GameSession::Tick::Stepped) ++run.shown;
    firstFrameShown(run);
    if (run.session->quitting()) finish(0);
}

}  // namespace

// The page's hooks: the browser's back gesture, the app going away, the canvas's pixels.
extern "C" {

EMSCRIPTEN_KEEPALIVE void lv_web_back() {
    lv::Director* d = lv::Director::getInstance();
    d->injectKey(lv::kKeyBack, true);
    d->injectKey(lv::kKeyBack, false);
}

// A hidden tab gets no animation frames: the frame that hands the game the news is run here.
EMSCRIPTEN_KEEPALIVE void lv_web_hidden(int hidden) {
    if (!g_run || !g_run->session || g_run->scriptRun) return;
    g_run->session->setBackground(hidden != 0);
    if (hidden) g_run->session->frame();
    g_run->lastMs = 0;
}

// The canvas's WebGL context taken away (its event's default prevented by the page, so that the
// browser may give it back) and given back, empty.
EMSCRIPTEN_KEEPALIVE void lv_web_context_lost() {
    if (g_run && g_run->session) g_run->session->loseContext();
}

EMSCRIPTEN_KEEPALIVE void lv_web_context_restored() {
    if (g_run && g_run->session) g_run->session->restoreContext();
}

// The canvas's size in pixels: its CSS box times the screen's density (page.js).
EMSCRIPTEN_KEEPALIVE void lv_web_resize(int w, int h) {
    if (g_run && g_run->session) g_run->session->setWindowSize(w, h);
}

// For the page's figures and tests: frames shown so far, and the game's clock in seconds.
EMSCRIPTEN_KEEPALIVE double lv_web_frames() {
    return g_run ? double(g_run->shown) : 0.0;
}

EMSCRIPTEN_KEEPALIVE double lv_web_clock() {
    return lv::Director::getInstance()->getTime();
}

}  // extern "C"

int main(int argc, char** argv) {
    // Headless runs draw into the canvas's WebGL context too (there is no offscreen driver).
    setenv("SDL_VIDEODRIVER", "emscripten", 1);
    // Every finger on a touch screen is one of the game's, not a mouse SDL makes of the first.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    static WebRun run;
    g_run = &run;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto status = prepareRun(args, run.options, run.script)) {
        finish(*status);
        return *status;
    }
    // The preloaded assets, and the writable folder the page keeps in browser storage.
    if (run.options.assets.empty()) run.options.assets = "/assets";
    if (run.options.dataDir.empty() && !run.options.headless) run.options.dataDir = "/data";
    run.session = std::make_unique<GameSession>(run.options);
    run.session->setHeadlessAudioDriver("emscripten");
    std::string error;
    if (!run.session->start(error)) {
        sayError(error);
        finish(1);
        return 1;
    }
    run.gl = emscripten_webgl_get_current_context();
    // The page says when the app is away (page.js): SDL would also send the window's focus,
    // lost and found again around the browser's own dialogs and when a window is restored.
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 0, nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 0, nullptr);
    run.session->setQuitDialog([] {
        return EM_ASM_INT({ return Module.lvConfirm("Do you want to quit the game?") ? 1 : 0; }) !=
               0;
    });
    if (!run.script.commands.empty() || run.options.headless) run.scriptRun.emplace(run.script);
    EM_ASM({
        if (Module.lvStarted) Module.lvStarted();
    });
    emscripten_set_main_loop(loop, 0, false);
    return 0;
}
