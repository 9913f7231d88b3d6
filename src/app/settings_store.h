// The settings store: each setting kept as text under its value name, the way the
// program reads it back at the next start.
#pragma once

#include <string>

namespace app {

// Stores one setting at once (the F4 key stores "Mouse" as "True" or "False").
void SaveSetting(const std::string& name, const std::string& value);
// The text last stored under `name`, or `fallback` when there is none.
std::string StoredSetting(const std::string& name, const std::string& fallback = "");

}  // namespace app
