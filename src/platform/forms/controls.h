// The controls the game's windows are built from: picture boxes, labels, window
// timers and image lists. Positions are in the container's units: twips on a form,
// pixels inside a picture box.
#pragma once

#include "platform/surface.h"

#include <QLabel>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace platform::forms {

class Form;

// Scale of a container: 15 on a form (twips), 1 inside a picture box (pixels).
int containerScale(const QWidget* parent);
void placeControl(QWidget* w, int left, int top, int width, int height);

using MouseHandler = std::function<void(int button, int shift, double x, double y)>;

// A picture box: shows a Surface. With AutoRedraw (persistent) the box draws into its
// own image, which survives being covered; without it, drawing goes straight to the
// screen. Here both draw into the same image, which the widget shows.
class PictureBox : public QWidget {
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setBounds(int left, int top, int width, int height) { placeControl(this, left, top, width, height); }
    bool AutoRedraw = false;
    bool AutoSize = true;

    // Assigns the picture; with AutoSize the box takes its size. The image starts as it.
    void setPicture(const Surface& s);
    const Surface& picture() const { return picture_; }
    // The image shown; draw on it through the calls below (or call changed()).
    const Surface& image() const { return image_; }
    Surface& imageForDrawing() { return image_; }
    void changed() { update(); }
    // Freezes the current drawing as the picture (the image stays).
    void keepImageAsPicture() { picture_ = image_; }

    // Clears drawing back to the picture (or to the back colour without one).
    void Cls();
    void setBackColor(Pixel p);
    Pixel backColor() const { return back_; }
    // Sets the drawing area in pixels (for boxes without a picture).
    void setDrawSize(int w, int h);

    void blit(int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop op = Rop::Copy);
    void blit(int dx, int dy, const Surface& src, Rop op = Rop::Copy) {
        blit(dx, dy, src.width(), src.height(), src, 0, 0, op);
    }

    MouseHandler onMouseDown, onMouseUp, onMouseMove;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    Surface picture_;
    Surface image_;
    Pixel back_ = rgb(0, 0, 0);
};

// A label: text with a transparent or opaque background and mouse events.
class Label : public QLabel {
public:
    explicit Label(QWidget* parent = nullptr);
    void setBounds(int left, int top, int width, int height) { placeControl(this, left, top, width, height); }
    void setCaption(const QString& s) { setText(s); }
    QString caption() const { return text(); }
    void setForeColor(Pixel p);
    void setBackColor(Pixel p);
    void setTransparent(bool transparent);
    Pixel foreColor() const { return fore_; }

    MouseHandler onMouseDown, onMouseUp, onMouseMove;
    std::function<void()> onClick;
    std::function<void()> onLeave;

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void restyle();
    Pixel fore_ = rgb(0, 0, 0);
    Pixel back_ = rgb(0xF0, 0xF0, 0xF0);
    bool transparent_ = true;
};

// A window timer: calls onTimer every Interval ms while enabled. Under a virtual clock
// it runs on that clock, from the event pump, so tests stay deterministic.
class Timer {
public:
    explicit Timer(int intervalMs = 0, bool enabled = false);
    // A timer of a form: it stops when the form is unloaded, and its handler counts as
    // one of the form's.
    Timer(Form& owner, int intervalMs, bool enabled = false);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setInterval(int ms);
    int interval() const { return interval_; }
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    std::function<void()> onTimer;

    // The owner is going away before the timer (for Form).
    void detachFromOwner() { owner_ = nullptr; }

private:
    void restart();
    void fire();
    Form* owner_ = nullptr;
    void scheduleVirtual();
    int interval_;
    bool enabled_ = false;
    std::unique_ptr<QTimer> qt_;
    // Shared with the ticks scheduled on a virtual clock, which may outlive the timer.
    struct State {
        uint64_t generation = 0;
        bool running = false;
    };
    std::shared_ptr<State> state_;
};

// An image list: pictures found by 1-based index.
class ImageList {
public:
    // Loads folder/01.png ... folder/NN.png (count images); false when one is missing.
    bool loadFolder(const std::string& folder, int count);
    void add(Surface s) { images_.push_back(std::move(s)); }
    int count() const { return static_cast<int>(images_.size()); }
    // Image `index` (1-based); a null surface when out of range.
    const Surface& ListImages(int index) const;

private:
    std::vector<Surface> images_;
};

}  // namespace platform::forms
