// The player's settings: kept as text values under the game's key of the per-user store
// and held in their globals (app/globals.h) while the program runs.
#pragma once

#include "platform/recordfile.h"

#include <string>

namespace app {

// The key of the per-user store the game keeps its values under.
inline constexpr const char* SettingsKey = "Software\\Kelvara";

// Reads all eighteen settings into their globals: a missing or empty value gives the
// setting's default, as does one whose text does not convert. A volume, mouse speed or
// animation speed outside the options dialog's range reads as the nearest end of it, a
// colour code that names no colour as the default, a games count below zero as none and
// a playing time that is no "h:mm:ss" as "00:00:00". The difficulty is read as stored
// (one outside the four keeps the previous table; see score_files.h).
void LoadSettings();
// Writes the sixteen settings the options dialog changes, every one of them each time;
// the first write that failed, if any, says why.
platform::FileError SaveSettings();

// One value of the game's key, or `fallback` when there is none.
std::string StoredSetting(const std::string& name, const std::string& fallback = "");
// Stores one value of the game's key at once (the F4 key stores "Mouse").
platform::FileError SaveSetting(const std::string& name, const std::string& value);

}  // namespace app
