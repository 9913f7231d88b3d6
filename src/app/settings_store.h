// The player's settings: kept as text values under the game's key of the per-user store
// and held in their globals (app/globals.h) while the program runs.
#pragma once

#include <string>

namespace app {

// The key of the per-user store the game keeps its values under.
inline constexpr const char* SettingsKey = "Software\\Kelvara";

// Reads all eighteen settings into their globals: a missing or empty value gives the
// setting's default, as does one whose text does not convert.
void LoadSettings();
// Writes the sixteen settings the options dialog changes, every one of them each time.
void SaveSettings();

// One value of the game's key, or `fallback` when there is none.
std::string StoredSetting(const std::string& name, const std::string& fallback = "");
// Stores one value of the game's key at once (the F4 key stores "Mouse").
void SaveSetting(const std::string& name, const std::string& value);

}  // namespace app
