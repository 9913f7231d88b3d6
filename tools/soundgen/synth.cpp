// The instruments, the room and the level of every sound.
#include "soundgen.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace soundgen {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Attack then exponential decay; `release` fades the last part to zero.
float envelope(double t, double total, double attack, double decay, double release) {
    // Silence outside the note, so callers need no range check of their own.
    if (t < 0 || t >= total) return 0;
    // A straight rise to 1, then a fall to about 37% after each `decay` seconds.
    double a = t < attack ? t / attack : std::exp(-(t - attack) / decay);
    // Multiplied onto the decay so the note ends at zero without a click: with total 0.5 and
    // release 0.05, the factor at 0.475 s is one half.
    if (t > total - release) a *= (total - t) / release;
    return static_cast<float>(a);
}
}  // namespace

// Both channels get the same length, which size() relies on, as it looks at `l` alone.
Stereo::Stereo(double seconds, bool wraps) : l(samples(seconds)), r(samples(seconds)), wrap(wraps) {}

void Stereo::add(const Mono& note, double at, float gain, float pan) {
    // Equal-power panning: the squares of the two gains add up to gain squared, so loudness holds
    // across the field. The centre gives about 0.707 to each side.
    const float gl = gain * std::sqrt(0.5f * (1 - pan)), gr = gain * std::sqrt(0.5f * (1 + pan));
    const size_t n = size();
    size_t i = samples(at);
    for (float x : note) {
        // Past the end, a one-off drops the rest and a loop carries on from the start. Only one
        // length is taken off, so with wrapping `at` must be under twice the buffer's length.
        if (i >= n) {
            if (!wrap) break;
            i -= n;
        }
        l[i] += gl * x;
        r[i] += gr * x;
        ++i;
    }
}

// Twelve semitones double the pitch: 69 gives 440, 81 gives 880.
double hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12); }
// Rounds to the nearest sample, 0.05 s being 2205. Negative times do not fit the unsigned result.
size_t samples(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

float Noise::next() {
    // A 32-bit xorshift. Zero would stay zero for good, which is why the constructor swaps a zero
    // seed for 1.
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<float>(s_ / 2147483648.0 - 1.0);
}

Mono bell(double freq, double seconds, float bright) {
    Mono m(samples(seconds));
    const double total = seconds;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The modulation is strongest at the strike and fades fast, from 2.2 to about 0.11 after
        // half a second at bright 1, so the note starts metallic and ends nearly pure.
        const double index = bright * 2.2 * std::exp(-t * 6);
        // A ratio of 3.5 puts the side tones off the harmonic series, which makes it sound like a
        // bell.
        const double mod = std::sin(kTwoPi * freq * 3.5 * t) * index;
        const double body = std::sin(kTwoPi * freq * t + mod) + 0.25 * std::sin(kTwoPi * freq * 2 * t);
        m[i] = static_cast<float>(body * envelope(t, total, 0.003, seconds * 0.35, 0.05));
    }
    return m;
}

Mono pluck(double freq, double seconds) {
    Mono m(samples(seconds));
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int k = 1; k <= 6; ++k) {
            // Stops well short of half the sample rate, so high notes have fewer partials instead
            // of folding back as false tones.
            if (freq * k > 12000) break;
            // Higher partials start weaker and die sooner: the first fades at a rate of 4.7, the
            // sixth at 15.7.
            v += std::sin(kTwoPi * freq * k * t) * std::exp(-t * (2.5 + 2.2 * k)) / std::pow(k, 1.3);
        }
        // With a decay of 10 s the envelope gives little more than the attack and release; the
        // partials do their own fading.
        m[i] = static_cast<float>(v * envelope(t, seconds, 0.004, 10, 0.04));
    }
    return m;
}

Mono marimba(double freq, double seconds) {
    Mono m(samples(seconds));
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Three partials, the upper two off the harmonic series and quickly gone, leave a knock
        // and then a plain tone. Above about 2396 Hz the 9.2 partial would pass half the sample
        // rate.
        const double v = std::sin(kTwoPi * freq * t) * std::exp(-t * 7) +
                         0.35 * std::sin(kTwoPi * freq * 3.93 * t) * std::exp(-t * 22) +
                         0.12 * std::sin(kTwoPi * freq * 9.2 * t) * std::exp(-t * 60);
        m[i] = static_cast<float>(v * envelope(t, seconds, 0.002, 10, 0.03));
    }
    return m;
}

Mono pad(double freq, double seconds) {
    // Three slightly detuned voices of a soft, rounded wave.
    Mono m(samples(seconds));
    // 0.35% to either side: at 440 Hz the outer voices beat against the middle one about 1.5 times
    // a second.
    const std::array<double, 3> detune = {0.9965, 1.0, 1.0035};
    // A third of the note at most, so a short pad still has some body before it fades.
    const double release = std::min(0.6, seconds / 3);
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (double d : detune) {
            for (int k = 1; k <= 5; ++k) {
                if (freq * k > 6000) break;
                // The k * d offset starts the partials at different phases, and 1/k² keeps the
                // upper ones soft.
                v += std::sin(kTwoPi * freq * d * k * t + k * d) / (k * k);
            }
        }
        double a = std::min(1.0, t / 0.35);
        if (t > seconds - release) a *= (seconds - t) / release;
        m[i] = static_cast<float>(v / 3 * a);
    }
    return m;
}

Mono bass(double freq, double seconds) {
    Mono m(samples(seconds));
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double v = std::sin(kTwoPi * freq * t) + 0.3 * std::sin(kTwoPi * freq * 2 * t) * std::exp(-t * 8) +
                         0.12 * std::sin(kTwoPi * freq * 3 * t) * std::exp(-t * 12);
        // After a 6 ms attack the level settles towards 0.55 and holds there, unlike the struck
        // sounds, until the release.
        const double a = (t < 0.006 ? t / 0.006 : 0.55 + 0.45 * std::exp(-(t - 0.006) * 6));
        const double rel = std::min(0.08, seconds / 4);
        m[i] = static_cast<float>(v * a * (t > seconds - rel ? (seconds - t) / rel : 1));
    }
    return m;
}

Mono lead(double freq, double seconds) {
    Mono m(samples(seconds));
    double phase = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The vibrato starts at 0.18 s and takes a quarter of a second to reach its full 0.4%, so
        // short notes stay straight.
        const double vib = t > 0.18 ? 0.004 * std::sin(kTwoPi * 5.2 * t) * std::min(1.0, (t - 0.18) * 4) : 0;
        // The phase is summed sample by sample because the pitch moves; freq * t with a changing
        // freq would bend the pitch wrongly. The other gliding sounds do the same.
        phase += kTwoPi * freq * (1 + vib) / kRate;
        const double v = std::sin(phase) + 0.11 * std::sin(3 * phase) + 0.04 * std::sin(5 * phase) +
                         0.2 * std::sin(2 * phase);
        const double rel = std::min(0.12, seconds / 3);
        double a = std::min(1.0, t / 0.03) * (0.8 + 0.2 * std::exp(-t * 4));
        if (t > seconds - rel) a *= (seconds - t) / rel;
        m[i] = static_cast<float>(v * a);
    }
    return m;
}

Mono kick() {
    Mono m(samples(0.3));
    double phase = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch drops from 130 Hz towards 45 and is near 49 after a tenth of a second; that
        // fall makes the thump.
        phase += kTwoPi * (45 + 85 * std::exp(-t * 30)) / kRate;
        m[i] = static_cast<float>(std::sin(phase) * envelope(t, 0.3, 0.002, 0.09, 0.05));
    }
    return m;
}

Mono hat(Noise& n, double seconds) {
    Mono m(samples(seconds));
    float prev = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float x = n.next();
        // The difference between neighbouring samples cancels slow movement and leaves the hiss;
        // half of it stays within -1 to 1.
        m[i] = (x - prev) * 0.5f * envelope(t, seconds, 0.001, seconds / 4, 0.01);  // high-passed
        prev = x;
    }
    return m;
}

Mono snare(Noise& n) {
    const double seconds = 0.22;
    Mono m(samples(seconds));
    float lp = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Each step moves 35% of the way to the new noise value, which smooths off the highest
        // part.
        lp += 0.35f * (n.next() - lp);  // a softer, lower noise
        const double tone = std::sin(kTwoPi * 185 * t) * std::exp(-t * 30);
        m[i] = static_cast<float>((0.7 * lp * envelope(t, seconds, 0.001, 0.06, 0.03)) + 0.5 * tone);
    }
    return m;
}

Mono bubble(double freq, double seconds) {
    // A bubble's pitch rises as it shrinks; it dies away quickly.
    Mono m(samples(seconds));
    double phase = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Rises in a straight line to 5.5 times `freq` at the end: 500 Hz climbs to 2750.
        phase += kTwoPi * freq * (1 + 4.5 * t / seconds) / kRate;
        m[i] = static_cast<float>(std::sin(phase) * envelope(t, seconds, 0.002, seconds / 3.5, seconds / 4));
    }
    return m;
}

Mono chirp(double from, double to, double seconds, double decay) {
    Mono m(samples(seconds));
    double phase = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // An even glide in musical steps: 700 to 1250 Hz passes 935 halfway, not 975. Both ends
        // must be above zero.
        const double f = from * std::pow(to / from, t / seconds);
        phase += kTwoPi * f / kRate;
        m[i] = static_cast<float>((std::sin(phase) + 0.15 * std::sin(2 * phase)) *
                                  envelope(t, seconds, 0.003, decay, std::min(0.02, seconds / 3)));
    }
    return m;
}

Mono noiseSweep(Noise& n, double fromHz, double toHz, double seconds, double q) {
    // A state-variable band-pass swept over the noise.
    Mono m(samples(seconds));
    double low = 0, band = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = fromHz * std::pow(toHz / fromHz, t / seconds);
        // Filter step for the current centre frequency, worked out anew for each sample as the
        // sweep moves.
        const double k = 2 * std::sin(3.141592653589793 * f / kRate);
        // `band / q` is the damping: a larger q gives a narrower, more whistling band. `low` and
        // `band` carry over from sample to sample, so the order of these three updates matters.
        const double high = n.next() - low - band / q;
        band += k * high;
        low += k * band;
        // Squared below, this swells from silence to full at the middle and back, so no envelope
        // is needed.
        const double a = std::sin(3.141592653589793 * t / seconds);
        m[i] = static_cast<float>(band * a * a);
    }
    return m;
}

namespace {

// An echo that feeds itself, repeating every `n` samples; `n` must not be zero. Feedback has to
// stay below 1 or the echoes would grow.
class Comb {
public:
    explicit Comb(size_t n) : buf_(n) {}
    float run(float x, float feedback, float damp) {
        const float y = buf_[i_];
        // Smooths what goes round again, so each repeat is duller than the last, as in a real
        // room.
        store_ = y * (1 - damp) + store_ * damp;
        buf_[i_] = x + store_ * feedback;
        if (++i_ == buf_.size()) i_ = 0;
        return y;
    }
private:
    std::vector<float> buf_;
    size_t i_ = 0;
    float store_ = 0;
};

// Smears the combs' separate echoes into a denser tail.
class Allpass {
public:
    explicit Allpass(size_t n) : buf_(n) {}
    float run(float x) {
        const float b = buf_[i_];
        buf_[i_] = x + b * 0.5f;
        if (++i_ == buf_.size()) i_ = 0;
        return b - x;
    }
private:
    std::vector<float> buf_;
    size_t i_ = 0;
};

// Six combs side by side, summed, then three all-passes in a row. The delays differ so their
// echoes do not pile up at one spacing. The state lives on between calls, so each channel needs
// its own Room.
struct Room {
    std::vector<Comb> combs;
    std::vector<Allpass> passes;
    explicit Room(size_t spread) {
        for (size_t d : {1116, 1188, 1277, 1356, 1422, 1491}) combs.emplace_back(d + spread);
        for (size_t d : {556, 441, 341}) passes.emplace_back(d + spread);
    }
    float run(float x, float size) {
        float y = 0;
        // The combs build level up through feedback and are summed, so the input goes in very low.
        for (Comb& c : combs) y += c.run(x * 0.015f, size, 0.3f);
        for (Allpass& a : passes) y = a.run(y);
        return y;
    }
};

}  // namespace

void reverb(Stereo& s, float wet, float size) {
    // 23 samples more in every right-hand delay make the two tails differ, which gives width
    // though both hear the same sum.
    Room left(0), right(23);
    const size_t n = s.size();
    Mono outL(n), outR(n);
    // A loop is played through three times without resetting the rooms. Each round overwrites the
    // last, so the one kept starts with the end of the piece already ringing.
    const int rounds = s.wrap ? 3 : 1;
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < n; ++i) {
            const float in = s.l[i] + s.r[i];
            outL[i] = left.run(in, size);
            outR[i] = right.run(in, size);
        }
    }
    // Mixed in only after all rounds, so each round hears the dry sound and not its own echo.
    for (size_t i = 0; i < n; ++i) {
        s.l[i] += wet * outL[i];
        s.r[i] += wet * outR[i];
    }
}

namespace {
float peakOf(const Mono& m) {
    float p = 0;
    for (float x : m) p = std::max(p, std::fabs(x));
    return p;
}
void scale(Mono& m, float g) {
    for (float& x : m) x *= g;
}
}  // namespace

void normalize(Stereo& s, double peakDb) {
    // One gain from the louder channel, so the balance between left and right is kept.
    const float p = std::max(peakOf(s.l), peakOf(s.r));
    // Silence stays as it is; dividing by its zero peak would fill the buffer with invalid values.
    if (p <= 0) return;
    // 3 dB below full scale is a peak of about 0.708, 6 dB about 0.5.
    const auto g = static_cast<float>(std::pow(10.0, -peakDb / 20) / p);
    scale(s.l, g);
    scale(s.r, g);
}

void normalize(Mono& m, double peakDb) {
    const float p = peakOf(m);
    if (p > 0) scale(m, static_cast<float>(std::pow(10.0, -peakDb / 20) / p));
}

void fadeEnds(Mono& m, double inSeconds, double outSeconds) {
    // Cut to the sound's length, so a fade longer than the sound stays inside it. A fade of no
    // samples skips its loop and never divides by zero.
    const size_t a = std::min(m.size(), samples(inSeconds)), b = std::min(m.size(), samples(outSeconds));
    for (size_t i = 0; i < a; ++i) m[i] *= static_cast<float>(i) / static_cast<float>(a);
    // Counts back from the end, so the very last sample becomes zero, as the first does above.
    for (size_t i = 0; i < b; ++i) m[m.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(b);
}

void fadeEnds(Stereo& s, double inSeconds, double outSeconds) {
    fadeEnds(s.l, inSeconds, outSeconds);
    fadeEnds(s.r, inSeconds, outSeconds);
}

}  // namespace soundgen
