// Drawable nodes: setting a paragraph on a wrapped label (layout and letter nodes rebuilt, as the
// story panel and the chat typewriter do), and a frame of a busy particle system (simulation and
// queueing its quads on the null renderer).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/nodes/label.h"
#include "engine/nodes/particle_system.h"
#include "engine/render/null/null_renderer.h"
#include "engine/render/renderer.h"

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kStory =
    "The honeymoon is a much-needed respite after months of wedding prep. For many couples, "
    "it\xE2\x80\x99s also the trip of a lifetime \xE2\x80\x94 the first long, exotic trip "
    "you\xE2\x80\x99ll take together. While it sounds heavenly, the task of honeymoon planning "
    "(on top of wedding planning) can get stressful.";

void labelSetString(benchmark::State& state) {
    lv::RefPtr<lv::Label> label(
        lv::Label::createWithTTF("", kFont, 25, lv::Size(680, 0), lv::TextHAlignment::Center));
    int flip = 0;
    for (auto _ : state) {
        // Alternate texts so every round rebuilds.
        label->setString(flip++ % 2 ? kStory : std::string(kStory) + " ");
        benchmark::DoNotOptimize(label->getStringLength());
    }
    state.counters["letters"] = label->getStringLength();
}
BENCHMARK(labelSetString)->Unit(benchmark::kMicrosecond);

void particleFrame(benchmark::State& state) {
    lv::ParticleConfig c;
    c.maxParticles = static_cast<int>(state.range(0));
    c.life = 1.5f;
    c.lifeVar = 0.5f;
    c.emissionRate = static_cast<float>(c.maxParticles) / c.life;
    c.angle = 90;
    c.angleVar = 180;
    c.speed = 120;
    c.speedVar = 40;
    c.gravity = {0, -100};
    c.startSize = 20;
    c.endSize = 4;
    lv::RefPtr<lv::ParticleSystem> system(lv::ParticleSystem::createWithConfig(c));
    auto renderer = lv::createNullRenderer();
    for (int i = 0; i < 180; ++i) system->update(1.0f / 60);  // up to its steady count
    for (auto _ : state) {
        system->update(1.0f / 60);
        system->draw(*renderer, lv::Affine::identity());
        renderer->render();
    }
    state.counters["particles"] = system->getParticleCount();
}
BENCHMARK(particleFrame)->Arg(120)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
