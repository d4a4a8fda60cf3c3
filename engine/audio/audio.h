// Sound of the game: one background-music channel and sound effects that return ids.
// The public calls clamp their arguments and write the trace here, once, for every backend;
// a backend (sdl, record) only does the work. Relies on the trace and nothing else.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace lv {

class Audio {
  public:
    virtual ~Audio();

    // Music: one channel. Playing a file replaces whatever played before. A missing or
    // undecodable file leaves the channel silent and logs one line.
    void playBackgroundMusic(std::string_view file, bool loop = true);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    // Clamped to 0–1 (NaN reads as 0); the clamped value is what is traced and kept.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    // True while music plays and is not paused; a track played once stops counting at its end.
    bool isBackgroundMusicPlaying() const;

    // Effects: every call returns a fresh id, increasing from 1, even when the file is missing or
    // undecodable (it then plays nothing and logs one line), so callers can stop it blindly.
    // pitch > 0 (1 = as recorded), pan −1 (left) … 1 (right), gain 0–1 on top of the effects
    // volume; out-of-range values are clamped.
    unsigned playEffect(std::string_view file, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    // Stops that effect only; an id that has finished or was never given is ignored.
    void stopEffect(unsigned id);
    void stopAllEffects();
    // Applies to effects already playing as well as later ones.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    bool isEffectPlaying(unsigned id) const;

  protected:
    // Backend work. Arguments arrive clamped; file names as the game gave them.
    virtual void startMusic(const std::string& file, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void applyMusicVolume(float volume) = 0;
    virtual bool musicPlaying() const = 0;
    virtual void startEffect(unsigned id, const std::string& file, bool loop, float pitch,
                             float pan, float gain) = 0;
    virtual void stopOneEffect(unsigned id) = 0;
    virtual void stopEveryEffect() = 0;
    virtual void applyEffectsVolume(float volume) = 0;
    virtual bool effectPlaying(unsigned id) const = 0;

  private:
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned lastId_ = 0;
};

// The process-wide audio: the backend that whoever starts the game installed (the runner's sdl
// one, a test's record one). With none installed it is silence: every call still writes its
// trace line and returns its id, nothing plays and nothing counts as playing.
Audio& audio();
// Installs a backend; nullptr closes the current one and leaves silence.
void setAudio(std::unique_ptr<Audio> backend);

}  // namespace lv
