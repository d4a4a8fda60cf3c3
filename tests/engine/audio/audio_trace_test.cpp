// The layer above the backends: every call writes its trace line in the house format, with
// volumes and effect arguments clamped before the backend sees them; the record backend keeps
// the calls and the process-wide slot hands them to it; with no backend installed, silence.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/record/record_audio.h"
#include "engine/trace/trace.h"

namespace {

using lv::RecordAudio;
using ::testing::ElementsAre;
using Op = RecordAudio::Op;

TEST(AudioTrace, EveryCallInTheHouseFormat) {
    // The backend goes in before the trace is cleared, so only lines from the calls below are
    // compared.
    lv::setAudio(std::make_unique<RecordAudio>());
    lv::trace::clear();
    lv::Audio& a = lv::audio();
    a.playBackgroundMusic("bg_wedding_game.mp3", true);
    a.setBackgroundMusicVolume(0.4f);
    a.pauseBackgroundMusic();
    a.resumeBackgroundMusic();
    a.playBackgroundMusic("Start_Vocal_1.mp3", false);
    a.stopBackgroundMusic();
    // Ids count up from 1 on a new backend, and the returned number is the one the trace shows as
    // id=1 and id=2.
    EXPECT_EQ(a.playEffect("tap button.mp3"), 1u);
    EXPECT_EQ(a.playEffect("Walk.mp3", true), 2u);
    a.stopEffect(2);
    a.stopAllEffects();
    a.setEffectsVolume(1.0f);
    a.setEffectsVolume(0.0f);
    // Each channel is filtered out of the trace on its own, so order is checked within music and
    // within effects, not between them.
    EXPECT_THAT(lv::trace::details("music"),
                ElementsAre("play \"bg_wedding_game.mp3\" loop", "volume 0.4", "pause", "resume",
                            "play \"Start_Vocal_1.mp3\" once", "stop"));
    EXPECT_THAT(lv::trace::details("effect"),
                ElementsAre("play \"tap button.mp3\" once id=1", "play \"Walk.mp3\" loop id=2",
                            "stop id=2", "stopall", "volume 1", "volume 0"));
    // Empties the process-wide slot so that this backend does not outlive the test.
    lv::setAudio(nullptr);
}

// Calls the backend directly, without the slot: the clamping belongs to the calls themselves and
// not to lv::audio().
TEST(AudioTrace, VolumesAndEffectArgumentsAreClamped) {
    RecordAudio a;
    struct Case {
        float given, kept;
        const char* traced;
    };
    // Volumes are held to 0..1: 1.7 becomes 1, -0.5 becomes 0 and 0.4 passes unchanged. NaN
    // compares false with everything, so it needs its own row; it ends as 0.
    const Case cases[] = {{1.7f, 1.0f, "volume 1"},
                          {-0.5f, 0.0f, "volume 0"},
                          {0.4f, 0.4f, "volume 0.4"},
                          {std::nanf(""), 0.0f, "volume 0"}};
    for (const Case& c : cases) {
        lv::trace::clear();
        a.setBackgroundMusicVolume(c.given);
        a.setEffectsVolume(c.given);
        EXPECT_EQ(a.getBackgroundMusicVolume(), c.kept) << c.traced;
        EXPECT_EQ(a.getEffectsVolume(), c.kept) << c.traced;
        EXPECT_THAT(lv::trace::details("music"), ElementsAre(c.traced));
        EXPECT_THAT(lv::trace::details("effect"), ElementsAre(c.traced));
        // The effects volume was set last, so the newest recorded call is that one and must carry
        // the clamped value.
        EXPECT_EQ(a.calls().back().volume, c.kept);
    }

    // Drops the recorded volume calls, so the two effects below sit at indexes 0 and 1.
    a.clear();
    // The last three arguments are pitch, pan and gain: 9 is cut to 4, -3 to -1 and 2 to 1.
    a.playEffect("a.mp3", false, 9.0f, -3.0f, 2.0f);
    // The lower ends: pitch -1 is raised to 0.25, gain -1 to 0, and a NaN pan falls to 0, the
    // centre.
    a.playEffect("b.mp3", false, -1.0f, std::nanf(""), -1.0f);
    ASSERT_EQ(a.calls().size(), 2u);
    const RecordAudio::Call& high = a.calls()[0];
    EXPECT_EQ(high.pitch, 4.0f);
    EXPECT_EQ(high.pan, -1.0f);
    EXPECT_EQ(high.gain, 1.0f);
    const RecordAudio::Call& low = a.calls()[1];
    EXPECT_EQ(low.pitch, 0.25f);
    EXPECT_EQ(low.pan, 0.0f);
    EXPECT_EQ(low.gain, 0.0f);
}

TEST(AudioTrace, RecordBackendKeepsPlayingState) {
    RecordAudio a;
    a.playBackgroundMusic("bg_wedding_game.mp3");
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    a.pauseBackgroundMusic();
    // Paused music counts as not playing, just like stopped music.
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.resumeBackgroundMusic();
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    a.stopBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());

    a.clear();
    const unsigned walk = a.playEffect("Walk.mp3", true);
    const unsigned kiss = a.playEffect("Kiss.mp3", true);
    // A one-shot effect is reported as not playing straight after its start, while looping ones
    // stay on until they are stopped.
    EXPECT_FALSE(a.isEffectPlaying(a.playEffect("tap button.mp3")));
    a.stopEffect(walk);
    EXPECT_FALSE(a.isEffectPlaying(walk));
    EXPECT_TRUE(a.isEffectPlaying(kiss));
    // Index 1 is Kiss.mp3, because clear() removed the music calls and Walk.mp3 took index 0.
    EXPECT_EQ(a.calls()[1].op, Op::PlayEffect);
    EXPECT_EQ(a.calls()[1].file, "Kiss.mp3");
    EXPECT_TRUE(a.calls()[1].loop);
}

// Nothing installed (or the backend closed): the same trace as with a backend, fresh ids,
// nothing playing, and a backend installed later takes over.
TEST(AudioTrace, WithNoBackendTheGameIsSilentAndStillTraced) {
    lv::setAudio(nullptr);
    lv::trace::clear();
    lv::Audio& silent = lv::audio();
    silent.playBackgroundMusic("bg_wedding_game.mp3", true);
    // 2.0 is traced as volume 1 below, so clamping does not depend on an installed backend.
    silent.setBackgroundMusicVolume(2.0f);
    EXPECT_FALSE(silent.isBackgroundMusicPlaying());
    EXPECT_EQ(silent.playEffect("Walk.mp3", true), 1u);
    EXPECT_EQ(silent.playEffect("Kiss.mp3", true), 2u);
    EXPECT_FALSE(silent.isEffectPlaying(1));
    EXPECT_THAT(lv::trace::details("music"),
                ElementsAre("play \"bg_wedding_game.mp3\" loop", "volume 1"));
    EXPECT_THAT(lv::trace::details("effect"),
                ElementsAre("play \"Walk.mp3\" loop id=1", "play \"Kiss.mp3\" loop id=2"));

    auto record = std::make_unique<RecordAudio>();
    // The slot takes ownership in the move, so the reference is taken first and read only while
    // the backend is installed.
    RecordAudio& installed = *record;
    lv::setAudio(std::move(record));
    lv::audio().playEffect("tap button.mp3");
    EXPECT_EQ(installed.calls().size(), 1u);
    lv::setAudio(nullptr);
}

}  // namespace
