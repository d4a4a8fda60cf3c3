// Particle emitter: the settings read from a property-list file (the XML dictionary particle
// editors export) and the simulation they drive, in gravity or radius mode. The emitter draws
// from a generator of its own so that emitting never changes the game's shared random draws.
// Relies on pugixml and engine/core geometry; knows nothing of nodes or drawing.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"

namespace lv {

struct ParticleConfig {
    enum class Mode { Gravity = 0, Radius = 1 };
    Mode mode = Mode::Gravity;
    int maxParticles = 0;
    float duration = -1;     // seconds; -1 emits for ever
    float emissionRate = 0;  // particles a second
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;  // degrees, 0 = +x, counter-clockwise
    float startSize = 0, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // endSize -1: as start
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;  // degrees
    Vec2 positionVar;
    // Gravity mode
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    bool rotationIsDir = false;
    // Radius mode: particles circle the emitter while the radius goes from start to end.
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    // GL blend factors as written in the file (770 source alpha, 771 one minus source alpha, 1
    // one).
    int blendSource = 770, blendDestination = 771;
    std::string textureFileName;
    bool hasEmbeddedImage = false;
};

// Reads a property list's top-level dictionary; nothing when the text is not one (the reason in
// `error`). Every number is kept within a range of its own key (maxParticles 0 to
// kMaxParticles, colours 0 to 1, ...); `clamped` gets one line for each value moved into range.
std::optional<ParticleConfig> parseParticlePlist(std::string_view xml, std::string* error,
                                                 std::vector<std::string>* clamped = nullptr);
// More particles than any effect of the game needs, few enough to allocate at once.
constexpr int kMaxParticles = 10000;

struct Particle {
    Vec2 pos;
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    // Gravity mode
    Vec2 dir;
    float radialAccel = 0, tangentialAccel = 0;
    // Radius mode
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
};

class ParticleEmitter {
  public:
    ParticleEmitter() = default;
    ParticleEmitter(ParticleConfig config, uint32_t seed);

    // Advances the emitter and every live particle by dt seconds. Positions are relative to the
    // emitter.
    void update(float dt);
    // Emission ends; particles already out live their lives.
    void stop();
    // Back to the beginning: no particles, emitting, elapsed time 0.
    void reset();

    bool isActive() const { return active_; }
    float elapsed() const { return elapsed_; }
    const std::vector<Particle>& particles() const { return particles_; }
    const ParticleConfig& config() const { return config_; }

  private:
    float random11();  // uniform in [-1, 1]
    void emitOne();
    ParticleConfig config_;
    std::mt19937 rng_;
    std::vector<Particle> particles_;
    bool active_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
};

}  // namespace lv
