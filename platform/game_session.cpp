// The desktop session. The director's frame is the device frame of --frame-height (4:3): the
// game reads its height as the phone's, the banner's pixels are counted on it, and mouse
// positions are mapped onto it from whatever size the window has been given.
#include "platform/game_session.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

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
#include "engine/render/gl/graphics_context.h"
#include "engine/render/program.h"
#include "engine/render/renderer.h"
#include "engine/storage/key_value_store.h"
#include "engine/trace/trace.h"
#include "platform/stand_in_host.h"

namespace fs = std::filesystem;
using namespace lv;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr uint32_t kHeadlessSeed = 5489u;

std::string executableDir() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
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

}  // namespace

// The director's frame drawer plus what the host shows over the game's view: the bottom banner
// and the box ad. Frames the window loop catches up on are skipped, so only the last is shown.
class HostViewDrawer final : public FrameDrawer {
  public:
    HostViewDrawer(GraphicsContext* context, Renderer& renderer, const StandInHost* host)
        : context_(context), renderer_(renderer), scene_(renderer), host_(host) {}

    void drawFrame(Node& scene, Color4B veil) override {
        if (skip) return;
        if (context_) context_->beginFrame({0, 0, 0, 1});
        scene_.drawFrame(scene, veil);
        drawHostViews();
        if (context_) context_->present();
    }

    bool skip = false;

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
        RefPtr<Label>& label = labels_[words];
        if (!label) label = Label::createWithSystemFont(words, Label::kDefaultFontFile, 40);
        if (!label) return;
        const Size s = label->getContentSize();
        if (s.width <= 0 || s.height <= 0) return;
        const float k = std::min({1.0f, maxW / s.width, maxH / s.height});
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(cx, cy);
        label->setScale(k);
        label->visit(renderer_, Affine::identity());
    }

    void drawHostViews() {
        if (!host_) return;
        Director* d = Director::getInstance();
        const Size frame = d->getFrameSize();
        const Size design = d->getDesignResolutionSize();
        if (frame.width <= 0 || frame.height <= 0) return;
        const float kx = design.width / frame.width, ky = design.height / frame.height;
        renderer_.setGlobalZ(0);
        if (const int banner = host_->bannerHeight(); banner > 0) {
            const float h = std::min(float(banner) * ky, design.height);
            quad(0, 0, design.width, h, {32, 36, 44, 255});
            const float inset = std::min(4.0f * ky, h / 4);
            quad(inset, inset, design.width - 2 * inset, h - 2 * inset, {58, 84, 112, 255});
            text("Advertisement", design.width / 2, h / 2, design.width * 0.6f, h * 0.6f);
        }
        if (host_->boxShown()) {
            // A medium rectangle (300 x 250 device pixels) at the right, centred in height.
            const float w = 300 * kx, h = 250 * ky;
            const float x = design.width - w - 16 * kx, y = (design.height - h) / 2;
            quad(x, y, w, h, {32, 36, 44, 255});
            quad(x + 4 * kx, y + 4 * ky, w - 8 * kx, h - 8 * ky, {58, 84, 112, 255});
            text("Box ad", x + w / 2, y + h / 2, w * 0.7f, h * 0.3f);
        }
        renderer_.render();
    }

    GraphicsContext* context_;
    Renderer& renderer_;
    SceneFrameDrawer scene_;
    const StandInHost* host_;
    std::map<std::string, RefPtr<Label>> labels_;
};

GameSession::GameSession(RunnerOptions options) : options_(std::move(options)) {}

GameSession::~GameSession() {
    Director* director = Director::getInstance();
    director->setFrameDrawer(nullptr);
    director->reset();
    drawer_.reset();
    lv::host().uninstall();
    setAudio(nullptr);
    if (Renderer::current() == nullRenderer_.get()) Renderer::setCurrent(nullptr);
    context_.reset();
    nullRenderer_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    trace::setStream(nullptr);
    if (traceFile_) std::fflush(traceFile_);
    if (ownTraceFile_) std::fclose(traceFile_);
}

bool GameSession::openView(std::string& error) {
    // The GL attributes the application asks for must be set once video is up and before the
    // context exists.
    if (options_.headless && !std::getenv("SDL_VIDEODRIVER")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        videoStarted_ = true;
        const GLContextAttrs attrs = Application::getGLContextAttrs();
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
        context_ = GraphicsContext::open(options_.frameWidth(), options_.frameHeight,
                                         options_.headless, "Lumivale");
        if (!context_) {
            // Some drivers have no depth or stencil buffer to give; the game draws without them.
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
            SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
            context_ = GraphicsContext::open(options_.frameWidth(), options_.frameHeight,
                                             options_.headless, "Lumivale");
        }
    }
    Renderer* renderer = nullptr;
    if (context_) {
        renderer = &context_->renderer();
    } else if (options_.headless) {
        log("headless: no offscreen GL context; nothing is drawn and screenshots fail");
        nullRenderer_ = createNullRenderer();
        Renderer::setCurrent(nullRenderer_.get());
        renderer = nullRenderer_.get();
    } else {
        error = std::string("cannot open a window: ") + SDL_GetError() +
                " (with no display, use --headless)";
        return false;
    }
    drawer_ = std::make_unique<HostViewDrawer>(context_.get(), *renderer, standIn_.get());
    Director::getInstance()->setFrameDrawer(drawer_.get());
    return true;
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
    if (assets.empty()) assets = (fs::path(executableDir()) / "assets").string();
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
        random::seed(*options_.seed);
    } else if (options_.headless) {
        random::seed(kHeadlessSeed);
    } else {
        log("seed %u (replay with --seed)", random::seedFromClock());
    }

    if (options_.mute) {
        setAudio(std::make_unique<RecordAudio>());
    } else {
        setAudio(createSdlAudio(options_.headless ? "dummy" : nullptr));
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
    if (standIn_ && context_ && !options_.headless) {
        SDL_Window* window = context_->window();
        standIn_->setExitPrompt([window] {
            const SDL_MessageBoxButtonData buttons[] = {
                {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Quit"},
                {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Keep playing"},
            };
            const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION,
                                         window,
                                         "Lumivale",
                                         "Do you want to quit the game?",
                                         2,
                                         buttons,
                                         nullptr};
            int chosen = 0;
            if (SDL_ShowMessageBox(&box, &chosen) != 0) return false;
            // The box took the focus for a moment; that was no trip to the background.
            SDL_PumpEvents();
            SDL_FlushEvent(SDL_WINDOWEVENT);
            return chosen == 1;
        });
    }
    if (!app->applicationDidFinishLaunching()) {
        error = "launch failed";
        return false;
    }
    return true;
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
}

void GameSession::pumpEvents() {
    if (!context_ || options_.headless) return;
    Director* d = Director::getInstance();
    SDL_Window* window = context_->window();
    auto toFrame = [&](int x, int y) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        const Size frame = d->getFrameSize();
        return Vec2(w > 0 ? float(x) * frame.width / float(w) : float(x),
                    h > 0 ? float(y) * frame.height / float(h) : float(y));
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !pointerDown_) {
                    pointerDown_ = true;
                    d->injectTouchDown(0, toFrame(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (pointerDown_) d->injectTouchMove(0, toFrame(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && pointerDown_) {
                    pointerDown_ = false;
                    d->injectTouchUp(0, toFrame(e.button.x, e.button.y));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const SDL_Keycode key = e.key.keysym.sym;
                if ((key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) &&
                    !e.key.repeat) {
                    d->injectKey(kKeyBack, e.type == SDL_KEYDOWN);
                }
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        context_->resized();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (pointerDown_) {  // a press cut off by leaving is a lifted finger
                            pointerDown_ = false;
                            int x = 0, y = 0;
                            SDL_GetMouseState(&x, &y);
                            d->injectTouchCancel(0, toFrame(x, y));
                        }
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
    Director::getInstance()->step(kFrame);
    if (standIn_ && standIn_->quitChosen()) quit_ = true;
}

int GameSession::play(const Script& script) {
    using Op = ScriptCommand::Op;
    Director* d = Director::getInstance();
    int status = 0;
    for (const ScriptCommand& c : script.commands) {
        if (quit_) break;
        switch (c.op) {
            case Op::Wait:
            case Op::Frames:
                for (long i = 0; i < c.frames && !quit_; ++i) frame();
                break;
            case Op::Down:
                d->injectTouchDown(c.finger, d->convertDesignToView({c.x, c.y}));
                break;
            case Op::Move:
                d->injectTouchMove(c.finger, d->convertDesignToView({c.x, c.y}));
                break;
            case Op::Up:
                d->injectTouchUp(c.finger, d->convertDesignToView({c.x, c.y}));
                break;
            case Op::Tap:
                d->injectTouchDown(0, d->convertDesignToView({c.x, c.y}));
                frame();
                d->injectTouchUp(0, d->convertDesignToView({c.x, c.y}));
                break;
            case Op::Back:
                d->injectKey(kKeyBack, true);
                d->injectKey(kKeyBack, false);
                break;
            case Op::Background:
                d->injectBackground();
                break;
            case Op::Foreground:
                d->injectForeground();
                break;
            case Op::Dump:
                if (Scene* scene = d->getRunningScene()) dumpTree(*scene);
                break;
            case Op::Screenshot: {
                Renderer* r = context_ ? &context_->renderer() : nullRenderer_.get();
                if (!r || !r->saveScreenshot(c.file)) {
                    std::cerr << "lumivale: line " << c.line << ": screenshot " << c.file
                              << " failed (it needs the GL context)\n";
                    status = 1;
                } else {
                    std::cerr << "lumivale: screenshot " << files::writablePath(c.file) << "\n";
                }
                break;
            }
            case Op::Quit:
                quit_ = true;
                break;
        }
        if (traceFile_) std::fflush(traceFile_);
    }
    return status;
}

int GameSession::runWindow() {
    Director* d = Director::getInstance();
    Uint64 last = SDL_GetPerformanceCounter();
    const double perSecond = double(SDL_GetPerformanceFrequency());
    double owed = kFrame;  // the first frame is drawn at once
    while (!quit_) {
        pumpEvents();
        if (quit_) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        // A stall (a dragged window, a debugger) is not played back as minutes of game time.
        owed = std::min(owed + double(now - last) / perSecond, 0.25);
        last = now;
        if (!d->isAnimating()) {
            d->step(kFrame);  // hands over background / foreground only
            owed = 0;
            SDL_WaitEventTimeout(nullptr, 50);
            continue;
        }
        const int steps = int(owed / kFrame + 1e-6);
        if (steps == 0) {
            SDL_Delay(1);
            continue;
        }
        for (int i = 0; i < steps && !quit_; ++i) {
            drawer_->skip = i + 1 < steps;
            d->step(kFrame);
            owed -= kFrame;
            if (standIn_ && standIn_->quitChosen()) quit_ = true;
        }
        drawer_->skip = false;
        if (traceFile_) std::fflush(traceFile_);
    }
    return 0;
}

int runLumivale(int argc, char** argv) {
    const ParsedOptions parsed =
        parseRunnerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "lumivale: " << parsed.error << "\n";
        return 2;
    }
    const RunnerOptions& o = parsed.options;
    if (o.help) {
        std::cout << runnerUsage();
        return 0;
    }
    Script script;
    if (!o.script.empty()) {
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
    }

    GameSession session(o);
    std::string error;
    if (!session.start(error)) {
        std::cerr << "lumivale: " << error << "\n";
        return 1;
    }
    int status = 0;
    if (o.headless) {
        // Every frame is the script's: launch has run the first scene, and `wait 7` after it
        // reaches exactly 7 s.
        status = session.play(script);
    } else {
        status = session.play(script);
        if (!session.quitting()) status = std::max(status, session.runWindow());
    }
    return status;
}
