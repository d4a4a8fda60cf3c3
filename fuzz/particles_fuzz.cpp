// Fuzz target: a particle property list as a particle system reads it, then the emitter it
// configures run for a second of frames, a long frame, a stop and a restart.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nodes/particle_emitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    std::vector<std::string> clamped;
    const auto config = lv::parseParticlePlist(xml, &error, &clamped);
    if (!config) return 0;
    if (config->maxParticles < 0 || config->maxParticles > lv::kMaxParticles) std::abort();
    // Every number the emitter computes with is finite, whether the list gave it or not.
    using C = lv::ParticleConfig;
    for (const auto field : {&C::duration,
                             &C::emissionRate,
                             &C::life,
                             &C::lifeVar,
                             &C::angle,
                             &C::angleVar,
                             &C::startSize,
                             &C::startSizeVar,
                             &C::endSize,
                             &C::endSizeVar,
                             &C::startSpin,
                             &C::startSpinVar,
                             &C::endSpin,
                             &C::endSpinVar,
                             &C::speed,
                             &C::speedVar,
                             &C::radialAccel,
                             &C::radialAccelVar,
                             &C::tangentialAccel,
                             &C::tangentialAccelVar,
                             &C::startRadius,
                             &C::startRadiusVar,
                             &C::endRadius,
                             &C::endRadiusVar,
                             &C::rotatePerSecond,
                             &C::rotatePerSecondVar}) {
        if (!std::isfinite((*config).*field)) std::abort();
    }
    lv::ParticleEmitter emitter(*config, 1);
    auto step = [&](float dt) {
        emitter.update(dt);
        if (int(emitter.particles().size()) > config->maxParticles) std::abort();
    };
    for (int frame = 0; frame < 30; ++frame) step(1 / 60.0f);
    step(2.5f);
    emitter.stop();
    step(1 / 60.0f);
    emitter.reset();
    step(1 / 60.0f);
    return 0;
}
