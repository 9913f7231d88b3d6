// A synchronous HTTP GET, as the score submission needs it: one request, its reply body
// as text, and a time-out. The wait is on real time even under a virtual clock (a
// server does not follow the game's clock); windows repaint meanwhile, but no key or
// click reaches them, so a dialog cannot be used twice while it waits.
#pragma once

#include <string>
#include <string_view>

namespace platform::http {

struct Reply {
    bool ok = false;      // a response arrived with a 2xx status
    int status = 0;       // HTTP status, 0 when none arrived
    std::string body;     // the response body (also of an error status)
    std::string error;    // why it failed, for the note of a failed request
};

// GETs `url`, which is sent exactly as given (its %XX escapes are not re-encoded).
// Only http and https addresses are fetched.
Reply get(const std::string& url, int timeoutMs = 60000);

// Percent-encodes bytes for a query value: ASCII letters, digits and "-._~" stay,
// every other byte becomes "%" and two upper-case hexadecimal digits.
std::string percentEncode(std::string_view bytes);

}  // namespace platform::http
