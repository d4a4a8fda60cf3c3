// The window session's input, with SDL's events pushed as a desktop would send them (on the
// offscreen video driver, so no display is needed): the mouse is the finger at the right design
// point whatever the window's size and shape (a press on a bar touches nothing), a touch
// screen's fingers are fingers of their own when SDL keeps them apart from the mouse, Escape and
// Backspace are the back key, losing the focus sends the game to the background until it comes
// back, F11 and Alt+Enter toggle fullscreen, and a recorded session plays again headless to the
// same trace.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/globals.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/scene.h"
#include "engine/core/touch.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/renderer.h"
#include "engine/trace/trace.h"
#include "platform/game_session.h"

namespace fs = std::filesystem;

namespace {

class Probe : public lv::Layer {
  public:
    static Probe* create() {
        auto* layer = new Probe();
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool init() override {
        if (!Layer::init()) return false;
        auto* listener = lv::EventListenerTouchOneByOne::create();
        auto note = [this](const char* what, lv::Touch* t) {
            events.push_back(std::string(what) + " " + std::to_string(int(t->getLocation().x)) +
                             " " + std::to_string(int(t->getLocation().y)));
        };
        listener->onTouchBegan = [note](lv::Touch* t, lv::Event*) {
            note("down", t);
            return true;
        };
        listener->onTouchMoved = [note](lv::Touch* t, lv::Event*) { note("move", t); };
        listener->onTouchEnded = [note](lv::Touch* t, lv::Event*) { note("up", t); };
        listener->onTouchCancelled = [note](lv::Touch* t, lv::Event*) { note("cancel", t); };
        getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
        setKeyboardEnabled(true);
        return true;
    }
    void onKeyPressed(int key, lv::Event*) override {
        events.push_back("press " + std::to_string(key));
    }
    void onKeyReleased(int key, lv::Event*) override {
        events.push_back("release " + std::to_string(key));
    }
    std::vector<std::string> events;
};

void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void button(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    push(e);
}

void motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
}

void key(Uint32 type, SDL_Keycode code, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    push(e);
}

void click(int x, int y) {
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
}

void window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    push(e);
}

// A fresh data folder for one test, removed after it.
struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "lumivale-window-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

RunnerOptions windowOptions(const fs::path& data, int frameHeight) {
    RunnerOptions options;
    options.frameHeight = frameHeight;
    options.bannerHeight = 0;
    options.mute = true;
    options.dataDir = data.string();
    options.assets = std::getenv("LV_ASSETS");
    return options;
}

// A probe layer as the running scene, so every touch and key the game gets is written down.
Probe* runProbe(GameSession& session) {
    auto* scene = lv::Scene::create();
    auto* probe = Probe::create();
    scene->addChild(probe);
    lv::Director::getInstance()->replaceScene(scene);
    session.frame();
    return probe;
}

void resize(int w, int h) {
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), w, h);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST(WindowSession, MouseKeysAndFocusReachTheGameAsFingerBackKeyAndLifecycle) {
    std::string data = (fs::temp_directory_path() / "lumivale-window-XXXXXX").string();
    ASSERT_NE(mkdtemp(data.data()), nullptr);
    RunnerOptions options;
    options.frameHeight = 720;  // a 960 x 720 device frame
    options.bannerHeight = 0;
    options.mute = true;
    options.dataDir = data;
    options.assets = std::getenv("LV_ASSETS");
    {
        GameSession session(options);
        std::string error;
        ASSERT_TRUE(session.start(error)) << error;
        lv::trace::setCapture(true);
        lv::trace::clear();
        SDL_Window* shown = SDL_GL_GetCurrentWindow();
        ASSERT_NE(shown, nullptr);
        SDL_SetWindowSize(shown, 480, 360);  // the player made the window smaller
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

        lv::Director* director = lv::Director::getInstance();
        auto* scene = lv::Scene::create();
        auto* probe = Probe::create();
        scene->addChild(probe);
        director->replaceScene(scene);
        session.frame();

        // Window pixels, y down, on a window half the frame's size.
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10);  // not the finger
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 240, 180);
        motion(120, 90);
        button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 90);
        motion(60, 60);  // no finger down: nothing
        session.frame();
        EXPECT_EQ(probe->events,
                  (std::vector<std::string>{"down 512 384", "move 256 576", "up 256 576"}));

        probe->events.clear();
        key(SDL_KEYDOWN, SDLK_ESCAPE);
        key(SDL_KEYUP, SDLK_ESCAPE);
        key(SDL_KEYDOWN, SDLK_BACKSPACE);
        key(SDL_KEYDOWN, SDLK_BACKSPACE, true);  // the key held: no second press
        key(SDL_KEYUP, SDLK_BACKSPACE);
        key(SDL_KEYDOWN, SDLK_a);
        key(SDL_KEYUP, SDLK_a);
        session.frame();
        const std::string back = std::to_string(lv::kKeyBack);
        EXPECT_EQ(probe->events, (std::vector<std::string>{"press " + back, "release " + back,
                                                           "press " + back, "release " + back}));

        // Leaving with the button held lifts the finger; the game then pauses until it is back.
        probe->events.clear();
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 240, 180);
        session.frame();
        window(SDL_WINDOWEVENT_FOCUS_LOST);
        window(SDL_WINDOWEVENT_MINIMIZED);
        session.frame();
        EXPECT_FALSE(director->isAnimating());
        const double paused = director->getTime();
        for (int i = 0; i < 5; ++i) session.frame();
        EXPECT_EQ(director->getTime(), paused);
        window(SDL_WINDOWEVENT_RESTORED);
        window(SDL_WINDOWEVENT_FOCUS_GAINED);
        session.frame();
        EXPECT_TRUE(director->isAnimating());
        EXPECT_EQ(probe->events.size(), 2u);
        EXPECT_EQ(probe->events.back().rfind("cancel", 0), 0u);
        EXPECT_EQ(lv::trace::details("music"), (std::vector<std::string>{"pause", "resume"}));

        SDL_Event quit{};
        quit.type = SDL_QUIT;
        push(quit);
        EXPECT_FALSE(session.quitting());
        session.frame();
        EXPECT_TRUE(session.quitting());
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;  // fractions of the window
    e.tfinger.y = y;
    push(e);
}

// With SDL told to keep touches apart from the mouse (the browser build does), every finger of
// a touch screen is one of the game's, numbered from 1; by default they come as the mouse only.
TEST(WindowSession, TouchScreenFingersAreTheGamesOwnWhenSdlKeepsThemApartFromTheMouse) {
    struct Case {
        const char* hint;
        std::vector<std::string> events;
    } cases[] = {
        {"1", {}},
        {"0",
         {"down 1 512 384", "down 2 256 576", "move 1 768 192", "up 2 256 576", "down 2 0 768",
          "up 1 768 192", "up 2 0 768"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, c.hint);
        TempDir dir;
        GameSession session(windowOptions(dir.path, 768));
        std::string error;
        ASSERT_TRUE(session.start(error)) << error;
        resize(1024, 768);
        std::vector<std::string> events;
        auto* scene = lv::Scene::create();
        auto* layer = lv::Layer::create();
        auto* listener = lv::EventListenerTouchOneByOne::create();
        auto note = [&events](const char* what, lv::Touch* t) {
            events.push_back(std::string(what) + " " + std::to_string(t->getId()) + " " +
                             std::to_string(int(t->getLocation().x)) + " " +
                             std::to_string(int(t->getLocation().y)));
        };
        listener->onTouchBegan = [note](lv::Touch* t, lv::Event*) {
            note("down", t);
            return true;
        };
        listener->onTouchMoved = [note](lv::Touch* t, lv::Event*) { note("move", t); };
        listener->onTouchEnded = [note](lv::Touch* t, lv::Event*) { note("up", t); };
        layer->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
        scene->addChild(layer);
        lv::Director::getInstance()->replaceScene(scene);
        session.frame();

        finger(SDL_FINGERDOWN, 70, 0.5f, 0.5f);
        finger(SDL_FINGERDOWN, 71, 0.25f, 0.25f);
        finger(SDL_FINGERMOTION, 70, 0.75f, 0.75f);
        finger(SDL_FINGERUP, 71, 0.25f, 0.25f);
        finger(SDL_FINGERDOWN, 72, 0.0f, 0.0f);  // the freed number 2 is taken again
        finger(SDL_FINGERUP, 70, 0.75f, 0.75f);
        finger(SDL_FINGERUP, 72, 0.0f, 0.0f);
        finger(SDL_FINGERUP, 73, 0.5f, 0.5f);  // never down: nothing
        session.frame();
        EXPECT_EQ(events, c.events);
    }
    SDL_ResetHint(SDL_HINT_TOUCH_MOUSE_EVENTS);
}

TEST(WindowSession, AWideOrTallWindowLetterboxesTheFrameAndBarsTouchNothing) {
    TempDir dir;
    GameSession session(windowOptions(dir.path, 720));  // a 960 x 720 device frame
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    Probe* probe = runProbe(session);
    const struct {
        const char* window;
        int w, h;
        PixelRect picture;
        std::vector<std::pair<int, int>> clicks;
        std::vector<std::string> touched;  // design points, y up, truncated
    } cases[] = {
        {"wide 1280 x 720",
         1280,
         720,
         {160, 0, 960, 720},
         {{100, 300}, {1200, 300}, {160, 0}, {1119, 719}},
         {"down 0 768", "up 0 768", "down 1022 1", "up 1022 1"}},
        {"tall 600 x 900",
         600,
         900,
         {0, 225, 600, 450},
         {{300, 100}, {300, 700}, {0, 225}, {300, 450}},
         {"down 0 768", "up 0 768", "down 512 384", "up 512 384"}},
    };
    for (const auto& c : cases) {
        resize(c.w, c.h);
        EXPECT_EQ(session.picture(), c.picture) << c.window;
        probe->events.clear();
        for (const auto& [x, y] : c.clicks) click(x, y);
        session.frame();
        EXPECT_EQ(probe->events, c.touched) << c.window;
        // The frame is drawn at the picture's own size, not stretched from the window's.
        auto* gl = static_cast<lv::GlRenderer*>(lv::Renderer::current());
        EXPECT_EQ(gl->frameWidth(), c.picture.w) << c.window;
        EXPECT_EQ(gl->frameHeight(), c.picture.h) << c.window;
    }

    // A press on the picture dragged onto a bar goes on along the picture's edge.
    resize(1280, 720);
    probe->events.clear();
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360);
    motion(20, 360);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 360);
    session.frame();
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down 512 384", "move 0 384", "up 0 384"}));
}

TEST(WindowSession, F11AndAltEnterToggleFullscreenAndLeavingRestoresTheWindow) {
    TempDir dir;
    GameSession session(windowOptions(dir.path, 480));
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    Probe* probe = runProbe(session);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    resize(800, 500);
    const struct {
        const char* keys;
        SDL_Keycode code;
        Uint16 mod;
        bool repeat, fullscreen;
    } steps[] = {
        {"F11", SDLK_F11, KMOD_NONE, false, true},
        {"F11 held: no second toggle", SDLK_F11, KMOD_NONE, true, true},
        {"F11 again", SDLK_F11, KMOD_NONE, false, false},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, false, true},
        {"Enter alone", SDLK_RETURN, KMOD_NONE, false, true},
        {"Alt+Enter on the keypad", SDLK_KP_ENTER, KMOD_RALT, false, false},
    };
    for (const auto& s : steps) {
        key(SDL_KEYDOWN, s.code, s.repeat, s.mod);
        key(SDL_KEYUP, s.code, false, s.mod);
        session.frame();
        EXPECT_EQ(session.fullscreen(), s.fullscreen) << s.keys;
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (!s.fullscreen) {
            EXPECT_EQ(w, 800) << s.keys;
            EXPECT_EQ(h, 500) << s.keys;
        }
        // The picture follows the window in both states, 4:3 inside it.
        EXPECT_EQ(session.picture(), letterbox(w, h, 640, 480)) << s.keys;
    }
    EXPECT_TRUE(probe->events.empty());  // none of these keys reached the game
}

TEST(WindowSession, TheFirstWindowFitsTheDisplayAndTheGameKeepsTheFrameHeightItWasGiven) {
    TempDir dir;
    SDL_Rect usable{};
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    RunnerOptions options = windowOptions(dir.path, 2160);  // taller than any test display
    options.fullscreen = true;
    GameSession session(options);
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_TRUE(session.fullscreen());
    EXPECT_EQ(lv::Director::getInstance()->getFrameSize().height, 2160);
    session.setFullscreen(false);  // back to the first window, which fits the display
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    const PixelRect expected = firstWindow(2880, 2160, {usable.x, usable.y, usable.w, usable.h});
    EXPECT_EQ((PixelRect{x, y, w, h}), expected);
    EXPECT_LT(h, 2160);
    int minW = 0, minH = 0;
    SDL_GetWindowMinimumSize(window, &minW, &minH);
    EXPECT_EQ(minW, 320);
    EXPECT_EQ(minH, 240);
}

// The window's icon is read as every picture of the asset folder is: the shipped one is taken,
// and one that is a named pipe (whose plain open would wait for a writer for ever) is refused at
// once with a line in the log, the window opening without it.
TEST(WindowSession, TheIconIsTakenWhenItIsAPictureAndRefusedAtOnceWhenItIsAPipe) {
    TempDir dir;
    const fs::path assets = dir.path / "assets";
    fs::create_directories(assets);
    for (const fs::directory_entry& entry : fs::directory_iterator(std::getenv("LV_ASSETS"))) {
        if (entry.path().filename() != "lumivale_icon.png")
            fs::create_symlink(fs::absolute(entry.path()), assets / entry.path().filename());
    }
    ASSERT_EQ(::mkfifo((assets / "lumivale_icon.png").c_str(), 0644), 0);
    for (const bool pipe : {false, true}) {
        RunnerOptions options = windowOptions(dir.path / "data", 480);
        if (pipe) options.assets = assets.string();
        options.trace = (dir.path / "trace.txt").string();
        {
            GameSession session(options);
            std::string error;
            ASSERT_TRUE(session.start(error)) << error;
        }
        std::ifstream trace(options.trace);
        std::vector<std::string> icon;
        for (std::string line; std::getline(trace, line);)
            if (line.find("icon") != std::string::npos) icon.push_back(line);
        const std::vector<std::string> refused{
            "0.000 log \"window: no icon (not a regular file)\""};
        EXPECT_EQ(icon, pipe ? refused : std::vector<std::string>{});
    }
}

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Window pixels of a design point (y up) on the session's picture.
std::pair<int, int> at(const GameSession& session, float x, float y) {
    const lv::Vec2 view = lv::Director::getInstance()->convertDesignToView({x, y});
    const PixelRect p = session.picture();
    const lv::Size frame = lv::Director::getInstance()->getFrameSize();
    return {p.x + int(view.x * p.w / frame.width), p.y + int(view.y * p.h / frame.height)};
}

TEST(WindowSession, ARecordedSessionPlaysAgainHeadlessToTheSameTrace) {
    TempDir dir;
    resetGameGlobals();  // a launch of its own, as the replay's process has
    RunnerOptions options = windowOptions(dir.path / "window", 360);
    options.bannerHeight = 45;
    options.record = (dir.path / "recorded" / "session.txt").string();  // a folder to be made
    options.trace = (dir.path / "window_trace.txt").string();
    {
        GameSession session(options);
        std::string error;
        ASSERT_TRUE(session.start(error)) << error;
        resize(640, 360);  // a wide window: the picture starts 80 px in
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) session.frame();
        };
        frames(624);     // the loading bar, then the title's first 3.4 s
        click(30, 200);  // a bar: nothing
        const auto play = at(session, 171, 283);
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, play.first, play.second);
        frames(1);
        button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, play.first, play.second);
        frames(276);  // the transition pass, then the fade into level select
        const auto next = at(session, 966, 408);
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, next.first, next.second);
        frames(2);
        motion(next.first - 3, next.second + 2);
        frames(1);
        button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, next.first - 3, next.second + 2);
        frames(90);
        key(SDL_KEYDOWN, SDLK_ESCAPE);  // level select's back key: home to the title
        frames(3);
        key(SDL_KEYUP, SDLK_ESCAPE);
        frames(300);
        key(SDL_KEYDOWN, SDLK_ESCAPE);  // the title's back key: the host's exit prompt
        key(SDL_KEYUP, SDLK_ESCAPE);
        frames(30);
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 320, 180);
        frames(2);
        window(SDL_WINDOWEVENT_FOCUS_LOST);  // the held press is cut off
        frames(20);
        window(SDL_WINDOWEVENT_FOCUS_GAINED);
        frames(10);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        push(quit);
        frames(1);
        ASSERT_TRUE(session.quitting());
    }
    const std::string script = slurp(dir.path / "recorded" / "session.txt");
    EXPECT_NE(script.find("# run: --seed "), std::string::npos) << script;
    EXPECT_NE(script.find("--frame-height 360 --banner-height 45\n"), std::string::npos);
    for (const char* line : {"\ndown ", "\nmove ", "\nup ", "\nback\n", "\nprompt stay\n",
                             "\ncancel ", "\nbackground\n", "\nforeground\n"}) {
        EXPECT_NE(script.find(line), std::string::npos) << line << " in\n" << script;
    }

    // Only the script: seed, frame and banner come from its run line. The replay takes no
    // picture, so it draws nothing: the same trace, many times faster.
    const fs::path replay = dir.path / "replay_trace.txt";
    const std::string command =
        std::string("'") + std::getenv("LV_RUNNER") + "' --headless --no-draw --script '" +
        (dir.path / "recorded" / "session.txt").string() + "' --data-dir '" +
        (dir.path / "replay").string() + "' --trace '" + replay.string() + "' 2> '" +
        (dir.path / "errors.txt").string() + "'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << slurp(dir.path / "errors.txt");
    const std::string played = slurp(dir.path / "window_trace.txt");
    const std::string replayed = slurp(replay);
    // The session went where the script says: level select, home, the prompt answered.
    for (const char* line : {"scene Level_Screen fade 1.0", "scene main_screen fade 1.0",
                             "host: exit prompt answered: keep playing", "music pause"}) {
        EXPECT_NE(played.find(line), std::string::npos) << line << " in\n" << played;
    }
    EXPECT_EQ(replayed, played);
}

// A window's session whose recording or trace cannot be written (a full disk) ends as a failure,
// not as a success.
TEST(WindowSession, ARecordingOrATraceThatCannotBeWrittenFailsTheRun) {
    for (const bool recording : {true, false}) {
        SCOPED_TRACE(recording ? "recording" : "trace");
        TempDir dir;
        RunnerOptions options = windowOptions(dir.path, 480);
        (recording ? options.record : options.trace) = "/dev/full";
        GameSession session(options);
        std::string error;
        ASSERT_TRUE(session.start(error)) << error;
        click(320, 240);
        for (int i = 0; i < 3; ++i) session.frame();
        EXPECT_EQ(session.finishOutput(0), 1);
    }
}

// --frame-stats: a line for every frame shown after the first, stamped with the game's clock of
// that frame, with a real interval and the process's CPU time beside it.
TEST(WindowSession, FrameStatsHaveALineForEveryFrameShownWithTheWholeProcessCpu) {
    TempDir dir;
    RunnerOptions options = windowOptions(dir.path, 480);
    options.frameStats = (dir.path / "stats" / "frames.txt").string();  // a folder to be made
    std::vector<double> clock;
    {
        GameSession session(options);
        std::string error;
        ASSERT_TRUE(session.start(error)) << error;
        runProbe(session);
        for (int i = 0; i < 30; ++i) {
            session.frame();
            clock.push_back(lv::Director::getInstance()->getTime());
        }
    }
    std::istringstream in(slurp(fs::path(options.frameStats)));
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header.rfind("# game_s interval_ms cpu_ms", 0), 0u) << header;
    std::vector<double> shownAt;
    double wall = 0, cpu = 0;
    for (double t, interval, frameCpu; in >> t >> interval >> frameCpu;) {
        shownAt.push_back(t);
        EXPECT_GE(interval, 0);
        EXPECT_GE(frameCpu, 0);
        wall += interval;
        cpu += frameCpu;
    }
    ASSERT_GE(shownAt.size(), 30u);
    for (size_t i = 0; i < 30; ++i) {
        EXPECT_NEAR(shownAt[shownAt.size() - 30 + i], clock[i], 5e-4) << i;
    }
    EXPECT_GT(cpu, 0);
    EXPECT_GT(wall, 0);
}

}  // namespace
