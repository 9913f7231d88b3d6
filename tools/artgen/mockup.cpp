// A composed game screen built from the generated pictures, the way the game
// copies them together: for judging the set as a whole, not shipped.
#include "artgen.h"

#include <QPainter>

namespace artgen {

namespace {

// Sprite drawing as the game does it: destination AND mask, then OR sprite.
void andOr(QImage& dest, int x0, int y0, const Sprite& s)
{
    // Per channel, a mask of ff with a sprite value of 00 keeps the board, and a mask of 00
    // replaces it with the sprite's value. With ff and 40 the two are ORed together, so the
    // board's bits still show.
    for (int y = 0; y < s.image.height(); ++y)
        for (int x = 0; x < s.image.width(); ++x) {
            const int dx = x0 + x, dy = y0 + y;
            // Pixels outside dest are skipped, so a sprite may hang over any edge; pixel() and
            // setPixel() need valid coordinates.
            if (dx < 0 || dy < 0 || dx >= dest.width() || dy >= dest.height())
                continue;
            const QRgb d = dest.pixel(dx, dy) & s.mask.pixel(x, y);
            // The AND and OR run over the alpha byte as well, so it is set back to ff here.
            dest.setPixel(dx, dy, (d | s.image.pixel(x, y)) | 0xff000000u);
        }
}

// A null from means the whole of src. The painter lives only for this call, which leaves dest free
// for the direct pixel access in andOr afterwards.
void blit(QImage& dest, int x, int y, const QImage& src, QRect from = QRect())
{
    QPainter p(&dest);
    p.drawImage(QPoint(x, y), src, from.isNull() ? src.rect() : from);
}

}  // namespace

QImage paintMockup(const QImage& scene, const Placement& at, const Palette& pal,
                   const QImage& tiles, bool grid, QPoint infoAt)
{
    // Drawing goes to this copy. The scene stays untouched, because the frame and the panels below
    // are cut from the bare background.
    QImage screen = scene.convertToFormat(QImage::Format_RGB32);
    blit(screen, at.frame.x(), at.frame.y(), paintFrame(pal, scene.copy(QRect(at.frame, QSize(230, 509)))));

    // A board late in a game: a ragged stack, a falling block, bubbles and
    // both text sprites.
    QImage board = paintBoard(pal, grid).convertToFormat(QImage::Format_RGB32);
    Rng rng(7);
    // The chance of a tile grows from 0.25 in row 15 to 0.81 in row 23. Column 6 stays empty from
    // row 18 down, which leaves a well in the stack.
    for (int row = 15; row < 24; ++row)
        for (int col = 0; col < 10; ++col)
            if (rng.uniform() < 0.25 + 0.07 * (row - 15) && !(col == 6 && row > 17)) {
                const int c = rng.below(12);
                blit(board, col * 20, row * 20, tiles, QRect(c * 20, 0, 20, 20));
            }
    // Board cells, not pixels: three across in row 7 and the stem below the middle one.
    const QPoint piece[4] = {{3, 7}, {4, 7}, {5, 7}, {4, 8}};
    for (const QPoint& c : piece)
        blit(board, c.x() * 20, c.y() * 20, tiles, QRect(9 * 20, 0, 20, 20));
    for (int i = 0; i < 14; ++i)
        andOr(board, 60 + rng.below(60), 120 + rng.below(40), paintBubble(1 + rng.below(4)));
    for (int i = 0; i < 30; ++i)
        andOr(board, rng.below(190), 250 + rng.below(60), paintBubble(1 + rng.below(4)));
    andOr(board, 49, 60 - 17, paintLevelUp());
    andOr(board, 14, 200, paintGameOver());
    // The board goes in last, with its bubbles and texts already on it. Ten columns of 20 pixels
    // make 200, which leaves 15 on each side of the 230-pixel frame.
    blit(screen, at.frame.x() + 15, at.frame.y() + 15, board);

    // Returns a separate image; the tiles and digits are drawn on it in panel coordinates before
    // it is copied to the screen.
    auto panel = [&](PanelKind kind, QPoint pos) {
        const QSize size(128, kind == PanelKind::Next ? 158 : 94);
        QImage img = paintPanel(pal, kind, scene.copy(QRect(pos, size))).convertToFormat(QImage::Format_RGB32);
        return img;
    };
    QImage next = panel(PanelKind::Next, at.next);
    const QPoint l[4] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}};
    for (const QPoint& c : l)
        blit(next, 33 + c.x() * 20, 73 + c.y() * 20, tiles, QRect(8 * 20, 0, 20, 20));
    blit(screen, at.next.x(), at.next.y(), next);

    QImage score = panel(PanelKind::Score, at.score);
    const int scoreDigits[5] = {1, 2, 3, 4, 5};
    for (int i = 0; i < 5; ++i)
        blit(score, 31 + 14 * i, 50, paintDigit(scoreDigits[i]));
    blit(screen, at.score.x(), at.score.y(), score);

    QImage level = panel(PanelKind::Level, at.level);
    // Digits advance by 14 pixels. Two digits start at 49 and a single one at 56, half a step
    // further right, which keeps both about the same centre.
    blit(level, 49, 50, paintDigit(1));
    blit(level, 63, 50, paintDigit(2));
    blit(screen, at.level.x(), at.level.y(), level);
    QImage lines = panel(PanelKind::Lines, at.lines);
    blit(lines, 56, 50, paintDigit(7));
    blit(screen, at.lines.x(), at.lines.y(), lines);

    // The info rows the window lays over the background.
    QPainter p(&screen);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = letterFont(false);
    f.setPixelSize(13);
    p.setFont(f);
    const char* rows[][2] = {{"Time Elapsed:", "00:03:12"}, {"Player:", "Marina"}, {"Difficulty:", "Normal"},
                             {"Control:", "Keyboard"}, {"Minimum High Score:", "1"}};
    for (int i = 0; i < 5; ++i) {
        // drawText takes the baseline, so 13 pixels, the font's size, are added to make infoAt
        // roughly the top of the first row. The rows are 23 pixels apart.
        const QPoint at0 = infoAt + QPoint(0, 23 * i + 13);
        p.setPen(QColor(255, 255, 255));
        p.drawText(at0, QString::fromLatin1(rows[i][0]));
        p.setPen(QColor(255, 255, 128));
        // The value starts 6 pixels after the measured end of its own label, so the values do not
        // line up in a column.
        p.drawText(at0 + QPoint(p.fontMetrics().horizontalAdvance(QString::fromLatin1(rows[i][0])) + 6, 0),
                   QString::fromLatin1(rows[i][1]));
    }
    p.end();
    return screen;
}

}  // namespace artgen
