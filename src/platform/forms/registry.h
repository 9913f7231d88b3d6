// The list of forms and the end of the program.
//
// Every form registers here when it is made; nothing else is installed per form. The
// program ends when no form is loaded, not when the last window closes: a window that
// unloads itself and shows another in the same handler (the welcome window's Play)
// keeps the program running. The check runs once the current handler has returned.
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

// What ending the program does; by default it leaves the application's event loop
// (a test installs its own to see it happen). An empty function restores the default.
void setProgramEndHandler(std::function<void()> handler);

}  // namespace platform::forms
