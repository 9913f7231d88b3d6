// The heap gives a freed full-window picture back to the system at once.
#include "platform/heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>

namespace {
// Bytes of blocks the heap holds as blocks of their own, straight from the system.
size_t ownBlockBytes() { return mallinfo2().hblkhd; }

// Where the blocks go, so that the compiler cannot leave their allocation out.
void* volatile held = nullptr;

void* touched(size_t bytes) {
    void* p = std::malloc(bytes);
    std::memset(p, 1, bytes);
    held = p;
    return held;
}

void release(void* p) {
    held = p;
    std::free(held);
}
}  // namespace

TEST(Heap, LargeBlocksAreGivenBackOneByOneEvenAfterALargerOneWasFreed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator stands in for the C library's heap";
#endif
    platform::GiveLargeBlocksBack();
    // The C library's default rule would, after this, take blocks of up to 8 MB from
    // the common heap, where a freed one is kept.
    release(touched(8u << 20));
    const size_t before = ownBlockBytes();
    void* picture = touched(5u << 20);
    EXPECT_GE(ownBlockBytes(), before + (5u << 20)) << "a picture's block came from the common heap";
    release(picture);
    EXPECT_EQ(ownBlockBytes(), before) << "a freed picture's block was kept";
    // Small blocks stay in the common heap: taking each from the system costs time.
    void* small = touched(static_cast<size_t>(platform::kLargeBlockBytes / 4));
    EXPECT_EQ(ownBlockBytes(), before);
    release(small);
}
#endif
