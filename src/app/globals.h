// Program-wide state: the settings in their global variables, the difficulty, the
// score limits and the command state shared by the game window and the wheel hook.
// Plain globals, read by every window, as the game was designed; each is written
// only where its own code says.
#pragma once

#include <cstdint>
#include <string>

namespace app {

// --- settings (loaded at start-up; defaults until then, the same defaults as a first
// start's LoadSettings gives)
inline std::string PlayerName = "Nameless Wonder";
inline int32_t Difficulty = 900;      // level-1 fall interval in ms: 900, 800, 700, 600
inline bool ConfirmQuitGame = true;
inline bool BGMusicEnabled = true;
inline bool SoundFXEnabled = true;
inline int32_t BGMusicVolume = 100;
inline int32_t SoundFXVolume = 125;
inline bool ShowGridLines = true;     // registry value "DispalyGridLines"
inline bool Bubbles = true;
inline bool Mouse = false;
inline int32_t MouseSpeed = 3;
inline int32_t AnimSpeed = 4;
inline bool DisplayInfo = true;
inline int32_t BlockColor = 10;       // BlockColorCode; 10 = every block its own colour
inline bool RandColor = false;
inline bool MaxWindow = true;
// Set by the options dialog when the player switched music or effects on or off;
// cleared by the window that acts on them.
inline bool MusicChanged = false;
inline bool SoundFXChanged = false;
inline int32_t NumberOfGamesPlayed = 0;
inline std::string TotalPlayingTime = "00:00:00";  // hours:minutes:seconds

// --- the difficulty in its other forms, the score limits of its table
// Set from Difficulty by LoadScoreLimits; a Difficulty outside the four keeps them as
// they were (nothing until the first mapping).
inline int32_t DifficultyIndex = 0;   // 1 to 4: score file and submission type
inline std::string DifficultyName;
inline int32_t MinHighScore = 0;      // score of the 20th entry, 0 when empty
inline int32_t TopScore = 0;          // score of the best entry, 0 when empty

// --- screen-size class 1 to 4
inline int32_t ScreenClass = 1;

// --- the command state and the game flow shared with the wheel hook and dialogs
inline int32_t LastKey = 0;           // MoveCommand
inline bool AutoFall = false;
inline bool Paused = false;
inline bool GameInProgress = false;
inline bool WheelDown = false;
inline bool MouseControl = false;

// --- the running (or last) game, read by the score window and statistics
inline int32_t Level = 1;
inline int32_t DropInterval = 800;
inline int32_t SingleClears = 0;
inline int32_t DoubleClears = 0;
inline int32_t TripleClears = 0;
inline int32_t FourLineClears = 0;
inline bool RecordShown = false;
inline bool HighScoreShown = false;
inline std::string ElapsedText = "00:00:00";
// True once the submission dialog has sent the shown result; the score window clears it.
inline bool ScoreSubmitted = false;

// --- ticks of the start screen's blink since the last game start
inline int32_t StartBlinkCount = 0;

// MoveCommand values: the virtual-key codes of the keys that post them.
enum MoveCommand : int32_t {
    mcNone = 0, mcHardDrop = 32, mcLeft = 37, mcTurn = 38, mcRight = 39, mcSoftDrop = 40,
};

// BlockColorCode values.
enum BlockColorCode : int32_t {
    bcRed = 0, bcGreen, bcYellow, bcBlue, bcPink, bcAzure, bcWhite, bcGray, bcOrange,
    bcDoted, bcMixed,
};

}  // namespace app
