// Signal-building kit of the sound generator: buffers, envelopes, filters, level measurement.
// Depends on the standard library only.
#include "tools/sounds/dsp.h"

#include <algorithm>
#include <cmath>

namespace lv::sounds {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void addAt(Pcm& pcm, long index, float value) {
    const long n = long(pcm.samples.size());
    if (n == 0) return;
    if (pcm.loops) {
        // The remainder keeps the sign of a negative index, so in a clip of 100 samples -3 stays
        // -3 here and the next line makes it 97.
        index %= n;
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    pcm.samples[std::size_t(index)] += value;
}

double noteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

double pluck(double t, double attack, double decay) {
    if (t < 0) return 0;
    // With a zero attack this test fails for every t that reaches it, so nothing divides by zero
    // and the shape starts at 1.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Only the coefficients change; the filter's history stays, so the centre can be moved between
// steps without restarting the sound.
void BandPass::tune(double centerHz) {
    // Bilinear band-pass with 0 dB peak gain.
    const double w = 2 * kPi * std::clamp(centerHz, 10.0, rate_ * 0.45) / rate_;
    const double alpha = std::sin(w) / (2 * q_);
    const double a0 = 1 + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2 * std::cos(w) / a0;
    a2_ = (1 - alpha) / a0;
}

float BandPass::step(float x) {
    // The x1_ term is absent because its coefficient in this band-pass is zero.
    const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return float(y);
}

LowPass::LowPass(double rate, double cutoffHz) : a_(1.0 - std::exp(-2 * kPi * cutoffHz / rate)) {}

void normalize(Pcm& pcm, float peak) {
    const double current = measure(pcm.samples).peak;
    if (current <= 0) return;
    const float gain = float(peak / current);
    for (float& s : pcm.samples) s *= gain;
}

double speechLevel(const Pcm& pcm) {
    // At 22050 Hz a block is 441 samples; the floor of 1 keeps the loop below advancing at rates
    // under 50.
    const std::size_t block = std::max<std::size_t>(1, std::size_t(pcm.rate / 50));
    std::vector<double> energies;
    for (std::size_t at = 0; at < pcm.samples.size(); at += block) {
        const std::size_t end = std::min(pcm.samples.size(), at + block);
        double sum = 0;
        for (std::size_t i = at; i < end; ++i) sum += double(pcm.samples[i]) * pcm.samples[i];
        // Dividing by the real length keeps a short last block comparable with full ones.
        energies.push_back(sum / double(end - at));
    }
    if (energies.empty()) return 0;
    // These are mean squares, not amplitudes, so 20 dB is a factor of 100.
    const double gate = *std::max_element(energies.begin(), energies.end()) / 100.0;
    double sum = 0;
    int kept = 0;
    for (double e : energies)
        if (e >= gate && e > 0) {
            sum += e;
            ++kept;
        }
    return kept > 0 ? std::sqrt(sum / kept) : 0.0;
}

void normalizeSpeech(Pcm& pcm, double level, float peakCeiling) {
    const double current = speechLevel(pcm);
    const double peak = measure(pcm.samples).peak;
    if (current <= 0 || peak <= 0) return;
    // The smaller gain wins: for level 0.1413 and ceiling 0.89, a clip at 0.05 with peak 0.5 gets
    // 1.78, not 2.83.
    const float gain = float(std::min(level / current, double(peakCeiling) / peak));
    for (float& s : pcm.samples) s *= gain;
}

void fadeEnds(Pcm& pcm, double seconds) {
    const std::size_t n = pcm.samples.size();
    // Half the clip at most, so the two fades never overlap; a length of 0 skips the loop and its
    // division.
    const std::size_t len = std::min(n / 2, std::size_t(seconds * pcm.rate));
    for (std::size_t i = 0; i < len; ++i) {
        const float g = float(i) / float(len);
        pcm.samples[i] *= g;
        pcm.samples[n - 1 - i] *= g;
    }
}

Levels measure(const std::vector<float>& samples) {
    Levels l;
    double sum = 0;
    for (float s : samples) {
        l.peak = std::max(l.peak, double(std::fabs(s)));
        sum += double(s) * s;
    }
    if (!samples.empty()) l.rms = std::sqrt(sum / double(samples.size()));
    return l;
}

}  // namespace lv::sounds
