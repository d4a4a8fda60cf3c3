// Small signal-building kit for the sound generator: a mono sample buffer, a seeded noise
// source, envelopes, filters and level measurement. Plain C++ on floats in [-1, 1]; no
// platform audio is involved, so every buffer is a pure function of its parameters.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace lv::sounds {

// One mono clip. `loops` clips are rendered circularly: whatever rings past the end is folded
// back onto the start, so the last sample runs into the first without a seam.
struct Pcm {
    int rate = 44100;
    std::vector<float> samples;
    bool loops = false;

    double seconds() const { return rate > 0 ? double(samples.size()) / rate : 0.0; }
};

// Noise from a fixed seed. The integer-to-float mapping is our own rather than a standard
// distribution, whose exact output the library is free to change.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : engine_(seed) {}
    float white() { return float(engine_() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
    float uniform(float lo, float hi) {
        return lo + (hi - lo) * float(engine_() >> 8) / 16777216.0f;
    }

  private:
    std::mt19937 engine_;
};

// Adds `value` at sample `index`; in a looping clip indices wrap, elsewhere they are dropped.
void addAt(Pcm& pcm, long index, float value);

// A frequency in Hz for a MIDI note number (69 = A 440 Hz).
double noteHz(double midi);

// Attack-decay amplitude shape: linear rise over `attack` seconds, then exponential fall with
// time constant `decay`. Zero before t = 0.
double pluck(double t, double attack, double decay);

// Two-pole resonant band-pass (constant peak gain), for shaping noise into swishes and taps.
class BandPass {
  public:
    BandPass(double rate, double centerHz, double q) : rate_(rate), q_(q) { tune(centerHz); }
    void tune(double centerHz);
    float step(float x);

  private:
    double rate_, q_;
    double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole low-pass: cheap smoothing for rumbles and soft thuds.
class LowPass {
  public:
    LowPass(double rate, double cutoffHz);
    float step(float x) {
        y_ += a_ * (x - y_);
        return float(y_);
    }

  private:
    double a_;
    double y_ = 0;
};

// Scales the clip so its peak is `peak`; a silent clip stays silent.
void normalize(Pcm& pcm, float peak);

// The level of speech as a listener hears it: the RMS over the clip's 20 ms blocks that are
// no more than 20 dB below its loudest one, so pauses between words do not lower it.
double speechLevel(const Pcm& pcm);

// Scales the clip so its speechLevel is `level`, or less where that would take its peak
// above `peakCeiling`; a silent clip stays silent.
void normalizeSpeech(Pcm& pcm, double level, float peakCeiling);

// Short linear fades at both ends, so a one-shot clip neither starts nor stops with a click.
void fadeEnds(Pcm& pcm, double seconds);

struct Levels {
    double peak = 0;  // largest absolute sample
    double rms = 0;   // root mean square over the whole clip
};
Levels measure(const std::vector<float>& samples);

}  // namespace lv::sounds
