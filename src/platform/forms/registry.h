// The list of forms and the end of the program.
//
// Every form registers here when it is made; nothing else is installed per form. The
// program ends when no form is loaded, not when the last window closes: a window that
// unloads itself and shows another in the same handler (the welcome window's Play)
// keeps the program running, and so does a form whose load is still under way. The check
// runs once the current handler has returned, or in a nested loop (a message box's).
#pragma once

#include <functional>
#include <vector>

class QWidget;

namespace platform::forms {

class Form;

void registerForm(Form* f);
void unregisterForm(Form* f);
void formLoaded(Form* f);
void formUnloaded(Form* f);

// The forms now loaded, in the order they were made.
std::vector<Form*> loadedForms();
// The registered form whose window `w` is (or lies in); nullptr for other windows.
Form* formOf(const QWidget* w);

// The desktop ends its session (a log-out, a shut-down, a plain kill): the program ends
// as when the player closes it, but nothing may ask the player anything. Every modal
// window and message box closes as if cancelled and no new one shows; once none is
// open any more, every loaded form is unloaded with the reason vbAppWindows, whose
// QueryUnload asks no question. Called again meanwhile, it does nothing more.
void EndSession();
// True from EndSession until every form has been unloaded.
bool SessionEnding();

// What ending the program does; by default it leaves the application's event loop
// (a test installs its own to see it happen). An empty function restores the default.
void setProgramEndHandler(std::function<void()> handler);

}  // namespace platform::forms
