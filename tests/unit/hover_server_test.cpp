// The library as a component server: its class factory, when it may be unloaded, and
// its per-user registration.
#include "hoverbutton/control_api.h"
#include "hoverbutton/identity.h"
#include "hoverbutton/registration.h"
#include "platform/forms/component_resources.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimmerkey;

// The entry points as the tests reach them: from the library's objects linked in.
extern "C" HRESULT DllGetClassObject(const Guid& clsid, const Guid& iid, void** out);
extern "C" HRESULT DllCanUnloadNow();

namespace {
// The EXPECT records a failure and carries on, so after a failed request the caller gets back
// whatever the entry point left in f. The cast back from void* holds only because the entry point
// is asked for IID_IClassFactory. The tests never release this pointer and still expect
// DllCanUnloadNow to give S_OK, so holding the factory must not count as use of the library.
ClassFactory* factory() {
    void* f = nullptr;
    EXPECT_EQ(DllGetClassObject(CLSID_HoverCommand, IID_IClassFactory, &f), S_OK);
    return static_cast<ClassFactory*>(f);
}
}  // namespace

TEST(HoverServer, FactoryServesTheClassAndNothingElse) {
    // Starts as a non-null junk value, so the null check after the call shows that a refused
    // request clears the out pointer.
    void* f = reinterpret_cast<void*>(1);
    EXPECT_EQ(DllGetClassObject(LIBID_Kitwerk1, IID_IClassFactory, &f), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(f, nullptr);
    // An interface id in the class position is an unknown class like any other. The next line
    // swaps the problem round: the class is right but its factory lacks the interface, which must
    // give a different code.
    EXPECT_EQ(DllGetClassObject(IID__HoverCommand, IID_IClassFactory, &f), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(DllGetClassObject(CLSID_HoverCommand, IID__HoverCommand, &f), E_NOINTERFACE);
    EXPECT_EQ(DllGetClassObject(CLSID_HoverCommand, IID_IUnknown, &f), S_OK);
    EXPECT_NE(f, nullptr);

    ClassFactory* cf = factory();
    ASSERT_NE(cf, nullptr);
    // Every interface of the instance that a client may ask for first. Each instance is released
    // at once, because the unload check at the end of the test counts on none being left.
    for (const Guid& iid : {IID__HoverCommand, IID_IDispatch, IID_IUnknown}) {
        void* p = nullptr;
        ASSERT_EQ(cf->CreateInstance(nullptr, iid, &p), S_OK);
        ASSERT_NE(p, nullptr);
        static_cast<Unknown*>(p)->Release();
    }
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(cf->CreateInstance(nullptr, IID_IClassFactory, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    // The factory pointer serves only as some non-null outer object; it is the presence of an
    // outer that must be refused.
    EXPECT_EQ(cf->CreateInstance(reinterpret_cast<Unknown*>(cf), IID__HoverCommand, &p), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);  // nothing above was kept
}

// Two things keep the library loaded, live instances and server locks, and each is taken up and
// down here on its own. The first S_OK also shows that no earlier test in the process left an
// instance or a lock behind.
TEST(HoverServer, UnloadFollowsInstancesAndLocks) {
    ClassFactory* cf = factory();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    void* a = nullptr;
    void* b = nullptr;
    ASSERT_EQ(cf->CreateInstance(nullptr, IID__HoverCommand, &a), S_OK);
    ASSERT_EQ(cf->CreateInstance(nullptr, IID__HoverCommand, &b), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    auto* ua = static_cast<IHoverCommand*>(a);
    // Unloading depends on instances and not on references: this extra pair must leave the answer
    // as it was. After b goes, a alone still holds the library, and only its last Release lets it
    // go.
    ua->AddRef();  // a second reference to one instance
    ua->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    static_cast<IHoverCommand*>(b)->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    ua->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);

    // Locks nest, so two of them need two unlocks; after the first unlock one is still held and
    // the answer stays S_FALSE.
    cf->LockServer(true);
    cf->LockServer(true);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    cf->LockServer(false);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    cf->LockServer(false);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    cf->LockServer(false);  // one unlock too many does not go below zero
    cf->LockServer(true);
    // Had the surplus unlock taken the count to -1, this lock would only bring it back to 0 and
    // the answer would be S_OK. S_FALSE shows the count stopped at 0 and is now 1.
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    cf->LockServer(false);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST(HoverServer, RegistrationIsWrittenAndRemoved) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The registration file lives under this variable's directory, so pointing it at a temporary
    // one keeps the user's own registrations out of the test. It is set before the library is
    // loaded and any registration path is asked for.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());

    const QString libPath = QFileInfo(QStringLiteral(KELVARA_DATA_DIR "/libglimmerkey.so.1")).absoluteFilePath();
    QLibrary lib(libPath);
    ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
    // These are looked up by name in the built library file, unlike the entry points linked into
    // the test, so the exported names are tested too. The linked-in registeredLibrary and
    // registrationFilePath then read what the loaded library wrote, which requires both to agree
    // on the file.
    auto reg = reinterpret_cast<DllRegisterServerFn>(lib.resolve("DllRegisterServer"));
    auto unreg = reinterpret_cast<DllRegisterServerFn>(lib.resolve("DllUnregisterServer"));
    ASSERT_TRUE(reg && unreg);

    EXPECT_TRUE(registeredLibrary(CLSID_HoverCommand).isEmpty());
    ASSERT_EQ(reg(), S_OK);
    EXPECT_EQ(registrationFilePath(), home.path() + "/Glimmerkey/classes.ini");
    // Both sides are reduced to the canonical path, so the check holds whether the registration
    // names the library by a symbolic link or by the real file.
    const QString actual = QFileInfo(QFileInfo(libPath).canonicalFilePath()).absoluteFilePath();
    EXPECT_EQ(QFileInfo(registeredLibrary(CLSID_HoverCommand)).canonicalFilePath(), actual);
    {
        // The scope matters: the settings object writes its changes out when destroyed, so
        // Other/Keep is in the file before the library registers again and unregisters.
        QSettings r(registrationFilePath(), QSettings::IniFormat);
        const QString cls = "CLSID/{BD7770FE-C1AE-4E56-B94E-F0051BD24C9D}/";
        EXPECT_EQ(r.value(cls + "ProgID").toString(), "Kitwerk1.HoverCommand");
        EXPECT_EQ(r.value(cls + "TypeLib").toString(), "{6E6D569D-8DCD-4C8B-B60B-5E9760120789}");
        EXPECT_EQ(r.value(cls + "Version").toString(), "2.0");
        EXPECT_TRUE(r.value(cls + "Control").toBool());
        EXPECT_EQ(r.value(cls + "MiscStatus").toInt(), 0x20191);
        EXPECT_TRUE(r.value(cls + "ToolboxBitmap32").toString().endsWith(", 30000"));
        EXPECT_EQ(r.value("ProgID/Kitwerk1.HoverCommand/CLSID").toString(), "{BD7770FE-C1AE-4E56-B94E-F0051BD24C9D}");
        EXPECT_EQ(r.value("TypeLib/{6E6D569D-8DCD-4C8B-B60B-5E9760120789}/2.0/Name").toString(), "Kitwerk1");
        r.setValue("Other/Keep", 1);  // another class's entry
    }
    ASSERT_EQ(reg(), S_OK);  // registering twice is harmless
    ASSERT_EQ(unreg(), S_OK);
    EXPECT_TRUE(registeredLibrary(CLSID_HoverCommand).isEmpty());
    {
        // A fresh object reads the file as unregistering left it. The library's own entries must
        // be gone to the last key, since a group with no keys is no longer listed, while the
        // unrelated group survives.
        QSettings r(registrationFilePath(), QSettings::IniFormat);
        EXPECT_FALSE(r.contains("ProgID/Kitwerk1.HoverCommand/CLSID"));
        EXPECT_TRUE(r.childGroups().contains("Other"));
        EXPECT_FALSE(r.childGroups().contains("CLSID"));
        EXPECT_FALSE(r.childGroups().contains("TypeLib"));
    }
    // A null value means the variable was not set at all, so it is removed again instead of being
    // left as an empty one.
    if (saved.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", saved);
}

namespace {
QString builtLibrary() { return QFileInfo(QStringLiteral(KELVARA_DATA_DIR "/libglimmerkey.so.1")).absoluteFilePath(); }
}  // namespace

TEST(HoverServer, TheLibraryFileCarriesItsVersionBlockAndTheRegisteredBitmap) {
    const auto version = platform::forms::componentVersion(builtLibrary());
    // An assertion, because the loop below indexes version by the size of kVersionBlock. Pairs are
    // compared by position, so their order in the file counts as well.
    ASSERT_EQ(version.size(), qsizetype(kVersionBlock.size()));
    for (size_t i = 0; i < kVersionBlock.size(); ++i) {
        EXPECT_EQ(version[i].first.toStdString(), kVersionBlock[i].key);
        EXPECT_EQ(version[i].second.toStdString(), kVersionBlock[i].value);
    }

    // The toolbox entry the registration writes names a bitmap the library holds.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QLibrary lib(builtLibrary());
    ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
    auto reg = reinterpret_cast<DllRegisterServerFn>(lib.resolve("DllRegisterServer"));
    ASSERT_TRUE(reg);
    ASSERT_EQ(reg(), S_OK);
    // The text has the form "library path, number". It is read while the variable still points at
    // the temporary directory; after that the bitmap lookup needs only the text.
    const QString entry = QSettings(registrationFilePath(), QSettings::IniFormat)
                              .value(classKey(CLSID_HoverCommand) + "/ToolboxBitmap32")
                              .toString();
    if (saved.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", saved);
    const QImage bitmap = platform::forms::toolboxBitmap(entry);
    ASSERT_FALSE(bitmap.isNull()) << entry.toStdString();
    EXPECT_EQ(bitmap.size(), QSize(16, 15));
    EXPECT_LE(bitmap.colorCount(), 16);
    EXPECT_GT(bitmap.colorCount(), 0);  // 16 colours, from a colour table
    // The OR forces the alpha byte on, so only red, green and blue are compared: 0x00FFFFFF and
    // 0xFFFFFFFF both pass as white.
    EXPECT_EQ(bitmap.pixel(0, 0) | 0xFF000000u, 0xFFFFFFFFu);    // the raised edge's light
    EXPECT_EQ(bitmap.pixel(0, 14) | 0xFF000000u, 0xFF000000u);   // and its shadow
    EXPECT_EQ(bitmap.pixel(3, 3) | 0xFF000000u, 0xFFFFFF00u);    // on the tooltip colour
    // A number the library does not hold and a file that does not exist both give a null image.
    EXPECT_TRUE(platform::forms::toolboxBitmap(builtLibrary() + ", 30001").isNull());
    EXPECT_TRUE(platform::forms::toolboxBitmap("/nonexistent/lib.so, 30000").isNull());
}

TEST(HoverServer, ADamagedLibraryFileReadsAsOneWithoutResources) {
    QFile f(builtLibrary());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    // Start of the resource data inside the file; the cases below that damage the resources place
    // their bytes relative to it.
    const qsizetype rsrc = good.indexOf(QByteArray("GLIMRSRC", 8));
    ASSERT_GT(rsrc, 0);
    // The undamaged bytes must yield the version resource, or the failures expected below would
    // prove nothing about the damage.
    ASSERT_FALSE(platform::forms::componentResourceIn(good, 16, 1).isEmpty());
    // Overwrites as many bytes as it is given, so the length and all other offsets stay as they
    // were. The array comes in by value, which leaves good intact for the next case.
    auto put = [](QByteArray b, qsizetype at, QByteArray bytes) { return b.replace(at, bytes.size(), bytes); };
    const QByteArray ones(8, '\xFF');
    struct Case { const char* what; QByteArray file; bool versionReadable; };
    // Offsets 0x28, 0x3C and 0x3E are fields of the 64-bit ELF header: where the section headers
    // start, how many there are, and which one holds the names. The resource fields overwritten
    // after the marker are four bytes each, low byte first, so "\x04\0\0\0" claims a size of 4.
    const Case cases[] = {
        {"empty", QByteArray(), false},
        {"only the header", good.left(64), false},
        {"cut in half", good.left(good.size() / 2), false},
        {"not an ELF file", put(good, 0, "MZ"), false},
        {"section headers past the end", put(good, 0x28, ones), false},
        {"too many section headers", put(good, 0x3C, QByteArray(2, '\xFF')), false},
        {"no such name table", put(good, 0x3E, QByteArray(2, '\xFE')), false},
        {"resources claiming more than they hold", put(good, rsrc + 8, ones.left(4)), false},
        {"resources claiming less than their own header", put(good, rsrc + 8, QByteArray("\x04\0\0\0", 4)), false},
        {"an entry longer than the resources", put(good, rsrc + 24, ones.left(4)), false},
        // The entries there are still read; the search for others stops at the end.
        {"a huge entry count", put(good, rsrc + 12, ones.left(4)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(!platform::forms::componentResourceIn(c.file, 16, 1).isEmpty(), c.versionReadable);
        // Asks for a resource that must not be found in any case, which makes the search run
        // through the entries; with the huge count it has to end at the data's end and not at the
        // count.
        EXPECT_TRUE(platform::forms::componentResourceIn(c.file, 3, 7).isEmpty());
    }
}
