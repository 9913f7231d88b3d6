// The single-instance guard: one running copy per program file.
//
// A lock file, named after the program file's full path, in the user's runtime folder
// ($XDG_RUNTIME_DIR, else the temporary folder), carrying the kernel's lock of the running
// copy. The kernel drops that lock when the copy ends, however it ends, so a file left
// behind by a killed or crashed program, whatever it holds, never locks the player out.
#pragma once

#include <string>

namespace platform {

// Takes the lock of `programFile` for the rest of the process; false only when another
// running process holds it (a lock that cannot be made at all lets the program run).
bool AcquireInstanceLock(const std::string& programFile);
// True while this process holds the lock: no other copy of the program runs.
bool HoldsInstanceLock();
// Gives the lock back (tests; a program keeps it until it ends).
void ReleaseInstanceLock();
// The lock file used for `programFile`.
std::string instanceLockFile(const std::string& programFile);

}  // namespace platform
