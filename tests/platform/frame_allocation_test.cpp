// A steady frame allocates nothing: level 1's room reached as the demo reaches it, through the
// runner's session on the null renderer (--no-draw: the same scene walk and queue, every
// command executed, no pixels), every frame's operator new calls and every block of the malloc
// family (C code's too) counted. Only the countdown's tick, which gives its label a new text and
// so new letters, may allocate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/globals.h"
#include "platform/game_session.h"
#include "platform/script.h"
#include "tests/support/allocations/allocation_count.h"
#include "tests/support/allocations/demo_prefix.h"

namespace {

TEST(FrameAllocations, SteadyFramesOfTheRoomAllocateNothing) {
    const std::string room = lv::test::demoUpTo("room.png");
    ASSERT_FALSE(room.empty());
    const auto dir = std::filesystem::temp_directory_path() / "lv_frame_allocation_test";
    std::filesystem::remove_all(dir);
    RunnerOptions o;
    o.headless = true;
    o.noDraw = true;
    o.mute = true;
    o.trace = (dir / "trace.txt").string();
    o.dataDir = dir.string();
    o.assets = std::getenv("LV_ASSETS");
    GameSession session(o);
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    ASSERT_EQ(session.play(parseScript(room)), 0);
    const int countdown = TotalTime;
    ASSERT_GT(countdown, 100) << "the countdown should run in the room";

    // The count sees C code's blocks: one strdup, one block.
    const uint64_t beforeC = lv::test::heapBlocksOnThisThread();
    std::free(strdup("room"));
    ASSERT_EQ(lv::test::heapBlocksOnThisThread() - beforeC, 1u);

    int ticks = 0;
    // "frame N: M new, K blocks" for each frame without a tick that allocated
    std::vector<std::string> allocating;
    for (int frame = 0; frame < 180; ++frame) {
        const int before = TotalTime;
        const uint64_t news = lv::test::allocationsOnThisThread();
        const uint64_t blocks = lv::test::heapBlocksOnThisThread();
        session.frame();
        const uint64_t madeNew = lv::test::allocationsOnThisThread() - news;
        const uint64_t madeBlocks = lv::test::heapBlocksOnThisThread() - blocks;
        if (TotalTime != before) {
            ++ticks;
        } else if (madeNew > 0 || madeBlocks > 0) {
            allocating.push_back("frame " + std::to_string(frame) + ": " +
                                 std::to_string(madeNew) + " new, " + std::to_string(madeBlocks) +
                                 " blocks");
        }
    }
    EXPECT_EQ(allocating, std::vector<std::string>{});
    EXPECT_EQ(ticks, 3);
}

}  // namespace
