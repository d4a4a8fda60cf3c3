// Fuzz target: a sound file's bytes through the sdl audio backend's own calls into SDL2_mixer,
// decoded whole as an effect and opened as streamed music, on SDL's silent driver. An effect either
// fails or is whole sample frames of the device's format, and no more of them than the file
// could encode (an MP3 frame of 24 bytes holds at most 1152 samples; converted to the device's
// rate from the lowest an MP3 has, 8000 Hz); music either fails or opens and closes cleanly.
#include <SDL.h>
#include <SDL_mixer.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/audio/sdl/sdl_audio.h"

namespace {

int g_rate = 0, g_channels = 0;
Uint16 g_format = 0;

// The mixer's own code is not instrumented, so its outcomes are made into edges of ours: a
// branch of its own for each bucket `value` falls in, so that an input that decodes to a sound
// of another length or another kind counts as new to the fuzzer.
template <size_t... Bucket>
void noteEach(size_t value, std::index_sequence<Bucket...>) {
    static volatile size_t seen = 0;
    ((value == Bucket ? (void)(seen = seen + 1) : void()), ...);
}
void note(size_t value) {
    noteEach(value, std::make_index_sequence<40>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static std::unique_ptr<lv::SdlAudio> audio = std::make_unique<lv::SdlAudio>("dummy");
    if (!audio->deviceOpen() || !Mix_QuerySpec(&g_rate, &g_format, &g_channels)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size > size_t(INT32_MAX)) return 0;
    const std::string_view file(reinterpret_cast<const char*>(bytes), size);
    if (Mix_Chunk* chunk = lv::SdlAudio::decodeEffect(file)) {
        const size_t frame = size_t(SDL_AUDIO_BITSIZE(g_format) / 8) * size_t(g_channels);
        if (chunk->alen % frame != 0) std::abort();
        const double most = (double(size) / 24 + 1) * 1152 * g_rate / 8000.0 + g_rate;
        if (double(chunk->alen / frame) > most) std::abort();
        note(std::bit_width(chunk->alen));
        Mix_FreeChunk(chunk);
    }
    SDL_RWops* source = nullptr;
    if (Mix_Music* music = lv::SdlAudio::openMusic(file, source)) {
        // Asked, not checked: a header may give a rate of 0 and so no length (NaN), which
        // the backend never reads; playing such music fails, and the backend says so.
        const double seconds = Mix_MusicDuration(music);
        note(20 + size_t(Mix_GetMusicType(music)));
        note(std::isfinite(seconds) && seconds > 0 ? std::bit_width(size_t(seconds * 10)) : 0);
        Mix_FreeMusic(music);
        SDL_RWclose(source);
    }
    return 0;
}
