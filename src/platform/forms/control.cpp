/*
 * Reads and writes a control's place and colours on its Qt widget, and turns the widget's events
 * into the control's own. An event first goes to raiseEvents, which runs the handlers and may
 * withhold a key; after the widget has had its turn, settleMouse decides whether a mouse event
 * stops here. Tab order rests on sort keys drawn from one counter, and a TabIndex is worked out
 * from them whenever it is asked for.
 */
#include "platform/forms/control.h"

#include "platform/forms/form.h"
#include "platform/forms/keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <algorithm>
#include <vector>

namespace platform::forms {

namespace {

// Shared by all windows and never reset, so keys are unique but may have gaps within a window;
// only their order counts.
long long nextTabOrder = 0;

Pixel toPixel(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }
QColor toColor(Pixel p) { return QColor(qRed(p), qGreen(p), qBlue(p)); }

// Numbers without a shape of their own get the arrow. The default and custom pointers are handled
// by setMousePointer and do not come here.
Qt::CursorShape cursorShape(int pointer) {
    switch (pointer) {
    case vbCrosshair: return Qt::CrossCursor;
    case vbIbeam: return Qt::IBeamCursor;
    case vbIconPointer:
    case vbSizePointer:
    case vbSizeAll: return Qt::SizeAllCursor;
    case vbSizeNESW: return Qt::SizeBDiagCursor;
    case vbSizeNS: return Qt::SizeVerCursor;
    case vbSizeNWSE: return Qt::SizeFDiagCursor;
    case vbSizeWE: return Qt::SizeHorCursor;
    case vbUpArrow: return Qt::UpArrowCursor;
    case vbHourglass: return Qt::WaitCursor;
    case vbNoDrop: return Qt::ForbiddenCursor;
    case vbArrowHourglass: return Qt::BusyCursor;
    case vbArrowQuestion: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

// The controls of one window, in tab order.
struct TabOrder {
    static std::vector<Control*> of(QWidget* member) {
        QWidget* top = member->window();
        std::vector<Control*> all;
        // findChildren leaves out the widget it starts from, so a window that is itself a control
        // is added by hand.
        if (auto* c = dynamic_cast<Control*>(top)) all.push_back(c);
        for (QWidget* w : top->findChildren<QWidget*>())
            if (auto* c = dynamic_cast<Control*>(w)) all.push_back(c);
        std::sort(all.begin(), all.end(), [](const Control* a, const Control* b) { return a->tabOrder_ < b->tabOrder_; });
        return all;
    }
};

Control::Control(QWidget* self) : self_(self), tabOrder_(nextTabOrder++) {}

int Control::left() const { return static_cast<int>(toContainer(self_, self_->x())); }
int Control::top() const { return static_cast<int>(toContainer(self_, self_->y())); }
int Control::widthInContainer() const { return static_cast<int>(toContainer(self_, self_->width())); }
int Control::heightInContainer() const { return static_cast<int>(toContainer(self_, self_->height())); }

Pixel Control::foreColor() const { return toPixel(self_->palette().color(self_->foregroundRole())); }

void Control::setForeColor(Pixel p) {
    QPalette pal = self_->palette();
    // Widgets take their text colour from different roles, a button from ButtonText and a text box
    // from Text, so all three are set.
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(r, toColor(p));
    self_->setPalette(pal);
}

Pixel Control::backColor() const { return toPixel(self_->palette().color(self_->backgroundRole())); }

void Control::setBackColor(Pixel p) {
    QPalette pal = self_->palette();
    for (QPalette::ColorRole r : {QPalette::Window, QPalette::Base, QPalette::Button}) pal.setColor(r, toColor(p));
    self_->setPalette(pal);
    self_->setAutoFillBackground(true);
}

void Control::setMousePointer(int shape) {
    mousePointer_ = shape;
    if (shape == vbDefault) self_->unsetCursor();
    else if (shape != vbCustom) self_->setCursor(cursorShape(shape));
}

void Control::setMouseIcon(const QCursor& c) {
    mousePointer_ = vbCustom;
    self_->setCursor(c);
}

int Control::tabIndex() const {
    const std::vector<Control*> all = TabOrder::of(self_);
    return static_cast<int>(std::find(all.begin(), all.end(), this) - all.begin());
}

void Control::setTabIndex(int index) {
    std::vector<Control*> all = TabOrder::of(self_);
    // The window's sort keys stay the same set of numbers, handed out in the new order,
    // so controls made later still come after all of these.
    std::vector<long long> keys;
    // Copied before the loop below overwrites them. With A, B, C holding 4, 7, 9, moving C to
    // index 0 gives C 4, A 7, B 9.
    for (const Control* c : all) keys.push_back(c->tabOrder_);
    all.erase(std::find(all.begin(), all.end(), this));
    // The control is already out of the list, so the index counts places among the others: of
    // three controls, index 5 becomes 2, the last.
    const auto at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(all.size())));
    all.insert(all.begin() + static_cast<std::ptrdiff_t>(at), this);
    QWidget* previous = nullptr;
    for (size_t i = 0; i < all.size(); ++i) {
        all[i]->tabOrder_ = keys[i];
        QWidget* w = all[i]->self_;
        // A control that cannot take the focus keeps its TabIndex, but Qt's Tab chain links its
        // neighbours past it.
        if (w->focusPolicy() == Qt::NoFocus && !w->focusProxy()) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void Control::setTabStop(bool on) {
    // Switching off twice would otherwise save the policy already stripped of Tab, and switching
    // on could not restore it.
    if (on == tabStop_) return;
    tabStop_ = on;
    if (!on) {
        stopPolicy_ = self_->focusPolicy();
        self_->setFocusPolicy(static_cast<Qt::FocusPolicy>(stopPolicy_ & ~Qt::TabFocus));
    } else {
        self_->setFocusPolicy(stopPolicy_);
    }
}

bool Control::raiseEvents(QEvent* e, QPoint origin) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        const double s = mouseScale();
        const QPointF at = m->position() + QPointF(origin);
        const double x = at.x() * s, y = at.y() * s;
        const int shift = mouseShift(m->modifiers());
        if (e->type() == QEvent::MouseButtonPress) {
            onMouseDown(mouseButtons(m->button()), shift, x, y);
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            // The second press of a double click is a press too: a player's quick second
            // click (two hard drops, two turns) must not get lost in the double click.
            onMouseDown(mouseButtons(m->button()), shift, x, y);
            // A left double click thus raises MouseDown, MouseUp, Click, MouseDown, DblClick,
            // MouseUp, Click when clickOnMouse_ is set.
            if (m->button() == Qt::LeftButton) onDblClick();
        } else if (e->type() == QEvent::MouseMove) {
            // No single button belongs to a move, so this passes all the buttons held.
            onMouseMove(mouseButtons(m->buttons()), shift, x, y);
        } else {
            onMouseUp(mouseButtons(m->button()), shift, x, y);
            // Tested in unscaled pixels, as rect() is; a release dragged off the control raises no
            // Click.
            if (clickOnMouse_ && m->button() == Qt::LeftButton && self_->rect().contains(at.toPoint()))
                onClick();
        }
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // A key the focused control ignores travels up to its containers with the same
        // event: the control raises it once, where it first arrives.
        if (QApplication::focusWidget() != self_) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        int code = virtualKey(*k);
        const int shift = shiftState(*k);
        Event<int&, int>& handler = e->type() == QEvent::KeyPress ? onKeyDown : onKeyUp;
        // A key without a code skips the handler, so that a 0 below can only come from the
        // handler. That 0 also suppresses KeyPress.
        if (code && handler) {
            handler(code, shift);
            if (code == 0) return true;
        }
        // Keys that type nothing, or a character above 255, raise no KeyPress.
        if (e->type() == QEvent::KeyPress && onKeyPress && !k->text().isEmpty() && k->text()[0].unicode() < 256) {
            int ascii = k->text()[0].unicode();
            onKeyPress(ascii);
            if (ascii == 0) return true;
        }
        return false;
    }
    case QEvent::FocusIn:
        onGotFocus();
        return false;
    case QEvent::FocusOut:
        onLostFocus();
        return false;
    default:
        return false;
    }
}

// Qt hands an ignored mouse event to the parent widget. Accepting must come after the widget's own
// handling, which may ignore the event again.
void Control::settleMouse(QEvent* e) const {
    bool handled = false;
    switch (e->type()) {
    case QEvent::MouseButtonPress: handled = static_cast<bool>(onMouseDown); break;
    // MouseDown counts here because raiseEvents raises it for the second press too.
    case QEvent::MouseButtonDblClick: handled = onDblClick || onMouseDown; break;
    case QEvent::MouseMove: handled = static_cast<bool>(onMouseMove); break;
    case QEvent::MouseButtonRelease: handled = onMouseUp || (clickOnMouse_ && onClick); break;
    default: return;
    }
    if (handled) e->accept();
}

}  // namespace platform::forms
