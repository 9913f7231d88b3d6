// The pictures of the front end's hover buttons: small pixel-art glyphs on a flat key
// colour. The button draws every pixel of its picture's top-left colour as transparent,
// so each glyph sits on a colour it never uses itself, and is drawn without smoothing:
// a blended edge pixel would be neither key nor glyph and show as a fringe.
#include "artgen.h"

#include <QPainter>

namespace artgen {

namespace {

const QColor kKey(255, 0, 255);  // magenta: no glyph uses it

QImage canvas(int w, int h, const QColor& key = kKey)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(key);
    return img;
}

void px(QImage& img, int x, int y, const QColor& c)
{
    if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
        img.setPixel(x, y, c.rgb());
}

void rect(QImage& img, int x, int y, int w, int h, const QColor& c)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) px(img, i, j, c);
}

void frame(QImage& img, int x, int y, int w, int h, const QColor& c)
{
    for (int i = x; i < x + w; ++i) { px(img, i, y, c); px(img, i, y + h - 1, c); }
    for (int j = y; j < y + h; ++j) { px(img, x, j, c); px(img, x + w - 1, j, c); }
}

// Rows of a glyph: '#' outline colour, '+' fill, '.' key, other letters from `extra`.
void glyph(QImage& img, int ox, int oy, std::initializer_list<const char*> rows, const QColor& ink,
           const QColor& fill, const QColor& extra = QColor())
{
    int y = oy;
    for (const char* row : rows) {
        for (int x = 0; row[x]; ++x) {
            if (row[x] == '#') px(img, ox + x, y, ink);
            else if (row[x] == '+') px(img, ox + x, y, fill);
            else if (row[x] == 'o') px(img, ox + x, y, extra);
        }
        ++y;
    }
}

}  // namespace

// 11 x 11: a shaded blue ball on black (black is the key colour).
QImage paintButtonBall()
{
    QImage img = canvas(11, 11, Qt::black);
    const double cx = 5.0, cy = 5.0, r = 5.2;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) {
            const double dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy > r * r) continue;
            // Light from the top left.
            const double lx = x - 3.2, ly = y - 3.0;
            const double t = clamp01(1.0 - std::sqrt(lx * lx + ly * ly) / 8.5);
            QColor c = mix(QColor(10, 40, 150), QColor(120, 180, 255), t);
            if (lx * lx + ly * ly < 2.0) c = QColor(225, 240, 255);
            px(img, x, y, c);
        }
    return img;
}

// 14 x 15: a blue question mark with a dark outline.
QImage paintButtonQuestion()
{
    QImage img = canvas(14, 15);
    glyph(img, 0, 0,
          {"...######...",
           "..#++++++#..",
           ".#++####++#.",
           ".#+#....#++#",
           ".###....#++#",
           "........#++#",
           ".......#++#.",
           "......#++#..",
           ".....#++#...",
           ".....#++#...",
           ".....####...",
           "............",
           ".....####...",
           ".....#++#...",
           ".....####..."},
          QColor(16, 32, 96), QColor(40, 110, 230));
    return img;
}

// 16 x 16: a form (a small window with fields) and a pen across it.
QImage paintButtonForm()
{
    QImage img = canvas(16, 16);
    rect(img, 0, 1, 12, 14, QColor(255, 255, 255));
    frame(img, 0, 1, 12, 14, QColor(64, 64, 64));
    rect(img, 1, 2, 10, 2, QColor(20, 60, 160));
    for (int row : {6, 9, 12}) {
        rect(img, 2, row, 3, 1, QColor(96, 96, 96));
        rect(img, 6, row, 4, 1, QColor(160, 160, 160));
    }
    // The pen, from top right down to the left.
    for (int i = 0; i < 9; ++i) {
        px(img, 15 - i, 2 + i, QColor(40, 40, 40));
        px(img, 14 - i, 2 + i, QColor(230, 180, 40));
        px(img, 14 - i, 1 + i, QColor(40, 40, 40));
    }
    px(img, 6, 11, QColor(40, 40, 40));
    px(img, 5, 12, QColor(20, 20, 20));
    return img;
}

// 16 x 16: a list window: a title bar and rows with bullets.
QImage paintButtonList()
{
    QImage img = canvas(16, 16);
    rect(img, 1, 1, 15, 15, QColor(255, 255, 255));
    frame(img, 1, 1, 15, 15, QColor(64, 64, 64));
    rect(img, 2, 2, 13, 3, QColor(20, 60, 160));
    rect(img, 11, 3, 3, 1, QColor(255, 255, 255));
    for (int row = 7; row <= 13; row += 2) {
        px(img, 4, row, QColor(200, 40, 40));
        rect(img, 6, row, 7, 1, QColor(70, 70, 70));
    }
    return img;
}

// 23 x 25: an open door in its frame, with an arrow walking out of it.
QImage paintButtonDoor()
{
    QImage img = canvas(23, 25);
    const QColor frameC(90, 60, 30), inside(30, 24, 20), wood(170, 110, 50), woodDark(120, 75, 30);
    rect(img, 8, 1, 14, 23, frameC);
    rect(img, 10, 3, 10, 21, inside);
    // The door swung open towards the viewer: a parallelogram on the left of the frame.
    for (int x = 0; x < 7; ++x) {
        const int top = 3 - x / 3, bottom = 23 + x / 3;
        for (int y = top; y <= bottom && y < 25; ++y) px(img, 9 - x, y, x == 0 || x == 6 ? woodDark : wood);
    }
    px(img, 4, 13, QColor(240, 210, 60));
    // The arrow, pointing out of the door to the left.
    const QColor arrow(20, 160, 40), arrowDark(10, 90, 20);
    rect(img, 5, 11, 13, 3, arrow);
    for (int x = 5; x < 18; ++x) px(img, x, 14, arrowDark);
    for (int i = 0; i < 5; ++i) {
        rect(img, 1 + i, 12 - i, 1, 2 * i + 1, arrow);
        px(img, 1 + i, 13 + i, arrowDark);
    }
    return img;
}

// 16 x 15: a green tick.
QImage paintButtonTick()
{
    QImage img = canvas(16, 15);
    glyph(img, 0, 0,
          {"..............##",
           ".............#+#",
           "............#++#",
           "...........#++#.",
           "..........#++#..",
           ".........#++#...",
           ".##.....#++#....",
           "#++#...#++#.....",
           "#+++#.#++#......",
           ".#+++#++#.......",
           "..#+++++#.......",
           "...#+++#........",
           "....#+#.........",
           ".....#..........",
           "................"},
          QColor(10, 80, 20), QColor(40, 190, 60));
    return img;
}

// 34 x 34: a printer with a sheet coming out, kept as an 8-bit palette picture.
QImage paintButtonPrinter()
{
    QImage img = canvas(34, 34);
    const QColor outline(40, 40, 48), body(200, 200, 196), bodyDark(140, 140, 136), paper(255, 255, 255),
        slot(60, 60, 64), led(40, 200, 60), text(90, 90, 160);
    // The sheet waiting at the back.
    rect(img, 9, 2, 16, 12, paper);
    frame(img, 9, 2, 16, 12, outline);
    for (int row = 5; row <= 11; row += 2) rect(img, 11, row, 10, 1, text);
    // The body.
    rect(img, 2, 13, 30, 12, body);
    frame(img, 2, 13, 30, 12, outline);
    rect(img, 3, 21, 28, 3, bodyDark);
    rect(img, 6, 16, 22, 2, slot);
    px(img, 27, 20, led);
    px(img, 28, 20, led);
    // The printed sheet coming out at the front.
    rect(img, 8, 24, 18, 8, paper);
    frame(img, 8, 24, 18, 8, outline);
    for (int row = 26; row <= 29; row += 3) rect(img, 10, row, 12, 1, text);
    return img.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
}

}  // namespace artgen
