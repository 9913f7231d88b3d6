#include "platform/cursor.h"

#include "platform/forms/modal.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

// Xlib last: its macros (None, KeyPress, FocusIn ...) would clash with Qt's names.
#if QT_CONFIG(xcb)
#include <X11/Xlib.h>
#endif

namespace platform {

namespace {

QPointer<QWidget> g_window;  // the window holding the pointer, while HoldPointer is in force
bool g_confined = false;     // our X11 grab is in force
bool g_hidden = false;       // the window shows the blank cursor on our behalf
bool g_hadOwnCursor = false;
QCursor g_ownCursor;
bool g_watching = false;

#if QT_CONFIG(xcb)
Display* x11Display() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}
#endif

// Qt's own mouse grab does not confine; an active X grab whose confine_to is the
// window does. Events still go to our widgets as usual (owner_events).
bool confine(QWidget* w) {
#if QT_CONFIG(xcb)
    Display* d = x11Display();
    if (!d) return false;
    const auto win = static_cast<Window>(w->winId());
    const int r = XGrabPointer(d, win, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                               GrabModeAsync, GrabModeAsync, win, 0L, CurrentTime);
    XFlush(d);
    return r == GrabSuccess;
#else
    (void)w;
    return false;
#endif
}

void unconfine() {
#if QT_CONFIG(xcb)
    if (Display* d = x11Display()) {
        XUngrabPointer(d, CurrentTime);
        XFlush(d);
    }
#endif
}

// Takes the hold on the window now: hidden always, confined where the system can.
void take() {
    if (!g_window) return;
    if (!g_hidden) {
        g_hadOwnCursor = g_window->testAttribute(Qt::WA_SetCursor);
        if (g_hadOwnCursor) g_ownCursor = g_window->cursor();
        g_window->setCursor(Qt::BlankCursor);
        g_hidden = true;
    }
    // A grab refused (the window not mapped yet, another client grabbing) is tried
    // again at the next hold or when the window gets the focus back.
    if (!g_confined) g_confined = confine(g_window);
}

// Lets the pointer go for now; the hold itself stays.
void letGo() {
    if (g_confined) unconfine();
    g_confined = false;
    if (g_hidden && g_window) {
        if (g_hadOwnCursor) g_window->setCursor(g_ownCursor);
        else g_window->unsetCursor();
    }
    g_hidden = false;
}

bool holdingWindowHasFocus(QWindow* focus) {
    return g_window && focus && g_window->window()->windowHandle() == focus;
}

void watchFocus() {
    if (g_watching || !qGuiApp) return;
    g_watching = true;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [](QWindow* focus) {
        if (!g_window) return;
        if (holdingWindowHasFocus(focus)) take();
        else letGo();
    });
}

}  // namespace

void HoldPointer(QWidget* window) {
    if (!window) return;
    if (!g_window) {
        // A holding window that was destroyed took its grab and cursor with it.
        g_confined = false;
        g_hidden = false;
    } else if (g_window != window) {
        letGo();
    }
    g_window = window;
    watchFocus();
    // A modal window must be usable with the pointer: it is let go before the window
    // shows, and taken again when the holding window has the focus back.
    forms::setPointerReleaser(letGo);
    take();
}

void FreePointer() {
    letGo();
    g_window = nullptr;
}

bool pointerHeld() { return !g_window.isNull(); }
bool pointerConfined() { return g_confined && g_window; }
bool pointerHidden() {
    return g_hidden && g_window && g_window->cursor().shape() == Qt::BlankCursor;
}

}  // namespace platform
