// Frame figures of the window: see frame_stats.h. Each line is written as the frame is shown,
// into the file's own buffer, so a session cut off keeps all but its last few lines and a frame
// costs no allocation.
#include "platform/frame_stats.h"

#include <ctime>

namespace {
double seconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}
}  // namespace

FrameStats::~FrameStats() {
    if (file_) std::fclose(file_);
}

bool FrameStats::open(const std::string& path, std::string& error) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the frame figures to " + path;
        return false;
    }
    std::fputs("# game_s interval_ms cpu_ms (cpu: the whole process, every thread)\n", file_);
    return true;
}

void FrameStats::frameShown(double gameTime) {
    if (!file_) return;
    const double wall = seconds(CLOCK_MONOTONIC), cpu = seconds(CLOCK_PROCESS_CPUTIME_ID);
    if (lastWall_ >= 0) {
        std::fprintf(file_, "%.3f %.3f %.3f\n", gameTime, (wall - lastWall_) * 1e3,
                     (cpu - lastCpu_) * 1e3);
    }
    lastWall_ = wall;
    lastCpu_ = cpu;
}
