// The desktop session. The director's frame is the device frame of --frame-height (4:3): the
// game reads its height as the phone's and the banner's pixels are counted on it. This file
// holds the session's start (trace, folders, seed, recording, audio, host, view, launch), its
// end, the exit prompt and the frame step; the window loop, the script player and the launch
// from the command line have files of their own.
#include "platform/game_session.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/game_application.h"
#include "engine/audio/audio.h"
#include "engine/audio/record/record_audio.h"
#include "engine/audio/sdl/sdl_audio.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/host/host.h"
#include "engine/host/local/local_host.h"
#include "engine/random/random.h"
#include "engine/render/gl/graphics_context.h"
#include "engine/render/null/null_renderer.h"
#include "engine/render/renderer.h"
#include "engine/storage/key_value_store.h"
#include "engine/trace/trace.h"
#include "platform/frame_presenter.h"
#include "platform/host_view_drawer.h"
#include "platform/process_services.h"
#include "platform/frame_stats.h"
#include "platform/script_writer.h"
#include "platform/stand_in_host.h"
#include "platform/view_opening.h"

namespace fs = std::filesystem;
using namespace lv;

namespace {

constexpr uint32_t kHeadlessSeed = 5489u;

}  // namespace

GameSession::GameSession(RunnerOptions options) : options_(std::move(options)) {}

GameSession::~GameSession() {
    opening_.reset();
    leaveScene();
    drawer_.reset();
    lv::host().uninstall();
    setAudio(nullptr);
    if (Renderer::current() == nullRenderer_.get()) Renderer::setCurrent(nullptr);
    context_.reset();
    if (Renderer::current() == launchRenderer_.get()) Renderer::setCurrent(nullptr);
    launchRenderer_.reset();
    nullRenderer_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    trace::setStream(nullptr);
    if (traceFile_) std::fflush(traceFile_);
    if (ownTraceFile_) std::fclose(traceFile_);
}

void GameSession::leaveScene() {
    Director* director = Director::getInstance();
    director->setFrameDrawer(nullptr);
    director->reset();
}

int GameSession::finishOutput(int status) {
    leaveScene();
    // The trace is flushed line by line: a failed write leaves the stream's error flag set.
    if (traceFile_ && (std::fflush(traceFile_) != 0 || std::ferror(traceFile_))) {
        sayError("the trace could not be written to " + traceName_);
        status = std::max(status, 1);
    }
    if (recordFile_.is_open() && !recordFile_.flush()) {
        sayError("the recording could not be written to " + options_.record);
        status = std::max(status, 1);
    }
    return status;
}

void GameSession::endProcess(int status) {
    status = finishOutput(status);
    // The driver draws on threads of its own, which the exit would cut off mid-frame.
    if (context_) context_->finish();
    trace::setStream(nullptr);
    std::fflush(nullptr);
    _exit(status);
}

bool GameSession::openView(std::string& error) {
    // The GL attributes the application asks for must be set once video is up and before the
    // context exists.
    if (options_.headless && !std::getenv("SDL_VIDEODRIVER")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (!options_.noDraw && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        videoStarted_ = true;
        // Headless, the frame is the drawing surface itself; a window fits the display first.
        PixelRect size{0, 0, options_.frameWidth(), options_.frameHeight};
        SDL_Rect usable{};
        if (!options_.headless && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            size = firstWindow(options_.frameWidth(), options_.frameHeight,
                               {usable.x, usable.y, usable.w, usable.h});
        }
        windowed_ = size;
        const GLContextAttrs attrs = Application::getGLContextAttrs();
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
        auto opening = std::make_unique<OpeningView>();
        OpeningView& o = *opening;
        o.open = [&o, size, headless = options_.headless] {
            std::string failed;
            o.context = GraphicsContext::openDetached(size.w, size.h, headless, "Lumivale", failed);
            if (o.context) return;
            o.failures.push_back(failed);
            // Some drivers have no depth or stencil buffer to give; the game draws without them.
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
            SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
            o.context = GraphicsContext::openDetached(size.w, size.h, headless, "Lumivale", failed);
            if (!o.context) o.failures.push_back(failed);
        };
        opening_ = std::move(opening);
#ifndef __EMSCRIPTEN__  // no threads there
        if (options_.headless) {
            // Headless, the context (the GL driver's loading, most of it) opens on a thread of
            // its own while the game launches, and the view is finished after launch.
            opening_->thread = std::thread(opening_->open);
            launchRenderer_ = createLaunchRenderer();
            Renderer::setCurrent(launchRenderer_.get());
            opening_->holdTrace(traceFile_);
            return true;
        }
#endif
        opening_->open();
    }
    return finishView(error);
}

bool GameSession::finishView(std::string& error) {
    if (opening_) {
        if (opening_->thread.joinable()) opening_->thread.join();
        // What the opening would have said before launch, it says now, before launch's own
        // lines: the trace is the same as when the view opened first.
        opening_->releaseTrace();
        for (const std::string& failure : opening_->failures) log("%s", failure.c_str());
        context_ = std::move(opening_->context);
        if (context_) context_->attach();
        if (context_ && options_.finishFrames) context_->setFramesPerWait(1);
    }
    Renderer* renderer = nullptr;
    if (context_) {
        renderer = &context_->renderer();
    } else if (options_.headless) {
        // Asked for, nothing is drawn on purpose and the trace stays as a drawn run's; without
        // a GL context it is a fault worth a line of the game's log.
        if (!options_.noDraw) {
            log("headless: no offscreen GL context; nothing is drawn and screenshots fail");
        }
        nullRenderer_ = createNullRenderer();
        Renderer::setCurrent(nullRenderer_.get());
        renderer = nullRenderer_.get();
    }
    if (opening_) {
        opening_->writeHeldTrace();
        opening_.reset();
    }
    if (!renderer) {
        error = std::string("cannot open a window: ") + SDL_GetError() +
                " (with no display, use --headless)";
        return false;
    }
    drawer_ = std::make_unique<HostViewDrawer>(context_.get(), *renderer, standIn_.get());
    Director::getInstance()->setFrameDrawer(drawer_.get());
    if (context_ && !options_.headless) dressWindow();
    return true;
}

bool GameSession::start(std::string& error) {
    Director* director = Director::getInstance();

    // Trace: the headless default is standard output; a window writes one only when asked.
    trace::setCapture(false);
    std::string tracePath = options_.trace;
    if (tracePath.empty() && options_.headless) tracePath = "-";
    traceName_ = tracePath == "-" ? "standard output" : tracePath;
    if (tracePath == "-") {
        traceFile_ = stdout;
    } else if (!tracePath.empty()) {
        if (!makeParentFolders(tracePath, error)) return false;
        traceFile_ = std::fopen(tracePath.c_str(), "w");
        if (!traceFile_) {
            error = "cannot write the trace to " + tracePath;
            return false;
        }
        ownTraceFile_ = true;
    }
    trace::setStream(traceFile_);
    // The log goes to standard error too, unless it would be the trace a second time there.
    setLogToStderr(traceFile_ != stdout);

    std::string assets = options_.assets;
    if (assets.empty()) assets = defaultAssetDir();
    if (!fs::is_directory(assets)) {
        error = "no asset folder at " + assets + " (build the game, or pass --assets DIR)";
        return false;
    }
    files::setAssetDir(assets);

    dataDir_ = options_.dataDir;
    if (dataDir_.empty() && options_.headless) {
        std::string pattern = (fs::temp_directory_path() / "lumivale-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a temporary data folder";
            return false;
        }
        dataDir_ = pattern;
        std::cerr << "lumivale: data folder " << dataDir_ << "\n";
    } else if (dataDir_.empty()) {
        dataDir_ = userDataDir();
    }
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (!fs::is_directory(dataDir_)) {
        error = "cannot make the data folder " + dataDir_;
        return false;
    }
    files::setWritableDir(dataDir_);
    openStore(dataDir_);

    if (options_.seed) {
        seed_ = *options_.seed;
        random::seed(seed_);
    } else if (options_.headless) {
        seed_ = kHeadlessSeed;
        random::seed(seed_);
    } else {
        // Said on standard error, not in the trace: it is the runner's, and a replay of this
        // session with --seed would not have it.
        seed_ = random::seedFromClock();
        std::cerr << "lumivale: seed " << seed_ << " (replay with --seed " << seed_ << ")\n";
    }

    if (!options_.record.empty()) {
        if (!makeParentFolders(options_.record, error)) return false;
        recordFile_.open(options_.record, std::ios::binary | std::ios::trunc);
        if (!recordFile_) {
            error = "cannot write the recording to " + options_.record;
            return false;
        }
        recorder_ = std::make_unique<ScriptWriter>(recordFile_);
        recorder_->raw(recordedHeader(options_, seed_));
    }
    if (!options_.frameStats.empty() && !options_.headless) {
        if (!makeParentFolders(options_.frameStats, error)) return false;
        frameStats_ = std::make_unique<FrameStats>();
        if (!frameStats_->open(options_.frameStats, error)) return false;
    }

    if (options_.mute) {
        setAudio(std::make_unique<RecordAudio>());
    } else if (options_.headless) {
        setAudio(createSdlAudio(headlessAudio_.c_str()));
    } else {
        // The sound device is the machine's, not the session's: what the backend says about it
        // goes to standard error only, so that a recorded session replays to the same trace on
        // a machine with another sound card (or none).
        quietenAlsa();
        trace::setStream(nullptr);
        setLogToStderr(true);
        setAudio(createSdlAudio(nullptr));
        setLogToStderr(traceFile_ != stdout);
        trace::setStream(traceFile_);
    }

    auto& local = lv::host().install(std::make_unique<LocalHost>());
    if (!options_.noHost) {
        standIn_ = std::make_unique<StandInHost>(options_.bannerHeight);
        standIn_->registerOn(local);
    }

    director->setFrameSize(float(options_.frameWidth()), float(options_.frameHeight));

    lumivale_native_startup();
    Application* app = Application::getInstance();
    if (!app) {
        error = "the start-up entry made no application";
        return false;
    }
    app->initGLContextAttrs();
    // Launch takes the view the platform has, making one only where there is none yet.
    if (!drawer_ && !openView(error)) return false;
    if (standIn_) standIn_->setExitPrompt([this] { return answerExitPrompt(); });
    if (!app->applicationDidFinishLaunching()) {
        if (opening_) finishView(error);
        error = "launch failed";
        return false;
    }
    return !drawer_ ? finishView(error) : true;
}

std::optional<bool> GameSession::answerExitPrompt() {
    std::optional<bool> answer;
    if (scriptAnswer_) {
        answer = scriptAnswer_;
        scriptAnswer_.reset();
    } else if (quitDialog_ && !options_.headless) {
        answer = quitDialog_();
    } else if (context_ && !options_.headless) {
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Quit"},
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Keep playing"},
        };
        const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION,
                                     context_->window(),
                                     "Lumivale",
                                     "Do you want to quit the game?",
                                     2,
                                     buttons,
                                     nullptr};
        int chosen = 0;
        answer = SDL_ShowMessageBox(&box, &chosen) == 0 && chosen == 1;
        // The box took the focus for a moment; that was no trip to the background.
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_WINDOWEVENT);
    }
    // The prompt came up inside the frame being stepped: a replay needs the answer before it.
    if (answer && recorder_)
        recorder_->commandBeforeThisFrame(*answer ? "prompt quit" : "prompt stay");
    return answer;
}

void GameSession::record(const std::string& line) {
    if (recorder_) recorder_->command(line);
}

void GameSession::step() {
    if (recorder_) recorder_->frame();
    Director::getInstance()->step(kFrame);
}

void GameSession::frame() {
    pumpEvents();
    step();
    if (standIn_ && standIn_->quitChosen()) quit_ = true;
    if (stopSignalCaught()) quit_ = true;
}
