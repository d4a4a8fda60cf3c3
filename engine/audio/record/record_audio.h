// The record backend: keeps every audio call, as the shared layer passed it on (arguments
// clamped), and plays nothing. Game tests install it and read the calls or the trace.
// Keeps enough state to answer "is it playing" the way a device would, minus time passing.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace lv {

class RecordAudio : public Audio {
  public:
    enum class Op {
        PlayMusic,
        PauseMusic,
        ResumeMusic,
        StopMusic,
        MusicVolume,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        EffectsVolume,
    };
    struct Call {
        Op op = Op::PlayMusic;
        std::string file;  // play calls
        bool loop = false;
        float pitch = 1.0f, pan = 0.0f, gain = 1.0f;
        float volume = 0.0f;  // volume calls
        unsigned id = 0;      // effect calls
        bool operator==(const Call&) const = default;
    };

    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // The music file last played, empty after a stop.
    const std::string& musicFile() const { return musicFile_; }

  protected:
    void startMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void applyMusicVolume(float volume) override;
    bool musicPlaying() const override { return !musicFile_.empty() && !paused_; }
    void startEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                     float gain) override;
    void stopOneEffect(unsigned id) override;
    void stopEveryEffect() override;
    void applyEffectsVolume(float volume) override;
    bool effectPlaying(unsigned id) const override { return looping_.count(id) > 0; }

  private:
    std::vector<Call> calls_;
    std::string musicFile_;
    bool paused_ = false;
    std::set<unsigned> looping_;  // effects played once count as finished at once
};

}  // namespace lv
