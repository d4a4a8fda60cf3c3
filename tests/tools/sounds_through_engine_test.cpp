// Every generated sound as the game plays it: through the engine's SDL2_mixer backend on the dummy
// driver, as music and as an effect, with not one log line (the backend logs every file it cannot
// decode).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/sdl/sdl_audio.h"
#include "engine/core/files.h"
#include "engine/trace/trace.h"

namespace lv {
namespace {

TEST(SoundsThroughEngine, EverySoundPlaysAsMusicAndAsAnEffectWithoutALogLine) {
    const char* assets = std::getenv("LV_ASSETS");
    ASSERT_NE(assets, nullptr);
    files::setAssetDir(assets);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(assets)) {
        if (entry.path().extension() == ".mp3") names.push_back(entry.path().filename().string());
    }
    ASSERT_GT(names.size(), 40u);

    auto backend = std::make_unique<SdlAudio>("dummy");
    ASSERT_TRUE(backend->deviceOpen());
    setAudio(std::move(backend));
    trace::clear();
    for (const std::string& name : names) {
        audio().playBackgroundMusic(name, false);
        EXPECT_TRUE(audio().isBackgroundMusicPlaying()) << name;
        audio().stopBackgroundMusic();
        const unsigned id = audio().playEffect(name);
        EXPECT_TRUE(audio().isEffectPlaying(id)) << name;
        audio().stopEffect(id);
    }
    EXPECT_TRUE(trace::details("log").empty()) << trace::details("log").front();
    setAudio(nullptr);
}

}  // namespace
}  // namespace lv
