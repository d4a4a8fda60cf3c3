// Tests of the sound generator: what the build wrote into the asset folder decodes with the
// engine's own audio library (SDL2_mixer on the dummy driver), is audible without clipping,
// keeps loops seamless, speaks its whole text at one loudness, and comes out byte for byte the
// same again.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/sounds/catalogue.h"
#include "tools/sounds/speech.h"

namespace lv::sounds {
namespace {

constexpr int kMixRate = 44100;

std::filesystem::path assets() {
    const char* dir = std::getenv("LV_ASSETS");
    return dir ? dir : "assets";
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The mixer decodes a whole file into a chunk at the device format: mono 16-bit at 44.1 kHz.
class Decoder : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(kMixRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        ASSERT_EQ(rate, kMixRate);
        ASSERT_EQ(channels, 1);
        ASSERT_EQ(format, AUDIO_S16SYS);
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_Quit();
    }

    static std::vector<float> decode(const std::string& file) {
        Mix_Chunk* chunk = Mix_LoadWAV((assets() / file).string().c_str());
        if (chunk == nullptr) throw std::runtime_error(file + ": " + Mix_GetError());
        const auto* s = reinterpret_cast<const Sint16*>(chunk->abuf);
        std::vector<float> out(chunk->alen / sizeof(Sint16));
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = float(s[i]) / 32768.0f;
        Mix_FreeChunk(chunk);
        return out;
    }
};

TEST_F(Decoder, EveryListedFileDecodesAudiblyWithoutClipping) {
    for (const Sound& s : catalogue()) {
        SCOPED_TRACE(s.file);
        std::vector<float> pcm;
        ASSERT_NO_THROW(pcm = decode(s.file));
        const double seconds = double(pcm.size()) / kMixRate;
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 30.0);
        const Levels l = measure(pcm);
        EXPECT_GT(l.peak, 0.25) << "too quiet to hear";
        EXPECT_LT(l.peak, 0.999) << "clipped";
        EXPECT_GT(l.rms, 0.01);
    }
}

// Loops restart on their first sample: the decoded clip must be exactly the rendered one,
// with no encoder delay in front and no padding behind, or the loop stutters.
TEST_F(Decoder, LoopsDecodeToTheirRenderedLengthAndJoinSmoothly) {
    int loops = 0;
    for (const Sound& s : catalogue()) {
        if (!s.loops) continue;
        ++loops;
        SCOPED_TRACE(s.file);
        const Pcm rendered = render(s, nullptr);
        ASSERT_EQ(rendered.rate, kMixRate);
        const std::vector<float> decoded = decode(s.file);
        EXPECT_NEAR(double(decoded.size()), double(rendered.samples.size()), 2.0);

        // Aligned, not shifted: the first half second matches the rendered samples closely.
        const std::size_t n = std::min<std::size_t>(kMixRate / 2, decoded.size());
        double dot = 0, ea = 0, eb = 0;
        for (std::size_t i = 0; i < n; ++i) {
            dot += double(decoded[i]) * rendered.samples[i];
            ea += double(decoded[i]) * decoded[i];
            eb += double(rendered.samples[i]) * rendered.samples[i];
        }
        EXPECT_GT(dot / std::sqrt(ea * eb + 1e-12), 0.95);

        // The seam is no bigger a step than the clip's ordinary sample-to-sample motion.
        std::vector<float> steps;
        for (std::size_t i = 1; i < rendered.samples.size(); ++i)
            steps.push_back(std::fabs(rendered.samples[i] - rendered.samples[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 999 / 1000),
                         steps.end());
        const float usual = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::fabs(rendered.samples.front() - rendered.samples.back()), usual);
    }
    EXPECT_EQ(loops, 4);  // the tune, footsteps, kiss and clock
}

// A narration that stops early or a voice that reads nothing shows up as a speaking rate
// far from a person's: about 10 to 20 characters a second.
TEST_F(Decoder, VoicesSpeakTheirWholeText) {
    for (const Sound& s : catalogue()) {
        if (!s.spoken()) continue;
        SCOPED_TRACE(s.file);
        const double seconds = double(decode(s.file).size()) / kMixRate;
        if (s.text.size() < 25) {
            EXPECT_GT(seconds, 0.3);
            EXPECT_LT(seconds, 4.5);
        } else {
            const double perSecond = double(s.text.size()) / seconds;
            EXPECT_GT(perSecond, 8.0);
            EXPECT_LT(perSecond, 22.0);
        }
    }
}

// A praise word and a long narration, whoever speaks them, come out equally loud: a child
// should not reach for the volume between the story and the "Well done!".
TEST_F(Decoder, VoicesAreEquallyLoud) {
    for (const Sound& s : catalogue()) {
        if (!s.spoken()) continue;
        SCOPED_TRACE(s.file);
        const double level = speechLevel({kMixRate, decode(s.file), false});
        EXPECT_NEAR(20 * std::log10(level), -17.0, 1.0);
    }
}

TEST(SoundList, NarrationsReadTheStoryPanels) {
    struct Case {
        const char* file;
        const char* startsWith;
        const char* contains;
    };
    const Case cases[] = {
        // Title first, then the story.
        {"Start_Vocal_3.mp3", "Honeymoon Plans. The honeymoon is",
         "trip of a lifetime \u2014 the first"},
        // Level 2 has no title: the story alone.
        {"Start_Vocal_2.mp3", "Rasoi ceremony Post marriage", "something sweet"},
        {"EndVocal_5.mp3", "Spot the similarities between", "4 similarities in each picture."},
        {"amzing.mp3", "Amazing!", ""},
        {"main_Screen_title_sound.mp3", "Lumivale", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Sound* s = findSound(c.file);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->text.rfind(c.startsWith, 0), 0u) << s->text;
        EXPECT_NE(s->text.find(c.contains), std::string::npos) << s->text;
    }
    for (int level = 1; level <= 8; ++level)
        for (const char* pattern : {"Start_Vocal_%d.mp3", "EndVocal_%d.mp3", "sound_%d.mp3"}) {
            char name[64];
            std::snprintf(name, sizeof name, pattern, level);
            EXPECT_NE(findSound(name), nullptr) << name;
        }
}

// The build's own run and a second run of the generator write the same bytes, noise effects
// and speech included. It runs as its own process, as the build runs it: speech samples
// depend on what the process spoke before.
TEST(SoundList, OutputIsTheSameOnEveryRun) {
    const char* binary = std::getenv("LV_BINARY_DIR");
    ASSERT_NE(binary, nullptr);
    const std::filesystem::path gen = std::filesystem::path(binary) / "tools/sounds/lv_sound_gen";
    // A folder of this run's own: two test runs at once must not write over each other.
    std::string pattern =
        (std::filesystem::path(::testing::TempDir()) / "lv_sounds_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    const std::string command = "\"" + gen.string() + "\" \"" + dir.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const Sound& s : catalogue()) {
        SCOPED_TRACE(s.file);
        const auto bytes = readBytes(dir / s.file);
        EXPECT_GT(bytes.size(), 1000u);
        EXPECT_TRUE(bytes == readBytes(assets() / s.file)) << "differs from the build's copy";
    }
    std::filesystem::remove_all(dir);
}

TEST(Speech, RefusesWhatItCannotSay) {
    const Voice unknown{"no-such-voice-xx", 140, 50, 50};
    EXPECT_THROW(Speaker{unknown}, std::runtime_error);
    Speaker speaker;
    EXPECT_THROW(Speaker{}, std::runtime_error);  // the library holds one voice at a time
    EXPECT_THROW(speaker.speak("  \n"), std::runtime_error);
    EXPECT_GT(speaker.speak("Hello").seconds(), 0.2);
}

}  // namespace
}  // namespace lv::sounds
