// The window's frame figures (--frame-stats FILE): for every frame shown, the game's clock, the
// real time since the frame shown before and the CPU time the whole process spent meanwhile,
// every thread counted (the GL driver rasterises on threads of its own). One line a frame, so a
// reader takes percentiles of either column over whatever stretch of play it wants.
// Relies on the POSIX monotonic and process CPU clocks.
#pragma once

#include <cstdio>
#include <string>

class FrameStats {
  public:
    FrameStats() = default;
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    // Starts the file (a header line); false, with the reason, when it cannot be written.
    bool open(const std::string& path, std::string& error);
    // A frame has just been handed to the window; `gameTime` is the game's clock in seconds.
    // The first frame only sets the start: its interval would count the launch.
    void frameShown(double gameTime);

  private:
    std::FILE* file_ = nullptr;
    double lastWall_ = -1, lastCpu_ = 0;
};
