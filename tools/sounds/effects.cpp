// Synthesised sounds of the generator: additive tones, shaped noise and simple filters from
// dsp.h. Looping clips are rendered into circular buffers so their seams are inaudible;
// one-shot clips get short fades at their ends.
#include "tools/sounds/effects.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lv::sounds {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// Rounds to the nearest sample, as at() does, so clip lengths and start positions agree: 0.09 s is
// 3969 samples.
Pcm blank(double seconds, bool loops) {
    Pcm pcm;
    pcm.rate = kSynthRate;
    pcm.loops = loops;
    pcm.samples.assign(std::size_t(std::lround(seconds * kSynthRate)), 0.0f);
    return pcm;
}

long at(double seconds) {
    return std::lround(seconds * kSynthRate);
}

double tOf(long i) {
    return double(i) / kSynthRate;
}

// A decaying sine whose frequency glides exponentially from f0 to f1 over `glide` seconds.
void glideTone(Pcm& pcm, double start, double length, double f0, double f1, double glide,
               double attack, double decay, double gain) {
    // Phase is summed sample by sample because the frequency moves; computing sin(2 pi f t) from
    // the current f would distort the glide.
    double phase = 0;
    const long n = at(length);
    const long s = at(start);
    for (long i = 0; i < n; ++i) {
        const double t = tOf(i);
        // Equal times give equal ratios: from 1600 to 700 Hz over 0.02 s, the tone passes about
        // 1058 Hz at 0.01 s. After the glide it holds f1. Both frequencies must be positive and
        // glide non-zero.
        const double f = f0 * std::pow(f1 / f0, std::min(t / glide, 1.0));
        phase += kTwoPi * f / kSynthRate;
        addAt(pcm, s + i, float(gain * pluck(t, attack, decay) * std::sin(phase)));
    }
}

// A burst of band-passed noise.
void noiseBurst(Pcm& pcm, Noise& noise, double start, double length, double center, double q,
                double attack, double decay, double gain) {
    // A new filter per burst, so nothing rings over from the last one. The noise source is shared,
    // though: a burst consumes one value per sample, so changing its length or the order of calls
    // alters all later noise in the clip.
    BandPass bp(kSynthRate, center, q);
    const long n = at(length);
    const long s = at(start);
    for (long i = 0; i < n; ++i) {
        const double t = tOf(i);
        addAt(pcm, s + i, float(gain * pluck(t, attack, decay)) * bp.step(noise.white()));
    }
}

// A bell-like chime: a fundamental and two inharmonic partials that die away faster.
void chime(Pcm& pcm, double start, double midi, double decay, double gain) {
    const double f = noteHz(midi);
    // Six time constants bring the fundamental down to about e^-6, or 0.25 percent, so cutting it
    // there is hard to hear.
    const long n = at(decay * 6);
    const long s = at(start);
    for (long i = 0; i < n; ++i) {
        const double t = tOf(i);
        const double v = std::sin(kTwoPi * f * t) * pluck(t, 0.002, decay) +
                         0.35 * std::sin(kTwoPi * 2.76 * f * t) * pluck(t, 0.002, decay * 0.5) +
                         0.15 * std::sin(kTwoPi * 5.40 * f * t) * pluck(t, 0.002, decay * 0.25);
        addAt(pcm, s + i, float(gain * v));
    }
}

// For clips that play once. Looping clips call normalize alone, as fading their ends would leave a
// dip at the seam.
void finishOneShot(Pcm& pcm, float peak) {
    normalize(pcm, peak);
    fadeEnds(pcm, 0.004);
}

// --- the tune -------------------------------------------------------------------------------

constexpr double kBeat = 60.0 / 100.0;
// Sets the length of the buffer, but the melody is written out by hand for 32 beats, so changing
// this number does not lengthen or shorten it.
constexpr int kBars = 8;

struct Note {
    double beat;    // from the start of the tune
    double length;  // in beats
    int midi;
};

// A music-box melody: a warm fundamental, a soft octave and a touch of the twelfth.
void melodyNote(Pcm& pcm, const Note& n) {
    const double f = noteHz(n.midi);
    const double held = n.length * kBeat;
    // The 0.9 s tail is five release time constants of 0.18 s, after which the release factor is
    // below 1 percent.
    const double ring = held + 0.9;
    const long s = at(n.beat * kBeat);
    const long len = at(ring);
    for (long i = 0; i < len; ++i) {
        const double t = tOf(i);
        // Multiplies the natural decay of the partials and starts from 1 at the end of the held
        // time, so there is no step.
        const double release = t < held ? 1.0 : std::exp(-(t - held) / 0.18);
        const double v = std::sin(kTwoPi * f * t) * pluck(t, 0.006, 0.55) +
                         0.30 * std::sin(kTwoPi * 2 * f * t) * pluck(t, 0.004, 0.25) +
                         0.10 * std::sin(kTwoPi * 3 * f * t) * pluck(t, 0.003, 0.12);
        addAt(pcm, s + i, float(0.30 * release * v));
    }
}

// A soft pad: each chord tone as two slightly detuned sines, slow in and slow out.
void padChord(Pcm& pcm, double beat, double beats, const std::array<int, 3>& chord) {
    const double held = beats * kBeat;
    const double attack = 0.35;
    const double release = 0.6;
    const long s = at(beat * kBeat);
    // The release runs 0.6 s past the chord's 2.4 s bar and overlaps the slow attack of the next
    // chord, so the harmony changes without a gap.
    const long len = at(held + release);
    for (int midi : chord) {
        const double f = noteHz(midi);
        for (long i = 0; i < len; ++i) {
            const double t = tOf(i);
            double env = std::min(t / attack, 1.0);
            if (t > held) env *= std::max(0.0, 1.0 - (t - held) / release);
            // The two sines differ by 0.4 percent and beat slowly against each other: at 440 Hz,
            // about 1.8 times a second.
            const double v = std::sin(kTwoPi * f * 0.998 * t) + std::sin(kTwoPi * f * 1.002 * t) +
                             0.2 * std::sin(kTwoPi * 2 * f * t);
            addAt(pcm, s + i, float(0.035 * env * v));
        }
    }
}

// A round plucked bass.
void bassNote(Pcm& pcm, double beat, double beats, int midi) {
    const double f = noteHz(midi);
    const double held = beats * kBeat;
    const long s = at(beat * kBeat);
    const long len = at(held + 0.25);
    for (long i = 0; i < len; ++i) {
        const double t = tOf(i);
        double env = pluck(t, 0.008, 0.45);
        // Brings the note linearly to zero over the extra 0.25 s, so it ends without a click.
        if (t > held) env *= std::max(0.0, 1.0 - (t - held) / 0.25);
        const double v = std::sin(kTwoPi * f * t) + 0.35 * std::sin(kTwoPi * 2 * f * t);
        addAt(pcm, s + i, float(0.22 * env * v));
    }
}

}  // namespace

Pcm backgroundTune() {
    // 8 bars of 4 beats at 0.6 s make 19.2 s. The buffer is circular, so tails of the last bar are
    // added to the first.
    Pcm pcm = blank(kBars * 4 * kBeat, true);

    // I - vi - IV - V, twice: F, D minor, B flat, C.
    const std::array<std::array<int, 3>, 4> chords = {
        {{65, 69, 72}, {62, 65, 69}, {58, 62, 65}, {60, 64, 67}}};
    // MIDI notes in the same order as the chords; both tables are indexed by bar % 4.
    const std::array<int, 4> roots = {41, 38, 46, 36};
    for (int bar = 0; bar < kBars; ++bar) {
        const double b = bar * 4.0;
        padChord(pcm, b, 4, chords[std::size_t(bar % 4)]);
        const int root = roots[std::size_t(bar % 4)];
        // The bass plays root, fifth and octave on beats one, three and four: for F that is 41, 48
        // and 53.
        bassNote(pcm, b, 1.5, root);
        bassNote(pcm, b + 2, 1, root + 7);
        bassNote(pcm, b + 3, 1, root + 12);
    }

    // The fields are start beat, length in beats and MIDI note. The lengths in each bar add up to
    // four beats, and the last note ends on beat 32, where the loop restarts.
    const Note melody[] = {
        // bar 1, F
        {0, 1, 69},
        {1, 1, 72},
        {2, 1.5, 77},
        {3.5, 0.5, 76},
        // bar 2, D minor
        {4, 1, 74},
        {5, 1, 72},
        {6, 2, 69},
        // bar 3, B flat
        {8, 1, 70},
        {9, 1, 74},
        {10, 1, 77},
        {11, 1, 74},
        // bar 4, C
        {12, 1.5, 72},
        {13.5, 0.5, 70},
        {14, 1, 69},
        {15, 1, 67},
        // bar 5, F
        {16, 1, 69},
        {17, 1, 72},
        {18, 1, 77},
        {19, 1, 79},
        // bar 6, D minor
        {20, 1.5, 81},
        {21.5, 0.5, 79},
        {22, 1, 77},
        {23, 1, 74},
        // bar 7, B flat
        {24, 1, 74},
        {25, 1, 77},
        {26, 1, 72},
        {27, 1, 70},
        // bar 8, C, leading back to the top
        {28, 1, 67},
        {29, 1, 69},
        {30, 1, 70},
        {31, 1, 72},
    };
    for (const Note& n : melody) melodyNote(pcm, n);

    // A light shaker on the off-beats keeps it moving.
    Noise noise(0x5eed0001);
    // Odd eighths fall between the beats: the first is at 0.3 s and the rest follow 0.6 s apart,
    // 32 in all.
    for (int eighth = 1; eighth < kBars * 8; eighth += 2)
        noiseBurst(pcm, noise, eighth * kBeat / 2, 0.08, 7000, 0.8, 0.004, 0.018, 0.10);

    normalize(pcm, 0.7f);
    return pcm;
}

Pcm tapClick() {
    Pcm pcm = blank(0.09, false);
    Noise noise(0x5eed0002);
    // The pitch drops within 20 ms, which gives the pop; the much shorter noise burst below adds
    // the contact click at its front.
    glideTone(pcm, 0, 0.09, 1600, 700, 0.02, 0.001, 0.018, 1.0);
    noiseBurst(pcm, noise, 0, 0.02, 3000, 1.0, 0.0005, 0.002, 0.6);
    finishOneShot(pcm, 0.7f);
    return pcm;
}

Pcm footsteps() {
    Pcm pcm = blank(2.0, true);
    Noise noise(0x5eed0003);
    for (int step = 0; step < 4; ++step) {
        const double start = step * 0.5;
        // Drawn from the same seeded source as the scuffs, so the steps differ from one another
        // yet come out the same on each call.
        const double vary = noise.uniform(0.92f, 1.08f);
        const double loud = noise.uniform(0.85f, 1.0f);
        // Heel: a low thump and a muffled scuff; toe: a lighter tap just after.
        glideTone(pcm, start, 0.2, 110 * vary, 75 * vary, 0.05, 0.002, 0.035, 0.9 * loud);
        // Starts from rest for each step, so no scuff carries over from the step before.
        LowPass lp(kSynthRate, 900 * vary);
        for (long i = 0; i < at(0.12); ++i)
            addAt(pcm, at(start) + i,
                  float(0.5 * loud * pluck(tOf(i), 0.003, 0.025)) * lp.step(noise.white()));
        glideTone(pcm, start + 0.08, 0.12, 150 * vary, 110 * vary, 0.03, 0.002, 0.02, 0.45 * loud);
        noiseBurst(pcm, noise, start + 0.08, 0.05, 1800 * vary, 1.5, 0.001, 0.008, 0.25 * loud);
    }
    normalize(pcm, 0.75f);
    return pcm;
}

Pcm kiss() {
    // The last tone ends at 0.5 + 0.03 + 0.3 = 0.83 s, which leaves about 0.37 s of silence as the
    // rest before the loop restarts.
    Pcm pcm = blank(1.2, true);
    Noise noise(0x5eed0004);
    for (double start : {0.05, 0.5}) {
        // The smack of the lips, then the rising "mwah".
        noiseBurst(pcm, noise, start, 0.04, 2500, 2.0, 0.0008, 0.006, 1.0);
        glideTone(pcm, start + 0.005, 0.25, 450, 1500, 0.07, 0.004, 0.05, 0.8);
        glideTone(pcm, start + 0.03, 0.3, 300, 520, 0.12, 0.02, 0.07, 0.35);
    }
    normalize(pcm, 0.75f);
    return pcm;
}

namespace {

// A door rolling along its track for `length` seconds: low rumble with roller ticks.
void rollingDoor(Pcm& pcm, Noise& noise, double length) {
    // Two equal filters in series cut the highs more steeply than one. They also take away much of
    // the level, which the factor 2.5 below partly restores.
    LowPass lp1(kSynthRate, 300), lp2(kSynthRate, 300);
    for (long i = 0; i < at(length); ++i) {
        const double t = tOf(i);
        // Rises over 80 ms and falls to zero over the last 120 ms, so the rumble has no hard edge
        // inside the clip.
        const double env = std::min(t / 0.08, 1.0) * std::min((length - t) / 0.12, 1.0);
        // Swings the loudness between 0.30 and 1.00, 19 times a second.
        const double wobble = 0.65 + 0.35 * std::sin(kTwoPi * 19 * t);
        addAt(pcm, i, float(2.5 * env * wobble) * lp2.step(lp1.step(noise.white())));
    }
    // Ticks come every 90 ms, each up to 20 ms late so they do not sound mechanical. For 0.95 s
    // that makes nine, from 0.05 to 0.77 s.
    for (double t = 0.05; t < length - 0.1; t += 0.09)
        noiseBurst(pcm, noise, t + noise.uniform(0, 0.02f), 0.03, 1200, 3.0, 0.0005, 0.004, 0.12);
}

}  // namespace

Pcm doorOpen() {
    Pcm pcm = blank(1.1, false);
    Noise noise(0x5eed0005);
    rollingDoor(pcm, noise, 0.95);
    // The bump starts just before the roll ends at 0.95 s and fills the clip exactly, to 1.10 s.
    glideTone(pcm, 0.93, 0.17, 95, 70, 0.05, 0.003, 0.04, 0.45);
    finishOneShot(pcm, 0.75f);
    return pcm;
}

Pcm doorClose() {
    Pcm pcm = blank(1.25, false);
    Noise noise(0x5eed0006);
    rollingDoor(pcm, noise, 0.95);
    // The door meets its frame, then the latch clicks home.
    glideTone(pcm, 0.94, 0.3, 85, 55, 0.08, 0.002, 0.08, 1.0);
    noiseBurst(pcm, noise, 0.94, 0.12, 400, 0.8, 0.001, 0.03, 0.6);
    noiseBurst(pcm, noise, 1.03, 0.03, 3200, 6.0, 0.0003, 0.004, 0.5);
    glideTone(pcm, 1.03, 0.05, 2300, 2100, 0.02, 0.0005, 0.008, 0.2);
    finishOneShot(pcm, 0.8f);
    return pcm;
}

Pcm curtainSwish() {
    Pcm pcm = blank(0.9, false);
    Noise noise(0x5eed0007);
    BandPass bp(kSynthRate, 800, 0.9);
    for (long i = 0; i < at(0.85); ++i) {
        const double t = tOf(i);
        // Retuned at each sample: the centre climbs from 700 Hz to 3300 Hz at 0.375 s, returns to
        // 700 Hz at 0.75 s and stays there.
        bp.tune(700 + 2600 * std::sin(kPi * std::min(t / 0.75, 1.0)));
        const double env = t < 0.18 ? t / 0.18 : std::exp(-(t - 0.18) / 0.22);
        addAt(pcm, i, float(env) * bp.step(noise.white()));
    }
    // Curtain rings rattling along the rod.
    for (int ring = 0; ring < 7; ++ring) {
        // Rings are spaced 80 ms apart with up to 30 ms of jitter, so the last starts no later
        // than 0.56 s, well inside the clip.
        const double when = 0.05 + 0.08 * ring + noise.uniform(0, 0.03f);
        glideTone(pcm, when, 0.03, noise.uniform(3800, 4800), 3600, 0.02, 0.0003, 0.004, 0.08);
    }
    finishOneShot(pcm, 0.7f);
    return pcm;
}

Pcm clockTick() {
    // Tick at 0 and a lower, quieter tock at 0.5 s keep an even half-second pulse across the loop.
    // The attacks start from zero, so the tick needs no fade at the seam.
    Pcm pcm = blank(1.0, true);
    Noise noise(0x5eed0008);
    noiseBurst(pcm, noise, 0.0, 0.04, 3500, 6.0, 0.0005, 0.004, 1.0);
    glideTone(pcm, 0.0, 0.05, 2800, 2750, 0.01, 0.0005, 0.006, 0.4);
    noiseBurst(pcm, noise, 0.5, 0.04, 2300, 6.0, 0.0005, 0.004, 0.8);
    glideTone(pcm, 0.5, 0.05, 1900, 1880, 0.01, 0.0005, 0.006, 0.35);
    normalize(pcm, 0.7f);
    return pcm;
}

Pcm sparkle() {
    Pcm pcm = blank(1.4, false);
    Noise noise(0x5eed0009);
    const int rising[] = {84, 88, 91, 96, 100, 103};
    // Six chimes start 55 ms apart and ring for up to 1.5 s, longer than the clip; addAt drops
    // what runs past the end.
    for (int i = 0; i < 6; ++i) chime(pcm, 0.01 + 0.055 * i, rising[i], 0.25, 0.5);
    // The random index stays below 5.99 and is cut to 0 to 5, matching these six notes.
    const int twinkles[] = {96, 98, 100, 103, 105, 108};
    for (int i = 0; i < 12; ++i)
        chime(pcm, noise.uniform(0.2f, 0.9f), twinkles[int(noise.uniform(0, 5.99f))], 0.08, 0.18);
    LowPass lp(kSynthRate, 5000);
    for (long i = 0; i < at(1.2); ++i) {
        const double t = tOf(i);
        const float w = noise.white();
        // Subtracting the low-passed noise from the noise itself leaves the highs, a simple
        // high-pass for the shimmer.
        addAt(pcm, i, float(0.08 * pluck(t, 0.15, 0.3)) * (w - lp.step(w)));
    }
    finishOneShot(pcm, 0.7f);
    return pcm;
}

Pcm putDown() {
    Pcm pcm = blank(0.35, false);
    Noise noise(0x5eed000a);
    // The falling tone is the body of the thump; the low-passed noise starts with it and dies
    // sooner, giving the cloth its dull contact.
    glideTone(pcm, 0.0, 0.3, 140, 85, 0.05, 0.002, 0.06, 1.0);
    LowPass lp(kSynthRate, 1200);
    for (long i = 0; i < at(0.25); ++i)
        addAt(pcm, i, float(0.5 * pluck(tOf(i), 0.002, 0.04)) * lp.step(noise.white()));
    finishOneShot(pcm, 0.75f);
    return pcm;
}

Pcm dropInBag() {
    Pcm pcm = blank(0.45, false);
    Noise noise(0x5eed000b);
    // The upward glide makes the plop. The rustle follows at 30 ms and the low thud at 40 ms, so
    // the three layers are heard as one drop.
    glideTone(pcm, 0.0, 0.3, 260, 760, 0.06, 0.003, 0.07, 0.9);
    noiseBurst(pcm, noise, 0.03, 0.35, 1800, 1.2, 0.01, 0.08, 0.5);
    glideTone(pcm, 0.04, 0.2, 95, 70, 0.05, 0.002, 0.05, 0.6);
    finishOneShot(pcm, 0.75f);
    return pcm;
}

}  // namespace lv::sounds
