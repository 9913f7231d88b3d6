/*
 * Draws on and compares pixel bitmaps whose buffers are shared between copies and made only when
 * needed. Code that changes pixels goes through writable(), which first separates a surface from
 * its sharers; bulk reading goes through bits() or get(), which make the buffer of a one-colour
 * surface. Rectangle copies are cut to both surfaces by clip() before a pixel is touched, so the
 * inner loops need no bounds checks. Pictures come and go through QImage in its 32-bit RGB format.
 */
#include "platform/surface.h"

#include <QImage>
#include <algorithm>

namespace platform {

Surface::Surface(int width, int height, Pixel fillWith)
    : w_(std::max(0, width)), h_(std::max(0, height)),
      px_(std::make_shared<Pixels>(static_cast<size_t>(w_) * static_cast<size_t>(h_), fillWith)) {}

// Call this afresh for each round of drawing: a copy made in between shares the buffer again, and
// a pointer kept from before would draw on both.
Pixel* Surface::writable() {
    if (!px_) return nullptr;
    if (px_.use_count() > 1) {
        // Shared pixels not yet made need not be copied: the colour says them all.
        const Pixels& shared = *px_;
        if (shared.allocated()) {
            px_ = std::make_shared<Pixels>(shared);
            // Copying an allocated buffer bypasses get(), which counts the others, so this one is
            // counted by hand.
            ++buffersMade_;
        } else {
            px_ = std::make_shared<Pixels>(static_cast<size_t>(w_) * h_, shared.fill());
        }
    }
    return px_->get().data();
}

bool Surface::operator==(const Surface& o) const {
    if (w_ != o.w_ || h_ != o.h_) return false;
    if (px_ == o.px_ || isNull()) return true;
    // A surface of one colour equals another only where every pixel has that colour;
    // comparing is no reason to make its pixels.
    if (!holdsPixelMemory() || !o.holdsPixelMemory()) {
        const Surface& plain = holdsPixelMemory() ? o : *this;
        const Surface& other = holdsPixelMemory() ? *this : o;
        if (!other.holdsPixelMemory()) return plain.px_->fill() == other.px_->fill();
        const Pixel c = plain.px_->fill();
        const std::vector<Pixel>& v = other.px_->get();
        return std::all_of(v.begin(), v.end(), [c](Pixel p) { return p == c; });
    }
    return px_->get() == o.px_->get();
}

Pixel Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    if (!px_->allocated()) return px_->fill();
    return px_->get()[static_cast<size_t>(y) * w_ + x];
}

void Surface::setPixel(int x, int y, Pixel p) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    writable()[static_cast<size_t>(y) * w_ + x] = p | 0xFF000000u;
}

void Surface::resize(int width, int height, Pixel fillWith) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == w_ && height == h_) return;
    Surface n(width, height, fillWith);
    // The blit cuts the old picture to the new size: going from 10 x 10 to 15 x 8 keeps the left
    // 10 x 8 pixels, and columns 10 to 14 show fillWith.
    n.blit(0, 0, *this);
    *this = std::move(n);
}

void Surface::fill(Pixel p) {
    if (!px_) return;
    // One colour again: the pixels (this surface's own or shared) are let go.
    px_ = std::make_shared<Pixels>(static_cast<size_t>(w_) * h_, p | 0xFF000000u);
}

void Surface::fillRect(int x, int y, int w, int h, Pixel p) {
    // The far edges are exclusive: x = -5 with w = 10 gives x0 = 0 and x1 = 5, so columns 0 to 4
    // are filled.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(w_, x + w), y1 = std::min(h_, y + h);
    // A rectangle wholly beside the surface or with a negative size leaves nothing.
    if (x0 >= x1 || y0 >= y1) return;
    Pixel* px = writable();
    for (int yy = y0; yy < y1; ++yy)
        std::fill(px + static_cast<ptrdiff_t>(yy) * w_ + x0, px + static_cast<ptrdiff_t>(yy) * w_ + x1,
                  p | 0xFF000000u);
}

namespace {
// Clips a w x h copy from (sx, sy) of a sw x sh source to (dx, dy) of a dw x dh
// destination. Returns false when nothing is left.
bool clip(int& dx, int& dy, int& w, int& h, int& sx, int& sy, int sw, int sh, int dw,
          int dh) {
    if (w <= 0 || h <= 0) return false;
    // Trims one axis. Both starts move together, so pixels stay paired: d = -5, s = 0, len = 20
    // becomes d = 0, s = 5, len = 15. The source start is put right first because that shifts d,
    // which is checked next; the far ends come last and may leave len at zero or below.
    auto cut = [](int& d, int& s, int& len, int sLimit, int dLimit) {
        if (s < 0) { d -= s; len += s; s = 0; }
        if (d < 0) { s -= d; len += d; d = 0; }
        len = std::min({len, sLimit - s, dLimit - d});
    };
    cut(dx, sx, w, sw, dw);
    cut(dy, sy, h, sh, dh);
    return w > 0 && h > 0;
}
}  // namespace

void Surface::blit(int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop op) {
    if (!clip(dx, dy, w, h, sx, sy, src.w_, src.h_, w_, h_)) return;
    // A whole copy of a surface of the same size only shares its pixels.
    if (op == Rop::Copy && dx == 0 && dy == 0 && sx == 0 && sy == 0 && w == w_ && h == h_ &&
        src.w_ == w_ && src.h_ == h_) {
        px_ = src.px_;
        return;
    }
    Pixel* dbase = writable();
    // Copying a surface onto itself with overlap must read before it writes.
    const bool self = &src == this;
    // Only the very same object needs this buffer. Another surface that shared these pixels was
    // separated by writable() above and still holds the old ones.
    std::vector<Pixel> tmp;
    const Pixel* sbase = src.bits();
    int sstride = src.w_;
    if (self) {
        tmp.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            std::copy_n(sbase + static_cast<size_t>(sy + y) * src.w_ + sx, w,
                        tmp.data() + static_cast<size_t>(y) * w);
        sbase = tmp.data();
        sstride = w;
        sx = sy = 0;
    }
    for (int y = 0; y < h; ++y) {
        const Pixel* s = sbase + static_cast<size_t>(sy + y) * sstride + sx;
        Pixel* d = dbase + static_cast<size_t>(dy + y) * w_ + dx;
        switch (op) {
        case Rop::Copy:
            std::copy_n(s, w, d);
            break;
        case Rop::And:
            for (int x = 0; x < w; ++x) d[x] = (d[x] & s[x]) | 0xFF000000u;
            break;
        case Rop::Or:
            for (int x = 0; x < w; ++x) d[x] = d[x] | s[x] | 0xFF000000u;
            break;
        case Rop::MergePaint:
            // A white source pixel inverts to zero and leaves the destination as it is; a black
            // one turns it white.
            for (int x = 0; x < w; ++x) d[x] = (~s[x] | d[x]) | 0xFF000000u;
            break;
        }
    }
}

void Surface::alphaBlend(int dx, int dy, int w, int h, const Surface& src, int sx, int sy,
                         int alpha) {
    alpha = std::clamp(alpha, 0, 255);
    if (alpha == 0) return;
    if (alpha == 255) { blit(dx, dy, w, h, src, sx, sy); return; }
    if (&src == this) {
        // The copy holds the pixels too, so writable() in the inner call gives this surface a new
        // buffer and the source stays unchanged while it is read.
        const Surface copy = src;
        alphaBlend(dx, dy, w, h, copy, sx, sy, alpha);
        return;
    }
    if (!clip(dx, dy, w, h, sx, sy, src.w_, src.h_, w_, h_)) return;
    Pixel* dbase = writable();
    const Pixel* sbase = src.bits();
    const int inv = 255 - alpha;
    // The weights add up to 255, and the 127 rounds to nearest: a = 1, b = 0, alpha = 128 gives
    // (128 + 127) / 255 = 1, where plain division would give 0.
    auto mix = [&](int a, int b) { return (a * alpha + b * inv + 127) / 255; };
    for (int y = 0; y < h; ++y) {
        const Pixel* s = sbase + static_cast<size_t>(sy + y) * src.w_ + sx;
        Pixel* d = dbase + static_cast<size_t>(dy + y) * w_ + dx;
        for (int x = 0; x < w; ++x)
            d[x] = rgb(mix(red(s[x]), red(d[x])), mix(green(s[x]), green(d[x])),
                       mix(blue(s[x]), blue(d[x])));
    }
}

Surface Surface::fromImage(const QImage& img) {
    if (img.isNull()) return {};
    const QImage rgb32 = img.convertToFormat(QImage::Format_RGB32);
    Surface s(rgb32.width(), rgb32.height());
    Pixel* px = s.writable();
    for (int y = 0; y < s.h_; ++y) {
        const auto* line = reinterpret_cast<const Pixel*>(rgb32.constScanLine(y));
        for (int x = 0; x < s.w_; ++x) px[static_cast<size_t>(y) * s.w_ + x] = line[x] | 0xFF000000u;
    }
    return s;
}

Surface Surface::load(const std::string& path) {
    QImage img;
    if (!img.load(QString::fromStdString(path))) return {};
    return fromImage(img);
}

QImage Surface::asImage() const {
    if (isNull()) return {};
    // The QImage wraps the buffer without copying it, so the buffer must outlive the image. For a
    // one-colour surface, bits() makes the pixels here.
    return QImage(reinterpret_cast<const uchar*>(bits()), w_, h_, w_ * 4,
                  QImage::Format_RGB32);
}

bool Surface::save(const std::string& path) const {
    return asImage().save(QString::fromStdString(path));
}

}  // namespace platform
