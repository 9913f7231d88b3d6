// How a text reads as a number, the same in a stored layout and from a late-bound
// caller, so that a value reads the same however it reaches a member.
//
// "&H" hexadecimal is the bit pattern of a 32-bit value ("&HFFFFFFFF" is -1, as a
// colour &H80000018 is). More digits than 32 bits hold make a number too large for any
// member, whatever the digits: "&HFFFFFFFFFFFFFFFF" is 2^64 - 1, not -1. A decimal
// number beyond what a double holds is an infinity of its sign, and one too small for
// it is 0; both are numbers still, so a member meets them as an overflow (or clamps
// them), never as text that is no number.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <limits>

namespace glimmerkey {

// "&H" and hexadecimal digits: a 32-bit pattern as a qlonglong, a wider value as itself
// (a qlonglong while one holds it, else a double). An empty QVariant when it is no
// hexadecimal number.
inline QVariant hexNumber(const QString& t) {
    if (t.size() < 3 || !t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) return {};
    bool ok = false;
    const qulonglong u = t.mid(2).toULongLong(&ok, 16);
    if (ok) {
        if (u <= 0xFFFFFFFFull) return qlonglong(int32_t(uint32_t(u)));
        if (u <= qulonglong(std::numeric_limits<qlonglong>::max())) return qlonglong(u);
        return double(u);
    }
    // Too many digits for 64 bits: its size, as a double (an infinity past a double's).
    double d = 0;
    for (qsizetype i = 2; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        const int digit = c >= '0' && c <= '9' ? c - '0'
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                               : -1;
        if (digit < 0) return {};
        d = d * 16 + digit;
    }
    return d;
}

// Decimal, with an optional sign, fraction and exponent ("nan", "inf", "12abc" and ""
// are none); false when it is none.
inline bool decimalNumber(const QString& t, double& out) {
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!decimal.match(t).hasMatch()) return false;
    // Past a double's range toDouble refuses, giving the infinity (or 0) it would be.
    out = t.toDouble();
    return true;
}

}  // namespace glimmerkey
