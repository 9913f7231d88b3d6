#include "app/program_icon.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <QWindow>

namespace app {

namespace {

// Waits for the first window to be exposed, then installs the icon once that window has
// been drawn (the drawing is done while the exposure is handled; the timer comes after).
class IconAfterFirstWindow final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType() && !armed_) {
            armed_ = true;
            QTimer::singleShot(0, this, [this] {
                QGuiApplication::setWindowIcon(ProgramIcon());
                deleteLater();
            });
        }
        return false;
    }

private:
    bool armed_ = false;
};

}  // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/art/icons/kelvara-%1.png").arg(size), QSize(size, size));
    return icon;
}

void InstallProgramIcon() {
    // The application's icon is the one every window without its own shows, message
    // boxes and the print dialog included. Decoding its pictures and handing each size
    // to the window system, twice for a window made while it is set, cost more than the
    // rest of the first window together: it follows the first window instead of holding
    // it back, and that window gets it a moment after it is drawn.
    auto* installer = new IconAfterFirstWindow;
    installer->setParent(qApp);
    qApp->installEventFilter(installer);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopName));
}

}  // namespace app
