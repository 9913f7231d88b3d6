// The drawing model of picture boxes and forms: a persistent picture and the screen.
//
// With AutoRedraw (persistent) drawing goes to the persistent picture, which is also
// what the window shows and repaints from. Without it (direct) drawing goes straight
// to the screen and the persistent picture stays as it was. Cls while persistent resets
// the persistent picture to the assigned picture on the back colour; while direct it
// resets the screen to the persistent picture. Switching persistence off keeps what
// was drawn as the picture the screen falls back to: the game freezes its panels this
// way around a modal window and the final board survives until the next game's
// dissolve. Reads (a copy from the box) come from where drawing goes.
#pragma once

#include "platform/surface.h"

#include <QRect>

#include <vector>

class QWidget;
class QPainter;
class QRegion;

namespace platform::forms {

class Canvas {
public:
    // `owner` is the widget whose client area this is; its size is the drawing area.
    explicit Canvas(QWidget* owner, Pixel back);

    // The assigned picture: drawn at the top-left corner on the back colour, it resets
    // both layers. A null surface removes it.
    void setPicture(const Surface& s);
    const Surface& picture() const { return picture_; }
    void setBackColor(Pixel p);
    Pixel backColor() const { return back_; }

    bool autoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool on);

    // Where drawing goes now; call changed() with the rectangle drawn on.
    Surface& target();
    const Surface& image() const;
    void changed(const QRect& r);
    void changed();

    void Cls();
    void blit(int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop op);
    // Copies each rectangle of `src` to the same place and shows them all at once, in
    // one repaint (near ones as one rectangle): an animation frame of many small
    // changes is one paint, not one per rectangle on the loop's next pass.
    void blitRects(const std::vector<QRect>& rects, const Surface& src);
    // Draws the whole of `src` scaled to the w x h rectangle at (x, y).
    void paintPicture(const Surface& src, int x, int y, int w, int h);

    // Paints the shown layer into the widget (from its paint event).
    void paint(QPainter& p, const QRegion& region) const;

private:
    // Follows the owner's size: kept pixels stay, new area takes the back colour.
    void sync() const;
    Surface background() const;
    QWidget* owner_;
    Pixel back_;
    Surface picture_;
    mutable Surface persistent_;
    mutable Surface screen_;
    bool autoRedraw_ = false;
};

}  // namespace platform::forms
