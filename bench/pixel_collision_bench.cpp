// The pixel hit test on the offscreen GL context: one point test, and the worst touch of the
// wardrobe level, 56 overlapping clothes tested one by one (and batched) with none hit; then the
// same worst touch in the packing level itself, built from the generated assets (LV_ASSETS):
// the finger on an empty spot of the open half, every item asked and none hit, and the finger
// where the most items' boxes meet but none of their pixels (each of those has to be drawn).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/globals.h"
#include "engine/audio/record/record_audio.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/scene.h"
#include "engine/host/host.h"
#include "engine/host/record/record_host.h"
#include "engine/nodes/sprite.h"
#include "engine/render/gl/graphics_context.h"
#include "engine/render/texture.h"
#include "engine/trace/trace.h"
#include "levels/common_class.h"
#include "levels/level_4.h"
#include "ui/pixel_collision.h"

namespace {

// A garment-sized picture with a hole in the middle, where the test point lies.
lv::RefPtr<lv::Texture> ringTexture() {
    const int side = 200;
    std::vector<uint8_t> px(side * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int dx = x - side / 2, dy = y - side / 2;
            const bool hole = dx * dx + dy * dy < 30 * 30;
            uint8_t* p = px.data() + (y * side + x) * 4;
            p[0] = hole ? 0 : 180, p[1] = hole ? 0 : 60, p[2] = hole ? 0 : 40;
            p[3] = hole ? 0 : 255;
        }
    }
    return lv::Texture::fromPixels(side, side, px.data(), "bench ring");
}

struct Setup {
    std::unique_ptr<lv::GraphicsContext> context;
    lv::RefPtr<lv::Texture> texture;
    lv::RefPtr<lv::Layer> layer;
    std::vector<lv::Sprite*> clothes;

    Setup() {
        lv::Director* d = lv::Director::getInstance();
        d->setFrameSize(1024, 768);
        d->setDesignResolutionSize(1024, 768);
        context = lv::GraphicsContext::open(1024, 768, true);
        texture = ringTexture();
        layer = lv::Layer::create();
        for (int i = 0; i < 56; ++i) {
            lv::Sprite* s = lv::Sprite::createWithTexture(texture.get());
            s->setPosition(512 + (i % 8) - 4, 384 + (i / 8) - 4);
            layer->addChild(s, 56 - i);
            clothes.push_back(s);
        }
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_CollidesWithPoint(benchmark::State& state) {
    Setup& s = setup();
    if (!s.context) return state.SkipWithError("no offscreen GL context");
    PixelCollision* hit = PixelCollision::getInstance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(hit->collidesWithPoint(s.clothes[0], {512, 384}));
    }
}
BENCHMARK(BM_CollidesWithPoint)->Unit(benchmark::kMicrosecond);

void BM_TouchOver56ClothesHittingNone(benchmark::State& state) {
    Setup& s = setup();
    if (!s.context) return state.SkipWithError("no offscreen GL context");
    PixelCollision* hit = PixelCollision::getInstance();
    for (auto _ : state) {
        int found = -1;
        for (size_t i = 0; i < s.clothes.size() && found < 0; ++i) {
            if (hit->collidesWithPoint(s.clothes[i], {512, 384})) found = static_cast<int>(i);
        }
        if (found >= 0) state.SkipWithError("a garment was hit");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_TouchOver56ClothesHittingNone)->Unit(benchmark::kMillisecond);

void BM_TouchOver56ClothesBatched(benchmark::State& state) {
    Setup& s = setup();
    if (!s.context) return state.SkipWithError("no offscreen GL context");
    PixelCollision* hit = PixelCollision::getInstance();
    for (auto _ : state) {
        const int found = hit->firstCollidingSprite(s.clothes, {512, 384});
        if (found >= 0) state.SkipWithError("a garment was hit");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_TouchOver56ClothesBatched)->Unit(benchmark::kMillisecond);

// The packing level running with its right door open and at rest.
struct Wardrobe {
    Level_4* level = nullptr;

    Wardrobe() {
        if (!setup().context) return;
        lv::Director* d = lv::Director::getInstance();
        if (const char* assets = std::getenv("LV_ASSETS")) lv::files::setAssetDir(assets);
        lv::setAudio(std::make_unique<lv::RecordAudio>());
        lv::host().install(std::make_unique<lv::RecordHost>());
        lv::trace::setCapture(false);
        resetGameGlobals();
        d->setAnimationInterval(1.0 / 60.0);
        d->runWithScene(Level_4::createScene());
        d->step(1.0 / 60.0);
        Level_4_comman->backdrop()->setVisible(false);  // the story overlay closed
        d->step(1.0 / 60.0);
        d->injectTouchDown(0, d->convertDesignToView({800, 515}));
        d->step(1.0 / 60.0);
        d->injectTouchUp(0, d->convertDesignToView({800, 515}));
        for (int i = 0; i < 70; ++i) d->step(1.0 / 60.0);
        for (lv::Node* child : d->getActiveScene()->getChildren()) {
            if (auto* found = dynamic_cast<Level_4*>(child)) level = found;
        }
        if (level && !level->rightDoorOpen()) level = nullptr;
    }
};

Wardrobe& wardrobe() {
    static Wardrobe w;
    return w;
}

// One probe of a garment of the level (a picture from its file, as every hit-tested one is),
// on a point inside its box: answered on the CPU where it can be; with the CPU's answers off,
// drawn and read back as every probe was before.
void BM_CollidesWithPointOnAGarment(benchmark::State& state) {
    Wardrobe& w = wardrobe();
    if (!w.level) return state.SkipWithError("no packing level on an offscreen GL context");
    PixelCollision* hit = PixelCollision::getInstance();
    hit->setAnswersOnCpu(state.range(0) != 0);
    lv::Sprite* garment = w.level->cloth(Level_4::kItems);
    const lv::Rect box = garment->getBoundingBox();
    const lv::Vec2 at(box.midX(), box.midY());
    for (auto _ : state) benchmark::DoNotOptimize(hit->collidesWithPoint(garment, at));
    hit->setAnswersOnCpu(true);
}
BENCHMARK(BM_CollidesWithPointOnAGarment)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("cpu")
    ->Unit(benchmark::kMicrosecond);

// An empty spot of the right half, between the necklaces and the heels, above them all.
const lv::Vec2 kNothingThere(870, 740);

// As the level's document has it: all 56 items asked one by one, in index order.
void BM_Level4WorstTouchOneByOne(benchmark::State& state) {
    Wardrobe& w = wardrobe();
    if (!w.level) return state.SkipWithError("no packing level on an offscreen GL context");
    PixelCollision* hit = PixelCollision::getInstance();
    for (auto _ : state) {
        int found = 0;
        for (int i = 1; i <= Level_4::kItems && !found; ++i) {
            if (hit->collidesWithPoint(w.level->cloth(i), kNothingThere)) found = i;
        }
        if (found) state.SkipWithError("an item was hit");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_Level4WorstTouchOneByOne)->Unit(benchmark::kMillisecond);

// As the level does it: the open half's 30 items in drawing order, one batched read-back.
void BM_Level4WorstTouchBatched(benchmark::State& state) {
    Wardrobe& w = wardrobe();
    if (!w.level) return state.SkipWithError("no packing level on an offscreen GL context");
    for (auto _ : state) {
        const int found = w.level->itemAt(kNothingThere);
        if (found) state.SkipWithError("an item was hit");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_Level4WorstTouchBatched)->Unit(benchmark::kMillisecond);

// The spot of the open half inside the most item boxes where no item is hit, found once.
struct BusiestMiss {
    lv::Vec2 point;
    int boxes = 0;

    explicit BusiestMiss(Level_4* level) {
        struct Spot {
            lv::Vec2 at;
            int boxes;
        };
        std::vector<Spot> spots;
        for (float y = 280; y <= 720; y += 4) {
            for (float x = 580; x <= 1000; x += 4) {
                int n = 0;
                for (int i = Level_4::kLeftItems + 1; i <= Level_4::kItems; ++i) {
                    n += level->cloth(i)->getBoundingBox().containsPoint({x, y}) ? 1 : 0;
                }
                spots.push_back({{x, y}, n});
            }
        }
        std::stable_sort(spots.begin(), spots.end(),
                         [](const Spot& a, const Spot& b) { return a.boxes > b.boxes; });
        for (const Spot& s : spots) {
            if (level->itemAt(s.at) == 0) {
                point = s.at;
                boxes = s.boxes;
                return;
            }
        }
    }
};

void BM_Level4BusiestMissBatched(benchmark::State& state) {
    Wardrobe& w = wardrobe();
    if (!w.level) return state.SkipWithError("no packing level on an offscreen GL context");
    static BusiestMiss miss(w.level);
    if (miss.boxes == 0) return state.SkipWithError("no spot inside item boxes misses them all");
    PixelCollision* hit = PixelCollision::getInstance();
    const uint64_t before = hit->answeredOnCpu();
    uint64_t touches = 0;
    for (auto _ : state) {
        const int found = w.level->itemAt(miss.point);
        if (found) state.SkipWithError("an item was hit");
        benchmark::DoNotOptimize(found);
        ++touches;
    }
    state.counters["boxes_at_the_point"] = miss.boxes;
    // The share of touches the CPU answered whole (the rest took a pass and a read-back).
    state.counters["on_cpu"] =
        touches ? static_cast<double>(hit->answeredOnCpu() - before) / touches : 0;
}
BENCHMARK(BM_Level4BusiestMissBatched)->Unit(benchmark::kMillisecond);

}  // namespace
