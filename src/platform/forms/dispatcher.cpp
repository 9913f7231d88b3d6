#include "platform/forms/dispatcher.h"

#include "platform/events.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/registry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWheelEvent>

namespace platform::forms {

namespace {

bool isInput(QEvent::Type t) {
    switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

class Dispatcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (!isInput(type)) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        // The system keeps real input away from windows under a modal window; input a
        // test posts straight to such a window is kept away here the same way.
        if (inputBlockedByModal(w->window())) return true;
        Form* f = formOf(w);
        if (!f) return false;
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return f->previewKey(w, static_cast<QKeyEvent*>(event));
        case QEvent::Wheel: {
            // A turn over a control that does not take it travels up to the window, and
            // this filter sees it at every stop: the form takes it once, at the window.
            if (w != f) return false;
            auto* we = static_cast<QWheelEvent*>(event);
            const QPoint d = we->angleDelta();
            // With Alt held the system turns a vertical notch into a horizontal one; a
            // tilt of the wheel, sideways without Alt, is no turn toward the user.
            const bool alt = we->modifiers() & Qt::AltModifier;
            const int delta = d.y() != 0 ? d.y() : (alt ? d.x() : 0);
            f->wheel(delta, wheelKeyFlags(we->buttons(), we->modifiers()),
                     we->globalPosition().toPoint());
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            noteInputDelivered();
            return false;
        default:
            return false;
        }
    }
};

}  // namespace

void installDispatcher() {
    static QPointer<Dispatcher> d;  // goes with the application
    auto* app = QCoreApplication::instance();
    if (!app || d) return;
    d = new Dispatcher;
    d->setParent(app);
    app->installEventFilter(d);
}

}  // namespace platform::forms
