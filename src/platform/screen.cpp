#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace platform {

ScreenSize PrimaryScreenSize() {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {};
    const double ratio = s->devicePixelRatio();
    return {static_cast<int>(std::lround(s->size().width() * ratio)),
            static_cast<int>(std::lround(s->size().height() * ratio))};
}

}  // namespace platform
