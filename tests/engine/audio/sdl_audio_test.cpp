// The sdl backend on SDL's dummy driver with real MP3 files made by LAME: music plays, pauses,
// resumes and stops; effect ids are distinct and stop-by-id stops only that effect; volumes
// reach the mixer clamped; bad files and a missing device cost one log line and never a crash.
#include "engine/audio/sdl/sdl_audio.h"

#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "engine/core/files.h"
#include "engine/trace/trace.h"
#include "tests/engine/audio/mp3_fixture.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// The sound files are made once for the whole suite, while each test opens and closes its own
// backend, so no music, channel or volume carries over.
class SdlAudioTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string;
        // afterwards pattern holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "lv_audio_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        assets_ = pattern;
        ASSERT_TRUE(lv::testing::writeToneMp3(assets_ / "tone.mp3", 1.0, 440.0));
        ASSERT_TRUE(lv::testing::writeToneMp3(assets_ / "tap button.mp3", 0.3, 880.0));
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before a test reads it.
        std::ofstream(assets_ / "broken.mp3") << "this is no sound at all";
        // Too short for any format's magic: the mixer once kept its source open for such.
        std::ofstream(assets_ / "tiny.mp3") << "\xFF\xFB\x70\xC4";
        // A FLAC header cut short: the mixer's FLAC decoder, given it, kept some 230 kB each try.
        std::ofstream(assets_ / "flac.mp3", std::ios::binary)
            << std::string("fLaC\0\0\0\x31\x4d", 9) + std::string(50, '\xC6') + "\x19\x68";
        // Nobody writes to it: the mixer opening it itself would wait for ever.
        ASSERT_EQ(::mkfifo((assets_ / "pipe.mp3").c_str(), 0644), 0);
        // Lets the tests name their files without a folder, as the game does.
        lv::files::setAssetDir(assets_.string());
    }
    static void TearDownTestSuite() { fs::remove_all(assets_); }

    void SetUp() override {
        // Cleared before the backend is built, so a log line written while opening the device
        // would still be counted by logLines().
        lv::trace::clear();
        audio_ = std::make_unique<lv::SdlAudio>();
        ASSERT_TRUE(audio_->deviceOpen()) << "run with SDL_AUDIODRIVER=dummy";
    }
    // SDL_mixer keeps its state per process, so this backend has to be gone before the next test
    // builds another.
    void TearDown() override { audio_.reset(); }

    static size_t logLines() { return lv::trace::details("log").size(); }

    // Static because the suite-wide set-up and tear-down, which have no test object, share it with
    // the tests.
    static inline fs::path assets_;
    std::unique_ptr<lv::SdlAudio> audio_;
};

TEST_F(SdlAudioTest, MusicPlaysPausesResumesAndStops) {
    lv::Audio& a = *audio_;
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.playBackgroundMusic("tone.mp3", true);
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    EXPECT_TRUE(Mix_PlayingMusic());
    // A null argument asks about the music now playing. The tolerance leaves room for MP3 storing
    // sound in whole frames, which makes the decoded length differ slightly from 1.0 s.
    EXPECT_NEAR(Mix_MusicDuration(nullptr), 1.0, 0.1) << "the MP3 was really decoded";

    a.pauseBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    // Mix_PlayingMusic stays true for paused music, so the pause has to be read from
    // Mix_PausedMusic.
    EXPECT_TRUE(Mix_PausedMusic());
    a.resumeBackgroundMusic();
    EXPECT_TRUE(a.isBackgroundMusicPlaying());

    a.pauseBackgroundMusic();
    a.playBackgroundMusic("tap button.mp3", false);  // a new track does not inherit the pause
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    // The length of about 0.3 s shows that the second file really took the place of the 1.0 s
    // tone.
    EXPECT_NEAR(Mix_MusicDuration(nullptr), 0.3, 0.1);

    a.stopBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    EXPECT_FALSE(Mix_PlayingMusic());
    a.resumeBackgroundMusic();  // nothing to resume
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    EXPECT_EQ(logLines(), 0u);
    // The list ends with the resume that had nothing to resume: calls are traced whether or not
    // they change the sound.
    EXPECT_THAT(lv::trace::details("music"),
                ElementsAre("play \"tone.mp3\" loop", "pause", "resume", "pause",
                            "play \"tap button.mp3\" once", "stop", "resume"));
}

TEST_F(SdlAudioTest, BadMusicFilesLeaveTheChannelSilent) {
    lv::Audio& a = *audio_;
    // Starts a good track first, so the silence after the next call can only come from the failed
    // replacement.
    a.playBackgroundMusic("tone.mp3", true);
    a.playBackgroundMusic("missing.mp3", true);
    EXPECT_FALSE(a.isBackgroundMusicPlaying()) << "the old track was replaced, by silence";
    EXPECT_EQ(logLines(), 1u);
    a.playBackgroundMusic("broken.mp3", false);
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    EXPECT_EQ(logLines(), 2u);
    a.playBackgroundMusic("flac.mp3", true);
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.playBackgroundMusic("pipe.mp3", true);
    a.playBackgroundMusic("pipe.mp3", true);
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    // The pipe is refused by its file type, before anything tries to read from it.
    EXPECT_EQ(lv::trace::details("log").back(),
              lv::trace::quote("audio: cannot play music pipe.mp3 (not a regular file)"));
    a.pauseBackgroundMusic();
    a.resumeBackgroundMusic();
    a.stopBackgroundMusic();
    // One line each for missing, broken, flac and pipe. The second try of pipe.mp3 adds none, and
    // neither do pause, resume and stop on a silent channel.
    EXPECT_EQ(logLines(), 4u);
}

TEST_F(SdlAudioTest, EffectIdsAreDistinctAndStopOnlyTheirOwnEffect) {
    lv::Audio& a = *audio_;
    // Looping keeps this effect alive through the checks; a one-shot could end by itself and look
    // stopped.
    const unsigned walk = a.playEffect("tone.mp3", true);
    const unsigned tick = a.playEffect("tone.mp3", true, 1.0f, -1.0f, 0.5f);
    const unsigned tap = a.playEffect("tap button.mp3");
    EXPECT_LT(walk, tick);
    EXPECT_LT(tick, tap);
    EXPECT_TRUE(a.isEffectPlaying(walk));
    EXPECT_TRUE(a.isEffectPlaying(tick));
    // Channel -1 makes the mixer count all playing channels, here walk, tick and tap.
    EXPECT_EQ(Mix_Playing(-1), 3);

    a.stopEffect(walk);
    EXPECT_FALSE(a.isEffectPlaying(walk));
    EXPECT_TRUE(a.isEffectPlaying(tick));
    EXPECT_EQ(Mix_Playing(-1), 2);

    // The freed channel goes to the next effect; the old id must not reach it.
    const unsigned kiss = a.playEffect("tone.mp3", true);
    a.stopEffect(walk);
    // An id that was never handed out is ignored in the same way as a stale one.
    a.stopEffect(12345);
    EXPECT_TRUE(a.isEffectPlaying(kiss));
    // The three are tick, tap and kiss. The one-shot tap lasts only 0.3 s, so these checks must
    // follow its start without a wait.
    EXPECT_EQ(Mix_Playing(-1), 3);

    a.stopAllEffects();
    EXPECT_FALSE(a.isEffectPlaying(tick));
    EXPECT_FALSE(a.isEffectPlaying(kiss));
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(logLines(), 0u);
}

TEST_F(SdlAudioTest, BadEffectFilesStillGetIds) {
    lv::Audio& a = *audio_;
    const unsigned first = a.playEffect("missing.mp3");
    const unsigned second = a.playEffect("broken.mp3", true);
    const unsigned third = a.playEffect("tap button.mp3");
    const unsigned fourth = a.playEffect("pipe.mp3");
    a.playEffect("tiny.mp3");
    a.playEffect("tiny.mp3");  // not cached: read and refused again, and nothing kept
    a.playEffect("flac.mp3");
    a.playEffect("flac.mp3");
    // A failed effect uses up an id like a good one, so the numbers run on without a gap.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, second + 1);
    EXPECT_EQ(fourth, third + 1);
    EXPECT_FALSE(a.isEffectPlaying(first));
    EXPECT_FALSE(a.isEffectPlaying(second));
    EXPECT_TRUE(a.isEffectPlaying(third));
    EXPECT_FALSE(a.isEffectPlaying(fourth));
    // Seven plays fail but only five files are bad: missing, broken, pipe, tiny and flac. A
    // repeated failure of the same file is not logged again.
    EXPECT_EQ(logLines(), 5u);
    EXPECT_EQ(lv::trace::details("log").back(),
              lv::trace::quote("audio: cannot play effect flac.mp3 (not an MP3 file)"));
    // Stopping the id of an effect that never started must not hit the channel of one that did.
    a.stopEffect(second);
    EXPECT_TRUE(a.isEffectPlaying(third));
}

TEST_F(SdlAudioTest, VolumesReachTheMixerClamped) {
    lv::Audio& a = *audio_;
    // Music and a looping effect are running before the volumes change, so the checks cover sound
    // already playing and not only later starts.
    a.playBackgroundMusic("tone.mp3", true);
    a.playEffect("tone.mp3", true);
    struct Case {
        float given, kept;
        // The kept volume times 128 with the fraction dropped: 0.4 gives 51.2, so 51.
        int mixer;  // of 128
    };
    const Case cases[] = {{1.7f, 1.0f, 128}, {-0.5f, 0.0f, 0}, {0.4f, 0.4f, 51}, {1.0f, 1.0f, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        a.setBackgroundMusicVolume(c.given);
        a.setEffectsVolume(c.given);
        EXPECT_EQ(a.getBackgroundMusicVolume(), c.kept);
        EXPECT_EQ(a.getEffectsVolume(), c.kept);
        // A volume of -1 only queries the mixer and changes nothing.
        EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer);
        // For channel -1 the mixer returns the average over its channels, so the value fits only
        // if the idle channels were set too.
        EXPECT_EQ(Mix_Volume(-1, -1), c.mixer) << "every channel, the playing one included";
    }
    EXPECT_TRUE(a.isBackgroundMusicPlaying()) << "volume 0 silences, it does not stop";
}

TEST_F(SdlAudioTest, PitchPanAndGainApply) {
    lv::Audio& a = *audio_;
    // A fresh mixer hands out its lowest free channel first.
    const unsigned soft = a.playEffect("tone.mp3", true, 1.0f, 0.5f, 0.5f);
    // Channel volume is gain times effects volume times 128: 0.5 * 1 * 128 = 64, and after the
    // change below 0.5 * 0.5 * 128 = 32.
    EXPECT_EQ(Mix_Volume(0, -1), 64) << "gain 0.5 at effects volume 1";
    a.setEffectsVolume(0.5f);
    EXPECT_EQ(Mix_Volume(0, -1), 32) << "the effects volume scales the gain";

    const unsigned high = a.playEffect("tone.mp3", true, 2.0f, -0.5f, 1.0f);
    const unsigned low = a.playEffect("tone.mp3", true, 0.5f);
    const unsigned again = a.playEffect("tone.mp3", true, 2.0f);  // resampled copy from the cache
    // Shows that each pitch and pan was accepted and started a sound; how it sounds is not
    // checked.
    for (unsigned id : {soft, high, low, again}) EXPECT_TRUE(a.isEffectPlaying(id)) << id;
    EXPECT_EQ(logLines(), 0u);
}

// A plain test outside the fixture, whose SetUp insists on an open device.
TEST(SdlAudioNoDevice, FallsBackToSilenceWithOneLogLine) {
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string saved = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    lv::trace::clear();
    {
        // The inner scope destroys the backend before the log is counted, so closing without a
        // device must not add a line either.
        lv::SdlAudio a;
        EXPECT_FALSE(a.deviceOpen());
        a.playBackgroundMusic("tone.mp3", true);
        a.setBackgroundMusicVolume(0.4f);
        EXPECT_FALSE(a.isBackgroundMusicPlaying());
        const unsigned id = a.playEffect("tone.mp3", true);
        // Ids keep counting without a device, so callers can store and stop them as usual.
        EXPECT_EQ(a.playEffect("tone.mp3"), id + 1);
        EXPECT_FALSE(a.isEffectPlaying(id));
        a.stopEffect(id);
        a.stopAllEffects();
        a.stopBackgroundMusic();
    }
    // The one line comes from the failed opening; the plays that follow add none.
    EXPECT_EQ(lv::trace::details("log").size(), 1u);
    // Three music calls (play, volume, stop) and four effect calls (two plays, stop, stopall).
    EXPECT_EQ(lv::trace::details("music").size(), 3u) << "silence is traced like sound";
    EXPECT_EQ(lv::trace::details("effect").size(), 4u);
    // A variable that was not set was saved as an empty string, so it is removed again instead of
    // being left set but empty.
    if (saved.empty()) {
        ::unsetenv("SDL_AUDIODRIVER");
    } else {
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    }
}

}  // namespace
