// Fuzz target: a particle property list as a particle system reads it, then the emitter it
// configures run for a second of frames, a long frame, a stop and a restart; after every update
// each particle still alive is one the node can draw.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nodes/particle_emitter.h"

namespace {

bool finite(std::initializer_list<float> values) {
    for (const float v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// A live particle has time left, finite numbers to draw with (a NaN or inf corner makes the
// quad's box, and every batch it joins, NaN), a size of zero or more, and a colour that has not
// run past the end of its way from the start colour to the end colour (both within 0..1).
void checkParticle(const lv::Particle& p) {
    if (!(p.timeToLive > 0)) std::abort();
    if (!finite({p.pos.x, p.pos.y, p.dir.x, p.dir.y, p.size, p.rotation, p.radius, p.angle,
                 p.color.r, p.color.g, p.color.b, p.color.a, p.timeToLive}))
        std::abort();
    if (p.size < 0) std::abort();
    constexpr float kSlack = 1e-3f;  // the colour steps' rounding
    for (const float c : {p.color.r, p.color.g, p.color.b, p.color.a}) {
        if (c < -kSlack || c > 1 + kSlack) std::abort();
    }
}

}  // namespace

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
        for (const lv::Particle& p : emitter.particles()) checkParticle(p);
    };
    for (int frame = 0; frame < 30; ++frame) step(1 / 60.0f);
    step(2.5f);
    emitter.stop();
    step(1 / 60.0f);
    emitter.reset();
    step(1 / 60.0f);
    return 0;
}
