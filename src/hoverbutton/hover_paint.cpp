// Drawing the hover button: the whole control as far as its window shows it, off screen,
// then one copy to the surface, so a repaint never shows a half-drawn button. Work and
// memory follow the part on view, never the size a layout stored.
//
// Positions are worked out in unrounded pixels and rounded once, halves to even, so a
// caption sits where the font's own measurements put it at any size. Sums of the 16-bit
// offsets are taken wide and clamped: a layout with a huge offset draws its content off
// the button instead of failing to draw at all.
#include "hoverbutton/hover_paint.h"

#include "hoverbutton/hover_command.h"
#include "hoverbutton/translate_color.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace glimmerkey {

std::atomic<int64_t> g_paintImagePixels{0};

namespace {

// Every image a paint draws on is made here, so its cost is counted.
QImage paintImage(int w, int h, QImage::Format format) {
    QImage img(w, h, format);
    if (!img.isNull()) g_paintImagePixels += int64_t(w) * h;
    return img;
}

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

// The part of the button a paint draws on: an image of the part on view, addressed in
// the button's own pixels, so every position (and the focus rectangle's dotted phase)
// is worked out as for the whole button.
struct Canvas {
    QImage img;
    QRect area;  // the button's pixels the image holds

    bool holds(int x, int y) const { return area.contains(x, y); }
    QRgb pixel(int x, int y) const { return img.pixel(x - area.left(), y - area.top()); }
    void setPixel(int x, int y, QRgb c) { img.setPixel(x - area.left(), y - area.top(), c); }
    // A point of the button in the image's own coordinates, for the drawing engine.
    QPoint local(int x, int y) const { return {x - area.left(), y - area.top()}; }
};

// Each line runs over the part of it that lies on the canvas only: a ring may be far
// larger than anything that can be shown.
void hline(Canvas& dc, int x0, int x1, int y, QRgb c) {
    if (y < dc.area.top() || y > dc.area.bottom()) return;
    for (int x = std::max(x0, dc.area.left()), end = std::min(x1, dc.area.right()); x <= end; ++x)
        dc.setPixel(x, y, c);
}
void vline(Canvas& dc, int x, int y0, int y1, QRgb c) {
    if (x < dc.area.left() || x > dc.area.right()) return;
    for (int y = std::max(y0, dc.area.top()), end = std::min(y1, dc.area.bottom()); y <= end; ++y)
        dc.setPixel(x, y, c);
}

void ring(Canvas& dc, QRect r, QRgb topLeft, QRgb bottomRight) {
    const int l = r.left(), t = r.top(), rr = r.left() + r.width() - 1, b = r.top() + r.height() - 1;
    hline(dc, l, rr - 1, t, topLeft);
    vline(dc, l, t, b - 1, topLeft);
    hline(dc, l, rr, b, bottomRight);
    vline(dc, rr, t, b, bottomRight);
}

void drawEdge(Canvas& dc, QRect bounds, int edge) {
    const QRgb light = SystemColor(COLOR_3DLIGHT), dark = SystemColor(COLOR_3DDKSHADOW);
    const QRgb hilight = SystemColor(COLOR_BTNHIGHLIGHT), shadow = SystemColor(COLOR_BTNSHADOW);
    QRect r = bounds;
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        if (edge & BDR_RAISEDOUTER) ring(dc, r, light, dark);
        else ring(dc, r, shadow, hilight);
        r.adjust(1, 1, -1, -1);
    }
    if (edge & BDR_RAISEDINNER) ring(dc, r, hilight, shadow);
    else if (edge & BDR_SUNKENINNER) ring(dc, r, dark, light);
}

// The dotted focus rectangle: every other pixel of the outline inverted.
void drawFocusRect(Canvas& dc, QRect r) {
    if (r.width() <= 0 || r.height() <= 0) return;
    const int l = r.left(), t = r.top(), rr = r.left() + r.width() - 1, b = r.top() + r.height() - 1;
    auto flip = [&](int x, int y) {
        if (dc.holds(x, y) && ((x + y) & 1) == 0) dc.setPixel(x, y, dc.pixel(x, y) ^ 0x00FFFFFFu);
    };
    for (int x = std::max(l, dc.area.left()), end = std::min(rr, dc.area.right()); x <= end; ++x) {
        flip(x, t);
        if (b != t) flip(x, b);
    }
    for (int y = std::max(t + 1, dc.area.top()), end = std::min(b - 1, dc.area.bottom()); y <= end; ++y) {
        flip(l, y);
        if (rr != l) flip(rr, y);
    }
}

// A disabled picture or caption is drawn embossed: the shape once in the highlight colour
// one pixel down and right, then in the shadow colour in place.
void emboss(Canvas& dc, const QImage& shape, int x, int y) {
    const QRgb hilight = SystemColor(COLOR_BTNHIGHLIGHT), shadow = SystemColor(COLOR_BTNSHADOW);
    for (int pass = 0; pass < 2; ++pass) {
        const int d = pass == 0 ? 1 : 0;
        for (int sy = 0; sy < shape.height(); ++sy)
            for (int sx = 0; sx < shape.width(); ++sx) {
                if (qAlpha(shape.pixel(sx, sy)) < 128) continue;
                const int tx = x + sx + d, ty = y + sy + d;
                if (dc.holds(tx, ty)) dc.setPixel(tx, ty, pass == 0 ? hilight : shadow);
            }
    }
}

// Whether the image library takes a w by h picture at all, asked without making one.
bool imageSizeTaken(int w, int h) {
    static const uchar probe[4] = {};
    return !QImage(probe, w, h, QImage::Format_RGB32).isNull();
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
    // A button too large for any image (or of no size) has nothing to draw on: the paint
    // ends here rather than walking its nominal bounds.
    if (!imageSizeTaken(W, H)) return {};
    const QRect Bounds(0, 0, W, H);
    // Only the part of the button its window shows is drawn, so a paint costs what that
    // part costs whatever size a layout stored.
    Canvas dc;
    dc.area = Bounds & site_->visibleArea();
    if (dc.area.isEmpty()) return {};
    dc.img = paintImage(dc.area.width(), dc.area.height(), QImage::Format_RGB32);
    if (dc.img.isNull()) return {};
    dc.img.setOffset(dc.area.topLeft());
    dc.img.fill(qRgb(0, 0, 0));
    const int PressOffset = m_State == hcbPressed ? ((m_Style & hcsThinBorder) ? 1 : 2) : 0;
    const QPoint pressed = dc.local(PressOffset, PressOffset);

    // Background.
    if (m_State == hcbHover && (m_Style & hcsHighlightBG)) {
        dc.img.fill(TranslateColor(m_HighlightColor));
    } else if (m_BGPicture.isNothing() && m_GrabBG) {
        QVariant left, top;
        site_->extenderGet("Left", left);
        site_->extenderGet("Top", top);
        const QImage parent = site_->parentImage();
        QPainter p(&dc.img);
        p.drawImage(pressed, parent, QRect(roundEven(left.toDouble() / tpx), roundEven(top.toDouble() / tpy), W, H));
    } else if (m_BGPicture.isNothing()) {
        dc.img.fill(TranslateColor(m_BackColor));
    } else {
        QPainter p(&dc.img);
        p.setBrushOrigin(pressed);
        p.fillRect(dc.img.rect(), QBrush(m_BGPicture.image));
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
                QPainter p(&dc.img);
                p.drawImage(dc.local(x, y), icon);
            } else {
                emboss(dc, icon, x, y);
            }
        } else {
            // Transparency keyed on the top-left pixel: every pixel of that colour, not
            // only the border, lets the background show.
            const QImage src = Pic->image.convertToFormat(QImage::Format_RGB32);
            const QRgb Key = src.pixel(0, 0);
            const int w = std::min(PicW, src.width()), h = std::min(PicH, src.height());
            QImage shape = paintImage(w, h, QImage::Format_ARGB32);
            shape.fill(0);
            for (int sy = 0; sy < h; ++sy)
                for (int sx = 0; sx < w; ++sx)
                    if (src.pixel(sx, sy) != Key) shape.setPixel(sx, sy, src.pixel(sx, sy));
            if (m_Enabled) {
                for (int sy = 0; sy < h; ++sy)
                    for (int sx = 0; sx < w; ++sx) {
                        const int tx = x + sx, ty = y + sy;
                        if (qAlpha(shape.pixel(sx, sy)) && dc.holds(tx, ty)) dc.setPixel(tx, ty, shape.pixel(sx, sy));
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
        auto draw = [&](QImage& target, QRgb c, QPoint o) {
            const int ox = o.x(), oy = o.y();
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
        // Where the caption can leave ink: its measured box, with a line height around it
        // for overhangs and decorations. Nothing is drawn of a caption far off the view.
        const int margin = fm.height();
        const QRect box = QRect(x, y, fm.horizontalAdvance(shown.text), fm.height())
                              .united(fm.boundingRect(shown.text).translated(x, y + fm.ascent()))
                              .adjusted(-margin, -margin, margin, margin);
        if (m_Enabled) {
            if (box.intersects(dc.area)) draw(dc.img, color, dc.local(x, y));
        } else {
            // The embossed caption is made as a shape over the caption's own box, as far as
            // it lies on the button (and one pixel around it, for the highlight's offset)
            // and on the view (and one pixel above and left of it, for the same).
            const QRect part = box & QRect(0, 0, W + 2, H + 2) & dc.area.adjusted(-1, -1, 0, 0);
            if (!part.isEmpty()) {
                QImage shape = paintImage(part.width(), part.height(), QImage::Format_ARGB32);
                shape.fill(0);
                draw(shape, qRgb(0, 0, 0), QPoint(x - part.left(), y - part.top()));
                emboss(dc, shape, part.left(), part.top());
            }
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
    return dc.img;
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
