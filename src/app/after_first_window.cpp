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

// Runs `work` from a zero timer once `fires` has said yes to an event `watched` sees:
// the drawing that event brings is done by then, so the work never holds it back.
class AfterEvent final : public QObject {
public:
    AfterEvent(QObject& watched, std::function<bool(QObject*, QEvent*)> fires,
               std::function<void()> work)
        : watched_(watched), fires_(std::move(fires)), work_(std::move(work)) {
        watched_.installEventFilter(this);
    }

    bool eventFilter(QObject* object, QEvent* event) override {
        if (!armed_ && fires_(object, event)) {
            armed_ = true;
            QTimer::singleShot(0, this, [this] {
                watched_.removeEventFilter(this);
                setObjectName(QString());  // the next ask waits for a drawing of its own
                work_();
                deleteLater();
            });
        }
        return false;
    }

private:
    QObject& watched_;
    std::function<bool(QObject*, QEvent*)> fires_;
    std::function<void()> work_;
    bool armed_ = false;
};

constexpr char kHeapWatch[] = "kelvara-heap-give-back";

}  // namespace

void GiveHeapBackOnceDrawn(QWidget& window) {
    if (window.findChild<QObject*>(QString::fromLatin1(kHeapWatch), Qt::FindDirectChildrenOnly))
        return;
    // The window's next paint.
    auto* watch = new AfterEvent(
        window, [&window](QObject* o, QEvent* e) { return o == &window && e->type() == QEvent::Paint; },
        platform::GiveFreedHeapBack);
    watch->setObjectName(QString::fromLatin1(kHeapWatch));
    watch->setParent(&window);
}

void AfterFirstWindow(std::function<void()> work) {
    // The first exposure of any window: the window is drawn while it is handled.
    QCoreApplication* app = QCoreApplication::instance();
    auto* watch = new AfterEvent(
        *app, [](QObject* o, QEvent* e) { return e->type() == QEvent::Expose && o->isWindowType(); },
        std::move(work));
    watch->setParent(app);
}

}  // namespace app
