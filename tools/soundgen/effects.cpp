// The short sounds: the eight effects of play, the one-shot sounds and the menu
// click. Small, soft-edged and quick, so they can repeat every few tenths of a
// second without tiring; the frequent ones sit lower than the rare rewards.
#include "soundgen.h"

#include <cmath>

namespace soundgen {

namespace {

// Peak levels below full scale, in dB: frequent ticks quiet, rewards fuller.
constexpr double kTick = 14, kEffect = 8, kReward = 5;

Mono mix(double seconds) { return Mono(samples(seconds)); }

void add(Mono& out, const Mono& note, double at, float gain) {
    size_t i = samples(at);
    for (float x : note) {
        if (i >= out.size()) break;
        out[i++] += gain * x;
    }
}

// A one-off sound through a short room, back to mono.
Mono roomy(const Mono& dry, float wet) {
    Stereo s(static_cast<double>(dry.size()) / kRate);
    s.add(dry, 0, 1);
    reverb(s, wet, 0.7f);
    Mono m(dry.size());
    for (size_t i = 0; i < m.size(); ++i) m[i] = 0.5f * (s.l[i] + s.r[i]);
    return m;
}

Mono finish(Mono m, double peakDb, double fadeIn = 0.001, double fadeOut = 0.01) {
    fadeEnds(m, fadeIn, fadeOut);
    normalize(m, peakDb);
    return m;
}

Written save(const std::string& dir, const std::string& name, const Mono& m) {
    const std::string path = dir + "/" + name;
    const std::string ext = name.substr(name.find_last_of('.') + 1);
    if (ext == "wav")
        writeWav(path, m);
    else if (ext == "ogg")
        writeOgg(path, m, 0.4f);
    else
        writeMp3(path, m, 96);
    return {name, static_cast<double>(m.size()) / kRate};
}

}  // namespace

std::vector<Written> makeEffects(const std::string& dir) {
    std::vector<Written> out;
    Noise noise(0x4B454C56);

    {   // A fall step: a soft, low tick.
        Mono m = mix(0.06);
        add(m, chirp(620, 520, 0.05, 0.012), 0, 1);
        add(m, hat(noise, 0.012), 0, 0.25f);
        out.push_back(save(dir, "MoveDown.wav", finish(m, kTick + 2)));
    }
    {   // A sideways step: a short wooden knock.
        Mono m = mix(0.07);
        add(m, marimba(hz(79), 0.07), 0, 1);
        out.push_back(save(dir, "MoveLeftRight.wav", finish(m, kTick)));
    }
    {   // A turn: a quick rising twist.
        Mono m = mix(0.12);
        add(m, chirp(700, 1250, 0.09, 0.04), 0, 1);
        add(m, marimba(hz(86), 0.1), 0.035, 0.35f);
        out.push_back(save(dir, "Rotate.wav", finish(m, kTick - 1)));
    }
    {   // The hard drop landing: a round thump with a puff of water.
        Mono m = mix(0.4);
        add(m, kick(), 0, 1);
        add(m, noiseSweep(noise, 900, 250, 0.18, 2), 0, 0.6f);
        add(m, bubble(520, 0.09), 0.09, 0.25f);
        out.push_back(save(dir, "Drop.ogg", finish(roomy(m, 0.2f), kEffect)));
    }
    {   // A row vanishes: a bright swish with a sparkle on top.
        Mono m = mix(0.6);
        add(m, noiseSweep(noise, 600, 5000, 0.35, 3), 0, 0.9f);
        const double notes[] = {84, 88, 91, 96};
        for (int i = 0; i < 4; ++i) add(m, bell(hz(notes[i]), 0.35, 0.6f), 0.05 + 0.045 * i, 0.35f);
        out.push_back(save(dir, "ClearLine.wav", finish(roomy(m, 0.35f), kEffect)));
    }
    {   // The long piece is next: a clear two-note chime.
        Mono m = mix(0.55);
        add(m, bell(hz(88), 0.5), 0, 0.8f);
        add(m, bell(hz(95), 0.45), 0.08, 0.7f);
        out.push_back(save(dir, "LShape.ogg", finish(roomy(m, 0.3f), kEffect + 1)));
    }
    {   // Into the table: a three-note call.
        Mono m = mix(1.0);
        const double notes[] = {79, 84, 88};
        for (int i = 0; i < 3; ++i) add(m, bell(hz(notes[i]), 0.8), 0.09 * i, 0.6f);
        add(m, pad(hz(72), 0.8), 0.18, 0.25f);
        out.push_back(save(dir, "newhighscore.wav", finish(roomy(m, 0.35f), kReward)));
    }
    {   // Past the best: a longer run up and a ringing chord.
        Mono m = mix(1.5);
        const double notes[] = {72, 76, 79, 84, 88, 91};
        for (int i = 0; i < 6; ++i) add(m, bell(hz(notes[i]), 0.9), 0.06 * i, 0.5f);
        for (double n : {72.0, 76.0, 79.0, 84.0}) add(m, pad(hz(n), 1.1), 0.3, 0.18f);
        add(m, noiseSweep(noise, 3000, 9000, 0.8, 6), 0.3, 0.15f);
        out.push_back(save(dir, "newrecord.wav", finish(roomy(m, 0.4f), kReward)));
    }
    {   // A level gained: bubbles rising with a bright arpeggio.
        Mono m = mix(1.1);
        const double notes[] = {69, 73, 76, 81, 85, 88};
        for (int i = 0; i < 6; ++i) add(m, pluck(hz(notes[i]), 0.6), 0.055 * i, 0.55f);
        for (int i = 0; i < 7; ++i) add(m, bubble(500 + 140 * i, 0.08), 0.04 + 0.07 * i, 0.25f);
        out.push_back(save(dir, "LevelUp.wav", finish(roomy(m, 0.35f), kReward)));
    }
    {   // The game is over: a slow fall to a low, open close.
        Mono m = mix(2.0);
        const double notes[] = {76, 74, 72, 69};
        for (int i = 0; i < 4; ++i) add(m, lead(hz(notes[i]), i == 3 ? 1.1 : 0.32), 0.3 * i, 0.45f);
        for (double n : {57.0, 64.0}) add(m, pad(hz(n), 1.7), 0.2, 0.25f);
        add(m, bubble(300, 0.2), 1.2, 0.15f);
        out.push_back(save(dir, "GameOver.wav", finish(roomy(m, 0.4f), kEffect, 0.001, 0.15)));
    }
    {   // A new game: a rush of water rising and a glint.
        Mono m = mix(0.9);
        add(m, noiseSweep(noise, 250, 3000, 0.6, 2.5), 0, 0.8f);
        for (int i = 0; i < 6; ++i) add(m, bubble(420 + 170 * i, 0.07), 0.08 + 0.08 * i, 0.3f);
        add(m, bell(hz(93), 0.35, 0.5f), 0.5, 0.3f);
        out.push_back(save(dir, "NewGame.wav", finish(roomy(m, 0.35f), kEffect)));
    }
    {   // Pause: two soft notes stepping down.
        Mono m = mix(0.55);
        add(m, bell(hz(79), 0.4, 0.4f), 0, 0.6f);
        add(m, bell(hz(74), 0.4, 0.4f), 0.12, 0.6f);
        out.push_back(save(dir, "Pause.mp3", finish(roomy(m, 0.25f), kEffect + 2)));
    }
    {   // The pointer over a menu item: a tiny, dry tick.
        Mono m = mix(0.05);
        add(m, marimba(hz(91), 0.05), 0, 1);
        out.push_back(save(dir, "click.ogg", finish(m, kTick + 2)));
    }
    return out;
}

}  // namespace soundgen
