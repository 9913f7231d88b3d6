// Handing an address to the desktop: a web page to the browser, a mailto: link to
// the mail program.
//
// Only web (http, https) and mail (mailto) addresses are handed on, whole, as one
// argument: an address is never a command line, a file of ours or an option of the
// handler. The handler is the desktop's own (QDesktopServices, which runs xdg-open on
// an X11 desktop); where Qt has no desktop to ask, xdg-open is run directly.
#pragma once

#include <functional>
#include <string>

namespace platform {

// True when `address` is an http, https or mailto address we may hand on.
bool isOpenableAddress(const std::string& address);

// Opens the address with the desktop's handler. Returns false, and hands nothing on,
// when the address is not openable; otherwise what the handler reported.
bool ShellOpen(const std::string& address);

// Tests replace the handler: it then receives every address ShellOpen hands on.
// An empty function puts the desktop's handler back.
using ShellHandler = std::function<bool(const std::string& address)>;
void setShellHandler(ShellHandler handler);

}  // namespace platform
