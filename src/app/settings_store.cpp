#include "app/settings_store.h"

#include "app/globals.h"
#include "app/setting_text.h"
#include "platform/registry.h"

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

void loadBoolean(const char* name, bool& global, bool fallback) {
    const std::string s = stored(name);
    global = s.empty() ? fallback : SettingBoolean(s).value_or(fallback);
}

void save(const char* name, const std::string& value) {
    platform::SaveRegString(RegRoot::CurrentUser, SettingsKey, name, value);
}
void save(const char* name, int32_t value) { save(name, std::to_string(value)); }
void save(const char* name, bool value) { save(name, std::string(value ? "True" : "False")); }

}  // namespace

void LoadSettings() {
    const std::string games = stored("NumberOfGamesPlayed");
    NumberOfGamesPlayed = games.empty() ? 0 : LeadingNumber(games).value_or(0);
    loadText("TotalPlayingTime", TotalPlayingTime, "00:00:00");
    loadText("PlayerName", PlayerName, "Nameless Wonder");
    loadNumber("Difficulty", Difficulty, 900);
    loadBoolean("ConfirmQuitGame", ConfirmQuitGame, true);
    loadBoolean("BGMusicEnabled", BGMusicEnabled, true);
    loadBoolean("SoundFXEnabled", SoundFXEnabled, true);
    loadNumber("BGMusicVolume", BGMusicVolume, 100);
    loadNumber("SoundFXVolume", SoundFXVolume, 125);
    loadBoolean("DispalyGridLines", ShowGridLines, true);
    loadBoolean("Bubbles", Bubbles, true);
    loadBoolean("Mouse", Mouse, false);
    loadNumber("MouseSpeed", MouseSpeed, 3);
    loadNumber("AnimSpeed", AnimSpeed, 4);
    loadBoolean("DisplayInfo", DisplayInfo, true);
    loadNumber("BlockColor", BlockColor, bcMixed);
    loadBoolean("RandColor", RandColor, false);
    loadBoolean("MaxWindow", MaxWindow, true);
}

void SaveSettings() {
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
}

std::string StoredSetting(const std::string& name, const std::string& fallback) {
    return platform::GetRegString(RegRoot::CurrentUser, SettingsKey, name, fallback);
}

void SaveSetting(const std::string& name, const std::string& value) {
    platform::SaveRegString(RegRoot::CurrentUser, SettingsKey, name, value);
}

}  // namespace app
