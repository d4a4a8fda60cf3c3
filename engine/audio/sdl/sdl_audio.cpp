// SDL2_mixer backend. Effects: a channel's volume is the effects volume times the effect's gain,
// pan is a balance (the far side fades, the near side stays full), and a pitch other than 1 is
// approximated by resampling the decoded effect with SDL's resampler, which changes its speed
// along with its pitch, like a tape played faster or slower. Resampled copies are cached per
// file and per pitch in steps of 1/100.
#include "engine/audio/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace lv {
namespace {

constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 256;
// Frames a mix: a sound card's buffer, and the silent device's. Nobody hears the silent one, but
// its thread sleeps a buffer's time between mixes and closing it waits for that sleep and two
// more, about 70 ms with the sound card's size at the end of every headless run.
constexpr int kDeviceFrames = 1024;
constexpr int kSilentDeviceFrames = 128;

int mixerVolume(float volume) {
    return std::clamp(int(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

SdlAudio::SdlAudio(const char* driver) {
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no sound device (%s); playing silence", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3);
    const char* opened = SDL_GetCurrentAudioDriver();
    const bool silent = opened && std::string_view(opened) == "dummy";
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2,
                      silent ? kSilentDeviceFrames : kDeviceFrames) != 0) {
        log("audio: cannot open the sound device (%s); playing silence", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_QuerySpec(&rate_, &format_, &outputChannels_);
    Mix_AllocateChannels(kFirstChannels);
    channelIds_.assign(kFirstChannels, 0);
    channelGains_.assign(kFirstChannels, 1.0f);
    Mix_VolumeMusic(mixerVolume(getBackgroundMusicVolume()));
    Mix_Volume(-1, mixerVolume(getEffectsVolume()));
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    releaseMusic();
    for (auto& [key, copy] : pitched_) Mix_FreeChunk(copy.chunk);  // frees the header only
    for (auto& [file, chunk] : decoded_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::releaseMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    SDL_RWclose(musicSource_);
    musicSource_ = nullptr;
    musicBytes_.clear();
    musicBytes_.shrink_to_fit();
}

void SdlAudio::startMusic(const std::string& file, bool loop) {
    if (!open_) return;
    releaseMusic();
    // Read whole and bounded, never opened by the mixer itself: a pipe or a device in place of
    // the file would hold the launch, an endless file the memory.
    files::ReadResult read = files::readFile(files::assetPath(file), files::kReadLimit);
    if (!read.bytes) {
        if (failed_.insert("music:" + file).second)
            log("audio: cannot play music %s (%s)", file.c_str(), read.reason.c_str());
        return;
    }
    musicBytes_ = std::move(*read.bytes);
    music_ = openMusic(musicBytes_, musicSource_);
    if (!music_) {
        if (failed_.insert("music:" + file).second)
            log("audio: cannot play music %s (%s)", file.c_str(), Mix_GetError());
        return;
    }
    // Music paused before a new track would leave the new one paused too.
    Mix_ResumeMusic();
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        log("audio: cannot play music %s (%s)", file.c_str(), Mix_GetError());
        releaseMusic();
        return;
    }
    Mix_VolumeMusic(mixerVolume(getBackgroundMusicVolume()));
}

void SdlAudio::pauseMusic() {
    if (open_ && music_) Mix_PauseMusic();
}

void SdlAudio::resumeMusic() {
    if (open_ && music_) Mix_ResumeMusic();
}

void SdlAudio::stopMusic() {
    if (open_) releaseMusic();
}

void SdlAudio::applyMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(mixerVolume(volume));
}

bool SdlAudio::musicPlaying() const {
    return open_ && music_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

namespace {

// Sounds are MP3, as every sound of the game is, and only the mixer's MP3 decoder sees them: its
// others take what they can recognise, and some keep what they allocated when a damaged file
// fails (a FLAC header cut short costs some 230 kB that are never given back, at every try).
// An MP3 starts with its tag, or with the sync bits of a Layer III frame.
bool isMp3(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() >= 3 && std::memcmp(p, "ID3", 3) == 0) return true;
    return bytes.size() >= 4 && p[0] == 0xFF && (p[1] & 0xE0) == 0xE0 && (p[1] & 0x06) == 0x02;
}

}  // namespace

// The sources are the caller's to close: the mixer, asked to close them itself, leaves one open
// when a file is too short even for its format's magic.
Mix_Chunk* SdlAudio::decodeEffect(std::string_view bytes) {
    if (!isMp3(bytes)) {
        Mix_SetError("not an MP3 file");
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!source) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 0);
    SDL_RWclose(source);
    return chunk;
}

Mix_Music* SdlAudio::openMusic(std::string_view bytes, SDL_RWops*& source) {
    source = nullptr;
    if (!isMp3(bytes)) {
        Mix_SetError("not an MP3 file");
        return nullptr;
    }
    source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    Mix_Music* music = source ? Mix_LoadMUSType_RW(source, MUS_MP3, 0) : nullptr;
    if (!music && source) {
        SDL_RWclose(source);
        source = nullptr;
    }
    return music;
}

Mix_Chunk* SdlAudio::decoded(const std::string& file) {
    if (auto it = decoded_.find(file); it != decoded_.end()) return it->second;
    const files::ReadResult read = files::readFile(files::assetPath(file), files::kReadLimit);
    if (!read.bytes) {
        if (failed_.insert("effect:" + file).second)
            log("audio: cannot play effect %s (%s)", file.c_str(), read.reason.c_str());
        return nullptr;
    }
    Mix_Chunk* chunk = decodeEffect(*read.bytes);
    if (!chunk) {
        if (failed_.insert("effect:" + file).second)
            log("audio: cannot play effect %s (%s)", file.c_str(), Mix_GetError());
        return nullptr;  // not cached: a file that appears later still plays
    }
    decoded_.emplace(file, chunk);
    return chunk;
}

Mix_Chunk* SdlAudio::pitched(const std::string& file, Mix_Chunk* original, float pitch) {
    // Played at pitch p, the samples are read as if recorded at rate·p and converted to rate.
    const int sourceRate = int(std::lround(rate_ * std::round(pitch * 100.0f) / 100.0f));
    if (sourceRate == rate_) return original;
    const auto key = std::make_pair(file, sourceRate);
    if (auto it = pitched_.find(key); it != pitched_.end()) return it->second.chunk;

    SDL_AudioStream* stream = SDL_NewAudioStream(format_, Uint8(outputChannels_), sourceRate,
                                                 format_, Uint8(outputChannels_), rate_);
    if (!stream) {
        log("audio: cannot change the pitch of %s (%s)", file.c_str(), SDL_GetError());
        return original;
    }
    Resampled copy;
    if (SDL_AudioStreamPut(stream, original->abuf, int(original->alen)) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        copy.samples.resize(size_t(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, copy.samples.data(), int(copy.samples.size()));
        copy.samples.resize(size_t(std::max(got, 0)));
    }
    SDL_FreeAudioStream(stream);
    if (copy.samples.empty()) return original;
    copy.chunk = Mix_QuickLoad_RAW(copy.samples.data(), Uint32(copy.samples.size()));
    if (!copy.chunk) return original;
    return pitched_.emplace(key, std::move(copy)).first->second.chunk;
}

int SdlAudio::freeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0) return channel;
    const int count = int(channelIds_.size());
    if (count >= kMostChannels) return -1;
    Mix_AllocateChannels(count * 2);
    channelIds_.resize(size_t(count) * 2, 0);
    channelGains_.resize(size_t(count) * 2, 1.0f);
    return Mix_GroupAvailable(-1);
}

void SdlAudio::startEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                           float gain) {
    if (!open_) return;
    Mix_Chunk* chunk = decoded(file);
    if (!chunk) return;
    if (pitch != 1.0f) chunk = pitched(file, chunk, pitch);
    const int channel = freeChannel();
    if (channel < 0) {
        log("audio: no free channel for effect %s", file.c_str());
        return;
    }
    // Volume and balance go on before the channel starts, so no first buffer mixes without them.
    Mix_Volume(channel, mixerVolume(getEffectsVolume() * gain));
    Mix_SetPanning(channel, Uint8(std::lround(255.0f * std::min(1.0f, 1.0f - pan))),
                   Uint8(std::lround(255.0f * std::min(1.0f, 1.0f + pan))));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log("audio: cannot play effect %s (%s)", file.c_str(), Mix_GetError());
        return;
    }
    channelIds_[size_t(channel)] = id;
    channelGains_[size_t(channel)] = gain;
}

void SdlAudio::stopOneEffect(unsigned id) {
    if (!open_ || id == 0) return;
    for (size_t channel = 0; channel < channelIds_.size(); ++channel) {
        if (channelIds_[channel] != id) continue;
        Mix_HaltChannel(int(channel));
        channelIds_[channel] = 0;
    }
}

void SdlAudio::stopEveryEffect() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0u);
}

void SdlAudio::applyEffectsVolume(float volume) {
    if (!open_) return;
    for (size_t channel = 0; channel < channelGains_.size(); ++channel)
        Mix_Volume(int(channel), mixerVolume(volume * channelGains_[channel]));
}

bool SdlAudio::effectPlaying(unsigned id) const {
    if (!open_ || id == 0) return false;
    for (size_t channel = 0; channel < channelIds_.size(); ++channel)
        if (channelIds_[channel] == id) return Mix_Playing(int(channel)) != 0;
    return false;
}

std::unique_ptr<Audio> createSdlAudio(const char* driver) {
    return std::make_unique<SdlAudio>(driver);
}

}  // namespace lv
