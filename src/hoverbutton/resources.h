// The resources the control library carries in its own file: its version block and its
// toolbox bitmap, the two things a host reads from a component without running it.
//
// They sit in a section of their own, found by name, laid out little-endian:
//   "GLIMRSRC", u32 bytes used (from the start), u32 entry count, then per entry
//   u32 type, u32 id, u32 size, the data, padded to 4 bytes.
// Types are the usual resource types: a version block is "key\0value\0" pairs (UTF-8)
// in order; a bitmap is a device-independent bitmap (header, colour table, rows bottom
// up), what a bitmap file holds after its 14-byte file header.
#pragma once

#include <cstdint>

// A macro, as the section attribute takes a literal.
#define GLIMMERKEY_RESOURCE_SECTION ".glimmerkey_rsrc"

namespace glimmerkey {

inline constexpr char kResourceMagic[8] = {'G', 'L', 'I', 'M', 'R', 'S', 'R', 'C'};
inline constexpr uint32_t kResourceTypeBitmap = 2;
inline constexpr uint32_t kResourceTypeVersion = 16;
inline constexpr uint32_t kVersionResourceId = 1;
// The most a library's resources may take; a reader refuses a larger claim.
inline constexpr uint32_t kResourceCapacity = 1024;

}  // namespace glimmerkey
