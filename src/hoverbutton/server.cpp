// The library as an in-process component server: the class factory, whether the library
// may be unloaded, and its registration in the per-user record.
//
// These four entry points are the only symbols the library exports; a host loads the
// library, asks DllGetClassObject for the factory of the class id it holds, and reaches
// everything else through interfaces.
#include "hoverbutton/hover_command.h"
#include "hoverbutton/identity.h"
#include "hoverbutton/registration.h"

#include <QFileInfo>
#include <QSettings>

#include <dlfcn.h>

#define GLIMMERKEY_EXPORT extern "C" __attribute__((visibility("default")))

namespace glimmerkey {

namespace {

// One factory for the library's lifetime: a factory alone does not keep the library
// loaded (LockServer does), so it needs no count of its own.
class HoverCommandFactory final : public ClassFactory {
public:
    HRESULT QueryInterface(const Guid& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<ClassFactory*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }

    HRESULT CreateInstance(Unknown* outer, const Guid& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* control = new HoverCommand;
        const HRESULT hr = control->QueryInterface(iid, out);
        control->Release();  // the caller holds the only reference now, or none on failure
        return hr;
    }
    HRESULT LockServer(bool lock) override {
        if (lock) ++g_serverLocks;
        else if (g_serverLocks > 0) --g_serverLocks;
        return S_OK;
    }
};

HoverCommandFactory g_factory;

QString thisLibraryPath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&registrationFilePath), &info) == 0 || !info.dli_fname) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

QString sv(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

}  // namespace glimmerkey

using namespace glimmerkey;

GLIMMERKEY_EXPORT HRESULT DllGetClassObject(const Guid& clsid, const Guid& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!(clsid == CLSID_HoverCommand)) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(iid, out);
}

GLIMMERKEY_EXPORT HRESULT DllCanUnloadNow() {
    return g_liveObjects == 0 && g_serverLocks == 0 ? S_OK : S_FALSE;
}

GLIMMERKEY_EXPORT HRESULT DllRegisterServer() {
    const QString path = thisLibraryPath();
    if (path.isEmpty()) return SELFREG_E_CLASS;
    QSettings record(registrationFilePath(), QSettings::IniFormat);
    const QString cls = classKey(CLSID_HoverCommand);
    const QString progId = sv(kProgID);
    const QString version = QStringLiteral("%1.%2").arg(kTypeLibMajor).arg(kTypeLibMinor);
    const QString lib = QStringLiteral("TypeLib/") + guidToString(LIBID_Kitwerk1) + '/' + version;
    record.setValue(cls + "/Name", progId);
    record.setValue(cls + "/InprocServer32", path);
    record.setValue(cls + "/ProgID", progId);
    record.setValue(cls + "/TypeLib", guidToString(LIBID_Kitwerk1));
    record.setValue(cls + "/Version", version);
    record.setValue(cls + "/Control", true);
    record.setValue(cls + "/MiscStatus", static_cast<int>(kOleMiscStatus));
    record.setValue(cls + "/ToolboxBitmap32", QStringLiteral("%1, %2").arg(path).arg(kToolboxBitmapId));
    record.setValue(QStringLiteral("ProgID/") + progId + "/CLSID", guidToString(CLSID_HoverCommand));
    record.setValue(lib + "/Name", sv(kTypeLibHelpString));
    record.setValue(lib + "/Path", path);
    record.sync();
    return record.status() == QSettings::NoError ? S_OK : SELFREG_E_CLASS;
}

GLIMMERKEY_EXPORT HRESULT DllUnregisterServer() {
    QSettings record(registrationFilePath(), QSettings::IniFormat);
    record.remove(classKey(CLSID_HoverCommand));
    record.remove(QStringLiteral("ProgID/") + sv(kProgID));
    record.remove(QStringLiteral("TypeLib/") + guidToString(LIBID_Kitwerk1));
    record.sync();
    return record.status() == QSettings::NoError ? S_OK : SELFREG_E_CLASS;
}
