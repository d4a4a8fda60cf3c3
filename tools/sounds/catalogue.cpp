// Every sound file of the game, what it says or how it is synthesised, and the writer that
// turns the list into MP3 files. The narrations speak the game's own table of level texts
// (common/level_texts.h), so they read exactly what the child sees.
#include "tools/sounds/catalogue.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "common/level_texts.h"
#include "tools/sounds/effects.h"
#include "tools/sounds/mp3_encoder.h"
#include "tools/sounds/speech.h"

namespace lv::sounds {

namespace {

// Words the voice reads better in another spelling; the shown text keeps its own.
std::string forSpeech(std::string text) {
    // Pairs of spelling to find and spelling to speak. The search resumes at the start of the
    // replaced text, so a replacement must not contain its own search text, or the loop would
    // never end; "pressing" does not contain "presing".
    const std::pair<const char*, const char*> fixes[] = {{"presing", "pressing"}};
    for (const auto& [from, to] : fixes)
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, std::string(from).size(), to);
    return text;
}

// List order matters for the spoken entries: generateAll speaks them in this order and a voice
// clip depends on what was spoken before it, so moving or inserting a line can change the bytes of
// later voice files.
std::vector<Sound> build() {
    std::vector<Sound> list;
    auto say = [&](const char* file, const char* purpose, std::string text) {
        // The null function pointer is what makes Sound::spoken() true; synth() below fills it and
        // leaves the text empty instead.
        list.push_back({file, purpose, false, std::move(text), nullptr});
    };
    auto synth = [&](const char* file, const char* purpose, bool loops, Pcm (*fn)()) {
        list.push_back({file, purpose, loops, "", fn});
    };

    synth("bg_wedding_game.mp3", "background music of the whole game", true, backgroundTune);
    synth("tap button.mp3", "every button press", false, tapClick);
    synth("tool_particle.mp3", "celebration bursts and the play button", false, sparkle);
    synth("Walk.mp3", "characters walking (levels 1 and 6)", true, footsteps);
    synth("Kiss.mp3", "the couple's kiss (levels 1, 5, 6)", true, kiss);
    synth("laundery_open_door.mp3", "wardrobe doors sliding open (level 4)", false, doorOpen);
    synth("laundery_close_door.mp3", "doors closing (levels 1 and 4)", false, doorClose);
    synth("Curtain close.mp3", "the window curtain closing (level 1)", false, curtainSwish);
    synth("ClockTick.mp3", "the cooking clock (level 2)", true, clockTick);
    synth("put sound.mp3", "the towel put over the camera (level 1)", false, putDown);
    synth("phase2_put sound.mp3", "clothes dropped into the bag (level 4)", false, dropInBag);

    say("amzing.mp3", "praise voice", "Amazing!");
    say("Excellent.mp3", "praise voice", "Excellent!");
    say("GOOD_JOB.mp3", "praise voice", "Good job!");
    say("owsome.mp3", "praise voice", "Awesome!");
    say("perfect.mp3", "praise voice", "Perfect!");
    say("Vary_Good.mp3", "praise voice", "Very good!");
    say("Well_Done.mp3", "praise voice", "Well done!");
    say("No.mp3", "wrong voice", "No!");
    say("ohono.mp3", "wrong voice", "Oh no!");
    say("wrong_ans123.mp3", "wrong voice", "Wrong answer!");
    say("girl-oops-try-again.mp3", "wrong voice", "Oops! Try again!");
    say("main_Screen_title_sound.mp3", "the title screen speaks the game's name", "Lumivale!");
    // Level 5 asks for likenesses, whatever the file is called.
    say("spot the diiference.mp3", "each passport sheet opening (level 5)",
        "Spot the similarities!");

    for (int level = 1; level <= 8; ++level) {
        // The level number is used directly as the index, so the table must reach index 8; entry 0
        // is not read here.
        const LevelTexts& s = kLevelTexts[level];
        const std::string n = std::to_string(level);
        std::string opening = s.story;
        // An untitled level starts straight with its story. With title "Ball" and story "Go." the
        // voice reads "Ball. Go.".
        if (*s.title != '\0') opening = std::string(s.title) + ". " + opening;
        say(("Start_Vocal_" + n + ".mp3").c_str(), "story panel narration", forSpeech(opening));
        say(("EndVocal_" + n + ".mp3").c_str(), "instruction panel narration",
            forSpeech(s.instruction));
        say(("sound_" + n + ".mp3").c_str(), "the level begins", forSpeech(s.cue));
    }
    return list;
}

// Compares whole contents first, so an unchanged file keeps its timestamp. The inner scope closes
// the reader before the rename, since some platforms refuse to replace an open file.
void writeIfChanged(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            const std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)),
                                                std::istreambuf_iterator<char>());
            if (old == bytes) return;
        }
    }
    // The temporary file sits beside its target ("Kiss.mp3.part"), so the rename stays within one
    // file system and readers meet either the old file or the new one.
    std::filesystem::path tmp = path;
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    std::filesystem::rename(tmp, path);
}

}  // namespace

// Built on the first call, with initialisation that is safe across threads. The list never changes
// afterwards, so references to it and pointers from findSound stay valid until the program exits.
const std::vector<Sound>& catalogue() {
    static const std::vector<Sound> list = build();
    return list;
}

const Sound* findSound(const std::string& file) {
    for (const Sound& s : catalogue())
        if (s.file == file) return &s;
    return nullptr;
}

namespace {

// Every voice, whoever speaks it, at one loudness: a speech level of -17 dBFS, beside the
// music and effects, with peaks kept below -1 dBFS.
Pcm finishSpeech(Pcm pcm) {
    normalizeSpeech(pcm, 0.1413, 0.89f);
    fadeEnds(pcm, 0.01);
    return pcm;
}

}  // namespace

Pcm render(const Sound& sound, Speaker* speaker) {
    if (!sound.spoken()) return sound.synth();
    if (speaker == nullptr) return finishSpeech(Narrator{}.speak(sound.text));
    return finishSpeech(speaker->speak(sound.text));
}

const char* voiceName() {
    return Narrator::available() ? "festival HTS (cmu_us_slt)" : "espeak-ng (festival missing)";
}

std::vector<std::uint8_t> encode(const Sound& sound, const Pcm& pcm) {
    // Speech comes at 22.05 kHz and needs little room; music wants more than effects.
    const int kbps = sound.spoken() ? 40 : (sound.loops && pcm.seconds() > 10 ? 128 : 96);
    return encodeMp3(pcm, kbps);
}

std::vector<Made> generateAll(const std::filesystem::path& dir, unsigned threads) {
    std::filesystem::create_directories(dir);
    const auto& list = catalogue();
    std::vector<Pcm> clips(list.size());
    // The narrator speaks each text in a process of its own, on the workers below; the
    // fallback library speaks them all here, in list order, on this thread.
    const bool narrator = Narrator::available();
    if (!narrator) {
        Speaker speaker;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].spoken()) clips[i] = render(list[i], &speaker);
    }

    std::vector<Made> made(list.size());
    std::atomic<std::size_t> next{0};
    std::mutex failMutex;
    std::string failure;
    auto work = [&] {
        for (std::size_t i = next++; i < list.size(); i = next++) {
            try {
                const Sound& s = list[i];
                if (!s.spoken() || narrator) clips[i] = render(s, nullptr);
                const auto bytes = encode(s, clips[i]);
                writeIfChanged(dir / s.file, bytes);
                made[i] = {s.file, clips[i].seconds(), measure(clips[i].samples), bytes.size()};
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(failMutex);
                if (failure.empty()) failure = list[i].file + ": " + e.what();
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    if (!failure.empty()) throw std::runtime_error(failure);
    return made;
}

}  // namespace lv::sounds
