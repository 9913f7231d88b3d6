// A picture box: shows a picture and is drawn on in pixels, persistently or directly
// (canvas.h). A box larger than its picture shows its back colour around it.
//
// Its scale (`ScaleMode`) is pixels, as the game draws, or twips: the units of the
// controls it holds and of its mouse positions.
#pragma once

#include "platform/forms/canvas.h"
#include "platform/forms/control.h"
#include "platform/forms/property.h"

#include <QWidget>

namespace platform::forms {

enum ScaleModeCode : int { vbTwips = 1, vbPixels = 3 };

class PictureBox : public ControlWidget<QWidget> {
    Canvas canvas_{this, rgb(0, 0, 0)};

public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Persistent drawing (see canvas.h); assigning it switches at once.
    Property<Canvas, bool, &Canvas::autoRedraw, &Canvas::setAutoRedraw> AutoRedraw{&canvas_};
    bool AutoSize = true;

    // Assigns the picture; with AutoSize the box takes its size. Both layers start as it.
    void setPicture(const Surface& s);
    const Surface& picture() const { return canvas_.picture(); }
    // Where drawing goes now, and what a copy from the box reads: the persistent
    // picture while AutoRedraw is on, else the screen.
    const Surface& image() const { return canvas_.image(); }
    Surface& imageForDrawing() { return canvas_.target(); }
    void changed() { canvas_.changed(); }

    // Clears drawing: while persistent back to the assigned picture, while direct back
    // to the persistent picture.
    void Cls() { canvas_.Cls(); }
    void setBackColor(Pixel p) override { canvas_.setBackColor(p); }
    Pixel backColor() const override { return canvas_.backColor(); }
    // Sets the drawing area in pixels (for boxes without a picture).
    void setDrawSize(int w, int h);

    void blit(int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop op = Rop::Copy) {
        canvas_.blit(dx, dy, w, h, src, sx, sy, op);
    }
    void blit(int dx, int dy, const Surface& src, Rop op = Rop::Copy) {
        blit(dx, dy, src.width(), src.height(), src, 0, 0, op);
    }
    void blitRects(const std::vector<QRect>& rects, const Surface& src) { canvas_.blitRects(rects, src); }
    // Draws the whole of `src` scaled into the w x h rectangle at (x, y).
    void PaintPicture(const Surface& src, int x, int y, int w, int h) { canvas_.paintPicture(src, x, y, w, h); }

    // vbPixels (the default) or vbTwips. Controls already inside keep their place.
    int scaleMode() const { return containerScale(this) == 1 ? vbPixels : vbTwips; }
    void setScaleMode(int mode) { setProperty(kTwipsContainer, mode == vbTwips); }
    Property<PictureBox, int, &PictureBox::scaleMode, &PictureBox::setScaleMode> ScaleMode{this};

protected:
    void paintEvent(QPaintEvent*) override;
    double mouseScale() const override { return containerScale(this); }
};

}  // namespace platform::forms
