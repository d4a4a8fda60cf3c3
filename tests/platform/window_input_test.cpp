// The window session's input, with SDL's events pushed as a desktop would send them (on the
// offscreen video driver, so no display is needed): the mouse is the finger at the right design
// point whatever the window's size, Escape and Backspace are the back key, and losing the focus
// sends the game to the background until it comes back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/scene.h"
#include "engine/core/touch.h"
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

void key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    push(e);
}

void window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    push(e);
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

}  // namespace
