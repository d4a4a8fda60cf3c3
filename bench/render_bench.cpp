// A frame of 500 sprites (four textures, rotated and scaled) on the offscreen GL context, drawn
// through our renderer and, in the same run, through SDL_Renderer with SDL_RenderGeometry (its
// textures filtered linearly, as ours): CPU time per frame and draw submissions, with sprites
// grouped by texture and interleaved.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/render/gl/graphics_context.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace {

using namespace lv;

constexpr int kSprites = 500;
constexpr int kTextures = 4;

// One naming rule for writing the PNG, loading it into SDL and creating the engine's sprite, so
// both sides draw the same picture.
std::string textureName(int i) {
    return "bench_" + std::to_string(i) + ".png";
}

struct World {
    std::unique_ptr<GraphicsContext> gl;
    SDL_Window* sdlWindow = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::vector<SDL_Texture*> sdlTextures;

    World() {
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / "lv_render_bench";
        fs::create_directories(dir);
        files::setAssetDir(dir.string());
        for (int t = 0; t < kTextures; ++t) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 60 * t, 255 - 50 * t, 128, 255));
            SDL_Rect hole{16, 16, 32, 32};
            SDL_FillRect(s, &hole, SDL_MapRGBA(s->format, 255, 255, 255, 100));
            IMG_SavePNG(s, (dir / textureName(t)).c_str());
            SDL_FreeSurface(s);
        }
        gl = GraphicsContext::open(1024, 768, true, "bench");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        // Filtered as ours are: SDL_Renderer samples nearest texels unless asked, which costs
        // less a pixel and shows turned and scaled sprites jagged.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        sdlWindow = SDL_CreateWindow("sdl", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        sdl = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_ACCELERATED);
        for (int t = 0; t < kTextures; ++t) {
            SDL_Texture* tex = IMG_LoadTexture(sdl, (dir / textureName(t)).c_str());
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            sdlTextures.push_back(tex);
        }
        if (gl) gl->makeCurrent();
    }
    ~World() {
        for (SDL_Texture* t : sdlTextures) SDL_DestroyTexture(t);
        if (sdl) SDL_DestroyRenderer(sdl);
        if (sdlWindow) SDL_DestroyWindow(sdlWindow);
    }
};

World& world() {
    // Built on the first call and shared by all benchmarks; callers fetch it before their timed
    // loop, so setup is not measured.
    static World w;
    return w;
}

// The scene: sprites spread over the design, each rotated and scaled; grouped puts all sprites
// of a texture next to each other in drawing order, interleaved cycles the textures.
RefPtr<Scene> makeScene(bool grouped, std::vector<int>& textureOf) {
    RefPtr<Scene> scene = Scene::create();
    textureOf.assign(kSprites, 0);
    for (int i = 0; i < kSprites; ++i) {
        // Grouped: 0..124 give 0, 125 gives 500 / 500 = 1, 499 gives 1996 / 500 = 3. Interleaved:
        // 0, 1, 2, 3, 0 and so on. Either way each texture gets 125 sprites.
        const int t = grouped ? i * kTextures / kSprites : i % kTextures;
        textureOf[i] = t;
        Sprite* s = Sprite::create(textureName(t));
        // Fixed strides instead of random numbers, so each run and both renderers get the same
        // layout. 37 shares no factor with 1024, nor 53 with 768, so no x or y repeats within 500
        // sprites.
        s->setPosition(static_cast<float>((i * 37) % 1024), static_cast<float>((i * 53) % 768));
        s->setRotation(static_cast<float>((i * 29) % 360));
        s->setScale(0.5f + static_cast<float>(i % 7) * 0.2f,
                    0.6f + static_cast<float>(i % 5) * 0.15f);
        scene->addChild(s);
    }
    // Drained only once the sprites are in the scene and the RefPtr holds the scene, so what the
    // pool releases still has an owner.
    AutoreleasePool::instance().drain();
    return scene;
}

void ourRenderer(benchmark::State& state) {
    World& w = world();
    if (!w.gl) {
        state.SkipWithError("no GL context");
        return;
    }
    // The SDL benchmark may have left its own context current.
    w.gl->makeCurrent();
    std::vector<int> textureOf;
    RefPtr<Scene> scene = makeScene(state.range(0) != 0, textureOf);
    Renderer& r = w.gl->renderer();
    // The frames of this bench do not change: drawn whole, as SDL's side draws them.
    r.setPartialRedraw(false);
    for (auto _ : state) {
        w.gl->beginFrame({0, 0, 0, 1});
        scene->visit(r, Affine::identity());
        w.gl->endFrame();
        // Waits until GL has completed the frame, so its work cannot spill into the next
        // iteration.
        glFinish();
    }
    state.counters["draw_calls"] = r.stats().drawCalls;
    state.counters["vertices"] = r.stats().vertices;
}

void sdlRenderGeometry(benchmark::State& state) {
    World& w = world();
    if (!w.sdl) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    std::vector<int> textureOf;
    RefPtr<Scene> scene = makeScene(state.range(0) != 0, textureOf);
    // textureOf is read by child index below, which relies on the children standing in the order
    // makeScene added them.
    const auto& kids = scene->getChildren();
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    int submissions = 0;
    for (auto _ : state) {
        // Reset per frame, so the counter reports one frame: 4 submissions grouped, 500
        // interleaved.
        submissions = 0;
        SDL_SetRenderDrawColor(w.sdl, 0, 0, 0, 255);
        SDL_RenderClear(w.sdl);
        // The same quads, one geometry call per run of sprites sharing a texture (what a
        // batching caller of SDL_Renderer would do).
        size_t i = 0;
        while (i < kids.size()) {
            const int t = textureOf[i];
            vertices.clear();
            indices.clear();
            // Advances the outer loop's i. The first sprite matches its own t, so each run takes
            // at least one and the outer loop ends.
            for (; i < kids.size() && textureOf[i] == t; ++i) {
                auto* s = static_cast<Sprite*>(kids[i]);
                Vertex q[4];
                s->quadVertices(s->nodeToWorldTransform(), q);
                // Indices count from the start of the run: the second sprite has base 4 and gives
                // 4, 5, 6, 4, 6, 7.
                const int base = static_cast<int>(vertices.size());
                for (const Vertex& v : q) {
                    // The engine's y grows upwards and SDL's downwards, so y = 0 lands on 768.
                    vertices.push_back({{v.pos.x, 768.0f - v.pos.y},
                                        {v.color.r, v.color.g, v.color.b, v.color.a},
                                        {v.tex.x, v.tex.y}});
                }
                for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
            }
            SDL_RenderGeometry(w.sdl, w.sdlTextures[t], vertices.data(),
                               static_cast<int>(vertices.size()), indices.data(),
                               static_cast<int>(indices.size()));
            ++submissions;
        }
        // SDL queues draw commands; without the flush glFinish could return before they had even
        // reached GL.
        SDL_RenderFlush(w.sdl);
        glFinish();
    }
    state.counters["draw_calls"] = submissions;
}

}  // namespace

BENCHMARK(ourRenderer)->Arg(1)->Arg(0)->ArgName("grouped")->Unit(benchmark::kMicrosecond);
BENCHMARK(sdlRenderGeometry)->Arg(1)->Arg(0)->ArgName("grouped")->Unit(benchmark::kMicrosecond);
