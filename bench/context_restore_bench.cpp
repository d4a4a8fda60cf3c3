// The frame after a lost GL context is given back: level 1's room (its pictures from the build's
// asset folder) drawn whole on the gl renderer over a context of the bench's own, every picture
// decoded again by name and uploaded, every program built again. Timed from the return to the
// frame drawn to its end, beside the same frame drawn whole with everything in place; the
// context itself is made again outside the timing (a phone's host makes it).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <GLES2/gl2.h>

#include "engine/core/files.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/texture.h"

namespace {

using namespace lv;

// What level 1's room shows, bottom to top.
constexpr const char* kPictures[] = {
    "main_bg_level_1.png",   "level_1_bg.png",    "Table_1.png",
    "Table_1Camera.png",     "Table_1Flower.png", "level_1_Object_1.png",
    "cabate_Close.png",      "temp_Room_UP.png",  "Window_Close.png",
    "txttime.png",           "level_1_Bad.png",   "Door_Close.png",
    "Table_2.png",           "Phone_Off.png",     "Table_1_Towale_Camera_Up.png",
    "level_1_Milk_Glass.png"};

struct Room {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlRenderer> gl;
    RefPtr<Scene> scene;

    Room() {
        if (const char* assets = std::getenv("LV_ASSETS")) files::setAssetDir(assets);
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window = SDL_CreateWindow("bench", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!context) return;
        gl = std::make_unique<GlRenderer>(1024, 768);
        Renderer::setCurrent(gl.get());
        scene = Scene::create();
        for (const char* picture : kPictures) {
            Sprite* s = Sprite::create(picture);
            const Size size = s->getContentSize();
            s->setPosition(size.width / 2, size.height / 2);
            scene->addChild(s);
        }
        AutoreleasePool::instance().drain();
    }
    void frame() {
        gl->beginFrame({0, 0, 0, 1});
        scene->visit(*gl, Affine::identity());
        gl->render();
        glFinish();
    }
};

Room& room() {
    static Room r;
    return r;
}

void restoredFrame(benchmark::State& state) {
    Room& r = room();
    if (!r.gl) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    r.frame();
    for (auto _ : state) {
        state.PauseTiming();
        r.gl->loseContext();
        SDL_GL_DeleteContext(r.context);
        r.context = SDL_GL_CreateContext(r.window);
        state.ResumeTiming();
        r.gl->restoreContext();
        r.frame();
    }
}

void wholeFrame(benchmark::State& state) {
    Room& r = room();
    if (!r.gl) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    r.gl->setPartialRedraw(false);
    for (auto _ : state) r.frame();
    r.gl->setPartialRedraw(true);
}

BENCHMARK(restoredFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(wholeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
