// What every control has in common: where it sits (in its container's units), whether
// it shows and takes input, its tag, font, colours, pointer shape and place in the tab
// order, and the events it raises (mouse, click, double click, focus, keys).
//
// A control is a Qt widget that also derives from `Control` through `ControlWidget<W>`.
// The template sees every event of the widget once, in `event()`, raises the control's
// events there and hands the event on to the widget, so a check box still ticks and a
// text box still takes its typing. The events live in the non-widget base, so code
// that handles "any control" (a control array, a tab order) works through one type.
//
// Events of a control in a control array carry its index: a handler may take the
// index as its first argument (`[](int Index) { ... }`) or leave it out.
#pragma once

#include "platform/forms/placement.h"
#include "platform/forms/property.h"
#include "platform/surface.h"

#include <QCursor>
#include <QEvent>
#include <QFont>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform::forms {

// The shapes of the mouse pointer over a control.
enum MousePointerShape : int {
    vbDefault = 0, vbArrow = 1, vbCrosshair = 2, vbIbeam = 3, vbIconPointer = 4,
    vbSizePointer = 5, vbSizeNESW = 6, vbSizeNS = 7, vbSizeNWSE = 8, vbSizeWE = 9,
    vbUpArrow = 10, vbHourglass = 11, vbNoDrop = 12, vbArrowHourglass = 13,
    vbArrowQuestion = 14, vbSizeAll = 15, vbCustom = 99,
};

// An event of a control: a handler with or without the control's index in front of the
// event's own arguments. Calling the event runs the handler, if any, with the index.
template <class... A>
class Event {
public:
    explicit Event(const int* index) : index_(index) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class F>
    Event& operator=(F f) {
        if constexpr (std::is_same_v<std::decay_t<F>, std::nullptr_t>) {
            fn_ = nullptr;
        } else if constexpr (std::is_invocable_v<F&, int, A...>) {
            fn_ = std::move(f);
        } else {
            static_assert(std::is_invocable_v<F&, A...>, "a handler takes the event's arguments, or the index and them");
            fn_ = [g = std::move(f)](int, A... a) mutable { g(std::forward<A>(a)...); };
        }
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    void operator()(A... a) const {
        if (fn_) fn_(*index_, std::forward<A>(a)...);
    }

private:
    const int* index_;
    std::function<void(int, A...)> fn_;
};

class Control {
public:
    explicit Control(QWidget* self);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    QWidget* asWidget() const { return self_; }

    // --- Geometry in the container's units (twips on a form, a frame or a tab strip;
    // a picture box's own scale inside it).
    void setBounds(int left, int top, int width, int height) { placeControl(self_, left, top, width, height); }
    void Move(int left, int top, int width, int height) { setBounds(left, top, width, height); }
    int left() const;
    int top() const;
    int widthInContainer() const;
    int heightInContainer() const;
    void setLeft(int v) { setBounds(v, top(), widthInContainer(), heightInContainer()); }
    void setTop(int v) { setBounds(left(), v, widthInContainer(), heightInContainer()); }
    void setWidthInContainer(int v) { setBounds(left(), top(), v, heightInContainer()); }
    void setHeightInContainer(int v) { setBounds(left(), top(), widthInContainer(), v); }

    // --- State. `Visible` is the control's own setting: a control on a hidden form
    // keeps it. `Enabled` likewise, whatever its container's.
    bool visible() const { return !self_->isHidden(); }
    void setVisibleFlag(bool on) { self_->setVisible(on); }
    bool enabled() const { return !self_->testAttribute(Qt::WA_ForceDisabled); }
    void setEnabledFlag(bool on) { self_->setEnabled(on); }

    // A free text the program keeps with the control.
    QString Tag;
    // The control's index in its control array, -1 when it is in none.
    int Index() const { return index_; }
    void setIndex(int index) { index_ = index; }

    // --- Font and colours. Controls with colours of their own (labels, picture and
    // text boxes) keep them where they did; others colour through their palette.
    QFont fontValue() const { return self_->font(); }
    void setFontValue(QFont f) { self_->setFont(f); }
    virtual Pixel foreColor() const;
    virtual void setForeColor(Pixel p);
    virtual Pixel backColor() const;
    virtual void setBackColor(Pixel p);

    // --- Pointer shape (MousePointerShape); vbCustom shows `setMouseIcon`'s cursor.
    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int shape);
    void setMouseIcon(const QCursor& c);

    // --- Tab order. Controls of a window are reached by Tab in the order of their
    // TabIndex, 0 first; a new control comes last. Setting one moves the others up or
    // down to make room, so the indexes of a window stay 0 to n-1.
    int tabIndex() const;
    void setTabIndex(int index);
    // Without a tab stop the control is left out by Tab but still takes a click.
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool on);

    // --- Events. Mouse positions are in the control's units; the button and shift state
    // as vbLeftButton ... and vbShiftMask ... A key handler that sets the key code (or
    // the character) to 0 keeps the key from the control.
    Event<> onClick{&index_};
    Event<> onDblClick{&index_};
    Event<> onGotFocus{&index_};
    Event<> onLostFocus{&index_};
    Event<int&, int> onKeyDown{&index_};
    Event<int&, int> onKeyUp{&index_};
    Event<int&> onKeyPress{&index_};
    Event<int, int, double, double> onMouseDown{&index_};
    Event<int, int, double, double> onMouseUp{&index_};
    Event<int, int, double, double> onMouseMove{&index_};

    // The properties, read and written like fields: `c->Left = 300; c->Visible = false;`.
    Property<Control, int, &Control::left, &Control::setLeft> Left{this};
    Property<Control, int, &Control::top, &Control::setTop> Top{this};
    Property<Control, int, &Control::widthInContainer, &Control::setWidthInContainer> Width{this};
    Property<Control, int, &Control::heightInContainer, &Control::setHeightInContainer> Height{this};
    Property<Control, bool, &Control::visible, &Control::setVisibleFlag> Visible{this};
    Property<Control, bool, &Control::enabled, &Control::setEnabledFlag> Enabled{this};
    Property<Control, QFont, &Control::fontValue, &Control::setFontValue> Font{this};
    Property<Control, Pixel, &Control::foreColor, &Control::setForeColor> ForeColor{this};
    Property<Control, Pixel, &Control::backColor, &Control::setBackColor> BackColor{this};
    Property<Control, int, &Control::mousePointer, &Control::setMousePointer> MousePointer{this};
    Property<Control, int, &Control::tabIndex, &Control::setTabIndex> TabIndex{this};
    Property<Control, bool, &Control::tabStop, &Control::setTabStop> TabStop{this};

    // --- for ControlWidget
    // Raises the control's events for `e`; true when a handler took the event whole
    // (a key set to 0), so the widget must not see it. `origin` is where the widget that
    // got a mouse event lies in the control (a scrolled list's viewport).
    bool raiseEvents(QEvent* e, QPoint origin = QPoint());
    // After the widget has seen a mouse event: one the control handles goes no further
    // up to its container.
    void settleMouse(QEvent* e) const;

protected:
    // Where the index lives, for events a control adds of its own.
    const int* indexAddress() const { return &index_; }
    // The scale of the control's mouse positions: its container's by default.
    virtual double mouseScale() const { return containerScale(self_->parentWidget()); }
    // Click follows a left press and release over the control, unless the control
    // raises it for its own reasons (an option chosen, a tab changed).
    bool clickOnMouse_ = true;

private:
    QWidget* self_;
    int index_ = -1;
    int mousePointer_ = vbDefault;
    bool tabStop_ = true;
    Qt::FocusPolicy stopPolicy_ = Qt::NoFocus;  // the policy a tab stop gives back
    long long tabOrder_;                         // the window's controls sort by it
    friend struct TabOrder;
};

// A Qt widget `W` as a control: constructed with W's arguments.
template <class W>
class ControlWidget : public W, public Control {
public:
    template <class... Args>
    explicit ControlWidget(Args&&... args) : W(std::forward<Args>(args)...), Control(this) {}

protected:
    bool event(QEvent* e) override {
        if (raiseEvents(e)) return true;
        const bool r = W::event(e);
        settleMouse(e);
        return r;
    }
};

// A scrolled widget `W` (a list, a text editor) as a control: the mouse goes to its
// viewport, which the widget sees through viewportEvent, not event.
template <class W>
class ScrollControlWidget : public ControlWidget<W> {
public:
    using ControlWidget<W>::ControlWidget;

protected:
    bool viewportEvent(QEvent* e) override {
        if (this->raiseEvents(e, this->viewport()->pos())) return true;
        const bool r = W::viewportEvent(e);
        this->settleMouse(e);
        return r;
    }
};

}  // namespace platform::forms
