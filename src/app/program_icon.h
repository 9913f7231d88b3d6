// The program's own icon, drawn by the art tool and built into the program: every
// window shows it in its title bar and the desktop's task list, and the desktop entry
// installed with the game names the same picture.
#pragma once

#include <QIcon>

namespace app {

// The name the desktop knows the game by: its entry (kelvara.desktop) and its icon.
inline constexpr const char* DesktopName = "kelvara";

// Every size of the icon (16 to 256 pixels).
QIcon ProgramIcon();

// Makes it the icon of every window the program opens, from just after the first one
// has been drawn, and tells the desktop at once which entry the windows belong to.
void InstallProgramIcon();

}  // namespace app
