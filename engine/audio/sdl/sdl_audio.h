// The sdl backend: SDL2_mixer plays the music channel (streamed) and the effects (each file
// decoded once and kept), from MP3 files read whole through engine/core files. On SDL's dummy driver it runs without a sound card; when no
// device opens at all it plays silence after one log line.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;
struct SDL_RWops;

namespace lv {

class SdlAudio : public Audio {
  public:
    // driver: an SDL audio driver to insist on ("dummy" for headless runs), or nullptr for SDL's
    // own choice (SDL_AUDIODRIVER, then the system's devices). Only one should exist at a time:
    // SDL2_mixer's channels are process-wide.
    explicit SdlAudio(const char* driver = nullptr);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // False when no device opened and everything is silent.
    bool deviceOpen() const { return open_; }

    // A sound file's bytes decoded whole into an effect in the device's format, or null (the
    // mixer's error says why). Needs the device open.
    static Mix_Chunk* decodeEffect(std::string_view bytes);
    // Music streamed from the bytes, which must outlive it, through `source`, which the caller
    // closes (SDL_RWclose) after Mix_FreeMusic; null (and no source) when it cannot be opened.
    static Mix_Music* openMusic(std::string_view bytes, SDL_RWops*& source);

  protected:
    void startMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void applyMusicVolume(float volume) override;
    bool musicPlaying() const override;
    void startEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                     float gain) override;
    void stopOneEffect(unsigned id) override;
    void stopEveryEffect() override;
    void applyEffectsVolume(float volume) override;
    bool effectPlaying(unsigned id) const override;

  private:
    struct Resampled {
        std::vector<unsigned char> samples;  // owned here; the chunk only points at them
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* decoded(const std::string& file);
    Mix_Chunk* pitched(const std::string& file, Mix_Chunk* original, float pitch);
    int freeChannel();
    void releaseMusic();

    bool open_ = false;
    int rate_ = 0;
    unsigned short format_ = 0;
    int outputChannels_ = 0;
    Mix_Music* music_ = nullptr;
    std::string musicBytes_;  // the music file, which the mixer streams from while it plays
    SDL_RWops* musicSource_ = nullptr;
    std::unordered_map<std::string, Mix_Chunk*> decoded_;
    // Music and effect files that could not be loaded, each logged once ("music:" / "effect:").
    std::set<std::string> failed_;
    std::map<std::pair<std::string, int>, Resampled> pitched_;  // by file and source rate
    std::vector<unsigned> channelIds_;  // effect id on each mixer channel, 0 for none
    std::vector<float> channelGains_;
};

// The real backend, as the runner and audio() open it.
std::unique_ptr<Audio> createSdlAudio(const char* driver = nullptr);

}  // namespace lv
