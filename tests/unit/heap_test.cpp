// The heap gives a freed full-window picture back to the system at once.
#include "platform/heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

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

// Pages wholly inside [begin, begin + bytes) that are in memory.
size_t residentPages(void* begin, size_t bytes) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = (reinterpret_cast<uintptr_t>(begin) + page - 1) / page * page;
    const auto to = (reinterpret_cast<uintptr_t>(begin) + bytes) / page * page;
    if (to <= from) return 0;
    std::vector<unsigned char> in((to - from) / page);
    if (mincore(reinterpret_cast<void*>(from), to - from, in.data()) != 0) return SIZE_MAX;
    size_t n = 0;
    for (unsigned char c : in) n += c & 1;
    return n;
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

// Blocks freed between blocks still in use (a window's temporaries while it is built)
// stay in the process until the freed heap is given back; then their pages are gone,
// and the blocks around them are untouched.
TEST(Heap, FreedBlocksBetweenBlocksInUseAreGivenBackWhenAsked) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator stands in for the C library's heap";
#endif
    platform::GiveLargeBlocksBack();
    const size_t bytes = 512u << 10;  // below the large-block size: from the common heap
    auto* before = static_cast<unsigned char*>(touched(bytes));
    auto* freed = static_cast<unsigned char*>(touched(bytes));
    auto* after = static_cast<unsigned char*>(touched(bytes));
    const size_t pages = residentPages(freed, bytes);
    ASSERT_GT(pages, 100u);
    release(freed);
    EXPECT_GE(residentPages(freed, bytes), pages - 2) << "the C library gave it back by itself";

    const int runs = platform::freedHeapGiveBacks();
    platform::GiveFreedHeapBack();
    EXPECT_EQ(platform::freedHeapGiveBacks(), runs + 1);
    // A page at either end may hold the heap's own bookkeeping.
    EXPECT_LE(residentPages(freed, bytes), 2u);
    EXPECT_EQ(before[0] + before[bytes - 1] + after[0] + after[bytes - 1], 4);
    release(before);
    release(after);
}
#endif
