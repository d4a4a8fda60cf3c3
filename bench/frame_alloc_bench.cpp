// Heap allocations in a steady frame of level 1's room, through the runner's own session: the
// demo's commands up to its room screenshot, then frames counted one by one, headless on the gl
// renderer and on the null renderer
// (--no-draw). Needs LV_ASSETS (a generated asset folder) and LV_SOURCE_DIR.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/game_session.h"
#include "platform/script.h"
#include "tests/support/allocations/allocation_count.h"
#include "tests/support/allocations/demo_prefix.h"

namespace {

namespace fs = std::filesystem;

struct Room {
    std::unique_ptr<GameSession> session;
    std::string error;

    explicit Room(bool draw) {
        const std::string text = lv::test::demoUpTo("room.png");
        if (text.empty()) {
            error = "no demo script (set LV_SOURCE_DIR)";
            return;
        }
        RunnerOptions o;
        o.headless = true;
        o.noDraw = !draw;
        o.mute = true;
        o.trace = "/dev/null";
        o.dataDir = (fs::temp_directory_path() / "lv_frame_alloc_bench").string();
        if (const char* assets = std::getenv("LV_ASSETS")) o.assets = assets;
        session = std::make_unique<GameSession>(o);
        if (!session->start(error)) {
            session.reset();
            return;
        }
        session->play(parseScript(text));
    }
};

// One iteration is one frame of 1/60 s in the room. Counters: allocations in the median frame
// (a steady one), the mean over every frame measured (the countdown label's text changes once a
// second, and a new text is new letters) and the most in any frame.
void BM_RoomFrameAllocations(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    // Kept to the end of the process on purpose: destroyed at exit, it would outlive the
    // engine's own statics that it shuts down.
    static Room* room = nullptr;
    static bool roomDraws = false;
    if (!room || roomDraws != draw) {
        delete room;
        room = new Room(draw);
        roomDraws = draw;
    }
    if (!room->session) return state.SkipWithError(room->error.c_str());
    // Two seconds first: what the GL driver builds the first time it meets a new state (it
    // compiles shader variants on this thread) is not the frame's.
    for (int i = 0; i < 120; ++i) room->session->frame();
    std::vector<uint64_t> perFrame, blocksPerFrame;
    perFrame.reserve(static_cast<size_t>(state.max_iterations));
    blocksPerFrame.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const uint64_t before = lv::test::allocationsOnThisThread();
        const uint64_t blocksBefore = lv::test::heapBlocksOnThisThread();
        room->session->frame();
        perFrame.push_back(lv::test::allocationsOnThisThread() - before);
        blocksPerFrame.push_back(lv::test::heapBlocksOnThisThread() - blocksBefore);
    }
    if (perFrame.empty()) return;
    auto figures = [&state](std::vector<uint64_t> counts, const std::string& name) {
        uint64_t total = 0;
        for (uint64_t n : counts) total += n;
        std::sort(counts.begin(), counts.end());
        state.counters[name + "_median_frame"] = static_cast<double>(counts[counts.size() / 2]);
        state.counters[name + "_mean_frame"] = static_cast<double>(total) / counts.size();
        state.counters[name + "_max_frame"] = static_cast<double>(counts.back());
    };
    // allocs: operator new; blocks: the whole malloc family, the GL driver's and SDL's included.
    figures(perFrame, "allocs");
    figures(blocksPerFrame, "blocks");
}
BENCHMARK(BM_RoomFrameAllocations)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("gl")
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
