// Our small component layer: class identifiers, result codes, reference-counted
// objects reached through interfaces, class factories and late-bound dispatch.
//
// The control library and its hosts are built separately and meet only through the
// abstract interfaces here and the four exported entry points, so nothing but vtables
// and plain values crosses between them. Interfaces are found by identifier, as a host
// that knows nothing of the library's build can only ask for what it was promised.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <cstdio>

namespace glimmerkey {

struct Guid {
    uint32_t data1;
    uint16_t data2, data3;
    uint8_t data4[8];

    friend constexpr bool operator==(const Guid& a, const Guid& b) {
        if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
        for (int i = 0; i < 8; ++i)
            if (a.data4[i] != b.data4[i]) return false;
        return true;
    }
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case, as registration records hold it.
inline QString guidToString(const Guid& g) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.data1,
                  g.data2, g.data3, g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4],
                  g.data4[5], g.data4[6], g.data4[7]);
    return QString::fromLatin1(buf);
}

// Reads "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional); false when malformed.
inline bool guidFromString(const QString& text, Guid& g) {
    QString t = text.trimmed();
    if (t.startsWith('{') && t.endsWith('}')) t = t.mid(1, t.size() - 2);
    const QStringList p = t.split('-');
    if (p.size() != 5 || p[0].size() != 8 || p[1].size() != 4 || p[2].size() != 4 || p[3].size() != 4 ||
        p[4].size() != 12)
        return false;
    bool ok = true, all = true;
    g.data1 = p[0].toUInt(&ok, 16);
    all &= ok;
    g.data2 = static_cast<uint16_t>(p[1].toUInt(&ok, 16));
    all &= ok;
    g.data3 = static_cast<uint16_t>(p[2].toUInt(&ok, 16));
    all &= ok;
    const QString rest = p[3] + p[4];
    for (int i = 0; i < 8; ++i) {
        g.data4[i] = static_cast<uint8_t>(rest.mid(2 * i, 2).toUInt(&ok, 16));
        all &= ok;
    }
    return all;
}

// Result codes: negative is failure.
using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201u);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
inline constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);
inline constexpr bool Succeeded(HRESULT hr) { return hr >= 0; }

// The well-known interface identifiers every component model host asks for.
inline constexpr Guid IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

class Unknown {
public:
    virtual HRESULT QueryInterface(const Guid& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~Unknown() = default;  // objects end through Release only
};

class ClassFactory : public Unknown {
public:
    // Makes a new instance and hands out its interface `iid` (one reference).
    virtual HRESULT CreateInstance(Unknown* outer, const Guid& iid, void** out) = 0;
    // Keeps the server loaded while locked, with no instance alive.
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~ClassFactory() = default;
};

// What Invoke is asked to do; a property put may come as a plain put or a put by reference.
enum InvokeFlags : uint16_t {
    DISPATCH_METHOD = 1,
    DISPATCH_PROPERTYGET = 2,
    DISPATCH_PROPERTYPUT = 4,
    DISPATCH_PROPERTYPUTREF = 8,
};

class Dispatch : public Unknown {
public:
    // Calls member `dispid`. A put takes its value as args[0]; a get returns it in *result.
    virtual HRESULT Invoke(int32_t dispid, uint16_t flags, QVariantList& args, QVariant* result) = 0;

protected:
    ~Dispatch() = default;
};

// The library's exported entry points, resolved by name by a host that loads it.
using DllGetClassObjectFn = HRESULT (*)(const Guid& clsid, const Guid& iid, void** out);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();

}  // namespace glimmerkey
