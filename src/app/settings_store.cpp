#include "app/settings_store.h"

#include "app/globals.h"
#include "app/setting_text.h"
#include "platform/registry.h"

#include <algorithm>

namespace app {

namespace {

using platform::RegRoot;

std::string stored(const char* name) {
    return platform::GetRegString(RegRoot::CurrentUser, SettingsKey, name, "");
}

// Each setting's global gets the stored text converted, or its default when the text is
// empty or does not convert. The program never writes such a text; a hand-edited one
// must not keep the game from starting.
void loadText(const char* name, std::string& global, const char* fallback) {
    const std::string s = stored(name);
    global = s.empty() ? fallback : s;
}

void loadNumber(const char* name, int32_t& global, int32_t fallback) {
    const std::string s = stored(name);
    global = s.empty() ? fallback : SettingNumber(s).value_or(fallback);
}

// The options dialog offers only these ranges, and the game draws, times and plays by
// them: a value outside one (a store edited by hand or damaged) is read as the dialog
// shows it, at the nearest end of its slider.
void loadInRange(const char* name, int32_t& global, int32_t fallback, int32_t lowest, int32_t highest) {
    loadNumber(name, global, fallback);
    global = std::clamp(global, lowest, highest);
}

void loadBoolean(const char* name, bool& global, bool fallback) {
    const std::string s = stored(name);
    global = s.empty() ? fallback : SettingBoolean(s).value_or(fallback);
}

// Every value is written even after one failed (the next may still get through); the
// first failure is the one kept.
struct Saver {
    platform::FileError first;
    void operator()(const char* name, const std::string& value) {
        const platform::FileError e = platform::SaveRegString(RegRoot::CurrentUser, SettingsKey, name, value);
        if (e.failed() && !first.failed()) first = e;
    }
    void operator()(const char* name, int32_t value) { (*this)(name, std::to_string(value)); }
    void operator()(const char* name, bool value) { (*this)(name, std::string(value ? "True" : "False")); }
};

}  // namespace

void LoadSettings() {
    // A count below zero or a time that is no time cannot have been played: none.
    const std::string games = stored("NumberOfGamesPlayed");
    NumberOfGamesPlayed = std::max(games.empty() ? 0 : LeadingNumber(games).value_or(0), 0);
    loadText("TotalPlayingTime", TotalPlayingTime, "00:00:00");
    if (!PlayingTimeSeconds(TotalPlayingTime)) TotalPlayingTime = "00:00:00";
    loadText("PlayerName", PlayerName, "Nameless Wonder");
    loadNumber("Difficulty", Difficulty, 900);
    loadBoolean("ConfirmQuitGame", ConfirmQuitGame, true);
    loadBoolean("BGMusicEnabled", BGMusicEnabled, true);
    loadBoolean("SoundFXEnabled", SoundFXEnabled, true);
    loadInRange("BGMusicVolume", BGMusicVolume, 100, 0, 250);
    loadInRange("SoundFXVolume", SoundFXVolume, 125, 0, 250);
    loadBoolean("DispalyGridLines", ShowGridLines, true);
    loadBoolean("Bubbles", Bubbles, true);
    loadBoolean("Mouse", Mouse, false);
    loadInRange("MouseSpeed", MouseSpeed, 3, 1, 5);
    loadInRange("AnimSpeed", AnimSpeed, 4, 1, 7);
    loadBoolean("DisplayInfo", DisplayInfo, true);
    loadNumber("BlockColor", BlockColor, bcMixed);
    // A colour code names a tile of the strip; beyond them every block would be drawn
    // from outside it, invisible. No colour lies nearer than another: the default.
    if (BlockColor < bcRed || BlockColor > bcMixed) BlockColor = bcMixed;
    loadBoolean("RandColor", RandColor, false);
    loadBoolean("MaxWindow", MaxWindow, true);
}

platform::FileError SaveSettings() {
    Saver save;
    save("PlayerName", PlayerName);
    save("Difficulty", Difficulty);
    save("SoundFXEnabled", SoundFXEnabled);
    save("BGMusicEnabled", BGMusicEnabled);
    save("SoundFXVolume", SoundFXVolume);
    save("BGMusicVolume", BGMusicVolume);
    save("BlockColor", BlockColor);
    save("RandColor", RandColor);
    save("Mouse", Mouse);
    save("Bubbles", Bubbles);
    save("MouseSpeed", MouseSpeed);
    save("AnimSpeed", AnimSpeed);
    save("DisplayInfo", DisplayInfo);
    save("ConfirmQuitGame", ConfirmQuitGame);
    save("DispalyGridLines", ShowGridLines);
    save("MaxWindow", MaxWindow);
    return save.first;
}

std::string StoredSetting(const std::string& name, const std::string& fallback) {
    return platform::GetRegString(RegRoot::CurrentUser, SettingsKey, name, fallback);
}

platform::FileError SaveSetting(const std::string& name, const std::string& value) {
    return platform::SaveRegString(RegRoot::CurrentUser, SettingsKey, name, value);
}

}  // namespace app
