// Frame cost of the core: one Director::step of a scene of N nodes, each running a sequence of
// eased actions (scale, move, fade, rotate) for ever, on the null backend (nothing drawn).
#include <benchmark/benchmark.h>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/easing.h"
#include "engine/core/scene.h"

namespace {

void buildScene(int count) {
    lv::Director* d = lv::Director::getInstance();
    d->reset();
    lv::Scene* scene = lv::Scene::create();
    lv::Layer* layer = lv::Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < count; ++i) {
        lv::Node* n = lv::Node::create();
        n->setPosition(float(i % 1024), float(i % 768));
        layer->addChild(n, i % 7);
        auto* seq = lv::Sequence::create(
            {lv::EaseBackOut::create(lv::ScaleTo::create(0.4 + (i % 5) * 0.1, 1.2f)),
             lv::EaseSineInOut::create(lv::MoveBy::create(0.7, {30, -20})),
             lv::EaseBounceOut::create(lv::FadeTo::create(0.5, 100)),
             lv::EaseElasticOut::create(lv::RotateBy::create(0.6, 90)),
             lv::EaseExponentialIn::create(lv::ScaleTo::create(0.3, 1.0f)),
             lv::FadeTo::create(0, 255), lv::DelayTime::create(0.2)});
        n->runAction(lv::RepeatForever::create(seq));
    }
    d->runWithScene(scene);
    d->step(1.0 / 60.0);
}

void BM_FrameStepEasedSequences(benchmark::State& state) {
    const int count = int(state.range(0));
    buildScene(count);
    lv::Director* d = lv::Director::getInstance();
    for (auto _ : state) d->step(1.0 / 60.0);
    state.counters["ns_per_node"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    d->reset();
}
BENCHMARK(BM_FrameStepEasedSequences)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
