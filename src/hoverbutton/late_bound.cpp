#include "hoverbutton/late_bound.h"

#include "hoverbutton/number_text.h"

#include <cmath>
#include <limits>

namespace glimmerkey {

namespace {

bool isObject(const QVariant& v) { return v.typeId() == QMetaType::QVariantMap; }

// A value as a number before it meets a member's range: a whole number exactly, any other
// as a double, to be rounded. Unsigned values count by their value as every other number
// does: 65535 or 4294967295 is too large for a 16-bit member whatever type it came in.
struct Numeric {
    bool exact = true;
    int64_t whole = 0;
    double real = 0;
};

bool numeric(const QVariant& v, Numeric& n) {
    switch (v.typeId()) {
    case QMetaType::UnknownType: n.whole = 0; return true;  // Empty
    case QMetaType::Bool: n.whole = v.toBool() ? -1 : 0; return true;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt: n.whole = v.toLongLong(); return true;
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        if (u <= qulonglong(std::numeric_limits<int64_t>::max())) n.whole = int64_t(u);
        else n.exact = false, n.real = double(u);
        return true;
    }
    case QMetaType::Double:
    case QMetaType::Float: n.exact = false, n.real = v.toDouble(); return true;
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        const QVariant hex = hexNumber(t);
        if (hex.isValid()) return numeric(hex, n);
        n.exact = false;
        return decimalNumber(t, n.real);
    }
    default: return false;
    }
}

// `n` as a whole number of lo..hi; outside it an overflow, with `side` -1 below and 1
// above (0 for NaN, which lies nowhere).
HRESULT inRange(const Numeric& n, int64_t lo, int64_t hi, int64_t& out, int& side) {
    if (n.exact) {
        side = n.whole < lo ? -1 : n.whole > hi ? 1 : 0;
        if (side) return DISP_E_OVERFLOW;
        out = n.whole;
        return S_OK;
    }
    const double r = std::nearbyint(n.real);  // the current rounding: to nearest, a half to even
    // 2^63 is above every int64_t, though INT64_MAX as a double rounds up to it.
    side = r < double(lo) ? -1 : (r > double(hi) || r >= 0x1p63) ? 1 : 0;
    if (side || r != r) return DISP_E_OVERFLOW;
    out = static_cast<int64_t>(r);
    return S_OK;
}

}  // namespace

HRESULT toWhole(const QVariant& v, int64_t lo, int64_t hi, int64_t& out) {
    Numeric n;
    if (!numeric(v, n)) return DISP_E_TYPEMISMATCH;
    int side = 0;
    return inRange(n, lo, hi, out, side);
}

HRESULT toClampedWhole(const QVariant& v, int64_t lo, int64_t hi, int64_t& out) {
    Numeric n;
    if (!numeric(v, n)) return DISP_E_TYPEMISMATCH;
    int side = 0;
    const HRESULT hr = inRange(n, lo, hi, out, side);
    if (hr == S_OK || side == 0) return hr;
    out = side < 0 ? lo : hi;
    return S_OK;
}

HRESULT toBoolean(const QVariant& v, bool& out) {
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare("True", Qt::CaseInsensitive) == 0) return out = true, S_OK;
        if (t.compare("False", Qt::CaseInsensitive) == 0) return out = false, S_OK;
    }
    Numeric n;
    if (!numeric(v, n) || (!n.exact && std::isnan(n.real))) return DISP_E_TYPEMISMATCH;
    out = n.exact ? n.whole != 0 : n.real != 0;  // unrounded: 0.4 is not False
    return S_OK;
}

HRESULT toText(const QVariant& v, QString& out) {
    switch (v.typeId()) {
    case QMetaType::UnknownType: out.clear(); return S_OK;
    case QMetaType::QString: out = v.toString(); return S_OK;
    case QMetaType::Bool: out = v.toBool() ? QStringLiteral("True") : QStringLiteral("False"); return S_OK;
    case QMetaType::Double:
    case QMetaType::Float: out = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest); return S_OK;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar: out = QString::number(v.toLongLong()); return S_OK;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: out = QString::number(v.toULongLong()); return S_OK;
    default: return DISP_E_TYPEMISMATCH;
    }
}

HRESULT toPicture(const QVariant& v, StdPicture& out) {
    if (!v.isValid()) return out = StdPicture{}, S_OK;  // Nothing
    if (!isObject(v)) return DISP_E_TYPEMISMATCH;
    StdPicture p = pictureFromVariant(v);
    if (p.isNothing()) return DISP_E_TYPEMISMATCH;  // an object, but no picture (a font)
    out = p;
    return S_OK;
}

HRESULT toFont(const QVariant& v, StdFont& out) {
    StdFont f;
    if (!fontFromVariant(v, f)) return DISP_E_TYPEMISMATCH;
    out = f;
    return S_OK;
}

}  // namespace glimmerkey
