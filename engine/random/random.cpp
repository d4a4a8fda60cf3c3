// The shared generator and the draws on it. Single-threaded like the rest of the engine.
#include "engine/random/random.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace lv::random {

Engine& engine() {
    static Engine generator;  // default seed until the runner or a test seeds it
    return generator;
}

void seed(uint32_t value) {
    engine().seed(value);
}

uint32_t seedFromClock() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                       std::chrono::system_clock::now().time_since_epoch().count();
    const uint32_t value = uint32_t(uint64_t(ticks) ^ (uint64_t(ticks) >> 32));
    seed(value);
    return value;
}

UniformInt::UniformInt(int low, int high) : low_(low), high_(high) {
    if (low_ > high_) std::swap(low_, high_);
    // 2^32 wraps to 0, which operator() reads as the full span.
    count_ = uint32_t(uint64_t(int64_t(high_) - int64_t(low_)) + 1u);
}

int randomInt(int low, int high) {
    return UniformInt(low, high)(engine());
}

double randomReal(double low, double high) {
    const double value = low + (high - low) * (double(random32()) * 0x1p-32);
    if (low < high && value >= high) return std::nextafter(high, low);
    return value;
}

float randomReal(float low, float high) {
    const float value = float(randomReal(double(low), double(high)));
    // Rounding to float can land on the open end.
    if (low < high && value >= high) return std::nextafter(high, low);
    return value;
}

uint32_t random32() {
    return uint32_t(engine()());
}

}  // namespace lv::random
