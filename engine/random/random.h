// The one shared pseudo-random source of the game: an MT19937 generator, whole numbers in a
// closed range by the downscaling rule with rejection, uniform reals and raw 32-bit draws.
// Relies only on the standard library's Mersenne Twister engine; the mapping to ranges is ours.
#pragma once

#include <cstdint>
#include <random>

namespace lv::random {

using Engine = std::mt19937;

// The shared generator, for code that draws through a distribution itself. Particle systems and
// anything else that must not disturb the game's draws keep a generator of their own.
Engine& engine();

void seed(uint32_t value);
// Seeds from the wall clock (the desktop window); returns the seed so it can be logged and
// replayed with --seed.
uint32_t seedFromClock();

// Whole numbers spread evenly over [low, high], both ends included, by downscaling:
// with n values, scaling = floor((2^32 - 1) / n) and limit = scaling * n; raw draws at or above
// the limit are thrown away and drawn again; the result is draw / scaling + low.
// A range given the wrong way round is swapped. Unlike std::uniform_int_distribution, whose
// method differs between library versions, this gives the same numbers everywhere.
class UniformInt {
  public:
    UniformInt(int low, int high);
    int a() const { return low_; }
    int b() const { return high_; }

    template <class Generator>
    int operator()(Generator& generator) const {
        static_assert(Generator::min() == 0 && Generator::max() == 0xffffffffu,
                      "the rule is written for a full 32-bit generator");
        if (count_ == 0) {  // all 2^32 values: every draw maps one to one
            return int(int64_t(low_) + int64_t(uint32_t(generator())));
        }
        const uint32_t scaling = uint32_t(0xffffffffu / count_);
        const uint64_t limit = uint64_t(scaling) * count_;
        uint32_t draw;
        do {
            draw = uint32_t(generator());
        } while (draw >= limit);
        return int(int64_t(low_) + int64_t(draw / scaling));
    }

  private:
    int low_;
    int high_;
    uint32_t count_;  // high - low + 1, or 0 for the full 32-bit span
};

// UniformInt(low, high) on the shared generator.
int randomInt(int low, int high);

// Uniform in [low, high): low + (high - low) * draw / 2^32 from one 32-bit draw, in double
// precision. The float form never returns high even where rounding to float would reach it.
double randomReal(double low, double high);
float randomReal(float low, float high);

// One raw 32-bit draw of the shared generator.
uint32_t random32();

}  // namespace lv::random
