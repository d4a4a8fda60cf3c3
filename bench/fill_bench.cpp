// Pixels a frame asks the GPU to fill: level 1's room after its story overlay has closed, and
// its level-complete screen once the layer has fallen in, drawn through a backend that only
// measures (each batch's triangles clipped to the pass and its scissor, their areas summed).
// Assets come from LV_ASSETS. The time is that of queuing and measuring one frame, not the GPU's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "common/globals.h"
#include "engine/audio/record/record_audio.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/host/host.h"
#include "engine/host/record/record_host.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/trace/trace.h"
#include "levels/level_1.h"

namespace {

// A backend that draws nothing and adds up the area, in pixels of the pass, that each triangle
// covers inside the pass and the scissor: what a GPU would blend for it.
class FillCounter final : public lv::Renderer {
  public:
    bool drawsPixels() const override { return false; }
    bool readPixels(int, int, int w, int h, uint8_t* out) override {
        std::memset(out, 0, static_cast<size_t>(w) * h * 4);
        return true;
    }
    double pixels = 0;
    int quads = 0;

  protected:
    void beginPass(const PassTarget& pass) override {
        view_ = pass.target ? lv::Rect(0, 0, static_cast<float>(pass.target->width()),
                                       static_cast<float>(pass.target->height()))
                            : lv::Rect(0, 0, designSize().width, designSize().height);
        clip_ = view_;
    }
    void endPass(const PassTarget&) override {}
    void drawBatch(Batch& batch) override {
        const std::vector<lv::Vertex>& v = batch.vertices;
        const std::vector<uint16_t>& idx = batch.indices;
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            pixels += clippedArea({v[idx[i]].pos, v[idx[i + 1]].pos, v[idx[i + 2]].pos});
        }
        quads += static_cast<int>(idx.size() / 6);
    }
    void applyScissor(const std::optional<lv::Rect>& world) override {
        clip_ = view_;
        if (world) {
            const float x0 = std::max(view_.minX(), world->minX());
            const float y0 = std::max(view_.minY(), world->minY());
            const float x1 = std::min(view_.maxX(), world->maxX());
            const float y1 = std::min(view_.maxY(), world->maxY());
            clip_ = lv::Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
        }
    }
    void applyColorMask() override {}
    bool readFrame(int&, int&, std::vector<uint8_t>&) override { return false; }

  private:
    // The triangle cut by the four sides of the clip (one half-plane at a time), then its area.
    double clippedArea(std::vector<lv::Vec2> poly) const {
        const float bounds[4] = {clip_.minX(), clip_.maxX(), clip_.minY(), clip_.maxY()};
        for (int side = 0; side < 4 && !poly.empty(); ++side) {
            const bool isX = side < 2, keepAbove = side % 2 == 0;
            auto inside = [&](const lv::Vec2& p) {
                const float c = isX ? p.x : p.y;
                return keepAbove ? c >= bounds[side] : c <= bounds[side];
            };
            std::vector<lv::Vec2> out;
            for (size_t i = 0; i < poly.size(); ++i) {
                const lv::Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
                if (inside(a)) out.push_back(a);
                if (inside(a) != inside(b)) {
                    const float ca = isX ? a.x : a.y, cb = isX ? b.x : b.y;
                    const float t = (bounds[side] - ca) / (cb - ca);
                    out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
                }
            }
            poly = std::move(out);
        }
        double twice = 0;
        for (size_t i = 0; i < poly.size(); ++i) {
            const lv::Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
            twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        // Pixels of the pass per world unit: 1 for targets and for a 1024 × 768 frame.
        return std::abs(twice) / 2;
    }

    lv::Rect view_, clip_;
};

constexpr double kFrame = 1.0 / 60.0;

struct Level1 {
    FillCounter counter;
    std::unique_ptr<lv::SceneFrameDrawer> drawer;
    LevelBase* level = nullptr;

    Level1() {
        lv::Director* d = lv::Director::getInstance();
        d->setFrameSize(1024, 768);
        d->setDesignResolutionSize(1024, 768);
        d->setAnimationInterval(kFrame);
        if (const char* assets = std::getenv("LV_ASSETS")) lv::files::setAssetDir(assets);
        lv::setAudio(std::make_unique<lv::RecordAudio>());
        lv::host().install(std::make_unique<lv::RecordHost>());
        lv::trace::setCapture(false);
        lv::Renderer::setCurrent(&counter);
        drawer = std::make_unique<lv::SceneFrameDrawer>(counter);
        d->setFrameDrawer(drawer.get());
        resetGameGlobals();
        d->runWithScene(level_1::createScene());
        // Both continue buttons of the story overlay, as a child presses them.
        step(1.1);
        tap({516, 143});
        step(2.3);
        tap({526, 191});
        step(2.0);
        for (lv::Node* child : d->getActiveScene()->getChildren()) {
            if (auto* found = dynamic_cast<LevelBase*>(child)) level = found;
        }
        if (level && level->overlayOpen()) level = nullptr;
    }
    void step(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
            lv::Director::getInstance()->step(kFrame);
        }
    }
    void tap(lv::Vec2 at) {
        lv::Director* d = lv::Director::getInstance();
        d->injectTouchDown(0, d->convertDesignToView(at));
        d->step(kFrame);
        d->injectTouchUp(0, d->convertDesignToView(at));
        d->step(kFrame);
    }
};

Level1& level1() {
    static Level1 l;
    return l;
}

void measureFrames(benchmark::State& state, Level1& l) {
    double pixels = 0;
    int quads = 0, frames = 0;
    for (auto _ : state) {
        l.counter.pixels = 0;
        l.counter.quads = 0;
        lv::Director::getInstance()->step(kFrame);
        pixels += l.counter.pixels;
        quads += l.counter.quads;
        ++frames;
    }
    state.counters["Mpixels_per_frame"] = pixels / frames / 1e6;
    state.counters["screens_per_frame"] = pixels / frames / (1024.0 * 768.0);
    state.counters["quads_per_frame"] = static_cast<double>(quads) / frames;
}

void BM_Level1RoomFill(benchmark::State& state) {
    Level1& l = level1();
    if (!l.level) return state.SkipWithError("the story overlay did not close");
    measureFrames(state, l);
}
BENCHMARK(BM_Level1RoomFill)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_Level1CompleteScreenFill(benchmark::State& state) {
    Level1& l = level1();
    if (!l.level) return state.SkipWithError("the story overlay did not close");
    static bool shown = false;
    if (!shown) {
        l.level->call_level_complete();
        l.step(5.0);  // the layer has fallen in and its ray turns
        shown = true;
    }
    measureFrames(state, l);
}
BENCHMARK(BM_Level1CompleteScreenFill)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
