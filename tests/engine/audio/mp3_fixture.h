// Small real MP3 files for the sdl backend's tests, encoded with LAME from a generated tone
// into a fresh folder, so no binary file lives in the repository.
#pragma once

#include <lame/lame.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lv::testing {

// Writes `seconds` of a sine at `hertz`, mono 44.1 kHz, as MP3.
inline bool writeToneMp3(const std::filesystem::path& path, double seconds, double hertz) {
    const int rate = 44100;
    const int count = int(seconds * rate);
    std::vector<short> pcm(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        pcm[size_t(i)] = short(12000.0 * std::sin(2.0 * M_PI * hertz * i / rate));
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    std::vector<unsigned char> mp3(size_t(count) * 5 / 4 + 7200);
    int bytes =
        lame_encode_buffer(lame, pcm.data(), pcm.data(), count, mp3.data(), int(mp3.size()));
    if (bytes >= 0) {
        const int tail = lame_encode_flush(lame, mp3.data() + bytes, int(mp3.size()) - bytes);
        bytes = tail < 0 ? tail : bytes + tail;
    }
    lame_close(lame);
    if (bytes <= 0) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(mp3.data()), bytes);
    return bool(out);
}

}  // namespace lv::testing
