// The library's version block and toolbox bitmap, built at compile time into a section
// of the library's own file (see resources.h), so that the registration's toolbox entry
// names a bitmap the file really holds.
#include "hoverbutton/resources.h"

#include "hoverbutton/identity.h"

#include <array>
#include <string_view>

namespace glimmerkey {

namespace {

struct Blob {
    std::array<uint8_t, kResourceCapacity> bytes{};
    uint32_t size = 0;

    constexpr void u8(uint8_t v) { bytes[size++] = v; }
    constexpr void u16(uint16_t v) { u8(uint8_t(v)), u8(uint8_t(v >> 8)); }
    constexpr void u32(uint32_t v) { u16(uint16_t(v)), u16(uint16_t(v >> 16)); }
    constexpr void text(std::string_view s) {
        for (char c : s) u8(uint8_t(c));
        u8(0);
    }
    constexpr void pad() {
        while (size % 4) u8(0);
    }
    constexpr void put32(uint32_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
    }
};

// The toolbox picture, 16 by 15 in the 16 standard colours: a raised button on the
// tooltip colour with the pointer over it. One hexadecimal colour index a pixel.
constexpr std::array<std::string_view, 15> kToolboxPixels = {
    "FFFFFFFFFFFFFFF0",
    "F777777777777780",
    "F7BBBBBBBBBBBB80",
    "F7BBBB0BBBBBBB80",
    "F7BBBB00BBBBBB80",
    "F7BBBB0F0BBBBB80",
    "F7BBBB0FF0BBBB80",
    "F7BBBB0FFF0BBB80",
    "F7BBBB0FFFF0BB80",
    "F7BBBB0FF000BB80",
    "F7BBBB0F0BBBBB80",
    "F7BBBB00BBBBBB80",
    "F7BBBBBBBBBBBB80",
    "F888888888888880",
    "0000000000000000",
};
// The standard 16 colours as 0xRRGGBB.
constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

constexpr uint8_t hexDigit(char c) { return uint8_t(c <= '9' ? c - '0' : c - 'A' + 10); }

constexpr void toolboxBitmap(Blob& b) {
    constexpr int w = 16, h = int(kToolboxPixels.size()), rowBytes = (w / 2 + 3) / 4 * 4;
    b.u32(40);  // header size
    b.u32(w);
    b.u32(h);   // positive: rows bottom up
    b.u16(1);   // planes
    b.u16(4);   // bits a pixel
    b.u32(0);   // uncompressed
    b.u32(rowBytes * h);
    b.u32(0), b.u32(0);
    b.u32(16), b.u32(0);  // colours used, important
    for (uint32_t c : kPalette) b.u8(uint8_t(c)), b.u8(uint8_t(c >> 8)), b.u8(uint8_t(c >> 16)), b.u8(0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; x += 2)
            b.u8(uint8_t(hexDigit(kToolboxPixels[y][x]) << 4 | hexDigit(kToolboxPixels[y][x + 1])));
        for (int i = w / 2; i < rowBytes; ++i) b.u8(0);
    }
}

constexpr Blob build() {
    Blob b;
    for (char c : kResourceMagic) b.u8(uint8_t(c));
    b.u32(0);  // bytes used, set at the end
    b.u32(2);
    auto entry = [&b](uint32_t type, uint32_t id, auto fill) {
        b.u32(type);
        b.u32(id);
        const uint32_t sizeAt = b.size;
        b.u32(0);
        const uint32_t start = b.size;
        fill(b);
        b.put32(sizeAt, b.size - start);
        b.pad();
    };
    entry(kResourceTypeVersion, kVersionResourceId, [](Blob& v) {
        for (const VersionEntry& e : kVersionBlock) v.text(e.key), v.text(e.value);
    });
    entry(kResourceTypeBitmap, uint32_t(kToolboxBitmapId), [](Blob& v) { toolboxBitmap(v); });
    b.put32(8, b.size);
    return b;
}

}  // namespace

// Kept by the attribute though nothing in the library reads it: its readers are hosts,
// reading the file.
[[gnu::used, gnu::section(GLIMMERKEY_RESOURCE_SECTION)]] constinit const std::array<uint8_t, kResourceCapacity>
    g_resources = build().bytes;

}  // namespace glimmerkey
