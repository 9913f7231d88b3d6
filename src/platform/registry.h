// The per-user text store the game keeps its settings in: keys named by a path of
// names separated by backslashes, each holding named text values.
//
// It lives in one INI file under the user's configuration folder ($XDG_CONFIG_HOME,
// by default ~/.config), kept by QSettings: a value reads back exactly as written,
// whatever characters it holds, and every write replaces the file atomically, so a
// crash or a full disk never leaves a half-written store. A store that cannot be read
// gives the defaults and one that cannot be written loses the write; the writer learns
// why, and the caller decides whether the player is told.
#pragma once

#include "platform/recordfile.h"

#include <string>

namespace platform {

// The root a key path starts from. The game only keeps per-user values.
enum class RegRoot { CurrentUser };

// The text of `name` under `keyPath`, or `fallback` when the key or the value is
// missing or holds something other than text. A stored text ends at its first NUL.
std::string GetRegString(RegRoot root, const std::string& keyPath, const std::string& name,
                         const std::string& fallback);
// Stores `value` as the text of `name` under `keyPath`, creating the key; a write that
// could not be made gives the system's error (nothing is stored then).
FileError SaveRegString(RegRoot root, const std::string& keyPath, const std::string& name,
                        const std::string& value);

// The file that holds the store of `root`.
std::string registryFile(RegRoot root);

}  // namespace platform
