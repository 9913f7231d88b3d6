// Checks that must run as an ordinary player, not as root.
//
// A player cannot write a folder that is read-only to them, nor a file of another user;
// root can, so run as root (as CI runs the tests) such a check would prove nothing. As
// root, the check therefore runs in a child process that first hands the test's folders
// to an unprivileged user and then takes that user's identity for good, as a player's
// game would run; run as anyone else, it simply runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// Runs `check` as a player who owns the folders `theirs` (everything in them included)
// and the test process's own folders ($XDG_CONFIG_HOME, $XDG_DATA_HOME,
// $XDG_RUNTIME_DIR and their common parent). As root the check runs in a child process:
// what it does to files stays, what it does in memory does not, and a failure in it
// fails the calling test. False, with nothing run, only when there is no unprivileged
// user to become (the caller then skips, saying so).
bool RunAsPlayer(const std::vector<std::string>& theirs, const std::function<void()>& check);

}  // namespace testing_support
