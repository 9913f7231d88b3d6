#include "hoverbutton/late_bound.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace glimmerkey {

namespace {

bool isObject(const QVariant& v) { return v.typeId() == QMetaType::QVariantMap; }

// A text that reads as a number: decimal with an optional fraction and exponent, or
// "&H" hexadecimal taken as the bit pattern of a 32-bit value ("&HFFFFFFFF" is -1).
bool numberFromText(const QString& text, double& out) {
    const QString t = text.trimmed();
    if (t.startsWith("&H", Qt::CaseInsensitive)) {
        bool ok = false;
        const qulonglong u = t.mid(2).toULongLong(&ok, 16);
        if (!ok || t.size() < 3) return false;
        out = u <= 0xFFFFFFFFull ? double(int32_t(uint32_t(u))) : double(u);
        return true;
    }
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!decimal.match(t).hasMatch()) return false;  // "nan", "inf", "12abc", ""
    bool ok = false;
    out = t.toDouble(&ok);
    return ok;
}

// A number of any kind as a double, for the rounding rule; false when it is none.
bool number(const QVariant& v, double& out) {
    switch (v.typeId()) {
    case QMetaType::UnknownType: out = 0; return true;  // Empty
    case QMetaType::Bool: out = v.toBool() ? -1 : 0; return true;
    case QMetaType::Double:
    case QMetaType::Float: out = v.toDouble(); return true;
    case QMetaType::QString: return numberFromText(v.toString(), out);
    default: return false;
    }
}

}  // namespace

HRESULT toWhole(const QVariant& v, int64_t lo, int64_t hi, int64_t& out) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort: {
        const int64_t n = v.toLongLong();
        if (n < lo || n > hi) return DISP_E_OVERFLOW;
        out = n;
        return S_OK;
    }
    case QMetaType::UInt: {
        // An unsigned 32-bit value is an OLE_COLOR's bits, as the interface declares it.
        const int64_t n = int32_t(v.toUInt());
        if (n < lo || n > hi) return DISP_E_OVERFLOW;
        out = n;
        return S_OK;
    }
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        if (u > qulonglong(std::numeric_limits<int64_t>::max()) || int64_t(u) < lo || int64_t(u) > hi)
            return DISP_E_OVERFLOW;
        out = int64_t(u);
        return S_OK;
    }
    default: break;
    }
    double d = 0;
    if (!number(v, d)) return DISP_E_TYPEMISMATCH;
    const double r = std::nearbyint(d);  // the current rounding: to nearest, a half to even
    if (!(r >= double(lo) && r <= double(hi))) return DISP_E_OVERFLOW;  // NaN included
    out = static_cast<int64_t>(r);
    return S_OK;
}

HRESULT toBoolean(const QVariant& v, bool& out) {
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare("True", Qt::CaseInsensitive) == 0) return out = true, S_OK;
        if (t.compare("False", Qt::CaseInsensitive) == 0) return out = false, S_OK;
    }
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        if (std::isnan(d)) return DISP_E_TYPEMISMATCH;
        return out = d != 0, S_OK;
    }
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        if (!numberFromText(v.toString(), d)) return DISP_E_TYPEMISMATCH;
        return out = d != 0, S_OK;
    }
    int64_t n = 0;
    const HRESULT hr = toWhole(v, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), n);
    if (hr == DISP_E_TYPEMISMATCH) return hr;
    out = hr != S_OK || n != 0;  // a number too wide for 64 bits is still not zero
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
