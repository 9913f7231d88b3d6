// Confining and hiding the pointer for mouse steering.
//
// While a window holds the pointer, the pointer cannot leave the window's client area
// and is not drawn over it, so a player steering with the mouse never clicks into
// another program by accident. On X11 this is an active pointer grab confined to the
// window; where the window system offers no confinement (Wayland, the offscreen
// platform of the tests) the pointer is only hidden.
//
// Holding is a state, not a count: holding twice and freeing once leaves the pointer
// free and visible. While the holding window has lost the keyboard focus (another
// program, one of our own dialogs, minimised) or a modal window is opening, the grab
// is dropped and the pointer shown; it is taken again when the window gets the focus
// back.
#pragma once

class QWidget;

namespace platform {

// Confines the pointer to `window`'s client area and hides it there. Holding another
// window moves the hold to it.
void HoldPointer(QWidget* window);
// Frees and shows the pointer; does nothing when it is free.
void FreePointer();

// What a test or the window can ask.
bool pointerHeld();      // HoldPointer is in force (whatever the focus)
bool pointerConfined();  // an X11 confinement is in force right now
bool pointerHidden();    // the cursor is blank over the holding window right now

}  // namespace platform
