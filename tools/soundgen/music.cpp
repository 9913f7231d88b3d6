// The music: the start-screen piece, the game piece (both loop without a seam) and
// the three jingles. The two pieces are written out here as chords and melodies;
// the instruments play them, bubbles drift through, and one room holds it all.
#include "soundgen.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace soundgen {

namespace {

// A note name ("C4", "F#5", "Bb3") as a MIDI number.
int midiOf(const std::string& name) {
    // Semitones above C, indexed from 'A', so the letter must be a capital A to G.
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int pc = base[name.at(0) - 'A'];
    size_t i = 1;
    if (name.at(i) == '#') ++pc, ++i;
    else if (name.at(i) == 'b') --pc, ++i;
    // Octave -1 starts at 0, hence the + 1: C4 is 0 + 12 * 5 = 60, F#5 is 6 + 72 = 78, Bb3 is 10 +
    // 48 = 58.
    return pc + 12 * (std::stoi(name.substr(i)) + 1);
}

// `beat` counts from the start of the piece, not of the bar, so callers only multiply by the
// beat's length.
struct Note {
    double beat, beats;
    int midi;  // -1: a rest
};

// A melody as "C5:1 D5:.5 r:.5 | ..." from `firstBar` on; bars are 4 beats.
std::vector<Note> melody(const std::string& text, int firstBar) {
    std::vector<Note> notes;
    std::istringstream in(text);
    std::string tok;
    double beat = firstBar * 4.0;
    int bar = firstBar;
    while (in >> tok) {
        if (tok == "|") {
            // A bar line must fall exactly where the bar ends: with firstBar 4 the first is due at
            // beat 20. The small tolerance absorbs rounding. A last bar without a closing "|" goes
            // unchecked.
            if (std::fabs(beat - (bar + 1) * 4.0) > 1e-9) throw std::runtime_error("bar " + std::to_string(bar) + " is not 4 beats");
            ++bar;
            continue;
        }
        const size_t colon = tok.find(':');
        const double beats = std::stod(tok.substr(colon + 1));
        const std::string name = tok.substr(0, colon);
        // Rests are kept as notes with midi -1; whoever plays the list must skip them.
        notes.push_back({beat, beats, name == "r" ? -1 : midiOf(name)});
        beat += beats;
    }
    return notes;
}

// Callers pick `tones` by position, low ones for the pad and the rest for the arpeggio, so
// changing their order or number changes both parts.
struct Chord {
    int root;       // MIDI of the bass note
    std::vector<int> tones;  // the chord's notes above it, low to high
};

Chord chord(const std::string& bassNote, std::initializer_list<const char*> tones) {
    Chord c{midiOf(bassNote), {}};
    for (const char* t : tones) c.tones.push_back(midiOf(t));
    return c;
}

// Bubbles drifting up at chosen random moments, the same every run.
void bubbles(Stereo& s, Noise& n, int count, float gain) {
    const double seconds = static_cast<double>(s.size()) / kRate;
    for (int i = 0; i < count; ++i) {
        // next() runs from -1 to 1, so this spreads the starts over the whole buffer. Each bubble
        // draws four numbers in a fixed order (start, pitch, pan, length); an added draw shifts
        // every later one.
        const double at = (n.next() * 0.5 + 0.5) * seconds;
        // 650 to 1550 Hz.
        const double f = 650 + 450 * (n.next() + 1);
        const float pan = 0.8f * n.next();
        s.add(bubble(f, 0.05 + 0.02 * (n.next() + 1)), at, gain, pan);
    }
}

Written save(const std::string& dir, const std::string& name, const Stereo& s, float quality) {
    writeOgg(dir + "/" + name, s, quality);
    return {name, static_cast<double>(s.size()) / kRate};
}

constexpr float kMusicQuality = 0.25f;

// The start screen: calm, spacious, D minor, 84 beats a minute.
Stereo opening() {
    const double beat = 60.0 / 84;
    const int bars = 16;
    // 64 beats of 0.714 s, about 45.7 s. The buffer wraps, so notes that outlast the final bar
    // ring on into the first.
    Stereo s(bars * 4 * beat, true);
    // One chord a bar, the four played four times. Tones 0 to 3 are the pad, 4 to 8 the bells.
    const Chord prog[4] = {
        chord("D2", {"F3", "A3", "C4", "E4", "D4", "F4", "A4", "C5", "E5"}),
        chord("Bb1", {"F3", "A3", "Bb3", "D4", "Bb3", "D4", "F4", "A4", "D5"}),
        chord("F2", {"F3", "A3", "C4", "E4", "F4", "A4", "C5", "E5", "A5"}),
        chord("C2", {"E3", "G3", "C4", "D4", "C4", "E4", "G4", "D5", "E5"}),
    };
    // Positions in `tones`, one for each half beat: over the first chord they give D4 A4 F4 C5 A4
    // E5 C5 F4.
    const int arp[8] = {4, 6, 5, 7, 6, 8, 7, 5};
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = prog[bar % 4];
        const double t0 = bar * 4 * beat;
        for (int i = 0; i < 4; ++i)
            s.add(pad(hz(c.tones[static_cast<size_t>(i)]), 4 * beat + 0.4), t0, 0.10f, -0.5f + 0.33f * i);
        // The root an octave above the written bass for 2.5 beats, then the fifth above that (12 +
        // 7 = 19) for most of the rest.
        s.add(bass(hz(c.root + 12), 2.5 * beat), t0, 0.34f);
        s.add(bass(hz(c.root + 19), 1.4 * beat), t0 + 2.5 * beat, 0.24f);
        // The bells wait two bars, then swing left and right, with the last two of every fourth
        // bar softer.
        if (bar >= 2) {
            for (int i = 0; i < 8; ++i)
                s.add(bell(hz(c.tones[static_cast<size_t>(arp[i])]), 1.2, 0.5f), t0 + i * 0.5 * beat,
                      bar % 4 == 3 && i >= 6 ? 0.10f : 0.13f, i % 2 ? 0.45f : -0.45f);
        }
    }
    // Eight bars from bar 4, so bars 12 to 15 have no lead and the piece thins out before it
    // loops.
    const auto tune = melody(
        "D5:1.5 E5:.5 F5:1 A5:1 | F5:2 D5:1 Bb4:1 | C5:1.5 D5:.5 E5:1 F5:1 | E5:2 D5:1 C5:1 | "
        "A5:1.5 G5:.5 F5:1 E5:1 | D5:2 F5:1 D5:1 | C5:1 A4:1 C5:1 F5:1 | E5:3 r:1 |", 4);
    // Played at 95% of their length, leaving a small gap between notes.
    for (const Note& n : tune)
        if (n.midi >= 0) s.add(lead(hz(n.midi), n.beats * beat * 0.95), n.beat * beat, 0.26f, 0.1f);
    Noise n(0x0B0BB1E5);
    bubbles(s, n, 40, 0.05f);
    // The room comes before normalize because it adds level. No fadeEnds: it would leave a dip at
    // the seam.
    reverb(s, 0.55f, 0.84f);
    normalize(s, 3);
    return s;
}

// The game: driving but light, A minor, 112 beats a minute.
Stereo game() {
    const double beat = 60.0 / 112;
    const int bars = 16;
    Stereo s(bars * 4 * beat, true);
    // Lays out any chord, major ones too: three pad notes at positions 0 to 2, then four arpeggio
    // notes at 3 to 6.
    auto minor = [](const char* b, const char* r3, const char* t3, const char* f3, const char* hi1,
                    const char* hi2, const char* hi3, const char* hi4) {
        return chord(b, {r3, t3, f3, hi1, hi2, hi3, hi4});
    };
    const Chord Am = minor("A1", "A3", "C4", "E4", "A4", "C5", "E5", "A5");
    const Chord F = minor("F1", "A3", "C4", "F4", "F4", "A4", "C5", "F5");
    const Chord C = minor("C2", "G3", "C4", "E4", "G4", "C5", "E5", "G5");
    const Chord G = minor("G1", "G3", "B3", "D4", "G4", "B4", "D5", "G5");
    const Chord E = minor("E1", "G#3", "B3", "E4", "E4", "G#4", "B4", "E5");
    const Chord Em = minor("E1", "G3", "B3", "E4", "E4", "G4", "B4", "E5");
    const Chord Dm = minor("D2", "A3", "D4", "F4", "D4", "F4", "A4", "D5");
    // One chord for each bar, indexed without a modulo, so it needs as many entries as `bars`.
    const Chord prog[16] = {Am, F, C, G, Am, F, G, E, F, G, Em, Am, Dm, G, C, E};
    // Positions in `tones`: over Am they play A4 C5 E5 C5 A5 E5 C5 E5.
    const int arp[8] = {3, 4, 5, 4, 6, 5, 4, 5};
    const int bassOct[8] = {0, 0, 12, 0, 0, 0, 12, 0};
    // Hats, snares and bubbles all draw from this one generator in turn, so adding or lengthening
    // a hit alters all the noise after it.
    Noise n(0x6A3E51);
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = prog[bar];
        const double t0 = bar * 4 * beat;
        for (int i = 0; i < 3; ++i)
            s.add(pad(hz(c.tones[static_cast<size_t>(i)]), 4 * beat + 0.3), t0, 0.07f, -0.4f + 0.4f * i);
        for (int i = 0; i < 8; ++i) {
            // 0.45 of a beat inside a half-beat step keeps repeated notes apart; the third and
            // seventh jump an octave.
            s.add(bass(hz(c.root + 12 + bassOct[i]), 0.45 * beat), t0 + i * 0.5 * beat, 0.30f);
            s.add(pluck(hz(c.tones[static_cast<size_t>(arp[i])]), 0.6), t0 + i * 0.5 * beat, 0.13f,
                  i % 2 ? 0.35f : -0.35f);
            // The off-beat hats are the louder ones.
            s.add(hat(n), t0 + i * 0.5 * beat, i % 2 ? 0.10f : 0.07f, 0.3f);
        }
        // Kick on beats one and three and half a beat after three; snare on two and four.
        for (double k : {0.0, 2.0, 2.5}) s.add(kick(), t0 + k * beat, 0.45f);
        for (double k : {1.0, 3.0}) s.add(snare(n), t0 + k * beat, 0.20f, -0.1f);
    }
    // Twelve bars from bar 4, so the lead runs right up to the loop point.
    const auto tune = melody(
        "A4:1 C5:.5 E5:.5 A5:1 G5:.5 E5:.5 | F5:1.5 E5:.5 C5:1 A4:1 | B4:1 D5:1 G5:1 F5:1 | "
        "E5:2 G#4:1 B4:1 | "
        "A5:1.5 G5:.5 F5:1 C5:1 | B4:1.5 D5:.5 G5:1 D5:1 | E5:1 G5:1 B5:1 G5:1 | A5:2 E5:1 C5:1 | "
        "D5:1 F5:1 A5:1 F5:1 | G5:1.5 F5:.5 D5:1 B4:1 | C5:1 E5:1 G5:1 E5:1 | E5:1 D5:.5 C5:.5 B4:1 G#4:1 |",
        4);
    for (const Note& m : tune)
        if (m.midi >= 0) s.add(lead(hz(m.midi), m.beats * beat * 0.9), m.beat * beat, 0.24f, 0.05f);
    bubbles(s, n, 24, 0.04f);
    reverb(s, 0.35f, 0.8f);
    normalize(s, 3);
    return s;
}

// A game starts: a quick run up into the game's key, over the music's first bars.
Stereo startJingle() {
    // No wrapping here: whatever passes 2.4 s is cut, the room's tail included.
    Stereo s(2.4);
    const char* run[] = {"E5", "A5", "C6", "E6"};
    // The last note of the run starts at 0.33 s, clear of the chord, kick and bells that land
    // together at 0.5 s.
    for (int i = 0; i < 4; ++i) s.add(pluck(hz(midiOf(run[i])), 0.5), 0.11 * i, 0.35f, -0.3f + 0.2f * i);
    for (const char* t : {"A4", "C5", "E5", "A5"}) s.add(bell(hz(midiOf(t)), 1.6, 0.8f), 0.5, 0.22f);
    for (const char* t : {"A3", "E4", "C5"}) s.add(pad(hz(midiOf(t)), 1.7), 0.5, 0.12f);
    s.add(kick(), 0.5, 0.5f);
    Noise n(0x57A27);
    s.add(noiseSweep(n, 2500, 9000, 0.9, 5), 0.45, 0.12f, 0.2f);
    reverb(s, 0.4f, 0.8f);
    // Fading after the room also closes its cut-off tail, and normalize comes last so the peak is
    // that of the faded sound.
    fadeEnds(s, 0.002, 0.3);
    normalize(s, 5);
    return s;
}

// The game reached the table: a bright fanfare.
Stereo gladJingle() {
    Stereo s(4.2);
    const char* pickup[] = {"G4", "C5", "E5"};
    for (int i = 0; i < 3; ++i) s.add(lead(hz(midiOf(pickup[i])), 0.13), 0.13 * i, 0.35f);
    // 0.39 s is the next step after the three pickup notes, 0.13 s apart.
    s.add(lead(hz(midiOf("G5")), 0.5), 0.39, 0.38f);
    s.add(lead(hz(midiOf("E5")), 0.2), 0.9, 0.3f);
    s.add(lead(hz(midiOf("C6")), 2.0), 1.1, 0.38f);
    // Pad, bass, kick and noise land with the high C6 at 1.1 s. The pad ends at 3.9 s, inside the
    // closing fade that starts at 3.7 s.
    for (const char* t : {"C4", "E4", "G4", "C5"}) s.add(pad(hz(midiOf(t)), 2.8), 1.1, 0.14f);
    s.add(bass(hz(midiOf("C3")), 2.4), 1.1, 0.35f);
    const char* sparkle[] = {"C6", "E6", "G6", "C7"};
    for (int i = 0; i < 4; ++i) s.add(bell(hz(midiOf(sparkle[i])), 1.5, 0.6f), 1.2 + 0.09 * i, 0.14f, -0.4f + 0.27f * i);
    s.add(kick(), 1.1, 0.45f);
    Noise n(0x61AD);
    s.add(noiseSweep(n, 4000, 10000, 1.5, 6), 1.1, 0.12f);
    bubbles(s, n, 6, 0.05f);
    reverb(s, 0.45f, 0.82f);
    fadeEnds(s, 0.002, 0.5);
    normalize(s, 5);
    return s;
}

// The game did not reach the table: gentle, warm, falling to rest.
Stereo consolingJingle() {
    Stereo s(4.8);
    // `at` is in seconds; the lists may differ in length, as the last one does.
    struct Arp { double at; std::vector<const char*> notes; };
    const Arp arps[] = {{0.0, {"F4", "A4", "C5", "E5"}},
                        {1.0, {"E4", "G4", "B4", "D5"}},
                        {2.0, {"D4", "F4", "A4", "C5"}},
                        {3.0, {"C4", "E4", "G4", "B4", "D5"}}};
    for (const Arp& a : arps) {
        for (size_t i = 0; i < a.notes.size(); ++i)
            s.add(marimba(hz(midiOf(a.notes[i])), 1.2), a.at + 0.12 * static_cast<double>(i), 0.22f,
                  -0.3f + 0.15f * static_cast<float>(i));
        // The pad sits an octave under each arpeggio's first note. The last one lasts 1.8 s, to
        // reach the buffer's end at 4.8 s.
        s.add(pad(hz(midiOf(a.notes[0]) - 12), a.at < 3 ? 1.3 : 1.8), a.at, 0.16f);
    }
    const char* sigh[] = {"A5", "G5", "F5", "E5"};
    for (int i = 0; i < 4; ++i) s.add(lead(hz(midiOf(sigh[i])), i == 3 ? 1.4 : 0.7), 0.4 + 0.9 * i, 0.2f, 0.15f);
    Noise n(0xC0C0);
    bubbles(s, n, 5, 0.04f);
    reverb(s, 0.5f, 0.84f);
    fadeEnds(s, 0.002, 0.6);
    normalize(s, 6);
    return s;
}

}  // namespace

// A braced list runs left to right, so each piece is rendered and written before the next begins.
// The loops use the lower quality, the jingles 0.4.
std::vector<Written> makeMusic(const std::string& dir) {
    return {save(dir, "openning.ogg", opening(), kMusicQuality),
            save(dir, "BG1.ogg", game(), kMusicQuality),
            save(dir, "StartGame.ogg", startJingle(), 0.4f),
            save(dir, "endgame1.ogg", gladJingle(), 0.4f),
            save(dir, "endgame2.ogg", consolingJingle(), 0.4f)};
}

}  // namespace soundgen
