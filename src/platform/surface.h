// Surface: a 32-bit pixel bitmap, the target and source of every game drawing.
//
// Pixels are 0xFFRRGGBB. All copies take pixel rectangles and are clipped to both the
// source and the destination, so a tile aimed at a negative board row draws nothing
// and a copy hanging over an edge draws only its inside part.
//
// A copy of a surface shares its pixels until one of the two is drawn on: the game
// keeps the same picture as art, as a window's picture and as both of its drawing
// layers, and a full-screen picture held four times over would cost tens of megabytes.
// A new (or filled) surface is one colour and takes no pixel memory until it is drawn
// on or its pixels are read: buffers made at loading for later use cost nothing till then.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QImage;

namespace platform {

using Pixel = uint32_t;

constexpr Pixel rgb(int r, int g, int b) {
    return 0xFF000000u | (static_cast<uint32_t>(r & 0xFF) << 16) |
           (static_cast<uint32_t>(g & 0xFF) << 8) | static_cast<uint32_t>(b & 0xFF);
}
constexpr int red(Pixel p) { return (p >> 16) & 0xFF; }
constexpr int green(Pixel p) { return (p >> 8) & 0xFF; }
constexpr int blue(Pixel p) { return p & 0xFF; }

// The raster operations the game uses.
enum class Rop {
    Copy,        // dest = src
    And,         // dest = dest AND src  (mask step of a sprite)
    Or,          // dest = dest OR src   (sprite step)
    MergePaint,  // dest = (NOT src) OR dest
};

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, Pixel fillWith = rgb(0, 0, 0));

    int width() const { return w_; }
    int height() const { return h_; }
    bool isNull() const { return w_ == 0 || h_ == 0; }

    Pixel pixel(int x, int y) const;  // 0 outside
    void setPixel(int x, int y, Pixel p);  // ignored outside
    const Pixel* bits() const { return px_ ? px_->get().data() : nullptr; }
    Pixel* bits() { return writable(); }
    // Whether the pixels take memory yet (see above).
    bool holdsPixelMemory() const { return px_ && px_->allocated(); }
    // Whether the two are one picture held once (copies not drawn on since).
    bool sharesPixelsWith(const Surface& o) const {
        return w_ == o.w_ && h_ == o.h_ && px_ == o.px_;
    }

    // Changes the size; the kept area keeps its pixels, new area is filled.
    void resize(int width, int height, Pixel fillWith = rgb(0, 0, 0));
    void fill(Pixel p);
    void fillRect(int x, int y, int w, int h, Pixel p);

    // Copies the w x h rectangle at (sx, sy) of src to (dx, dy) of this surface.
    void blit(int dx, int dy, int w, int h, const Surface& src, int sx, int sy,
              Rop op = Rop::Copy);
    // Copies the whole of src to (dx, dy).
    void blit(int dx, int dy, const Surface& src, Rop op = Rop::Copy) {
        blit(dx, dy, src.width(), src.height(), src, 0, 0, op);
    }
    // How many pixel buffers surfaces have made so far.
    static uint64_t pixelBuffersMade() { return buffersMade_.load(); }
    // Blends the w x h rectangle at (sx, sy) of src onto (dx, dy) with a constant
    // opacity 0 (nothing) to 255 (plain copy).
    void alphaBlend(int dx, int dy, int w, int h, const Surface& src, int sx, int sy,
                    int alpha);

    bool operator==(const Surface& o) const;

    // PNG (or any format Qt reads); an unreadable file gives a null surface.
    static Surface load(const std::string& path);
    static Surface fromImage(const QImage& img);
    bool save(const std::string& path) const;
    // A QImage sharing this surface's pixels; valid while the surface is not drawn on.
    QImage asImage() const;

private:
    // The pixels of one picture, shared by its copies: one colour until first needed.
    class Pixels {
    public:
        Pixels(size_t count, Pixel fill) : count_(count), fill_(fill) {}
        bool allocated() const { return data_.size() == count_ && count_ > 0; }
        Pixel fill() const { return fill_; }
        const std::vector<Pixel>& get() const {
            if (data_.size() != count_) {
                data_.assign(count_, fill_);
                ++buffersMade_;
            }
            return data_;
        }
        std::vector<Pixel>& get() {
            std::as_const(*this).get();
            return data_;
        }

    private:
        size_t count_;
        Pixel fill_;
        mutable std::vector<Pixel> data_;
    };
    // Gives this surface pixels of its own and returns them, before it is drawn on.
    Pixel* writable();
    int w_ = 0;
    int h_ = 0;
    std::shared_ptr<Pixels> px_;
    static inline std::atomic<uint64_t> buffersMade_{0};
};

}  // namespace platform
