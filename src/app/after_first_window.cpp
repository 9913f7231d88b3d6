#include "app/after_first_window.h"

#include "platform/heap.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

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

// Waits for the next paint of one window, then a zero timer, as above.
class NextDrawingWatch final : public QObject {
public:
    NextDrawingWatch(QWidget& window, std::function<void()> work)
        : window_(window), work_(std::move(work)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint && !armed_) {
            armed_ = true;
            QTimer::singleShot(0, this, [this] {
                window_.removeEventFilter(this);
                setObjectName(QString());  // the next ask waits for a drawing of its own
                work_();
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> work_;
    bool armed_ = false;
};

constexpr char kHeapWatch[] = "kelvara-heap-give-back";

}  // namespace

void GiveHeapBackOnceDrawn(QWidget& window) {
    if (window.findChild<QObject*>(QString::fromLatin1(kHeapWatch), Qt::FindDirectChildrenOnly))
        return;
    auto* watch = new NextDrawingWatch(window, platform::GiveFreedHeapBack);
    watch->setObjectName(QString::fromLatin1(kHeapWatch));
    watch->setParent(&window);
    window.installEventFilter(watch);
}

void AfterFirstWindow(std::function<void()> work) {
    auto* watch = new FirstWindowWatch(std::move(work));
    watch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}

}  // namespace app
