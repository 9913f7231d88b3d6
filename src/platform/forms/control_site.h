// Hosting component controls: the site a window gives each control it creates by
// class id, and the finding and loading of the library that serves the class.
//
// A window creates a control from its stored property set, places it in twips, and
// handles its events; the site gives the control its surface (a widget of the window),
// the ambient user mode, the extender (`Tag`, position, parent), property-changed
// notices and the event pump, and turns the widget's mouse, key and focus events into
// the control's notifications, in twips.
//
// Capture is kept here, not as a pointer grab: a control that takes the capture sees the
// pointer leave it (as a move outside, even with no button held) until it releases the
// capture. A real grab held while a Click handler opens a modal window would take the
// mouse from that window.
#pragma once

#include "hoverbutton/control_api.h"
#include "hoverbutton/identity.h"

#include <QWidget>

#include <functional>

namespace platform::forms {

using glimmerkey::HRESULT;

class ControlSite : public QWidget, private glimmerkey::IControlSite {
public:
    // Creates a control of class `clsid` in `parent` from its stored property set, or as
    // a new control with its own defaults when `props` is null. Null on failure, with
    // the reason in `error` (and `hr`).
    static ControlSite* create(QWidget* parent, const glimmerkey::Guid& clsid, glimmerkey::PropertyBag* props,
                               QString* error = nullptr, HRESULT* hr = nullptr);
    // A hover button from the property set "buttons/<name>.txt" beside the program, at
    // (left, top) in twips with its stored size. Null on failure (reported on stderr).
    static ControlSite* createButton(QWidget* parent, const QString& name, int left, int top);
    ~ControlSite() override;

    // Position and size in twips.
    void setBounds(int left, int top, int width, int height);
    void moveTo(int left, int top) { setBounds(left, top, width_, height_); }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    QVariant Tag;
    // The ambient user mode: true at run time, false inside a designer.
    bool UserMode = true;

    // Late-bound access to the control's members by dispatch id.
    HRESULT setProperty(int32_t dispid, const QVariant& value);
    QVariant getProperty(int32_t dispid, HRESULT* hr = nullptr);
    HRESULT callMethod(int32_t dispid);
    // `Enabled`, set late-bound by its dispatch id.
    HRESULT setEnabledByDispatch(bool on) { return setProperty(glimmerkey::DISPID_Enabled, on); }
    HRESULT WriteProperties(glimmerkey::PropertyBag& bag);

    // The control's events. Mouse positions are in twips from the control's corner.
    using MouseEventHandler = std::function<void(int Button, int Shift, double x, double Y)>;
    std::function<void()> onClick;
    std::function<void()> onMouseLeave;
    MouseEventHandler onMouseDown, onMouseMove, onMouseUp;
    // Every event, by id, before the handlers above (for hosts that log them).
    std::function<void(int32_t eventId, const QVariantList& args)> onEvent;
    std::function<void(const QString& name)> onPropertyChanged;

    glimmerkey::IHoverCommand* control() const { return control_; }
    // What the surface shows now: the last finished paint, of the part its window shows,
    // placed at the image's offset().
    const QImage& shown() const { return frame_; }
    // The control holding the capture, if any.
    static ControlSite* captureHolder();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    explicit ControlSite(QWidget* parent);

    // glimmerkey::IControlSite
    intptr_t hwnd() override { return reinterpret_cast<intptr_t>(this); }
    double widthTwips() override { return width_; }
    double heightTwips() override { return height_; }
    double twipsPerPixelX() override;
    double twipsPerPixelY() override;
    glimmerkey::StdFont font() override { return font_; }
    void setFont(const glimmerkey::StdFont& f) override { font_ = f; }
    void setSurfaceEnabled(bool on) override { QWidget::setEnabled(on); }
    QRect visibleArea() override;
    void present(const QImage& image) override;
    void setCapture() override;
    void releaseCapture() override;
    bool ambientUserMode() override { return UserMode; }
    HRESULT extenderGet(const QString& name, QVariant& value) override;
    HRESULT extenderPut(const QString& name, const QVariant& value) override;
    QImage parentImage() override;
    void propertyChanged(const QString& name) override;
    void doEvents() override;
    void raiseEvent(int32_t eventId, QVariantList& args) override;

    glimmerkey::IHoverCommand* control_ = nullptr;
    glimmerkey::StdFont font_;
    int left_ = 0, top_ = 0, width_ = 2235, height_ = 900;
    QImage frame_;
    bool inPaint_ = false;
    bool grabbing_ = false;
    bool pressedHere_ = false;
};

// The library serving a class: beside the program first, then where the per-user
// registration record says. Loaded once and kept for the program's life.
glimmerkey::ClassFactory* classFactory(const glimmerkey::Guid& clsid, QString* error = nullptr, HRESULT* hr = nullptr);
// The files tried for a class, in order.
QStringList libraryCandidates(const glimmerkey::Guid& clsid);

}  // namespace platform::forms
