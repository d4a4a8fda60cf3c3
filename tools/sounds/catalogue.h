// The generator's own list of every sound file the game plays: file name, what it is for,
// whether the game loops it, and how it is made (spoken text or a synthesiser). This list,
// not a scan of the game's code, decides what the generator writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/sounds/dsp.h"

namespace lv::sounds {

class Speaker;

struct Sound {
    std::string file;     // exactly as the game names it, blanks included
    std::string purpose;  // where the game plays it
    bool loops = false;   // the game plays it looping
    std::string text;     // spoken text; empty for synthesised sounds
    Pcm (*synth)() = nullptr;

    bool spoken() const { return synth == nullptr; }
};

const std::vector<Sound>& catalogue();

// Finds an entry by file name; nullptr when the list has none.
const Sound* findSound(const std::string& file);

// The clip of one entry. A spoken entry is said by the given espeak-ng speaker, whose
// samples depend on what it spoke before (generateAll speaks them in list order), or with no
// speaker by the festival narrator; every voice ends at the same loudness. Throws
// std::runtime_error when speech fails.
Pcm render(const Sound& sound, Speaker* speaker);

// Who speaks the voices on this machine, for the generator's report.
const char* voiceName();

// Encoded bytes of a rendered clip at the bit rate chosen for its kind.
std::vector<std::uint8_t> encode(const Sound& sound, const Pcm& pcm);

struct Made {
    std::string file;
    double seconds = 0;
    Levels levels;
    std::size_t bytes = 0;
};

// Renders and writes every entry into `dir` (created if missing). Synthesis, the narrator's
// speech and encoding run on `threads` workers; the fallback speech library's on the calling
// thread (it is single-threaded). A file is replaced atomically and only when its bytes change. Throws on failure.
std::vector<Made> generateAll(const std::filesystem::path& dir, unsigned threads);

}  // namespace lv::sounds
