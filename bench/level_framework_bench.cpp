// The level skeleton's costs on the null backend: building a bare level on the framework (story
// overlay with its settings panel, hint-hand layer, time display, hint button), and one frame of
// it with the overlay open and with the countdown running. Audio and host record their calls.
// Run with LV_ASSETS pointing at a generated asset folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "common/globals.h"
#include "engine/audio/record/record_audio.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/scene.h"
#include "engine/host/host.h"
#include "engine/host/record/record_host.h"
#include "engine/nodes/sprite.h"
#include "engine/render/null/null_renderer.h"
#include "engine/trace/trace.h"
#include "levels/common_class.h"
#include "levels/level_base.h"

namespace {

LevelSetup bareSetup() {
    LevelSetup s;
    s.level = 1;
    s.hintButton = true;
    return s;
}

class bench_level : public LevelBase {
  public:
    static bench_level* create() { return lv::createAutoreleased<bench_level>(); }
    bench_level() : LevelBase(bareSetup()) {}
};

void prepare() {
    lv::Director* d = lv::Director::getInstance();
    d->reset();
    d->setFrameDrawer(nullptr);
    if (const char* assets = std::getenv("LV_ASSETS")) lv::files::setAssetDir(assets);
    static const std::unique_ptr<lv::Renderer> null = lv::createNullRenderer();
    lv::Renderer::setCurrent(null.get());
    lv::setAudio(std::make_unique<lv::RecordAudio>());
    lv::host().install(std::make_unique<lv::RecordHost>());
    lv::trace::setCapture(false);
    resetGameGlobals();
}

void BM_BuildLevelOnTheFramework(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        lv::RefPtr<lv::Scene> scene(LevelBase::sceneWith<bench_level>());
        benchmark::DoNotOptimize(scene.get());
        lv::AutoreleasePool::instance().drain();
    }
    lv::Director::getInstance()->reset();
}
BENCHMARK(BM_BuildLevelOnTheFramework)->Unit(benchmark::kMicrosecond);

void BM_LevelFrame(benchmark::State& state) {
    prepare();
    lv::Director* d = lv::Director::getInstance();
    d->runWithScene(LevelBase::sceneWith<bench_level>());
    d->step(1.0 / 60.0);
    if (state.range(0) == 1) {  // the overlay closed: the countdown runs
        level_1_comman->backdrop()->setVisible(false);
        d->step(1.0 / 60.0);
    }
    for (auto _ : state) {
        d->step(1.0 / 60.0);
        if (TotalTime < 5) TotalTime = 150;  // never reach the failed layer
    }
    d->reset();
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
