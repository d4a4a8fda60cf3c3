// ParticleSystem node: loading, the per-frame update and drawing.
#include "engine/nodes/particle_system.h"

#include <cmath>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/same_math.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/trace/trace.h"

namespace lv {

namespace {

// Systems made so far: each gets its own seed, so two bursts do not look alike, yet a run stays
// a pure function of what the game did.
uint32_t nextSeed() {
    static uint32_t made = 0;
    return 0x9E3779B9u * ++made;
}

// Colours are premultiplied in our textures; a file written for straight alpha asks for
// (source alpha, ...) which on premultiplied colours must become (one, ...).
BlendFunc blendFor(const ParticleConfig& c) {
    BlendFunc b{static_cast<uint32_t>(c.blendSource), static_cast<uint32_t>(c.blendDestination)};
    if (b.src == BlendFunc::kSrcAlpha && b.dst == BlendFunc::kOneMinusSrcAlpha) {
        return BlendFunc::alphaPremultiplied();
    }
    return b;
}

}  // namespace

ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = createAutoreleased<ParticleSystem>();
    system->file_ = plistFile;
    const auto text = files::read(plistFile, files::kTextReadLimit);
    std::string error;
    std::optional<ParticleConfig> config;
    if (!text) {
        error = "missing file";
    } else {
        std::vector<std::string> clamped;
        config = parseParticlePlist(*text, &error, &clamped);
        for (const std::string& line : clamped) {
            lv::log("ParticleSystem: \"%s\": %s", plistFile.c_str(), line.c_str());
        }
    }
    if (!config) {
        if (files::firstFailure(plistFile)) {
            lv::log("ParticleSystem: cannot load \"%s\": %s", plistFile.c_str(), error.c_str());
        }
        system->setup(ParticleConfig{});
        system->emitter_.stop();
        return system;
    }
    if (config->hasEmbeddedImage && !config->textureFileName.empty() &&
        files::exists(config->textureFileName)) {
        // The file beside the list wins; embedded image data is not decoded.
    } else if (config->hasEmbeddedImage) {
        lv::log("ParticleSystem: \"%s\" embeds its image, which is not read; using \"%s\"",
                plistFile.c_str(), config->textureFileName.c_str());
    }
    system->setup(*config);
    system->loaded_ = true;
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* system = createAutoreleased<ParticleSystem>();
    system->setup(config);
    system->loaded_ = true;
    return system;
}

void ParticleSystem::setup(const ParticleConfig& config) {
    emitter_ = ParticleEmitter(config, nextSeed());
    blend_ = blendFor(config);
    if (!config.textureFileName.empty()) {
        setTexture(TextureCache::getInstance().addImage(config.textureFileName));
    }
    scheduleUpdate();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Removing with cleanup drops the per-frame update; a system added again needs it back.
    if (!isScheduled(std::string("update"))) {
        scheduleUpdate();
    }
}

void ParticleSystem::setTexture(Texture* texture) {
    texture_ = texture;
}

void ParticleSystem::stopSystem() {
    emitter_.stop();
}

void ParticleSystem::resetSystem() {
    emitter_.reset();
}

void ParticleSystem::update(float dt) {
    emitter_.update(dt);
}

void ParticleSystem::draw(Renderer& renderer, const Affine& world) {
    const auto& particles = emitter_.particles();
    if (particles.empty()) {
        return;
    }
    const float opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;
    const Color3B tint = getDisplayedColor();
    for (const Particle& p : particles) {
        const float a = std::clamp(p.color.a, 0.0f, 1.0f) * opacity;
        if (a <= 0 || p.size <= 0) {
            continue;
        }
        auto channel = [&](float c, uint8_t t) {
            return static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * static_cast<float>(t) * a +
                                        0.5f);
        };
        const Color4B color{channel(p.color.r, tint.r), channel(p.color.g, tint.g),
                            channel(p.color.b, tint.b), static_cast<uint8_t>(a * 255.0f + 0.5f)};
        // The particle's square, turned clockwise by its rotation, about its centre.
        const float half = p.size / 2;
        const float rad = -p.rotation * 3.14159265358979f / 180.0f;
        const float cs = math::cos(rad) * half, sn = math::sin(rad) * half;
        const Vec2 corners[4] = {
            {-cs + sn, -sn - cs}, {cs + sn, sn - cs}, {cs - sn, sn + cs}, {-cs - sn, -sn + cs}};
        const Vertex quad[4] = {{world.apply(p.pos + corners[0]), color, {0, 1}},
                                {world.apply(p.pos + corners[1]), color, {1, 1}},
                                {world.apply(p.pos + corners[2]), color, {1, 0}},
                                {world.apply(p.pos + corners[3]), color, {0, 0}}};
        renderer.addQuad(quad, texture_.get(), nullptr, blend_);
    }
}

}  // namespace lv
