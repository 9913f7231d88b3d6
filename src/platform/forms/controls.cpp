/*
 * Draws, places and wires up the simple controls of a window, and runs its timers. A picture box
 * draws into an off-screen image that painting only copies out, so each change to that image is
 * followed by an update(). Mouse events go to optional handlers, with positions in pixels from a
 * picture box and in the container's own unit from a label. A timer runs on a QTimer or, under a
 * virtual clock, on a chain of callbacks that a shared generation number can cut off.
 */
#include "platform/forms/controls.h"

#include "platform/clock.h"
#include "platform/forms/form.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cstdio>

namespace platform::forms {

// Units per pixel inside the parent: twips on a Form, plain pixels in anything else, a null parent
// included.
int containerScale(const QWidget* parent) {
    return dynamic_cast<const Form*>(parent) ? TwipsPerPixel : 1;
}

void placeControl(QWidget* w, int left, int top, int width, int height) {
    const int s = containerScale(w->parentWidget());
    auto px = [s](int v) { return s == 1 ? v : twipsToPixels(v); };
    w->setGeometry(px(left), px(top), px(width), px(height));
}

namespace {
double toContainer(const QWidget* w, double px) { return px * containerScale(w->parentWidget()); }
}  // namespace

// --- PictureBox

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

// picture_ is what Cls brings back, image_ what blit draws on. A null surface leaves the widget's
// size alone, even with AutoSize.
void PictureBox::setPicture(const Surface& s) {
    picture_ = s;
    image_ = s;
    if (AutoSize && !s.isNull()) resize(s.width(), s.height());
    update();
}

// The picture returns only while the drawing still has its size: with a 100x50 picture and
// setDrawSize(200, 50), the 200x50 drawing is filled with back_ instead.
void PictureBox::Cls() {
    if (!picture_.isNull() && picture_.width() == image_.width() &&
        picture_.height() == image_.height())
        image_ = picture_;
    else
        image_.fill(back_);
    update();
}

// Without a picture the new colour wipes the drawing at once; with one, the drawing stays as it
// is.
void PictureBox::setBackColor(Pixel p) {
    back_ = p;
    if (picture_.isNull()) Cls();
}

void PictureBox::setDrawSize(int w, int h) {
    image_.resize(w, h, back_);
    if (AutoSize) resize(w, h);
    update();
}

void PictureBox::blit(int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop op) {
    image_.blit(dx, dy, w, h, src, sx, sy, op);
    update(QRect(dx, dy, w, h));
}

void PictureBox::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (image_.isNull()) {
        p.fillRect(e->rect(), QColor::fromRgb(back_));
        return;
    }
    // Source and target are the same rectangle, so just the exposed part is copied, unscaled.
    p.drawImage(e->rect().topLeft(), image_.asImage(), e->rect());
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
    // An ignored event travels on to the parent widget, so a picture without a handler lets it
    // through.
    if (onMouseDown) onMouseDown(mouseButtons(e->button()), mouseShift(e->modifiers()), e->position().x(), e->position().y());
    else e->ignore();
}
void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
    if (onMouseUp) onMouseUp(mouseButtons(e->button()), mouseShift(e->modifiers()), e->position().x(), e->position().y());
    else e->ignore();
}
void PictureBox::mouseMoveEvent(QMouseEvent* e) {
    if (onMouseMove) onMouseMove(mouseButtons(e->buttons()), mouseShift(e->modifiers()), e->position().x(), e->position().y());
    else e->ignore();
}

// --- Label

Label::Label(QWidget* parent) : QLabel(parent) {
    // A caption is text as typed: a player's name with markup in it shows its markup.
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    restyle();
}

void Label::setForeColor(Pixel p) { fore_ = p; restyle(); }
void Label::setBackColor(Pixel p) { back_ = p; restyle(); }
void Label::setTransparent(bool t) { transparent_ = t; restyle(); }

// The masks drop the top byte, since the sheet takes six hex digits: 0xFF102030 becomes #102030.
void Label::restyle() {
    char buf[96];
    std::snprintf(buf, sizeof buf, "QLabel { color: #%06x; background: %s; }",
                  fore_ & 0xFFFFFFu, transparent_ ? "transparent" : "");
    QString style = QString::fromLatin1(buf);
    if (!transparent_) {
        std::snprintf(buf, sizeof buf, "QLabel { color: #%06x; background: #%06x; }",
                      fore_ & 0xFFFFFFu, back_ & 0xFFFFFFu);
        style = QString::fromLatin1(buf);
    }
    setStyleSheet(style);
}

void Label::mousePressEvent(QMouseEvent* e) {
    if (onMouseDown) onMouseDown(mouseButtons(e->button()), mouseShift(e->modifiers()),
                                 toContainer(this, e->position().x()), toContainer(this, e->position().y()));
}
void Label::mouseReleaseEvent(QMouseEvent* e) {
    if (onMouseUp) onMouseUp(mouseButtons(e->button()), mouseShift(e->modifiers()),
                             toContainer(this, e->position().x()), toContainer(this, e->position().y()));
    // The press made this label the mouse grabber, so a release outside arrives here too; the rect
    // test keeps it from being a click. Click follows MouseUp.
    if (onClick && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) onClick();
}
void Label::mouseMoveEvent(QMouseEvent* e) {
    if (onMouseMove) onMouseMove(mouseButtons(e->buttons()), mouseShift(e->modifiers()),
                                 toContainer(this, e->position().x()), toContainer(this, e->position().y()));
}
void Label::leaveEvent(QEvent*) {
    if (onLeave) onLeave();
}

// --- Timer

Timer::Timer(int intervalMs, bool enabled)
    : interval_(intervalMs), state_(std::make_shared<State>()) {
    setEnabled(enabled);
}

Timer::Timer(Form& owner, int intervalMs, bool enabled)
    : owner_(&owner), interval_(intervalMs), state_(std::make_shared<State>()) {
    owner.addTimer(this);
    setEnabled(enabled);
}

// Callbacks still queued in the virtual clock hold state_ themselves, so they can read the new
// generation and return without touching the destroyed timer.
Timer::~Timer() {
    ++state_->generation;
    if (owner_) owner_->removeTimer(this);
}

void Timer::fire() {
    if (!onTimer) return;
    if (!owner_) {
        onTimer();
        return;
    }
    Form::HandlerScope h(owner_);
    onTimer();
}

void Timer::setInterval(int ms) {
    interval_ = ms;
    if (enabled_) restart();
}

// Setting the same value again does not restart a running countdown, whereas setInterval does.
void Timer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    restart();
}

// Cancels both kinds of pending tick, then begins a full interval if the timer may run.
void Timer::restart() {
    ++state_->generation;
    if (qt_) qt_->stop();
    // An interval of 0 keeps a window timer from firing, even when enabled.
    if (!enabled_ || interval_ <= 0) return;
    if (clock().isVirtual()) {
        scheduleVirtual();
        return;
    }
    if (!qt_) {
        qt_ = std::make_unique<QTimer>();
        qt_->setTimerType(Qt::PreciseTimer);
        QObject::connect(qt_.get(), &QTimer::timeout, [this] { fire(); });
    }
    qt_->start(interval_);
}

void Timer::scheduleVirtual() {
    auto state = state_;
    const uint64_t mine = state->generation;
    static_cast<VirtualClock&>(clock()).after(static_cast<uint32_t>(interval_), [this, state, mine] {
        if (state->generation != mine) return;  // disabled, restarted or destroyed meanwhile
        // Queued before the handler runs, so a skipped tick doesn't end the chain. If the handler
        // disables the timer, restart() raises the generation, say from 1 to 2, and this next
        // callback, still holding 1, returns at the check.
        scheduleVirtual();
        // A window timer does not fire into its own handler while that handler lets
        // events run: the tick is skipped, as the system's timers do.
        if (state->running || !onTimer) return;
        state->running = true;
        fire();
        state->running = false;
    });
}

// --- ImageList

bool ImageList::loadFolder(const std::string& folder, int count) {
    images_.clear();
    bool ok = true;
    for (int i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "/%02d.png", i);
        Surface s = Surface::load(folder + name);
        if (s.isNull()) ok = false;
        // A failed load still takes its place: with 03.png missing, index 4 remains 04.png.
        images_.push_back(std::move(s));
    }
    return ok;
}

// Indexes start at 1; 0 or count() + 1 gives a shared null surface. The reference lasts until the
// next loadFolder.
const Surface& ImageList::ListImages(int index) const {
    static const Surface none;
    if (index < 1 || index > count()) return none;
    return images_[static_cast<size_t>(index - 1)];
}

}  // namespace platform::forms
