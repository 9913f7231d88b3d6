// Drawing the hover button: the whole control, off screen, then one copy to the surface,
// so a repaint never shows a half-drawn button.
//
// Positions are worked out in unrounded pixels and rounded once, halves to even, so a
// caption sits where the font's own measurements put it at any size. Sums of the 16-bit
// offsets are taken wide and clamped: a layout with a huge offset draws its content off
// the button instead of failing to draw at all.
#include "hoverbutton/hover_command.h"
#include "hoverbutton/translate_color.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace glimmerkey {

namespace {

// Nearest integer, halves to even; huge values are held at a size nothing draws at.
int roundEven(double v) {
    if (!(v == v)) return 0;
    v = std::clamp(v, -1e9, 1e9);
    double r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
    return static_cast<int>(r);
}

int16_t add16(int a, int b) { return static_cast<int16_t>(std::clamp(a + b, -32768, 32767)); }

// Edges drawn as a host's three-dimensional border: each ring is one line of the top and
// left in one colour, then the bottom and right in another.
enum EdgeFlags : int {
    BDR_RAISEDOUTER = 1, BDR_SUNKENOUTER = 2, BDR_RAISEDINNER = 4, BDR_SUNKENINNER = 8,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER, EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
};

// Each line runs over the part of it that lies on the image only: a ring may be far
// larger than anything that can be drawn.
void hline(QImage& img, int x0, int x1, int y, QRgb c) {
    if (y < 0 || y >= img.height()) return;
    for (int x = std::max(x0, 0), end = std::min(x1, img.width() - 1); x <= end; ++x) img.setPixel(x, y, c);
}
void vline(QImage& img, int x, int y0, int y1, QRgb c) {
    if (x < 0 || x >= img.width()) return;
    for (int y = std::max(y0, 0), end = std::min(y1, img.height() - 1); y <= end; ++y) img.setPixel(x, y, c);
}

void ring(QImage& img, QRect r, QRgb topLeft, QRgb bottomRight) {
    const int l = r.left(), t = r.top(), rr = r.left() + r.width() - 1, b = r.top() + r.height() - 1;
    hline(img, l, rr - 1, t, topLeft);
    vline(img, l, t, b - 1, topLeft);
    hline(img, l, rr, b, bottomRight);
    vline(img, rr, t, b, bottomRight);
}

void drawEdge(QImage& img, QRect bounds, int edge) {
    const QRgb light = SystemColor(COLOR_3DLIGHT), dark = SystemColor(COLOR_3DDKSHADOW);
    const QRgb hilight = SystemColor(COLOR_BTNHIGHLIGHT), shadow = SystemColor(COLOR_BTNSHADOW);
    QRect r = bounds;
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        if (edge & BDR_RAISEDOUTER) ring(img, r, light, dark);
        else ring(img, r, shadow, hilight);
        r.adjust(1, 1, -1, -1);
    }
    if (edge & BDR_RAISEDINNER) ring(img, r, hilight, shadow);
    else if (edge & BDR_SUNKENINNER) ring(img, r, dark, light);
}

// The dotted focus rectangle: every other pixel of the outline inverted.
void drawFocusRect(QImage& img, QRect r) {
    if (r.width() <= 0 || r.height() <= 0) return;
    const int l = r.left(), t = r.top(), rr = r.left() + r.width() - 1, b = r.top() + r.height() - 1;
    auto flip = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < img.width() && y < img.height() && ((x + y) & 1) == 0)
            img.setPixel(x, y, img.pixel(x, y) ^ 0x00FFFFFFu);
    };
    for (int x = std::max(l, 0), end = std::min(rr, img.width() - 1); x <= end; ++x) {
        flip(x, t);
        if (b != t) flip(x, b);
    }
    for (int y = std::max(t + 1, 0), end = std::min(b - 1, img.height() - 1); y <= end; ++y) {
        flip(l, y);
        if (rr != l) flip(rr, y);
    }
}

// A disabled picture or caption is drawn embossed: the shape once in the highlight colour
// one pixel down and right, then in the shadow colour in place.
void emboss(QImage& target, const QImage& shape, int x, int y) {
    const QRgb hilight = SystemColor(COLOR_BTNHIGHLIGHT), shadow = SystemColor(COLOR_BTNSHADOW);
    for (int pass = 0; pass < 2; ++pass) {
        const int d = pass == 0 ? 1 : 0;
        for (int sy = 0; sy < shape.height(); ++sy)
            for (int sx = 0; sx < shape.width(); ++sx) {
                if (qAlpha(shape.pixel(sx, sy)) < 128) continue;
                const int tx = x + sx + d, ty = y + sy + d;
                if (tx >= 0 && ty >= 0 && tx < target.width() && ty < target.height())
                    target.setPixel(tx, ty, pass == 0 ? hilight : shadow);
            }
    }
}

// A font object's numbers may be anything a layout or a host stored; they are held to
// what the text engine draws before any arithmetic, so no stored number can overflow.
// Sizes above this many points are drawn at it: far beyond any button, and still a size
// the engine renders.
constexpr double kMaxFontPoints = 2160.0;

// Point sizes become pixels as on the 96-dpi design screen, so layouts measured there
// keep their proportions on any display. A size that is no number draws at the font
// object's own default size.
int fontPixels(double points) {
    if (std::isnan(points)) points = StdFont{}.Size;
    points = std::clamp(points, 0.0, kMaxFontPoints);
    return std::max(1, static_cast<int>(std::floor(points * 96.0 / 72.0 + 0.5)));
}

// Weights in the engine's steps of ten, from thin (100) to black (900).
int fontWeight(int weight) { return (std::clamp(weight, 100, 900) + 5) / 10 * 10; }

QFont qtFont(const StdFont& f) {
    QFont q(f.Name);
    q.setPixelSize(fontPixels(f.Size));
    q.setWeight(static_cast<QFont::Weight>(fontWeight(f.Weight)));
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    q.setStrikeOut(f.Strikethrough);
    q.setStyleStrategy(QFont::NoAntialias);
    return q;
}

// A caption as shown: "&" marks the next character as the mnemonic, "&&" is one "&".
struct ShownCaption {
    QString text;
    int mnemonic = -1;
};
ShownCaption shownCaption(const QString& caption) {
    ShownCaption s;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            s.text += caption[i];
            continue;
        }
        if (++i >= caption.size()) break;
        if (caption[i] != '&' && s.mnemonic < 0) s.mnemonic = s.text.size();
        s.text += caption[i];
    }
    return s;
}

}  // namespace

QImage HoverCommand::Compose() {
    const double tpx = site_->twipsPerPixelX(), tpy = site_->twipsPerPixelY();
    const double Wx = site_->widthTwips() / tpx, Hx = site_->heightTwips() / tpy;
    const int W = std::max(0, roundEven(Wx)), H = std::max(0, roundEven(Hx));
    QImage dc(W, H, QImage::Format_RGB32);
    // A button too large for any image (or of no size) has nothing to draw on: the paint
    // ends here rather than walking its nominal bounds.
    if (dc.isNull()) return dc;
    dc.fill(qRgb(0, 0, 0));
    const int PressOffset = m_State == hcbPressed ? ((m_Style & hcsThinBorder) ? 1 : 2) : 0;
    const QRect Bounds(0, 0, W, H);

    // Background.
    if (m_State == hcbHover && (m_Style & hcsHighlightBG)) {
        dc.fill(TranslateColor(m_HighlightColor));
    } else if (m_BGPicture.isNothing() && m_GrabBG) {
        QVariant left, top;
        site_->extenderGet("Left", left);
        site_->extenderGet("Top", top);
        const QImage parent = site_->parentImage();
        QPainter p(&dc);
        p.drawImage(QPoint(PressOffset, PressOffset), parent,
                    QRect(roundEven(left.toDouble() / tpx), roundEven(top.toDouble() / tpy), W, H));
    } else if (m_BGPicture.isNothing()) {
        dc.fill(TranslateColor(m_BackColor));
    } else {
        QPainter p(&dc);
        p.setBrushOrigin(PressOffset, PressOffset);
        p.fillRect(Bounds, QBrush(m_BGPicture.image));
    }

    // Picture, caption, border, focus.
    const StdPicture* Pic = nullptr;
    if (!m_HovPicture.isNothing() && m_State == hcbHover) Pic = &m_HovPicture;
    else if (!m_Picture.isNothing()) Pic = &m_Picture;
    const double PicWx = Pic ? himetricToPixels(Pic->himetricWidth) : 0.0;
    const double PicHx = Pic ? himetricToPixels(Pic->himetricHeight) : 0.0;
    const int PicW = roundEven(PicWx), PicH = roundEven(PicHx);
    const QFont font = qtFont(site_->font());
    const QFontMetrics fm(font);
    const int TextW = fm.horizontalAdvance(m_Caption);  // every "&" counted, as stored
    const double TextH = fm.height() * tpy;

    if (Pic) {  // DrawPicture
        int x = 0;
        const int y = roundEven((Hx - PicH) / 2.0) + PressOffset;
        switch (m_HAlign) {
        case hcaLeft: x = m_BorderOffset; break;
        case hcaRight: x = roundEven(Wx - TextW - m_BorderOffset - m_ImageOffset - PicW); break;
        case hcaCenter: {
            const int64_t block = std::clamp<int64_t>(int64_t(m_ImageOffset) + PicW + TextW, INT32_MIN, INT32_MAX);
            x = roundEven((Wx - static_cast<double>(block)) / 2.0);
            break;
        }
        default: x = 0;
        }
        x += PressOffset;
        if (Pic->type == StdPicture::Icon) {
            const QImage icon = Pic->image.convertToFormat(QImage::Format_ARGB32).scaled(
                32, 32, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            if (m_Enabled) {
                QPainter p(&dc);
                p.drawImage(x, y, icon);
            } else {
                emboss(dc, icon, x, y);
            }
        } else {
            // Transparency keyed on the top-left pixel: every pixel of that colour, not
            // only the border, lets the background show.
            const QImage src = Pic->image.convertToFormat(QImage::Format_RGB32);
            const QRgb Key = src.pixel(0, 0);
            const int w = std::min(PicW, src.width()), h = std::min(PicH, src.height());
            QImage shape(w, h, QImage::Format_ARGB32);
            shape.fill(0);
            for (int sy = 0; sy < h; ++sy)
                for (int sx = 0; sx < w; ++sx)
                    if (src.pixel(sx, sy) != Key) shape.setPixel(sx, sy, src.pixel(sx, sy));
            if (m_Enabled) {
                for (int sy = 0; sy < h; ++sy)
                    for (int sx = 0; sx < w; ++sx) {
                        const int tx = x + sx, ty = y + sy;
                        if (qAlpha(shape.pixel(sx, sy)) && tx >= 0 && ty >= 0 && tx < W && ty < H)
                            dc.setPixel(tx, ty, shape.pixel(sx, sy));
                    }
            } else {
                emboss(dc, shape, x, y);
            }
        }
    }

    {  // DrawCaption
        const int y = roundEven((site_->heightTwips() - TextH) / 2.0 / tpy) + PressOffset;
        int x = 0;
        switch (m_HAlign) {
        case hcaLeft: x = Pic ? roundEven(add16(m_BorderOffset, m_ImageOffset) + PicWx) : m_BorderOffset; break;
        case hcaRight: x = roundEven(Wx - TextW - m_BorderOffset); break;
        case hcaCenter: x = roundEven((Wx - TextW + (Pic ? m_ImageOffset + PicWx : 0.0)) / 2.0); break;
        default: x = 0;
        }
        x += PressOffset;
        const ShownCaption shown = shownCaption(m_Caption);
        const QRgb color = (m_Style & hcsTextColor) && m_State == hcbHover ? TranslateColor(m_HighlightColor)
                                                                             : TranslateColor(m_ForeColor);
        auto draw = [&](QImage& target, QRgb c, int ox, int oy) {
            QPainter p(&target);
            p.setFont(font);
            p.setPen(QColor::fromRgb(c));
            p.drawText(QPoint(ox, oy + fm.ascent()), shown.text);
            if (shown.mnemonic >= 0) {
                const int ux = ox + fm.horizontalAdvance(shown.text.left(shown.mnemonic));
                const int uw = fm.horizontalAdvance(shown.text.mid(shown.mnemonic, 1));
                const int uy = oy + fm.ascent() + std::max(1, fm.underlinePos());
                p.fillRect(QRect(ux, uy, uw, std::max(1, fm.lineWidth())), QColor::fromRgb(c));
            }
        };
        if (m_Enabled) {
            draw(dc, color, x, y);
        } else {
            QImage shape(W + 2, H + 2, QImage::Format_ARGB32);
            shape.fill(0);
            draw(shape, qRgb(0, 0, 0), x, y);
            emboss(dc, shape, 0, 0);
        }
    }

    // DrawBorder
    int edge = 0;
    if (m_Style & hcsNoBorder) edge = 0;
    else if ((m_Style & hcsPopupBorder) && m_State == hcbNormal) edge = 0;
    else if (m_State == hcbNormal || m_State == hcbHover) edge = (m_Style & hcsThinBorder) ? BDR_RAISEDINNER : EDGE_RAISED;
    else if (m_State == hcbPressed) edge = (m_Style & hcsThinBorder) ? BDR_SUNKENINNER : EDGE_SUNKEN;
    if (edge) drawEdge(dc, Bounds, edge);

    if (m_HasFocus) {  // DrawFocus
        // A popup-border button shows its border while it has the focus.
        if ((m_Style & hcsPopupBorder) && m_State == hcbNormal)
            drawEdge(dc, Bounds, (m_Style & hcsThinBorder) ? BDR_RAISEDINNER : EDGE_RAISED);
        if (!(!m_HovPicture.isNothing() && (m_Style & hcsNoFocusRect)))
            drawFocusRect(dc, (m_Style & hcsNoFocusRect) ? Bounds : Bounds.adjusted(3, 3, -3, -3));
    }
    return dc;
}

void HoverCommand::Paint() {
    const KeepAlive hold(this);  // each of the paint's questions is a call into the host
    if (!attached()) return;
    const QImage image = Compose();
    // Nothing could be drawn: nothing is copied, and the surface keeps what it showed.
    if (image.isNull()) return;
    site_->present(image);
}

}  // namespace glimmerkey
