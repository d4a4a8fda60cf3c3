// The desktop session. The director's frame is the device frame of --frame-height (4:3): the
// game reads its height as the phone's and the banner's pixels are counted on it. In a window
// the frame is shown letterboxed at the window's own pixel size, and mouse positions are mapped
// back onto it through the same rectangle.
#include "platform/game_session.h"

#include <SDL.h>
#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <thread>

#include "app/game_application.h"
#include "engine/audio/audio.h"
#include "engine/audio/record/record_audio.h"
#include "engine/audio/sdl/sdl_audio.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/dump.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/touch.h"
#include "engine/host/host.h"
#include "engine/host/local/local_host.h"
#include "engine/nodes/label.h"
#include "engine/random/random.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/graphics_context.h"
#include "engine/render/program.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/storage/key_value_store.h"
#include "engine/trace/trace.h"
#include "platform/frame_presenter.h"
#include "platform/frame_stats.h"
#include "platform/script_writer.h"
#include "platform/stand_in_host.h"

namespace fs = std::filesystem;
using namespace lv;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr uint32_t kHeadlessSeed = 5489u;
constexpr const char* kIconFile = "lumivale_icon.png";

// A build with the leak checker tears everything down before it exits, so that whatever is
// left over is a leak. Other builds leave that to the system at the end of a headless run:
// closing the GL driver (its threads, its libraries) and the sound device took about a tenth
// of a one-frame run.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTearDownAtExit = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kTearDownAtExit = true;
#else
constexpr bool kTearDownAtExit = false;
#endif
#else
constexpr bool kTearDownAtExit = false;
#endif

std::string executableDir() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

// The build keeps the assets beside the program; an install keeps them in the data folder of
// its prefix (bin/lumivale, share/lumivale/assets).
std::string defaultAssetDir() {
    const fs::path dir = executableDir();
    for (const fs::path& p : {dir / "assets", (dir / LV_ASSETS_FROM_BIN).lexically_normal()}) {
        if (fs::is_directory(p)) return p.string();
    }
    return (dir / "assets").string();
}

// A file a flag names may sit in folders that do not exist yet (out/demo/trace.txt on a fresh
// clone): they are made, as a shell's user would expect.
bool makeParentFolders(const std::string& file, std::string& error) {
    const fs::path parent = fs::path(file).parent_path();
    if (parent.empty()) return true;
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (fs::is_directory(parent)) return true;
    error = "cannot make the folder " + parent.string();
    return false;
}

void sayNothing(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card the ALSA library prints a line to standard error for every device SDL
// tries, before the audio backend says once that it plays silence. Its error handler is set to
// one that says nothing; SDL loads the same library and so finds it already quiet.
void quietenAlsa() {
#ifndef __EMSCRIPTEN__  // a browser has no ALSA, and dlopen there aborts the program
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(sayNothing);
    }
    // Kept loaded: the handler lives in the library for as long as SDL uses it.
#endif
}

// SIGINT or SIGTERM, once one has come. Headless, SDL's own handlers would only queue a quit
// event that nobody polls; ours are installed before SDL starts, so SDL keeps them, and the
// session ends between two frames with everything written.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int signal) {
    stopSignal = signal;
}

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

// What the allocator hands out now, where the C library can tell (glibc); -1 elsewhere.
long heapInUseKb() {
#if defined(__GLIBC__)
    return long(mallinfo2().uordblks / 1024);
#else
    return -1;
#endif
}

// The peak and the present resident memory of the process, on standard error: never in the
// trace, which stays a pure function of the run.
void reportMemory(int round, int rounds) {
    std::ifstream status("/proc/self/status");
    std::string peak = "?", now = "?";
    for (std::string line; std::getline(status, line);) {
        auto value = [&](const char* key, std::string& out) {
            if (line.rfind(key, 0) != 0) return;
            std::istringstream in(line.substr(std::strlen(key)));
            in >> out;
        };
        value("VmHWM:", peak);
        value("VmRSS:", now);
    }
    std::cerr << "lumivale: round " << round << " of " << rounds << " played at "
              << Director::getInstance()->getTime() << " s: peak RSS " << peak << " kB, RSS " << now
              << " kB, heap in use " << heapInUseKb() << " kB, "
              << TextureCache::getInstance().size() << " textures cached\n";
}

std::string userDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return (fs::path(xdg) / "lumivale").string();
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return (fs::path(home) / ".local" / "share" / "lumivale").string();
    }
    return (fs::temp_directory_path() / "lumivale").string();
}

// Stands in as the current renderer while the GL context opens beside the launch, so that the
// pictures decoded meanwhile keep their pixels for the gl renderer to upload, as they would with
// that renderer there already. Nothing is drawn before the context is there, and nothing made
// during launch may keep it (a render target would): the first screen makes none.
class LaunchRenderer final : public Renderer {
  public:
    bool drawsPixels() const override { return true; }
    bool readPixels(int, int, int, int, uint8_t*) override { return false; }

  protected:
    void beginPass(const PassTarget&) override {}
    void endPass(const PassTarget&) override {}
    void drawBatch(Batch&) override {}
    void applyScissor(const std::optional<Rect>&) override {}
    void applyColorMask() override {}
    bool readFrame(int&, int&, std::vector<uint8_t>&) override { return false; }
};

}  // namespace

// The GL context being opened: headless on a thread of its own while the game launches, with
// the trace of launch held back until the opening has said what it has to say.
struct GameSession::OpeningView {
    std::function<void()> open;  // opens `context`, or leaves why not in `failures`
    std::thread thread;
    std::unique_ptr<GraphicsContext> context;
    std::vector<std::string> failures;  // the line each failed attempt would log, in order
    std::FILE* real = nullptr;          // the trace's own stream
    std::FILE* held = nullptr;          // launch's lines meanwhile
    char* buffer = nullptr;
    size_t size = 0;

    ~OpeningView() {
        if (thread.joinable()) thread.join();
        if (held) std::fclose(held);
        std::free(buffer);
    }
    void holdTrace(std::FILE* stream) {
        if (!stream || !(held = open_memstream(&buffer, &size))) return;
        real = stream;
        trace::setStream(held);
    }
    void releaseTrace() {
        if (held) trace::setStream(real);
    }
    void writeHeldTrace() {
        if (!held) return;
        std::fclose(held);
        held = nullptr;
        std::fwrite(buffer, 1, size, real);
    }
};

// The director's frame drawer plus what the host shows over the game's view: the bottom banner
// and the box ad. Frames the window loop catches up on are skipped, so only the last is shown.
class HostViewDrawer final : public FrameDrawer {
  public:
    HostViewDrawer(GraphicsContext* context, Renderer& renderer, const StandInHost* host)
        : context_(context), renderer_(renderer), scene_(renderer), host_(host) {
        scene_.overlay = [this](Renderer&) { queueHostViews(); };
    }

    void drawFrame(Node& scene, Color4B veil) override {
        if (skip) return;
        if (beforeFrame) beforeFrame();
        if (context_) context_->beginFrame({0, 0, 0, 1});
        scene_.drawFrame(scene, veil);
        if (present) {
            present();
        } else if (context_) {
            context_->present();
        }
    }

    bool skip = false;
    // The window's own steps around a frame: fitting the frame buffer, showing it letterboxed.
    std::function<void()> beforeFrame, present;

  private:
    void quad(float x, float y, float w, float h, Color4B c) {
        const Vertex v[4] = {{{x, y}, c, {0, 0}},
                             {{x + w, y}, c, {0, 0}},
                             {{x + w, y + h}, c, {0, 0}},
                             {{x, y + h}, c, {0, 0}}};
        renderer_.addQuad(
            v, nullptr, ProgramCache::getInstance().getProgram(ProgramCache::kPositionColor).get(),
            BlendFunc::alphaPremultiplied());
    }

    void text(const char* words, float cx, float cy, float maxW, float maxH) {
        // Made once, also when no font can be had: a failed label stays null and is not tried
        // (and logged) again every frame.
        auto [it, first] = labels_.try_emplace(words);
        RefPtr<Label>& label = it->second;
        if (first) label = Label::createWithSystemFont(words, Label::kDefaultFontFile, 40);
        if (!label) return;
        // Over the scene and the veil, which share the frame's render.
        label->setGlobalZOrder(std::numeric_limits<float>::max());
        const Size s = label->getContentSize();
        if (s.width <= 0 || s.height <= 0) return;
        const float k = std::min({1.0f, maxW / s.width, maxH / s.height});
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(cx, cy);
        label->setScale(k);
        label->visit(renderer_, Affine::identity());
    }

    // Over the scene and the veil, in the frame's own render.
    void queueHostViews() {
        if (!host_) return;
        Director* d = Director::getInstance();
        const Size frame = d->getFrameSize();
        const Size design = d->getDesignResolutionSize();
        if (frame.width <= 0 || frame.height <= 0) return;
        const float kx = design.width / frame.width, ky = design.height / frame.height;
        if (const int banner = host_->bannerHeight(); banner > 0) {
            const float h = std::min(float(banner) * ky, design.height);
            quad(0, 0, design.width, h, {32, 36, 44, 255});
            const float inset = std::min(4.0f * ky, h / 4);
            quad(inset, inset, design.width - 2 * inset, h - 2 * inset, {58, 84, 112, 255});
            text("Advertisement", design.width / 2, h / 2, design.width * 0.6f, h * 0.6f);
        }
        if (host_->boxShown()) {
            const DesignBox box = boxAdPlace(int(frame.height));
            const float x = box.x, y = box.y, w = box.w, h = box.h;
            quad(x, y, w, h, {32, 36, 44, 255});
            quad(x + 4 * kx, y + 4 * ky, w - 8 * kx, h - 8 * ky, {58, 84, 112, 255});
            text("Box ad", x + w / 2, y + h / 2, w * 0.7f, h * 0.3f);
        }
    }

    GraphicsContext* context_;
    Renderer& renderer_;
    SceneFrameDrawer scene_;
    const StandInHost* host_;
    std::map<std::string, RefPtr<Label>> labels_;
};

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

void GameSession::endProcess(int status) {
    leaveScene();
    // The driver draws on threads of its own, which the exit would cut off mid-frame.
    if (context_) context_->finish();
    trace::setStream(nullptr);
    if (recordFile_.is_open()) recordFile_.flush();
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
            launchRenderer_ = std::make_unique<LaunchRenderer>();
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

void GameSession::dressWindow() {
    SDL_Window* window = context_->window();
    SDL_SetWindowMinimumSize(window, kMinWindowW, kMinWindowH);
    // Placed by hand: the window manager would centre it on the whole display, title bar and
    // all, which puts the bar under a top panel or off the screen when the window is tall.
    SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
    if (SDL_Surface* icon = IMG_Load(files::assetPath(kIconFile).c_str())) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    } else {
        log("window: no icon (%s)", IMG_GetError());
    }
    presenter_ = std::make_unique<FramePresenter>();
    drawer_->beforeFrame = [this] { fitFrame(); };
    drawer_->present = [this] { present(); };
    if (options_.fullscreen) setFullscreen(true);
    fitFrame();
}

PixelRect GameSession::picture() const {
    if (!context_ || options_.headless) {
        return {0, 0, options_.frameWidth(), options_.frameHeight};
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(context_->window(), &w, &h);
    return letterbox(w, h, options_.frameWidth(), options_.frameHeight);
}

void GameSession::fitFrame() {
    // The picture in drawable pixels (more than window coordinates on a dense display), so the
    // frame is drawn at the size it is shown and nothing is scaled twice.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(context_->window(), &w, &h);
    const PixelRect shown = letterbox(w, h, options_.frameWidth(), options_.frameHeight);
    auto& gl = static_cast<GlRenderer&>(context_->renderer());
    if (shown.w > 0 && shown.h > 0 && (shown.w != gl.frameWidth() || shown.h != gl.frameHeight())) {
        gl.setFrameSize(shown.w, shown.h);
    }
}

void GameSession::present() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(context_->window(), &w, &h);
    presenter_->present(static_cast<GlRenderer&>(context_->renderer()), context_->window(),
                        letterbox(w, h, options_.frameWidth(), options_.frameHeight));
    if (frameStats_) frameStats_->frameShown(Director::getInstance()->getTime());
}

bool GameSession::fullscreen() const {
    return context_ && (SDL_GetWindowFlags(context_->window()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void GameSession::setFullscreen(bool on) {
    if (!context_ || options_.headless || on == fullscreen()) return;
    SDL_Window* window = context_->window();
    if (on) {
        SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
        SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
    }
    // The desktop's own resolution: no mode change, so leaving is instant and the display
    // keeps its other windows where they were.
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("window: cannot %s fullscreen: %s", on ? "enter" : "leave", SDL_GetError());
        return;
    }
    if (!on) {
        // Some window managers hand back the fullscreen size; the player's window is restored.
        SDL_SetWindowSize(window, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
    }
}

bool GameSession::start(std::string& error) {
    Director* director = Director::getInstance();

    // Trace: the headless default is standard output; a window writes one only when asked.
    trace::setCapture(false);
    std::string tracePath = options_.trace;
    if (tracePath.empty() && options_.headless) tracePath = "-";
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

std::optional<Vec2> GameSession::toFrame(int x, int y, bool clamp) const {
    const auto p =
        windowToFrame(picture(), options_.frameWidth(), options_.frameHeight, x, y, clamp);
    if (!p) return std::nullopt;
    return Vec2(p->x, p->y);
}

void GameSession::touch(ScriptCommand::Op op, const Vec2& at, int finger) {
    using Op = ScriptCommand::Op;
    Director* d = Director::getInstance();
    const char* kind = "down";
    switch (op) {
        case Op::Down:
            d->injectTouchDown(finger, at);
            break;
        case Op::Move:
            d->injectTouchMove(finger, at);
            kind = "move";
            break;
        case Op::Up:
            d->injectTouchUp(finger, at);
            kind = "up";
            break;
        default:
            d->injectTouchCancel(finger, at);
            kind = "cancel";
            break;
    }
    if (recorder_) {
        const Vec2 design = d->convertViewToDesign(at);
        recorder_->touch(kind, design.x, design.y, finger);
    }
}

void GameSession::fingerEvent(const SDL_TouchFingerEvent& f) {
    using Op = ScriptCommand::Op;
    // SDL gives finger positions as fractions of the window.
    int w = 0, h = 0;
    SDL_GetWindowSize(context_->window(), &w, &h);
    const int x = int(f.x * float(w)), y = int(f.y * float(h));
    const auto held = fingers_.find(f.fingerId);
    if (f.type == SDL_FINGERDOWN) {
        const auto at = toFrame(x, y, false);
        if (!at || held != fingers_.end()) return;  // on a bar: no touch, as for the mouse
        // The lowest number free; 0 stays the mouse's.
        int id = 1;
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [id](const auto& other) { return other.second.id == id; })) {
            ++id;
        }
        fingers_[f.fingerId] = {id, *at};
        touch(Op::Down, *at, id);
    } else if (held != fingers_.end()) {
        const Finger finger{held->second.id, *toFrame(x, y, true)};
        if (f.type == SDL_FINGERUP) {
            fingers_.erase(held);
        } else {
            held->second = finger;
        }
        touch(f.type == SDL_FINGERUP ? Op::Up : Op::Move, finger.at, finger.id);
    }
}

void GameSession::setBackground(bool background) {
    if (background == background_) return;
    background_ = background;
    Director* d = Director::getInstance();
    if (background) {
        d->injectBackground();
    } else {
        d->injectForeground();
    }
    record(background ? "background" : "foreground");
}

void GameSession::pumpEvents() {
    if (!context_ || options_.headless) return;
    using Op = ScriptCommand::Op;
    Director* d = Director::getInstance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // A press on a bar is no touch: the bars are not part of the phone's screen.
                if (e.button.button == SDL_BUTTON_LEFT && !pointerDown_) {
                    if (const auto at = toFrame(e.button.x, e.button.y, false)) {
                        pointerDown_ = true;
                        touch(Op::Down, *at);
                    }
                }
                break;
            case SDL_MOUSEMOTION:
                if (pointerDown_) touch(Op::Move, *toFrame(e.motion.x, e.motion.y, true));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && pointerDown_) {
                    pointerDown_ = false;
                    touch(Op::Up, *toFrame(e.button.x, e.button.y, true));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                // Touch screens come as the mouse unless SDL is told not to (the browser build
                // does, so that every finger is one of the game's).
                if (!SDL_GetHintBoolean(SDL_HINT_TOUCH_MOUSE_EVENTS, SDL_TRUE))
                    fingerEvent(e.tfinger);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const SDL_Keycode key = e.key.keysym.sym;
                const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
                if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                    (key == SDLK_F11 || (enter && (e.key.keysym.mod & KMOD_ALT)))) {
                    setFullscreen(!fullscreen());
                } else if ((key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) &&
                           !e.key.repeat) {
                    d->injectKey(kKeyBack, e.type == SDL_KEYDOWN);
                    // The game acts on the release, and a script's `back` is a press and a
                    // release in one frame: the release is the moment that counts.
                    if (e.type == SDL_KEYUP) record("back");
                }
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_EXPOSED:
                        // A paused game draws no frames: its last one is shown again, fitted to
                        // the window's new shape, instead of what the window had before.
                        if (!d->isAnimating()) present();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (pointerDown_) {  // a press cut off by leaving is a lifted finger
                            pointerDown_ = false;
                            int x = 0, y = 0;
                            SDL_GetMouseState(&x, &y);
                            touch(Op::Cancel, *toFrame(x, y, true));
                        }
                        for (const auto& [sdl, held] : fingers_)
                            touch(Op::Cancel, held.at, held.id);
                        fingers_.clear();
                        setBackground(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        setBackground(false);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

void GameSession::frame() {
    pumpEvents();
    step();
    if (standIn_ && standIn_->quitChosen()) quit_ = true;
    if (stopSignal) quit_ = true;
}

void GameSession::scriptFrame() {
    if (!options_.realSpeed || !context_ || options_.headless) {
        frame();
        return;
    }
    Director* d = Director::getInstance();
    const double perSecond = double(SDL_GetPerformanceFrequency());
    auto now = [&] { return double(SDL_GetPerformanceCounter()) / perSecond; };
    while (!quit_ && !d->isAnimating()) {
        pumpEvents();
        step();  // hands over background / foreground only
        SDL_WaitEventTimeout(nullptr, 50);
        nextFrameAt_ = -1;
    }
    // A stall (a dragged window, the background) is not made up for by racing afterwards.
    if (nextFrameAt_ < 0 || now() - nextFrameAt_ > 0.25) nextFrameAt_ = now();
    while (now() < nextFrameAt_) SDL_Delay(1);
    nextFrameAt_ += kFrame;
    frame();
}

int GameSession::play(const Script& script) {
    ScriptRun run(script);
    while (playSome(run, std::numeric_limits<long>::max())) {
    }
    return run.status;
}

bool GameSession::playSome(ScriptRun& run, long budget) {
    using Op = ScriptCommand::Op;
    Director* d = Director::getInstance();
    int& status = run.status;
    const std::vector<ScriptCommand>& commands = run.script.commands;
    // --draw-shots-only: a frame is drawn only when the next command that shows anything is a
    // screenshot. Drawing changes nothing else a run does (the window skips frames it falls
    // behind on the same way), so the trace stays that of a run that draws every frame.
    auto drawFrameIf = [&](size_t at, bool lastFrame) {
        if (!options_.drawShotsOnly || !drawer_) return;
        bool shot = false;
        for (size_t k = at + 1; lastFrame && k < commands.size(); ++k) {
            const ScriptCommand& next = commands[k];
            if (next.op == Op::Screenshot) shot = true;
            if (shot || next.op == Op::Tap ||
                ((next.op == Op::Wait || next.op == Op::Frames) && next.frames > 0))
                break;
        }
        drawer_->skip = !shot;
    };
    while (budget > 0) {
        if (stopSignal) quit_ = true;
        if (quit_) return false;
        // A wait is played a frame at a time, so that it can be spread over several calls.
        if (run.framesLeft > 0) {
            // The wait being played is the command before the next one.
            for (; run.framesLeft > 0 && budget > 0 && !quit_; --run.framesLeft, --budget) {
                drawFrameIf(run.next - 1, run.framesLeft == 1);
                scriptFrame();
            }
            continue;
        }
        if (run.next >= commands.size()) {
            if (drawer_) drawer_->skip = false;
            return false;
        }
        const ScriptCommand& c = run.script.commands[run.next++];
        switch (c.op) {
            case Op::Wait:
            case Op::Frames:
                run.framesLeft = c.frames;
                break;
            case Op::Down:
                d->injectTouchDown(c.finger, d->convertDesignToView({c.x, c.y}));
                if (recorder_) recorder_->touch("down", c.x, c.y, c.finger);
                break;
            case Op::Move:
                d->injectTouchMove(c.finger, d->convertDesignToView({c.x, c.y}));
                if (recorder_) recorder_->touch("move", c.x, c.y, c.finger);
                break;
            case Op::Up:
                d->injectTouchUp(c.finger, d->convertDesignToView({c.x, c.y}));
                if (recorder_) recorder_->touch("up", c.x, c.y, c.finger);
                break;
            case Op::Cancel:
                d->injectTouchCancel(c.finger, d->convertDesignToView({c.x, c.y}));
                if (recorder_) recorder_->touch("cancel", c.x, c.y, c.finger);
                break;
            case Op::Tap:
                d->injectTouchDown(0, d->convertDesignToView({c.x, c.y}));
                if (recorder_) recorder_->touch("down", c.x, c.y, 0);
                drawFrameIf(run.next - 1, true);
                scriptFrame();
                --budget;
                d->injectTouchUp(0, d->convertDesignToView({c.x, c.y}));
                if (recorder_) recorder_->touch("up", c.x, c.y, 0);
                break;
            case Op::Back:
                d->injectKey(kKeyBack, true);
                d->injectKey(kKeyBack, false);
                record("back");
                break;
            case Op::Background:
                d->injectBackground();
                record("background");
                break;
            case Op::Foreground:
                d->injectForeground();
                record("foreground");
                break;
            case Op::Dump:
                if (Scene* scene = d->getRunningScene()) dumpTree(*scene);
                record("dump");
                break;
            case Op::Prompt:
                // Recorded when the prompt comes, in the frame it answers.
                scriptAnswer_ = c.quit;
                break;
            case Op::Screenshot: {
                Renderer* r = context_ ? &context_->renderer() : nullRenderer_.get();
                if (options_.noDraw) {
                    std::cerr << "lumivale: line " << c.line << ": screenshot " << c.file
                              << " refused: nothing is drawn with --no-draw\n";
                    status = 1;
                } else if (!r || !r->saveScreenshot(c.file)) {
                    std::cerr << "lumivale: line " << c.line << ": screenshot " << c.file
                              << " failed (it needs the GL context)\n";
                    status = 1;
                } else {
                    std::cerr << "lumivale: screenshot " << files::writablePath(c.file) << "\n";
                }
                record("screenshot " + c.file);
                break;
            }
            case Op::Seed:
                random::seed(c.seed);
                random::engine().discard(static_cast<unsigned long long>(c.draws));
                record("seed " + std::to_string(c.seed) + " " + std::to_string(c.draws));
                break;
            case Op::Quit:
                quit_ = true;
                record("quit");
                break;
        }
        if (traceFile_) std::fflush(traceFile_);
    }
    return true;
}

int GameSession::runWindow() {
    Uint64 last = SDL_GetPerformanceCounter();
    const double perSecond = double(SDL_GetPerformanceFrequency());
    owed_ = kFrame;  // the first frame is drawn at once
    while (!quit_) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = double(now - last) / perSecond;
        last = now;
        switch (tick(elapsed)) {
            case Tick::Paused:
                SDL_WaitEventTimeout(nullptr, 50);
                break;
            case Tick::Early:
                SDL_Delay(1);
                break;
            case Tick::Stepped:
                break;
        }
    }
    return 0;
}

GameSession::Tick GameSession::tick(double elapsed) {
    Director* d = Director::getInstance();
    pumpEvents();
    if (quit_) return Tick::Stepped;
    // A stall (a dragged window, a debugger) is not played back as minutes of game time.
    owed_ = std::min(owed_ + elapsed, 0.25);
    if (!d->isAnimating()) {
        step();  // hands over background / foreground only
        owed_ = 0;
        return Tick::Paused;
    }
    const int steps = int(owed_ / kFrame + 1e-6);
    if (steps == 0) return Tick::Early;
    for (int i = 0; i < steps && !quit_; ++i) {
        drawer_->skip = i + 1 < steps;
        step();
        owed_ -= kFrame;
        if (standIn_ && standIn_->quitChosen()) quit_ = true;
    }
    drawer_->skip = false;
    if (traceFile_) std::fflush(traceFile_);
    return Tick::Stepped;
}

std::optional<int> prepareRun(const std::vector<std::string>& args, RunnerOptions& options,
                              Script& script) {
    ParsedOptions parsed = parseRunnerOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "lumivale: " << parsed.error << "\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << runnerUsage();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << runnerVersion();
        return 0;
    }
    const std::string scriptFile = parsed.options.script;
    if (!scriptFile.empty()) {
        const RunnerOptions& o = parsed.options;
        std::ifstream in(o.script, std::ios::binary);
        if (!in) {
            std::cerr << "lumivale: cannot read the script " << o.script << "\n";
            return 2;
        }
        std::ostringstream text;
        text << in.rdbuf();
        script = parseScript(text.str());
        if (!script.error.empty()) {
            std::cerr << "lumivale: " << o.script << ": " << script.error << "\n";
            return 2;
        }
        // A recorded run's flags come first, so that the command line's own win.
        if (!script.runFlags.empty()) {
            std::vector<std::string> all = script.runFlags;
            all.insert(all.end(), args.begin(), args.end());
            parsed = parseRunnerOptions(all);
            if (!parsed.error.empty()) {
                std::cerr << "lumivale: " << scriptFile << ": run line: " << parsed.error << "\n";
                return 2;
            }
        }
    }
    options = parsed.options;
    return std::nullopt;
}

int runLumivale(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    RunnerOptions o;
    Script script;
    if (const auto status = prepareRun(args, o, script)) return *status;
    if (o.headless) catchStopSignals();

    GameSession session(o);
    std::string error;
    if (!session.start(error)) {
        std::cerr << "lumivale: " << error << "\n";
        return 1;
    }
    int status = 0;
    // Rounds go on in the same game, not from a new launch: what one round leaves (the scene,
    // the globals, the store, the random draws, the clock) is where the next one starts.
    auto playRounds = [&] {
        for (int round = 1; round <= o.rounds && !session.quitting(); ++round) {
            status = std::max(status, session.play(script));
            if (o.rounds > 1) reportMemory(round, o.rounds);
        }
    };
    if (o.headless) {
        // Every frame is the script's: launch has run the first scene, and `wait 7` after it
        // reaches exactly 7 s.
        playRounds();
        if (stopSignal) {
            // The trace says why it ends early; the session's end flushes it.
            log("runner: stopped by signal %d", int(stopSignal));
            status = 128 + int(stopSignal);
        }
        if (!kTearDownAtExit) session.endProcess(status);
    } else {
        playRounds();
        if (!session.quitting()) status = std::max(status, session.runWindow());
    }
    return status;
}
