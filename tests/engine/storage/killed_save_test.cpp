// Saves killed at random moments: a child process writes the store in a loop and is killed
// with SIGKILL a thousand times, after a random number of its saves (told through a pipe) and a
// random delay, so that kills land before the first save, inside a save and between saves. After
// each kill the file must read as the values before the child or as values the child wrote, both
// keys from the same save: never a mix, never empty, never corrupt. Real processes and signals,
// bounded in number.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "engine/storage/key_value_store.h"
#include "engine/trace/trace.h"

namespace {

namespace fs = std::filesystem;
using lv::KeyValueStore;

TEST(KilledSave, EveryKillLeavesTheOldValuesOrTheNewOnesWhole) {
    // In memory where the system has such a folder: a kill tests the order of write and rename,
    // which does not need the disk, and a thousand synced saves on a disk take too long.
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "lv_killed_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string dir = pattern;
    const std::string file = (fs::path(dir) / KeyValueStore::kFileName).string();
    {
        KeyValueStore first(dir);
        KeyValueStore::Batch both(first);
        first.setIntegerForKey("A", 0);
        first.setIntegerForKey("B", 0);
    }

    constexpr int kTrials = 1000;
    // Seeded, so that a failing trial comes back at the same moment on the next run.
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> savesFirst(0, 2), delayMicros(0, 250);
    int old = 0, keptOld = 0, tookNew = 0;
    for (int trial = 1; trial <= kTrials; ++trial) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeFds[0]);
            // Each save holds two keys of one value, counted up from the trial's own base.
            KeyValueStore store(dir);
            for (int i = 1; i < 100000; ++i) {
                {
                    KeyValueStore::Batch both(store);
                    store.setIntegerForKey("A", trial * 100000 + i);
                    store.setIntegerForKey("B", trial * 100000 + i);
                }
                if (::write(pipeFds[1], "s", 1) != 1) break;  // one save done
            }
            std::_Exit(0);
        }
        ::close(pipeFds[1]);
        char done = 0;
        for (int n = savesFirst(rng); n > 0 && ::read(pipeFds[0], &done, 1) == 1; --n) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(pipeFds[0]);

        lv::trace::clear();
        ASSERT_GT(fs::file_size(file), 0u) << "trial " << trial;
        KeyValueStore reopened(dir);
        const int a = reopened.getIntegerForKey("A", -1), b = reopened.getIntegerForKey("B", -2);
        ASSERT_TRUE(lv::trace::details("log").empty()) << "trial " << trial << ": corrupt";
        ASSERT_EQ(a, b) << "trial " << trial << ": a mix of two saves";
        ASSERT_TRUE(a == old || a / 100000 == trial) << "trial " << trial << ": " << a;
        (a == old ? keptOld : tookNew) += 1;
        old = a;
    }
    // A third of the kills come before the first save can have finished; the others after one
    // or two: both outcomes happen, or the kills did not land where they should.
    EXPECT_GT(keptOld, 0);
    EXPECT_GT(tookNew, kTrials / 3);
    std::cout << "kills: " << kTrials << ", old values kept: " << keptOld
              << ", new values taken: " << tookNew << "\n";
    fs::remove_all(dir);
}

}  // namespace
