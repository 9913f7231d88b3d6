#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

ScreenSize PrimaryScreenSize() {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {};
    // Logical pixels: with a desktop scale factor every window is laid out in them, so
    // a 2048 x 1536 screen at scale 2 has room for what a 1024 x 768 screen has.
    return {s->size().width(), s->size().height()};
}

}  // namespace platform
