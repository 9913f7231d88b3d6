// The sound operations the game calls. Each reads the sound settings itself: effects
// play only while SoundFXEnabled, music only while BGMusicEnabled.
#pragma once

#include <string>
#include <vector>

namespace app {

enum SoundEffect : int {
    sfxClearLine = 0, sfxMoveDown = 1, sfxMoveLeftRight = 2, sfxLShape = 3, sfxDrop = 4,
    sfxRotate = 5, sfxNewHighScore = 6, sfxNewRecord = 7,
};

void PlaySoundEffect(SoundEffect e);
void PlayOneShotSound(const std::string& file);
void PlayStartSounds();
void SetMusicPaused(bool paused);

// What was asked to sound, in order, with the settings applied ("fx:1", "shot:GameOver.wav",
// "music:pause"...): tests read it to check which sounds a game played.
std::vector<std::string>& SoundLog();

}  // namespace app
