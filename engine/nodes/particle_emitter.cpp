// Particle emitter: property-list parsing (pugixml) and the per-frame simulation.
#include "engine/nodes/particle_emitter.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/same_math.h"

namespace lv {

namespace {

// Turns the XML of a property list into a ParticleConfig with its numbers already in range, then
// simulates particles from it. The parser first gathers the dictionary into a map and then reads
// the numeric settings through one clamping lookup. Each update of the emitter makes births,
// checks the duration, and then ages and moves the particles. A particle's random values are drawn
// once, at birth, and stored as start values and changes per second, so later steps draw nothing.
// The same seed repeats a run only while the draws keep their order.
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// The shortest text that reads back as the same double (0.4, -1, 10000, 1e+300).
std::string shortNumber(double v) {
    char text[32];
    if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
        std::snprintf(text, sizeof text, "%.0f", v);  // 10000, not 1e+04
        return text;
    }
    // Seventeen significant digits are enough for any double, so the loop ends with an exact text;
    // 0.25 stops at two digits.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, v);
        if (std::strtod(text, nullptr) == v) {
            break;
        }
    }
    return text;
}

// A plist value: numbers from <real>/<integer>, <true/>/<false/>, text from <string>.
struct Value {
    std::string text;
    bool isNumber = false;
    double number = 0;
};

}  // namespace

// Only maxParticles is required; other absent keys take defaults. Both pointers may be null: error
// is written only on failure, and clamped is appended to.
std::optional<ParticleConfig> parseParticlePlist(std::string_view xml, std::string* error,
                                                 std::vector<std::string>* clamped) {
    auto fail = [&](std::string why) -> std::optional<ParticleConfig> {
        if (error) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        return fail(std::string("not XML: ") + parsed.description());
    }
    // A missing plist gives a null node whose child is null too, so the chain needs no check; a
    // bare dict at the root is also accepted.
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        dict = doc.child("dict");
    }
    if (!dict) {
        return fail("no top-level <dict>");
    }
    std::map<std::string, Value, std::less<>> values;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        // With pugixml's default options, comments and whitespace between tags make no nodes, so
        // the next sibling is the value element itself.
        pugi::xml_node v = key.next_sibling();
        if (!v) {
            return fail(std::string("key without a value: ") + key.text().get());
        }
        Value val;
        const std::string_view tag = v.name();
        if (tag == "real" || tag == "integer") {
            char* end = nullptr;
            const char* s = v.text().get();
            // strtod leaves end at s when it finds no number, as with empty text. It also accepts
            // "nan" and "inf", which the range step below has to handle.
            val.number = std::strtod(s, &end);
            if (end == s) {
                return fail(std::string("not a number for ") + key.text().get());
            }
            val.isNumber = true;
        } else if (tag == "true" || tag == "false") {
            val.number = tag == "true" ? 1 : 0;
            val.isNumber = true;
        } else {
            // isNumber stays false here, so a numeric key written as a string falls back to its
            // default.
            val.text = v.text().get();
        }
        // When a key is repeated, the last value wins.
        values[key.text().get()] = std::move(val);
    }
    if (values.find("maxParticles") == values.end()) {
        return fail("no maxParticles");
    }
    // Every number is brought into a range of its own before use: a list from an editor or a
    // damaged file may hold values that would allocate without end (maxParticles 2e9) or that no
    // float or int can hold (1e10 as an int). Each value moved into range logs one line.
    auto num = [&](const std::string& k, float def, double low, double high) {
        auto it = values.find(k);
        if (it == values.end() || !it->second.isNumber) {
            return def;
        }
        const double v = it->second.number;
        // NaN must be caught before the clamp: it compares false with both limits, would pass
        // through unchanged, and has no defined conversion to int.
        if (std::isnan(v)) {
            if (clamped) {
                clamped->push_back(k + " is not a number; using " + shortNumber(def));
            }
            return def;
        }
        // Clamping happens in double, before the narrowing to float. A maxParticles of 2e9 becomes
        // 10000 and logs "maxParticles 2000000000 is outside 0 to 10000; using 10000".
        const double kept = std::clamp(v, low, high);
        if (kept != v && clamped) {
            clamped->push_back(k + " " + shortNumber(v) + " is outside " + shortNumber(low) +
                               " to " + shortNumber(high) + "; using " + shortNumber(kept));
        }
        return static_cast<float>(kept);
    };
    // The low limit is 0 for colours and -1 for variances, which may carry either sign because
    // they are multiplied by a draw around zero.
    auto color = [&](const char* prefix, Color4F def, double low) {
        const std::string p(prefix);
        return Color4F{num(p + "Red", def.r, low, 1), num(p + "Green", def.g, low, 1),
                       num(p + "Blue", def.b, low, 1), num(p + "Alpha", def.a, low, 1)};
    };
    // Wide enough for any effect worth drawing, narrow enough that products of two of them stay
    // finite in a float.
    constexpr double kDistance = 1e5;  // design units, and units a second for speeds
    constexpr double kAccel = 1e6;     // units a second squared
    constexpr double kAngle = 36000;   // degrees, and degrees a second
    constexpr double kTime = 3600;     // seconds

    ParticleConfig c;
    // Only exactly 1 after clamping selects Radius: 2 is clamped to 1 and gives Radius, while 0.5
    // gives Gravity.
    c.mode = num("emitterType", 0, 0, 1) == 1 ? ParticleConfig::Mode::Radius
                                              : ParticleConfig::Mode::Gravity;
    c.maxParticles = static_cast<int>(num("maxParticles", 0, 0, kMaxParticles));
    // Any negative duration is endless, since update compares only durations of 0 or more.
    c.duration = num("duration", -1, -1, kTime);
    c.life = num("particleLifespan", 0, 0, kTime);
    c.lifeVar = num("particleLifespanVariance", 0, -kTime, kTime);
    // A list without a rate of its own emits its whole count over one life; a life so short
    // that the rate would leave the range (inf for a life of 1e-40) emits at the top of it.
    constexpr double kRate = 1e6;  // particles a second
    // 200 particles with a life of 2 seconds give 100 a second; a life of 0 gives rate 0, which
    // emits nothing unless the list sets its own rate.
    const double fill = c.life > 0 ? std::min(double(c.maxParticles) / c.life, kRate) : 0.0;
    c.emissionRate = num("emissionRate", static_cast<float>(fill), 0, kRate);
    c.angle = num("angle", 0, -kAngle, kAngle);
    c.angleVar = num("angleVariance", 0, -kAngle, kAngle);
    c.startSize = num("startParticleSize", 0, 0, kDistance);
    c.startSizeVar = num("startParticleSizeVariance", 0, -kDistance, kDistance);
    // A negative value means the size never changes, whereas 0 is a real target that shrinks the
    // particle to nothing.
    c.endSize = num("finishParticleSize", -1, -1, kDistance);
    c.endSizeVar = num("finishParticleSizeVariance", 0, -kDistance, kDistance);
    c.startColor = color("startColor", {1, 1, 1, 1}, 0);
    c.startColorVar = color("startColorVariance", {0, 0, 0, 0}, -1);
    c.endColor = color("finishColor", {1, 1, 1, 0}, 0);
    c.endColorVar = color("finishColorVariance", {0, 0, 0, 0}, -1);
    c.startSpin = num("rotationStart", 0, -kAngle, kAngle);
    c.startSpinVar = num("rotationStartVariance", 0, -kAngle, kAngle);
    c.endSpin = num("rotationEnd", 0, -kAngle, kAngle);
    c.endSpinVar = num("rotationEndVariance", 0, -kAngle, kAngle);
    c.positionVar = {num("sourcePositionVariancex", 0, -kDistance, kDistance),
                     num("sourcePositionVariancey", 0, -kDistance, kDistance)};
    c.gravity = {num("gravityx", 0, -kAccel, kAccel), num("gravityy", 0, -kAccel, kAccel)};
    c.speed = num("speed", 0, -kDistance, kDistance);
    c.speedVar = num("speedVariance", 0, -kDistance, kDistance);
    c.radialAccel = num("radialAcceleration", 0, -kAccel, kAccel);
    c.radialAccelVar = num("radialAccelVariance", 0, -kAccel, kAccel);
    c.tangentialAccel = num("tangentialAcceleration", 0, -kAccel, kAccel);
    c.tangentialAccelVar = num("tangentialAccelVariance", 0, -kAccel, kAccel);
    c.rotationIsDir = num("rotationIsDir", 0, 0, 1) != 0;
    // The maximum radius is the start and the minimum the end, so particles spiral inward when the
    // maximum is larger.
    c.startRadius = num("maxRadius", 0, 0, kDistance);
    c.startRadiusVar = num("maxRadiusVariance", 0, -kDistance, kDistance);
    c.endRadius = num("minRadius", 0, 0, kDistance);
    c.endRadiusVar = num("minRadiusVariance", 0, -kDistance, kDistance);
    c.rotatePerSecond = num("rotatePerSecond", 0, -kAngle, kAngle);
    c.rotatePerSecondVar = num("rotatePerSecondVariance", 0, -kAngle, kAngle);
    // GL blend factors run from 0 (zero) to 0x308 (source alpha saturate).
    c.blendSource = static_cast<int>(num("blendFuncSource", 770, 0, 0x308));
    c.blendDestination = static_cast<int>(num("blendFuncDestination", 771, 0, 0x308));
    if (auto it = values.find("textureFileName"); it != values.end()) {
        c.textureFileName = it->second.text;
    }
    if (auto it = values.find("textureImageData"); it != values.end()) {
        c.hasEmbeddedImage = !it->second.text.empty();
    }
    return c;
}

ParticleEmitter::ParticleEmitter(ParticleConfig config, uint32_t seed)
    : config_(std::move(config)), rng_(seed), active_(true) {
    // Room for the full count keeps births from reallocating. The count must not be negative, as
    // the cast would make it enormous; a config built by hand has not been through the parser's
    // limits.
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
}

float ParticleEmitter::random11() {
    // 24 bits of one draw, so the value does not depend on a library's distribution code.
    const uint32_t bits = rng_() >> 8;
    // The 24 bits fit a float exactly and map to -1 up to just below 1; 0x800000 gives 0.
    return static_cast<float>(bits) / static_cast<float>(1u << 23) - 1.0f;
}

// Appends one particle without checking the limit; update does that before each call.
void ParticleEmitter::emitOne() {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * random11());
    // Braced initialisers are evaluated left to right, so x takes its draw before y; plain
    // function arguments would not fix that order.
    p.pos = {c.positionVar.x * random11(), c.positionVar.y * random11()};
    auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    const Color4F start{clamp01(c.startColor.r + c.startColorVar.r * random11()),
                        clamp01(c.startColor.g + c.startColorVar.g * random11()),
                        clamp01(c.startColor.b + c.startColorVar.b * random11()),
                        clamp01(c.startColor.a + c.startColorVar.a * random11())};
    const Color4F end{clamp01(c.endColor.r + c.endColorVar.r * random11()),
                      clamp01(c.endColor.g + c.endColorVar.g * random11()),
                      clamp01(c.endColor.b + c.endColorVar.b * random11()),
                      clamp01(c.endColor.a + c.endColorVar.a * random11())};
    // Avoids dividing by zero for a particle with no life, which update removes in the same step
    // that made it.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    p.color = start;
    // Both ends were clamped first, so the straight change between them stays in range. Alpha
    // going from 1 to 0 over 2 seconds changes by -0.5 a second.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    p.size = std::max(0.0f, c.startSize + c.startSizeVar * random11());
    if (c.endSize >= 0) {
        const float endSize = std::max(0.0f, c.endSize + c.endSizeVar * random11());
        p.deltaSize = (endSize - p.size) / life;
    }
    const float spinStart = c.startSpin + c.startSpinVar * random11();
    const float spinEnd = c.endSpin + c.endSpinVar * random11();
    p.rotation = spinStart;
    p.deltaRotation = (spinEnd - spinStart) / life;
    const float a = (c.angle + c.angleVar * random11()) * kDegToRad;
    if (c.mode == ParticleConfig::Mode::Gravity) {
        const float speed = c.speed + c.speedVar * random11();
        p.dir = {math::cos(a) * speed, math::sin(a) * speed};
        p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
        if (c.rotationIsDir) {
            // Rotation turns clockwise but the direction angle counter-clockwise, hence the minus:
            // a particle moving straight up gets -90 degrees. The spin change computed above still
            // applies afterwards.
            p.rotation = -math::atan2(p.dir.y, p.dir.x) / kDegToRad;
        }
    } else {
        const float startRadius = c.startRadius + c.startRadiusVar * random11();
        const float endRadius = c.endRadius + c.endRadiusVar * random11();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = a;
        // Holds radians a second despite the field's name, because update adds it to an angle in
        // radians.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * random11()) * kDegToRad;
        // Replaces the position drawn earlier, so the position variance has no effect in radius
        // mode, though its two draws are still used up.
        p.pos = {math::cos(a) * p.radius, math::sin(a) * p.radius};
    }
    particles_.push_back(p);
}

void ParticleEmitter::update(float dt) {
    if (dt <= 0) {
        return;
    }
    if (active_ && config_.emissionRate > 0) {
        // Seconds between births. At 50 a second this is 0.02, so a dt of 0.05 makes two particles
        // and carries 0.01 over.
        const float rate = 1.0f / config_.emissionRate;
        emitCounter_ += dt;
        while (static_cast<int>(particles_.size()) < config_.maxParticles && emitCounter_ >= rate) {
            emitOne();
            emitCounter_ -= rate;
        }
        // A full system does not save up births for later.
        if (emitCounter_ > rate) {
            emitCounter_ = std::fmod(emitCounter_, rate);
        }
    }
    // Checked after the births, so the step that reaches the duration still emits, even with a
    // duration of 0.
    if (active_) {
        elapsed_ += dt;
        if (config_.duration >= 0 && elapsed_ >= config_.duration) {
            stop();
        }
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which is cheap but changes the drawing order. The
            // index stays put so that the moved particle gets its own step, and p must not be used
            // after the pop.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (config_.mode == ParticleConfig::Mode::Gravity) {
            Vec2 radial;
            const float len = p.pos.length();
            // At the emitter's exact position there is no outward direction, and dividing by the
            // length would fail.
            if (len > 0) {
                radial = p.pos * (1.0f / len);
            }
            // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
            const Vec2 tangential{-radial.y, radial.x};
            const Vec2 accel =
                radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
            // Velocity changes before position, so from rest with gravity -100 and dt 0.1 the
            // first step already moves by -1.
            p.dir = p.dir + accel * dt;
            p.pos = p.pos + p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Recomputed from angle and radius each step, so position errors do not build up.
            p.pos = {math::cos(p.angle) * p.radius, math::sin(p.angle) * p.radius};
        }
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                   p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

void ParticleEmitter::stop() {
    active_ = false;
    // Drops the unfinished fraction of a birth; elapsed time and live particles stay as they are.
    emitCounter_ = 0;
}

// The generator is not seeded again, so a replay differs in its random details. Clearing keeps the
// reserved memory.
void ParticleEmitter::reset() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

}  // namespace lv
