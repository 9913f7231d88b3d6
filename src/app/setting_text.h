// How the stored texts of the settings convert to numbers and Booleans. The program
// writes numbers as plain decimal text and Booleans as "True" or "False"; reading is
// more lenient, as a hand-edited store may hold other forms. A text that does not
// convert gives nothing, and the caller its default.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// Numbers: decimal, an optional sign, blanks around,
// a fraction rounded to the nearest whole number (a half to the even neighbour); out of
// the 32-bit range does not convert.
std::optional<int32_t> SettingNumber(const std::string& s);
// The number a text begins with (blanks before it skipped), 0 when it begins with none.
std::optional<int32_t> LeadingNumber(const std::string& s);
// A playing time "h:mm:ss" (hours one digit or more, minutes and seconds two digits each
// and below 60, blanks around) in seconds; nothing for any other text.
std::optional<int64_t> PlayingTimeSeconds(const std::string& text);
// "True" or "False" in any letter case, or a number (0 is False, any other True).
std::optional<bool> SettingBoolean(const std::string& s);

}  // namespace app
