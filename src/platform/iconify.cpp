#include "platform/iconify.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

// Xlib last: its macros (None, KeyPress, FocusIn ...) would clash with Qt's names.
#if QT_CONFIG(xcb)
#include <X11/Xlib.h>
#endif

namespace platform {

bool IconifyWindow(QWidget* window) {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* d = x11 ? x11->display() : nullptr;
    if (!d || !window->isVisible()) return false;
    // The ICCCM request for the icon state; the window manager answers with the new
    // state, which Qt then reports as minimised and maximised together.
    const Status sent = XIconifyWindow(d, static_cast<Window>(window->winId()), DefaultScreen(d));
    XFlush(d);
    return sent != 0;
#else
    (void)window;
    return false;
#endif
}

}  // namespace platform
