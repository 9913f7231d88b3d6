// Minimising a window through the window manager, as its own minimise button does.
//
// Qt minimises a maximised window on X11 by first taking the maximised state away and
// then asking for the icon: the window manager shows it briefly as a normal window and
// brings it back from the task bar at its normal size. The window manager's own
// minimise leaves the maximised state alone, and the window comes back as it was.
#pragma once

class QWidget;

namespace platform {

// Asks the window manager to minimise `window`, leaving its other states as they are.
// False where there is no window manager to ask (no X11 display, the window not
// shown): the caller minimises it through Qt then.
bool IconifyWindow(QWidget* window);

}  // namespace platform
