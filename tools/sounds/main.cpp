// lv_sound_gen: writes every sound file of the game into the given asset folder and prints,
// for each, its length and levels, so a run can be checked by measurement.
//   lv_sound_gen DIR     generate into DIR
//   lv_sound_gen --list  print the file names it makes, one a line
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <thread>

#include "tools/sounds/catalogue.h"

namespace {

double dbfs(double v) {
    return v > 0 ? 20 * std::log10(v) : -120.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto& s : lv::sounds::catalogue()) std::printf("%s\n", s.file.c_str());
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: lv_sound_gen DIR | --list\n");
        return 2;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
        const auto made = lv::sounds::generateAll(argv[1], threads);
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const auto& m : made)
            std::printf("  %-30s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS  %7zu bytes\n",
                        m.file.c_str(), m.seconds, dbfs(m.levels.peak), dbfs(m.levels.rms),
                        m.bytes);
        std::printf("sounds: %zu files in %.2f s, voices by %s\n", made.size(), took,
                    lv::sounds::voiceName());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lv_sound_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
