// How the program's heap gives memory back to the system.
#pragma once

namespace platform {

// Blocks of a megabyte or more (full-window pictures, a scene being stretched, decoded
// music) are taken from the system and given back, each on its own, when freed. The C
// library's own rule raises that limit to the largest such block freed so far, after
// which the next full-window picture comes from the common heap, and the megabytes
// of the ones freed later (a window's pictures while it is built, a piece of music
// when the next starts) stay with the process as long as it runs.
// Call before any other thread starts.
void GiveLargeBlocksBack();

// The size from which a block is taken and given back on its own.
constexpr long kLargeBlockBytes = 1L << 20;

// Gives the system back the pages of the smaller blocks freed so far. The C library
// gives back only what was freed at the top of its heap; the rest stays with the
// process, and building a window frees a good megabyte between blocks still in use.
// For a moment after such work, not for every frame: it walks the whole heap.
void GiveFreedHeapBack();

// How often GiveFreedHeapBack has run.
int freedHeapGiveBacks();

}  // namespace platform
