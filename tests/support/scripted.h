// Helpers for scripted runs: a virtual clock installed for one test, key and mouse
// events posted the way the window system would deliver them, message boxes answered.
#pragma once

#include "platform/clock.h"
#include "platform/forms/msgbox.h"

#include <QString>
#include <vector>

class QWidget;

namespace testing_support {

// Installs a VirtualClock for the lifetime of the object.
class VirtualTime {
public:
    explicit VirtualTime(uint32_t start = 0, uint32_t stepPerPass = 0);
    ~VirtualTime();
    platform::VirtualClock& clock() { return clock_; }
    uint32_t now() const { return const_cast<platform::VirtualClock&>(clock_).now(); }

private:
    platform::VirtualClock clock_;
};

// Posts a key press or release (virtual-key code) to a widget's event queue; it is
// delivered at the next pass of the event pump.
void postKey(QWidget* target, int vk, bool down, bool autoRepeat = false);
void postKeyPress(QWidget* target, int vk);   // down and up

// Makes a modal window that nothing answers fail the running test (the test
// environment installs this; a test that replaces it puts it back with this call).
void installUnansweredModalFailure();

// Answers every message box with `answer` and records what was asked.
class MsgBoxRecorder {
public:
    explicit MsgBoxRecorder(int answer = platform::forms::vbOK);
    ~MsgBoxRecorder();
    std::vector<platform::forms::MsgBoxCall> calls;
    int answer;
};

}  // namespace testing_support
