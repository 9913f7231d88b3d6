/*
 * Connects tests to the program's hooks for time, modal windows and message boxes, and feeds keys
 * through Qt's event queue. VirtualTime and MsgBoxRecorder clear their hook when destroyed and do
 * not restore an earlier one, so two of a kind should not be nested.
 */
#include "support/scripted.h"

#include "platform/forms/keys.h"
#include "platform/forms/modal.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace testing_support {

VirtualTime::VirtualTime(uint32_t start, uint32_t stepPerPass) : clock_(start, stepPerPass) {
    platform::installClock(&clock_);
}

VirtualTime::~VirtualTime() { platform::installClock(nullptr); }

void postKey(QWidget* target, int vk, bool down, bool autoRepeat) {
    const int key = platform::forms::qtKeyFromVirtual(vk);
    // Allocated with new because postEvent takes ownership and the queue deletes the event after
    // delivery.
    auto* e = new QKeyEvent(down ? QEvent::KeyPress : QEvent::KeyRelease, key,
                            platform::forms::qtModifiersFromVirtual(vk), QString(), autoRepeat);
    QCoreApplication::postEvent(target, e);
}

void postKeyPress(QWidget* target, int vk) {
    postKey(target, vk, true);
    postKey(target, vk, false);
}

void installUnansweredModalFailure() {
    platform::forms::setUnansweredModalHandler([](QWidget* w) {
        ADD_FAILURE() << "a modal window was left unanswered: "
                      << (w ? w->windowTitle().toStdString() : std::string("(a wait)"));
    });
}

MsgBoxRecorder::MsgBoxRecorder(int a) : answer(a) {
    // The answer is read at each call, so a test can change it between two boxes.
    platform::forms::setMsgBoxResponder([this](const platform::forms::MsgBoxCall& c) {
        calls.push_back(c);
        return answer;
    });
}

MsgBoxRecorder::~MsgBoxRecorder() { platform::forms::setMsgBoxResponder({}); }

}  // namespace testing_support
