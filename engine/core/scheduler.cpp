// Scheduler: one ordered list of timers; every-frame updates are timers of interval 0.
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/ref.h"

namespace lv {

Scheduler::Timer* Scheduler::find(Ref* target, const std::string& key) {
    for (auto& t : timers_)
        if (!t->dead && t->target == target && t->key == key) return t.get();
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(Ref* target, const std::string& key) const {
    for (const auto& t : timers_)
        if (!t->dead && t->target == target && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::schedule(Callback callback, Ref* target, std::string key, double interval,
                         unsigned int repeat, double delay, bool paused) {
    if (interval < 0) interval = 0;
    if (delay < 0) delay = 0;
    Timer* t = find(target, key);
    if (!t) {
        timers_.push_back(std::make_unique<Timer>());
        t = timers_.back().get();
        t->target = target;
        t->key = std::move(key);
        t->order = nextOrder_++;
    }
    t->callback = std::make_shared<Callback>(std::move(callback));
    t->interval = interval;
    t->delay = delay;
    t->repeat = repeat;
    t->runs = 0;
    t->elapsed = 0;
    t->lastCall = 0;
    t->nextDue = delay > 0 ? delay : interval;
    t->bornFrame = frame_;
    auto it = paused_.find(target);
    t->paused = it != paused_.end() ? it->second : paused;
    if (it == paused_.end() && paused) paused_[target] = true;
}

void Scheduler::scheduleUpdate(Callback callback, Ref* target, bool paused) {
    schedule(std::move(callback), target, "update", 0, kRepeatForever, 0, paused);
}

void Scheduler::unschedule(Ref* target, const std::string& key) {
    if (Timer* t = find(target, key)) {
        t->dead = true;
        dirty_ = true;
    }
    compact();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    for (auto& t : timers_) {
        if (t->target == target && !t->dead) {
            t->dead = true;
            dirty_ = true;
        }
    }
    paused_.erase(target);
    compact();
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_) t->dead = true;
    dirty_ = true;
    paused_.clear();
    compact();
}

bool Scheduler::isScheduled(Ref* target, const std::string& key) const {
    return find(target, key) != nullptr;
}

void Scheduler::pauseTarget(Ref* target) {
    paused_[target] = true;
    for (auto& t : timers_)
        if (t->target == target) t->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    auto it = paused_.find(target);
    if (it == paused_.end()) return;
    paused_.erase(it);
    for (auto& t : timers_) {
        if (t->target == target && t->paused) {
            t->paused = false;
            t->bornFrame = frame_;
        }
    }
}

bool Scheduler::isTargetPaused(Ref* target) const {
    auto it = paused_.find(target);
    return it != paused_.end() && it->second;
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const auto& t : timers_) n += t->dead ? 0 : 1;
    return n;
}

void Scheduler::compact() {
    if (running_ > 0 || !dirty_) return;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const std::unique_ptr<Timer>& t) { return t->dead; }),
                  timers_.end());
    dirty_ = false;
}

void Scheduler::update(double dt) {
    ++running_;
    // Timers added by callbacks are appended and born this frame, so they wait for the next.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || t->paused || t->bornFrame == frame_) continue;
        t->elapsed += dt;
        // An interval shorter than the frame still runs once a frame at most, except when whole
        // intervals have passed (a long frame), which each get their call.
        while (!t->dead && !t->paused && t->bornFrame != frame_ &&
               t->elapsed >= t->nextDue - kTimeTolerance) {
            const float callDt = float(t->elapsed - t->lastCall);
            t->lastCall = t->elapsed;
            ++t->runs;
            const bool last = t->repeat != kRepeatForever && t->runs > uint64_t(t->repeat);
            if (last) {
                t->dead = true;
                dirty_ = true;
            }
            t->nextDue += t->interval;
            // Keep the target alive across the call: it may remove itself from the scene.
            Ref* target = t->target;
            std::shared_ptr<Callback> cb = t->callback;
            const uint64_t runs = t->runs;
            if (target) target->retain();
            (*cb)(callDt);
            if (target) target->release();
            // The call may have rescheduled or removed this timer; `t` stays valid (owned by
            // the list until compaction, which waits for the end of this loop).
            if (t->runs != runs || t->interval <= 0) break;
        }
    }
    --running_;
    compact();
}

}  // namespace lv
