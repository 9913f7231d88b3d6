/*
 * Converts stored text in two steps: a scanner splits a decimal number into sign, whole digits and
 * fraction digits, and the callers then decide what these mean. Whole numbers are rounded from the
 * digits themselves, without floating point, while Booleans only look for a digit other than zero.
 * Playing times have their own scan, as their parts follow stricter rules.
 */
#include "app/setting_text.h"

#include <cctype>
#include <string_view>

namespace app {

namespace {

// A decimal number as written: sign, whole digits and fraction digits.
struct Decimal {
    bool negative = false;
    // Both views point into the text that was scanned, so that text must outlive the Decimal.
    std::string_view whole;
    std::string_view fraction;
    bool any() const { return !whole.empty() || !fraction.empty(); }
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Reads a decimal number at `pos`, leaving `pos` after it.
Decimal readDecimal(std::string_view s, size_t& pos) {
    Decimal d;
    size_t p = pos;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) d.negative = s[p++] == '-';
    const size_t w = p;
    while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
    d.whole = s.substr(w, p - w);
    if (p < s.size() && s[p] == '.') {
        const size_t f = ++p;
        while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
        d.fraction = s.substr(f, p - f);
    }
    // A sign or point without digits is no number: `pos` then stays where it was. "5." and ".5"
    // both count, as one side is enough.
    if (d.any()) pos = p;
    return d;
}

// The nearest whole number, a half to the even neighbour; nothing outside 32 bits.
std::optional<int32_t> rounded(const Decimal& d) {
    int64_t v = 0;
    for (const char c : d.whole) {
        v = v * 10 + (c - '0');
        // Stops long before `v` could overflow 64 bits; a value this large is out of range with
        // either sign.
        if (v > (int64_t{1} << 32)) return std::nullopt;
    }
    if (!d.fraction.empty()) {
        const char first = d.fraction.front();
        const bool beyondHalf = d.fraction.find_first_not_of('0', 1) != std::string_view::npos;
        // 2.5 stays 2, 3.5 becomes 4, and 2.51 becomes 3 because a digit after the 5 puts it
        // beyond the half.
        if (first > '5' || (first == '5' && (beyondHalf || v % 2 == 1))) ++v;
    }
    if (d.negative) v = -v;
    // Tested after rounding, which can itself leave the range: 2147483647.5 rounds up to
    // 2147483648 and gives nothing.
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A whole text that is one decimal number.
std::optional<Decimal> wholeDecimal(const std::string& text) {
    const std::string_view s = trimmed(text);
    size_t pos = 0;
    const Decimal d = readDecimal(s, pos);
    // Text left over after the number, as in "12 3" or "1e5", rejects the whole.
    if (!d.any() || pos != s.size()) return std::nullopt;
    return d;
}

// Only `a` is lowered, so `b` must be given in lower case.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

}  // namespace

std::optional<int32_t> SettingNumber(const std::string& s) {
    const auto d = wholeDecimal(s);
    if (!d) return std::nullopt;
    return rounded(*d);
}

std::optional<int32_t> LeadingNumber(const std::string& s) {
    size_t pos = 0;
    while (pos < s.size() && isBlank(s[pos])) ++pos;
    const Decimal d = readDecimal(s, pos);
    // No number at all gives 0, but one outside 32 bits gives nothing, so callers still need a
    // default.
    if (!d.any()) return 0;
    return rounded(d);
}

std::optional<int64_t> PlayingTimeSeconds(const std::string& text) {
    std::string_view s = trimmed(text);
    int64_t part[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (s.empty() || s.front() != ':') return std::nullopt;
            s.remove_prefix(1);
        }
        size_t digits = 0;
        while (digits < s.size() && std::isdigit(static_cast<unsigned char>(s[digits]))) ++digits;
        // Hours have one digit or more; minutes and seconds two, as a clock shows them.
        if (digits == 0 || (i > 0 && digits != 2)) return std::nullopt;
        for (const char c : s.substr(0, digits)) {
            // Leaves room for the multiplication by ten and the largest digit; only the hours can
            // grow this long.
            if (part[i] > (INT64_MAX - 9) / 10) return std::nullopt;
            part[i] = part[i] * 10 + (c - '0');
        }
        s.remove_prefix(digits);
    }
    if (!s.empty() || part[1] > 59 || part[2] > 59) return std::nullopt;
    // 3599 is the most that minutes and seconds add (59 * 60 + 59), so the sum below cannot
    // overflow. "1:02:03" gives 3600 + 120 + 3 = 3723.
    if (part[0] > (INT64_MAX - 3599) / 3600) return std::nullopt;
    return part[0] * 3600 + part[1] * 60 + part[2];
}

std::optional<bool> SettingBoolean(const std::string& s) {
    const std::string_view t = trimmed(s);
    if (equalsNoCase(t, "true")) return true;
    if (equalsNoCase(t, "false")) return false;
    const auto d = wholeDecimal(s);
    if (!d) return std::nullopt;
    // The digits are tested unrounded: "0.4" is true although it would round to 0, "-0.0" is
    // false, and a number too big for 32 bits still counts as true.
    const auto nonZero = [](std::string_view digits) {
        return digits.find_first_not_of('0') != std::string_view::npos;
    };
    return nonZero(d->whole) || nonZero(d->fraction);
}

}  // namespace app
