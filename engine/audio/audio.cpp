// Shared half of every audio backend: clamping, effect ids and the trace lines, and the silence
// that stands in while no backend is installed.
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/trace/trace.h"

namespace lv {
namespace {

float clampTo(float value, float low, float high, float otherwise) {
    if (std::isnan(value)) return otherwise;
    return std::clamp(value, low, high);
}

// Music and effects trace their plays and volumes alike.
std::string playDetails(std::string_view file, bool loop) {
    return "play " + trace::quote(file) + (loop ? " loop" : " once");
}

float tracedVolume(const char* kind, float volume) {
    const float clamped = clampTo(volume, 0.0f, 1.0f, 0.0f);
    trace::emit(kind, "volume " + trace::number(clamped));
    return clamped;
}

// No backend installed: the front's own work (ids, volumes, the trace) and nothing else.
class Silence final : public Audio {
  protected:
    void startMusic(const std::string&, bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void applyMusicVolume(float) override {}
    bool musicPlaying() const override { return false; }
    void startEffect(unsigned, const std::string&, bool, float, float, float) override {}
    void stopOneEffect(unsigned) override {}
    void stopEveryEffect() override {}
    void applyEffectsVolume(float) override {}
    bool effectPlaying(unsigned) const override { return false; }
};

std::unique_ptr<Audio>& current() {
    static std::unique_ptr<Audio> backend;
    return backend;
}

}  // namespace

Audio::~Audio() = default;

void Audio::playBackgroundMusic(std::string_view file, bool loop) {
    trace::emit("music", playDetails(file, loop));
    startMusic(std::string(file), loop);
}

void Audio::pauseBackgroundMusic() {
    trace::emit("music", "pause");
    pauseMusic();
}

void Audio::resumeBackgroundMusic() {
    trace::emit("music", "resume");
    resumeMusic();
}

void Audio::stopBackgroundMusic() {
    trace::emit("music", "stop");
    stopMusic();
}

void Audio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = tracedVolume("music", volume);
    applyMusicVolume(musicVolume_);
}

bool Audio::isBackgroundMusicPlaying() const {
    return musicPlaying();
}

unsigned Audio::playEffect(std::string_view file, bool loop, float pitch, float pan, float gain) {
    const unsigned id = ++lastId_;
    trace::emit("effect", playDetails(file, loop) + " id=" + std::to_string(id));
    // Pitch keeps to two octaves either way: beyond that an effect is a click or a drone.
    startEffect(id, std::string(file), loop, clampTo(pitch, 0.25f, 4.0f, 1.0f),
                clampTo(pan, -1.0f, 1.0f, 0.0f), clampTo(gain, 0.0f, 1.0f, 1.0f));
    return id;
}

void Audio::stopEffect(unsigned id) {
    trace::emit("effect", "stop id=" + std::to_string(id));
    stopOneEffect(id);
}

void Audio::stopAllEffects() {
    trace::emit("effect", "stopall");
    stopEveryEffect();
}

void Audio::setEffectsVolume(float volume) {
    effectsVolume_ = tracedVolume("effect", volume);
    applyEffectsVolume(effectsVolume_);
}

bool Audio::isEffectPlaying(unsigned id) const {
    return effectPlaying(id);
}

Audio& audio() {
    auto& backend = current();
    if (!backend) backend = std::make_unique<Silence>();
    return *backend;
}

void setAudio(std::unique_ptr<Audio> backend) {
    auto& slot = current();
    slot.reset();  // the old backend lets go of the device before a new one opens it
    slot = std::move(backend);
}

}  // namespace lv
