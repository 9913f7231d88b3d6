#include "platform/forms/registry.h"

#include "platform/forms/dispatcher.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace platform::forms {

namespace {
std::vector<Form*>& forms() {
    static std::vector<Form*> list;
    return list;
}
std::function<void()> g_endHandler;
bool g_checkPending = false;
bool g_sessionEnding = false;

// Unloads every form once no modal window is open: each modal call on the stack must
// first have returned to its caller, which may still finish what it was doing.
void unloadForSessionEnd() {
    if (modalOpen()) {
        QTimer::singleShot(0, QCoreApplication::instance(), unloadForSessionEnd);
        return;
    }
    const std::vector<Form*> open = loadedForms();
    for (auto it = open.rbegin(); it != open.rend(); ++it) (*it)->unload(vbAppWindows);
    g_sessionEnding = false;
}

void endProgram() {
    if (g_endHandler) {
        g_endHandler();
        return;
    }
    // Only the application's own loop is left; nested pumps inside handlers see their
    // windows gone and return by themselves.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

void checkProgramEnd() {
    g_checkPending = false;
    // A form whose load is under way counts: the load may show a message box, whose
    // own loop runs this check before the form is loaded (Play with a table that
    // cannot be read ended the program there).
    for (Form* f : forms())
        if (f->isLoading()) return;
    if (loadedForms().empty()) endProgram();
}
}  // namespace

void registerForm(Form* f) {
    installDispatcher();
    // The program's end is ours to decide, not the last window's.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    forms().push_back(f);
}

void unregisterForm(Form* f) {
    const bool wasLoaded = f->isLoaded();
    std::erase(forms(), f);
    if (wasLoaded) formUnloaded(f);
}

void formLoaded(Form*) {}

void formUnloaded(Form*) {
    if (g_checkPending || !QCoreApplication::instance()) return;
    g_checkPending = true;
    QTimer::singleShot(0, QCoreApplication::instance(), checkProgramEnd);
}

std::vector<Form*> loadedForms() {
    std::vector<Form*> r;
    for (Form* f : forms())
        if (f->isLoaded()) r.push_back(f);
    return r;
}

Form* formOf(const QWidget* w) {
    if (!w) return nullptr;
    const QWidget* top = w->window();
    for (Form* f : forms())
        if (f == top) return f;
    return nullptr;
}

void EndSession() {
    if (g_sessionEnding || !QCoreApplication::instance()) return;
    g_sessionEnding = true;
    unloadForSessionEnd();
}

bool SessionEnding() { return g_sessionEnding; }

void setProgramEndHandler(std::function<void()> handler) { g_endHandler = std::move(handler); }

}  // namespace platform::forms
