// Where the program and its data live.
#pragma once

#include <string>

namespace app {

// The program's folder with a trailing separator; data, sounds and scores sit there.
const std::string& AppPath();
// Points AppPath elsewhere (tests run the game on a temporary folder).
void setAppPath(const std::string& folder);

}  // namespace app
