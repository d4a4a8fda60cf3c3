// ParticleSystem: a node that runs a ParticleEmitter from a property-list file on the director's
// clock and draws its particles as textured quads. Each system draws from a generator of its own
// (seeded from a count of systems made), never the game's shared one. A missing or malformed
// file gives an empty system and one log line. Relies on particle_emitter and engine/render.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/nodes/particle_emitter.h"
#include "engine/render/renderer.h"

namespace lv {

class Texture;

class ParticleSystem : public Node {
  public:
    static ParticleSystem* create(const std::string& plistFile);
    // From settings already read (tests, generated effects); the texture by file name.
    static ParticleSystem* createWithConfig(const ParticleConfig& config);

    const char* typeName() const override { return "Particles"; }

    // Emission ends; particles already out live on.
    void stopSystem();
    // From the beginning: no particles, emitting again for the whole duration.
    void resetSystem();
    bool isActive() const { return emitter_.isActive(); }
    int getParticleCount() const { return static_cast<int>(emitter_.particles().size()); }
    // -1: emits for ever.
    float getDuration() const { return emitter_.config().duration; }
    // Loaded from a usable file (false: the empty system a bad file gives).
    bool isLoaded() const { return loaded_; }
    const std::string& getFile() const { return file_; }
    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* texture);
    BlendFunc getBlendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    const ParticleEmitter& emitter() const { return emitter_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& world) override;
    void onEnter() override;

    bool init() override { return true; }
    ParticleSystem() = default;
    ~ParticleSystem() override;

  private:
    void setup(const ParticleConfig& config);
    ParticleEmitter emitter_;
    RefPtr<Texture> texture_;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
    std::string file_;
    bool loaded_ = false;
};

}  // namespace lv
