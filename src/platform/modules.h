// Parts of the program kept in libraries of their own beside it (libkelvara_NAME.so),
// loaded at their first use: the network and printing parts bring Qt's network and
// printing libraries and theirs (Kerberos, proxy detection ...), whose loading and
// linking would otherwise come before the first window, for features most sessions
// never use.
#pragma once

#include <string>

namespace platform {

// The function `function` of the module `name`, the module loaded at the first call and
// kept for the program's life; null (with the reason in `error`) when it cannot be.
void* moduleFunction(const char* name, const char* function, std::string* error = nullptr);

}  // namespace platform
