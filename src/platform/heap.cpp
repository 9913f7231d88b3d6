#include "platform/heap.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace platform {

void GiveLargeBlocksBack() {
#if defined(M_MMAP_THRESHOLD)
    // A threshold set by the program stays where it is set.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockBytes));
#endif
}

namespace {
int g_giveBacks = 0;
}  // namespace

void GiveFreedHeapBack() {
    ++g_giveBacks;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

int freedHeapGiveBacks() { return g_giveBacks; }

}  // namespace platform
