// What the hover button's paints cost, for the tests that hold that cost to the part of
// the button on view.
#pragma once

#include <atomic>
#include <cstdint>

namespace glimmerkey {

// Pixels of every image the paints have made, summed since the library was loaded: the
// work of a paint grows with them (each is filled, and walked where drawn on).
extern std::atomic<int64_t> g_paintImagePixels;

}  // namespace glimmerkey
