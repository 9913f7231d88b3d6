// The one event dispatcher of the window runtime.
//
// Installed once on the application, it routes keys (key preview) and the wheel to the
// form of the window they are aimed at, and drops input aimed at a window that a modal
// window lies over. Forms never filter events themselves: a filter added while an
// event is being delivered is called again for that same event, which once delivered
// a key twice when its handler opened a window.
#pragma once

namespace platform::forms {

// Installs the dispatcher unless it is installed (forms do this when they are made).
void installDispatcher();

}  // namespace platform::forms
