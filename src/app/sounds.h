// The sounds of the game: the set-up of the sound library with the eight effect
// samples, the texts of its error codes, and the operations every window plays
// through. Each operation reads the sound settings itself: effects, one-shot sounds
// and jingles play only while SoundFXEnabled, music pauses only while BGMusicEnabled.
// Handles live in the globals below and are never tested: a sound that cannot be
// loaded or played is simply not heard.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

enum SoundEffect : int {
    sfxClearLine = 0, sfxMoveDown = 1, sfxMoveLeftRight = 2, sfxLShape = 3, sfxDrop = 4,
    sfxRotate = 5, sfxNewHighScore = 6, sfxNewRecord = 7,
};

// The file of each effect, by SoundEffect.
extern const std::array<const char*, 8> kEffectFiles;

// --- the sound module's state; every handle starts as 0 and is only overwritten
inline bool SoundInitialized = false;     // InitSound has run since the last close
inline std::array<int32_t, 8> Samples{};  // sample of each SoundEffect
inline std::array<int32_t, 8> SampleChannels{};
inline int32_t OneShotSample = 0;
inline int32_t OneShotChannel = 0;
inline int32_t MusicStream = 0;
inline int32_t MusicChannel = 0;          // the channel music pausing acts on
inline bool MusicPaused = false;          // SetMusicPaused held it; new music clears it
inline int32_t JingleStream = 0;
inline int32_t JingleChannel = 0;

// Sets up the library and, while effects are on, loads the eight effect samples.
// A failed set-up is shown once in a message box; the game goes on without sound.
void InitSound();
// The text of a library error code; "Unknown error" outside 0 to 19.
std::string SoundErrorString(int32_t code);
// The path of a sound file: the "audio" folder beside the program.
std::string SoundPath(const std::string& file);

void PlaySoundEffect(SoundEffect e);
void PlayOneShotSound(const std::string& file);
void StartMusic(const std::string& file);
void PlayStartSounds();
void SetMusicPaused(bool paused);
void StartJingle(const std::string& file);

// What was asked to sound, in order, with the settings applied ("fx:1",
// "shot:GameOver.wav", "music:pause", "jingle:start", "music:game", "music:BG1.ogg",
// "jingle:endgame1.ogg"): tests read it to check which sounds a game played. It is
// kept whether or not the library is open, and trimmed so it cannot grow without end.
std::vector<std::string>& SoundLog();

}  // namespace app
