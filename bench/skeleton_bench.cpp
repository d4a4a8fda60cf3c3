// Skeleton costs per frame and per load: advancing and posing the dress-up skeleton (the one
// with the most slots) and queueing its quads, and parsing a skeleton with its atlas. Reads the
// generated skeletons of the build's asset folder (LV_ASSETS, or assets/ beside the build).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/core/files.h"
#include "engine/render/null/null_renderer.h"
#include "engine/render/renderer.h"
#include "engine/skeleton/skeleton_animation.h"

namespace {

void useAssets() {
    const char* dir = std::getenv("LV_ASSETS");
    lv::files::setAssetDir(dir ? dir : "assets");
}

void BM_SkeletonFrame(benchmark::State& state) {
    useAssets();
    lv::RefPtr<lv::SkeletonAnimation> s =
        lv::SkeletonAnimation::createWithJsonFile("Level_7.json", "Level_7.atlas");
    s->setAnimation(0, "Animation_1", true);
    auto renderer = lv::createNullRenderer();
    for (auto _ : state) {
        s->update(1.0f / 60);
        s->visit(*renderer, lv::Affine{});
        renderer->render();
    }
    state.counters["slots"] = static_cast<double>(s->pose().slots().size());
}
BENCHMARK(BM_SkeletonFrame);

void BM_SkeletonParse(benchmark::State& state) {
    useAssets();
    const std::string json = *lv::files::read("Level_7.json");
    const std::string atlasText = *lv::files::read("Level_7.atlas");
    for (auto _ : state) {
        auto atlas = lv::skeleton::parseAtlas(atlasText, nullptr);
        auto data = lv::skeleton::parseSkeleton(json, *atlas, 1.0f, nullptr);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_SkeletonParse);

}  // namespace
