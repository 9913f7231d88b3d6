// Work that can wait until the program's first window is on the screen and drawn.
#pragma once

#include <functional>

class QWidget;

namespace app {

// Runs `work` once, just after the first window of the program has been exposed and
// drawn (a zero timer after its first exposure), so it never holds that window back.
void AfterFirstWindow(std::function<void()> work);

// Gives the heap freed while `window` was built or laid out back to the system, just
// after the window has next been drawn (the drawing frees temporaries of its own).
// Asked again before that, it still happens once.
void GiveHeapBackOnceDrawn(QWidget& window);

}  // namespace app
