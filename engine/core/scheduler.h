// Scheduler: timers keyed per target and key, and per-frame update callbacks, run by the director
// in step 2 of every frame in the order they were first scheduled. Clocks are doubles compared
// with a 1e-6 s tolerance, so 420 frames of 1/60 s fire a 7.0 s timer on frame 420. A timer
// scheduled in frame N counts from then and gets its first time in frame N + 1; timers of a paused
// target (a node that is not running) do not advance.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lv {

class Ref;

inline constexpr double kTimeTolerance = 1e-6;
// Repeat count meaning "for ever" (repeat = n runs n + 1 times).
inline constexpr unsigned int kRepeatForever = 0xffffffffu;

class Scheduler {
  public:
    using Callback = std::function<void(float)>;

    // Calls `callback` after `delay` (or after `interval` when delay is 0), then every `interval`
    // seconds (0: every frame), repeat + 1 times in all (kRepeatForever: without end).
    // Scheduling an existing target/key replaces its timer, counted from now, keeping its place
    // in the run order. `paused`: the target is not running yet.
    void schedule(Callback callback, Ref* target, std::string key, double interval,
                  unsigned int repeat, double delay, bool paused);
    // An every-frame callback under the key "update".
    void scheduleUpdate(Callback callback, Ref* target, bool paused);
    void unschedule(Ref* target, const std::string& key);
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();
    bool isScheduled(Ref* target, const std::string& key) const;
    // A resumed target's timers count from the current frame.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;
    size_t timerCount() const;

    // The director's frame number, set at the start of each frame.
    void setFrame(uint64_t frame) { frame_ = frame; }
    // Runs due timers; callbacks may schedule and unschedule freely.
    void update(double dt);

  private:
    struct Timer {
        Ref* target;
        std::string key;
        std::shared_ptr<Callback> callback;  // shared: a callback may replace itself
        double interval, delay;
        unsigned int repeat;
        uint64_t runs = 0;
        double elapsed = 0;      // since scheduled (or resumed), advanced while not paused
        double nextDue = 0;      // elapsed time of the next call
        double lastCall = 0;     // elapsed time of the previous call (for the dt argument)
        uint64_t bornFrame = 0;  // no time in the frame it was scheduled or resumed
        uint64_t order = 0;
        bool paused = false;
        bool dead = false;
    };
    Timer* find(Ref* target, const std::string& key);
    const Timer* find(Ref* target, const std::string& key) const;
    void compact();

    std::vector<std::unique_ptr<Timer>> timers_;
    std::unordered_map<Ref*, bool> paused_;
    uint64_t frame_ = 0;
    uint64_t nextOrder_ = 0;
    int running_ = 0;  // > 0 while update() walks the list
    bool dirty_ = false;
};

}  // namespace lv
