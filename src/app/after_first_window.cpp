#include "app/after_first_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <utility>

namespace app {

namespace {

// Waits for the first exposure of any window; the window is drawn while the exposure is
// handled, and the zero timer comes after that.
class FirstWindowWatch final : public QObject {
public:
    explicit FirstWindowWatch(std::function<void()> work) : work_(std::move(work)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType() && !armed_) {
            armed_ = true;
            QTimer::singleShot(0, this, [this] {
                work_();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> work_;
    bool armed_ = false;
};

}  // namespace

void AfterFirstWindow(std::function<void()> work) {
    auto* watch = new FirstWindowWatch(std::move(work));
    watch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}

}  // namespace app
