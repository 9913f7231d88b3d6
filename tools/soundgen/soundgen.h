// kelvara_soundgen: every sound of the game, synthesised from code.
//
// Nothing is sampled or loaded: tones are sums of sines, noise comes from a fixed
// generator, so the same build writes the same bytes on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;

using Mono = std::vector<float>;

// A stereo buffer. Music renders into one that wraps: what rings on past its end
// sounds again at its start, so the file loops without a seam.
struct Stereo {
    Mono l, r;
    bool wrap = false;
    explicit Stereo(double seconds, bool wraps = false);
    size_t size() const { return l.size(); }
    // Adds `note` from `at` seconds on, panned (-1 left .. 1 right), times `gain`.
    void add(const Mono& note, double at, float gain, float pan = 0);
};

// Pitches as MIDI note numbers (69 = A4 = 440 Hz).
double hz(double midi);
size_t samples(double seconds);

// A fixed pseudo-random generator: the same noise every run.
class Noise {
public:
    explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
    float next();  // -1 .. 1
private:
    uint32_t s_;
};

// --- instruments: one note each, as a mono buffer with its own tail
Mono bell(double freq, double seconds, float bright = 1);     // FM bell, struck
Mono pluck(double freq, double seconds);                       // soft plucked string
Mono marimba(double freq, double seconds);                     // wooden bar
Mono pad(double freq, double seconds);                         // slow, detuned, soft
Mono bass(double freq, double seconds);                        // round electric bass
Mono lead(double freq, double seconds);                        // soft flute-like lead
Mono kick();
Mono hat(Noise& n, double seconds = 0.05);
Mono snare(Noise& n);
Mono bubble(double freq, double seconds);                      // a rising bubble blip
Mono chirp(double from, double to, double seconds, double decay);
Mono noiseSweep(Noise& n, double fromHz, double toHz, double seconds, double q = 4);

// A small room, so the instruments sit in one space. For a wrapping buffer the
// room is played twice round and the second round kept: its start hears the end.
void reverb(Stereo& s, float wet, float size = 0.8f);
// Scales so the loudest sample is `peakDb` below full scale.
void normalize(Stereo& s, double peakDb);
void normalize(Mono& m, double peakDb);
// Short fades at the ends of a one-off sound (never on a loop).
void fadeEnds(Mono& m, double inSeconds, double outSeconds);
void fadeEnds(Stereo& s, double inSeconds, double outSeconds);

// --- files
void writeWav(const std::string& path, const Mono& m);
void writeOgg(const std::string& path, const Stereo& s, float quality);
void writeOgg(const std::string& path, const Mono& m, float quality);
void writeMp3(const std::string& path, const Mono& m, int kbps);

// --- the game's sounds
struct Written {
    std::string file;
    double seconds;
};
std::vector<Written> makeEffects(const std::string& dir);
std::vector<Written> makeMusic(const std::string& dir);

}  // namespace soundgen
