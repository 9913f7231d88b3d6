// A synchronous HTTP GET, as the score submission needs it: one request, its reply body
// as text, and a time-out. The wait is on real time even under a virtual clock (a
// server does not follow the game's clock); windows repaint meanwhile, but no key or
// click reaches them, so a dialog cannot be used twice while it waits.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::http {

// The most of a reply body that is read; a longer one is cut off there (a score reply
// is a few words).
inline constexpr std::size_t MaxBodyBytes = 64 * 1024;

struct Reply {
    bool ok = false;         // a response arrived with a 2xx status
    int status = 0;          // HTTP status, 0 when none arrived
    std::string body;        // the response body (also of an error status), at most MaxBodyBytes
    bool truncated = false;  // the server sent more than MaxBodyBytes; the rest was not read
    std::string error;       // why it failed, for the note of a failed request
};

// GETs `url`, which is sent exactly as given (its %XX escapes are not re-encoded).
// Only http and https addresses are fetched. `timeoutMs` bounds the whole request,
// from sending to the last byte read.
Reply get(const std::string& url, int timeoutMs = 60000);

// Percent-encodes bytes for a query value: ASCII letters, digits and "-._~" stay,
// every other byte becomes "%" and two upper-case hexadecimal digits.
std::string percentEncode(std::string_view bytes);

}  // namespace platform::http
