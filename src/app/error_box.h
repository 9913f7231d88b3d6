// The program's common error box: the error's number, one blank and its description,
// an OK button and the program's title. The failed step is reported and the work goes
// on with the next one; nothing is retried or logged.
#pragma once

#include "platform/recordfile.h"

#include <string>

namespace app {

void ShowErrorBox(int number, const std::string& description);
inline void ShowErrorBox(const platform::FileError& e) { ShowErrorBox(e.number, e.description); }

}  // namespace app
