/*
 * Hands each request to the http module, found by name at run time, and turns a failed lookup into
 * an error reply; percent-encoding is done here without the module.
 */
#include "platform/http.h"

#include "platform/modules.h"

namespace platform::http {

Reply get(const std::string& url, int timeoutMs) {
    using Fetch = void (*)(const std::string&, int, Reply&);
    std::string why;
    // The lookup checks no types, so Fetch must match the library function's signature exactly.
    const auto fetch = reinterpret_cast<Fetch>(moduleFunction("http", "kelvara_http_get", &why));
    Reply r;
    if (!fetch) {
        r.error = "no network library: " + why;
        return r;
    }
    fetch(url, timeoutMs, r);
    return r;
}

std::string percentEncode(std::string_view bytes) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        // Where char is signed, byte 0xE9 would give a negative index into hex; unsigned, it gives
        // 14 and 9, so "%E9".
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace platform::http
