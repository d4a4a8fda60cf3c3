// Costs of the engine services the game calls in play: a whole-number draw, a raw draw, a store
// set that reaches the disk (temporary file, two fsyncs, rename) and one that does not, and an
// effect started and stopped on the SDL2_mixer backend (dummy driver, decoded file cached).
#include <benchmark/benchmark.h>
#include <lame/lame.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/sdl/sdl_audio.h"
#include "engine/core/files.h"
#include "engine/random/random.h"
#include "engine/storage/key_value_store.h"
#include "engine/trace/trace.h"

namespace {

namespace fs = std::filesystem;

fs::path freshFolder() {
    std::string pattern = (fs::temp_directory_path() / "lv_bench_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void BM_RandomInt(benchmark::State& state) {
    lv::random::seed(1);
    for (auto _ : state) benchmark::DoNotOptimize(lv::random::randomInt(1, 7));
}
BENCHMARK(BM_RandomInt);

void BM_Random32(benchmark::State& state) {
    lv::random::seed(1);
    for (auto _ : state) benchmark::DoNotOptimize(lv::random::random32());
}
BENCHMARK(BM_Random32);

void BM_StoreSetWritten(benchmark::State& state) {
    lv::trace::setCapture(false);
    const fs::path dir = freshFolder();
    lv::KeyValueStore store(dir.string());
    int value = 0;
    for (auto _ : state) store.setIntegerForKey("LevelNo", ++value);  // a change: one save
    fs::remove_all(dir);
}
BENCHMARK(BM_StoreSetWritten)->Unit(benchmark::kMicrosecond);

void BM_StoreSetUnchanged(benchmark::State& state) {
    lv::trace::setCapture(false);
    const fs::path dir = freshFolder();
    lv::KeyValueStore store(dir.string());
    store.setBoolForKey("FirstTime", true);
    for (auto _ : state) store.setBoolForKey("FirstTime", true);
    fs::remove_all(dir);
}
BENCHMARK(BM_StoreSetUnchanged);

void BM_EffectPlayStop(benchmark::State& state) {
    lv::trace::setCapture(false);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path dir = freshFolder();
    {
        const int rate = 44100, count = rate / 4;
        std::vector<short> pcm(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) pcm[size_t(i)] = short(8000 * std::sin(i * 0.06));
        lame_t lame = lame_init();
        lame_set_in_samplerate(lame, rate);
        lame_set_num_channels(lame, 1);
        lame_set_mode(lame, MONO);
        lame_init_params(lame);
        std::vector<unsigned char> mp3(size_t(count) * 2 + 7200);
        int n =
            lame_encode_buffer(lame, pcm.data(), pcm.data(), count, mp3.data(), int(mp3.size()));
        n += lame_encode_flush(lame, mp3.data() + n, int(mp3.size()) - n);
        lame_close(lame);
        std::ofstream(dir / "tap.mp3", std::ios::binary)
            .write(reinterpret_cast<char*>(mp3.data()), n);
    }
    lv::files::setAssetDir(dir.string());
    lv::SdlAudio audio;
    audio.stopEffect(audio.playEffect("tap.mp3"));  // decode once, outside the loop
    for (auto _ : state) audio.stopEffect(audio.playEffect("tap.mp3"));
    fs::remove_all(dir);
}
BENCHMARK(BM_EffectPlayStop);

}  // namespace
