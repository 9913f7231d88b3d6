// The control library's fixed identity and its late-bound members: what stored layouts
// and hosts' compiled calls hold, so a change here breaks every one of them.
#include "hoverbutton/identity.h"
#include "support/fake_site.h"

#include <QLibrary>
#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;

// The expected values are spelled out here and not derived from the header, so that an edit to the
// header alone makes the test fail.
TEST(HoverIdentity, IdentifiersAndNames) {
    EXPECT_EQ(guidToString(LIBID_Kitwerk1), "{6E6D569D-8DCD-4C8B-B60B-5E9760120789}");
    EXPECT_EQ(guidToString(CLSID_HoverCommand), "{BD7770FE-C1AE-4E56-B94E-F0051BD24C9D}");
    EXPECT_EQ(guidToString(IID__HoverCommand), "{25982734-EDD8-499F-8728-DA4108385B20}");
    EXPECT_EQ(guidToString(DIID___HoverCommand), "{90742B10-C369-4A8D-B26A-CBE7F9526D6E}");
    EXPECT_EQ(guidToString(GUID_hcStyle), "{853C67FA-934E-4FAD-906F-003FA5C9E683}");
    EXPECT_EQ(guidToString(GUID_hcHorizAlign), "{E1B041C9-76CC-4FE7-8D21-D9BC49C71114}");
    EXPECT_EQ(kTypeLibName, "Kitwerk1");
    EXPECT_EQ(kTypeLibHelpString, "Kitwerk1");
    EXPECT_EQ(kTypeLibMajor, 2);
    EXPECT_EQ(kTypeLibMinor, 0);
    EXPECT_EQ(kClassName, "HoverCommand");
    EXPECT_EQ(kProgID, "Kitwerk1.HoverCommand");
    EXPECT_EQ(kInterfaceName, "_HoverCommand");
    EXPECT_EQ(kEventInterfaceName, "__HoverCommand");
    EXPECT_EQ(kOleMiscStatus, 0x20191u);
    EXPECT_EQ(kToolboxBitmapId, 30000);
    EXPECT_EQ(kComponentFileName, "glimmerkey.ocx");
}

TEST(HoverIdentity, VersionBlockAndExports) {
    // Compared by index, so the order of the entries is fixed along with their text.
    const std::pair<std::string_view, std::string_view> version[] = {
        {"FileVersion", "1.00"}, {"ProductVersion", "1.00"}, {"ProductName", "Kitwerk1"},
        {"InternalName", "Glimmerkey"}, {"OriginalFilename", "Glimmerkey.ocx"}, {"OLESelfRegister", ""}};
    // Has to stop the test on failure: the loop below runs to the size of kVersionBlock and would
    // read past this array if the block were longer.
    ASSERT_EQ(kVersionBlock.size(), std::size(version));
    for (size_t i = 0; i < kVersionBlock.size(); ++i) {
        EXPECT_EQ(kVersionBlock[i].key, version[i].first);
        EXPECT_EQ(kVersionBlock[i].value, version[i].second);
    }
    const std::pair<std::string_view, int> exports[] = {
        {"DllCanUnloadNow", 1}, {"DllGetClassObject", 2}, {"DllRegisterServer", 3}, {"DllUnregisterServer", 4}};
    // The macro is a string literal joined to the file name at compile time. The test opens the
    // built library itself, because only that shows which names can be reached from outside.
    QLibrary lib(QStringLiteral(KELVARA_DATA_DIR "/libglimmerkey.so.1"));
    ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
    for (size_t i = 0; i < std::size(exports); ++i) {
        EXPECT_EQ(kExports[i].name, exports[i].first);
        EXPECT_EQ(kExports[i].ordinal, exports[i].second);
        // A string_view need not end in a zero, which resolve relies on, so the name is copied
        // into a std::string first.
        EXPECT_NE(lib.resolve(std::string(exports[i].first).c_str()), nullptr) << exports[i].first;
    }
    // Nothing else is reachable by name.
    EXPECT_EQ(lib.resolve("_ZN10glimmerkey14TranslateColorEj"), nullptr);
}

TEST(HoverIdentity, MembersInSlotOrder) {
    // One row for each callable slot, so a property that can be both read and written takes two
    // rows with the same dispatch id.
    struct Row { int slot; const char* name; Accessor acc; int32_t dispid; const char* param; };
    using A = Accessor;
    // The setter comes before the getter in each pair. Property ids fall as the slots rise, from
    // 0x6803000F for Tag to 0x68030000 for HighlightColor, and Refresh has an id from another
    // range. The font and the three pictures are set by reference, and hwnd has a getter only.
    // Inserting a member in the middle would shift every slot after it.
    const Row rows[] = {
        {1, "Tag", A::PropPut, 0x6803000F, "aVal"}, {2, "Tag", A::PropGet, 0x6803000F, ""},
        {3, "hwnd", A::PropGet, 0x6803000E, ""},
        {4, "GrabBG", A::PropPut, 0x6803000D, "aBool"}, {5, "GrabBG", A::PropGet, 0x6803000D, ""},
        {6, "HAlign", A::PropPut, 0x6803000C, "anAlign"}, {7, "HAlign", A::PropGet, 0x6803000C, ""},
        {8, "ImageOffset", A::PropPut, 0x6803000B, "anOffset"}, {9, "ImageOffset", A::PropGet, 0x6803000B, ""},
        {10, "BorderOffset", A::PropPut, 0x6803000A, "anOffset"}, {11, "BorderOffset", A::PropGet, 0x6803000A, ""},
        {12, "Font", A::PropPutRef, 0x68030009, "aFont"}, {13, "Font", A::PropGet, 0x68030009, ""},
        {14, "Style", A::PropPut, 0x68030008, "aStyle"}, {15, "Style", A::PropGet, 0x68030008, ""},
        {16, "Picture", A::PropPutRef, 0x68030007, "aStdPic"}, {17, "Picture", A::PropGet, 0x68030007, ""},
        {18, "HovPicture", A::PropPutRef, 0x68030006, "aStdPic"}, {19, "HovPicture", A::PropGet, 0x68030006, ""},
        {20, "BGPicture", A::PropPutRef, 0x68030005, "aStdPic"}, {21, "BGPicture", A::PropGet, 0x68030005, ""},
        {22, "Caption", A::PropPut, 0x68030004, "aCap"}, {23, "Caption", A::PropGet, 0x68030004, ""},
        {24, "Enabled", A::PropPut, 0x68030003, "aBool"}, {25, "Enabled", A::PropGet, 0x68030003, ""},
        {26, "ForeColor", A::PropPut, 0x68030002, "aColor"}, {27, "ForeColor", A::PropGet, 0x68030002, ""},
        {28, "BackColor", A::PropPut, 0x68030001, "aColor"}, {29, "BackColor", A::PropGet, 0x68030001, ""},
        {30, "HighlightColor", A::PropPut, 0x68030000, "aColor"}, {31, "HighlightColor", A::PropGet, 0x68030000, ""},
        {32, "Refresh", A::Method, 0x60030010, ""},
    };
    // Guards the loop, which indexes both arrays with the same counter.
    ASSERT_EQ(kMembers.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].slot);
        EXPECT_EQ(kMembers[i].slot, rows[i].slot);
        EXPECT_EQ(kMembers[i].name, rows[i].name);
        EXPECT_EQ(kMembers[i].accessor, rows[i].acc);
        EXPECT_EQ(kMembers[i].dispid, rows[i].dispid);
        EXPECT_EQ(kMembers[i].param, rows[i].param);
    }
}

TEST(HoverIdentity, EventsAndEnumerations) {
    const std::pair<int, const char*> events[] = {{1, "Click"}, {2, "MouseLeave"}, {3, "MouseMove"}, {4, "MouseDown"}, {5, "MouseUp"}};
    for (size_t i = 0; i < std::size(events); ++i) {
        EXPECT_EQ(kEvents[i].dispid, events[i].first);
        EXPECT_EQ(kEvents[i].name, events[i].second);
        // Click and MouseLeave are the first two rows and carry no arguments; the three other
        // mouse events carry the four named below.
        EXPECT_EQ(kEvents[i].paramCount, i < 2 ? 0 : 4);
    }
    EXPECT_EQ(kMouseEventParams[0], "Button");
    EXPECT_EQ(kMouseEventParams[1], "Shift");
    // The spelling is compared exactly, so the small x beside the capital Y is part of what is
    // fixed.
    EXPECT_EQ(kMouseEventParams[2], "x");
    EXPECT_EQ(kMouseEventParams[3], "Y");
    const int32_t styles[] = {hcsNone, hcsPopupBorder, hcsThinBorder, hcsThickBorder, hcsTextColor, hcsNoBorder, hcsNoFocusRect, hcsHighlightBG};
    // Apart from none, each style is a separate bit, so styles can be added together: 1 + 2 + 8
    // gives 11, which the dispatch test below stores and reads back.
    const int32_t values[] = {0, 1, 2, 4, 8, 16, 32, 64};
    for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(styles[i], values[i]);
    EXPECT_EQ(hcaLeft, 0);
    EXPECT_EQ(hcaCenter, 1);
    EXPECT_EQ(hcaRight, 2);
}

TEST(HoverDispatch, EveryMemberByItsDispatchId) {
    FakeButton b;
    // Sends a value the way a late-bound host does and hands back the result code. The flags can
    // be changed because object properties are set by reference.
    auto put = [&](int32_t id, QVariant v, uint16_t flags = DISPATCH_PROPERTYPUT) {
        QVariantList args{v};
        return b->Invoke(id, flags, args, nullptr);
    };
    // Checks the result code itself, so that callers only need to compare the value.
    auto get = [&](int32_t id) {
        QVariant r;
        QVariantList none;
        EXPECT_EQ(b->Invoke(id, DISPATCH_PROPERTYGET, none, &r), S_OK) << std::hex << id;
        return r;
    };
    EXPECT_EQ(put(DISPID_Enabled, false), S_OK);
    EXPECT_FALSE(b->m_Enabled);
    // One put has to reach both the member and the host's window.
    EXPECT_FALSE(b.site.surfaceEnabled);
    EXPECT_EQ(get(DISPID_Enabled).toBool(), false);
    EXPECT_EQ(put(DISPID_Caption, "&Go"), S_OK);
    EXPECT_EQ(get(DISPID_Caption).toString(), "&Go");
    EXPECT_EQ(put(DISPID_HAlign, 5), S_OK);  // stored as given
    EXPECT_EQ(get(DISPID_HAlign).toInt(), 5);
    EXPECT_EQ(put(DISPID_ImageOffset, -7), S_OK);
    EXPECT_EQ(get(DISPID_ImageOffset).toInt(), -7);
    EXPECT_EQ(put(DISPID_BorderOffset, 3), S_OK);
    EXPECT_EQ(get(DISPID_BorderOffset).toInt(), 3);
    // A combination of flags is stored whole and comes back as 11.
    EXPECT_EQ(put(DISPID_Style, 1 + 2 + 8), S_OK);
    EXPECT_EQ(get(DISPID_Style).toInt(), 11);
    EXPECT_EQ(put(DISPID_GrabBG, true), S_OK);
    EXPECT_TRUE(get(DISPID_GrabBG).toBool());
    EXPECT_EQ(put(DISPID_HighlightColor, 0x80000018u), S_OK);
    // Read as unsigned, because the value is above INT32_MAX and does not fit a signed 32-bit
    // integer.
    EXPECT_EQ(get(DISPID_HighlightColor).toUInt(), 0x80000018u);
    EXPECT_EQ(put(DISPID_ForeColor, 0x0000FFu), S_OK);
    EXPECT_EQ(get(DISPID_ForeColor).toUInt(), 0xFFu);
    EXPECT_EQ(put(DISPID_BackColor, 0x00FF00u), S_OK);
    EXPECT_EQ(get(DISPID_BackColor).toUInt(), 0xFF00u);
    StdFont f;
    f.Name = "Arial";
    f.Size = 9;
    // Sent with the by-reference flag, matching the accessor that the slot table gives for Font.
    EXPECT_EQ(put(DISPID_Font, toVariant(f), DISPATCH_PROPERTYPUTREF), S_OK);
    StdFont back;
    // Stops here if the variant holds no font, so that the comparison below does not run on a
    // default one.
    ASSERT_TRUE(fontFromVariant(get(DISPID_Font), back));
    EXPECT_EQ(back, f);
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    EXPECT_EQ(put(DISPID_Picture, toVariant(makePicture(img)), DISPATCH_PROPERTYPUTREF), S_OK);
    EXPECT_EQ(pictureFromVariant(get(DISPID_Picture)).image.size(), QSize(4, 3));
    EXPECT_FALSE(get(DISPID_HovPicture).isValid());  // Nothing
    EXPECT_FALSE(get(DISPID_BGPicture).isValid());
    EXPECT_EQ(put(DISPID_Tag, "note"), S_OK);
    // The tag ends up in the host's extender and is read back through the control on the next
    // line.
    EXPECT_EQ(b.site.extender.value("Tag").toString(), "note");
    EXPECT_EQ(get(DISPID_Tag).toString(), "note");
    EXPECT_EQ(get(DISPID_hwnd).toInt(), 4242);

    // The puts above have repainted several times; clearing makes the single paint below belong to
    // Refresh.
    b.site.clear();
    QVariantList none;
    EXPECT_EQ(b->Invoke(DISPID_Refresh, DISPATCH_METHOD, none, nullptr), S_OK);
    EXPECT_EQ(b.site.paints, 1);
}

TEST(HoverDispatch, UnknownMembersAndTheReadOnlyHandle) {
    FakeButton b;
    // The same argument serves all the calls below; each must fail on the id or the kind of
    // access, whatever the argument is.
    QVariantList one{1};
    QVariant r;
    // The id is known, but there is no setter for it, and the answer is the same as for an id that
    // does not exist.
    EXPECT_EQ(b->Invoke(DISPID_hwnd, DISPATCH_PROPERTYPUT, one, nullptr), DISP_E_MEMBERNOTFOUND);
    // One past the highest property id, 0x6803000F. Its low part equals that of Refresh,
    // 0x60030010, so a lookup that used only the low 16 bits would wrongly find a member.
    EXPECT_EQ(b->Invoke(0x68030010, DISPATCH_PROPERTYGET, one, &r), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(b->Invoke(0x12345, DISPATCH_PROPERTYPUT, one, nullptr), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(b->Invoke(0, DISPATCH_METHOD, one, nullptr), DISP_E_MEMBERNOTFOUND);
    // A 16-bit member refuses a value it cannot hold, and keeps its own.
    QVariantList big{70000};
    // A late-bound 70000 is refused outright, whereas the same number in a stored layout is
    // clamped to 32767. Only failure is asked for here; the conversion table below pins the exact
    // code for values past 16 bits.
    EXPECT_NE(b->Invoke(DISPID_ImageOffset, DISPATCH_PROPERTYPUT, big, nullptr), S_OK);
    EXPECT_EQ(b->m_ImageOffset, 10);
}

TEST(HoverDispatch, TheHandleIsReturnedWhole) {
    FakeButton b;
    QVariantList none;
    // The second and third handles do not fit in 32 bits. Cut short, the second would become
    // 0x80001234, negative as a signed number, and the third would become 16, which still looks
    // like a valid handle.
    for (intptr_t handle : {intptr_t(4242), intptr_t(0x00007F3A80001234), intptr_t(0x0000561200000010)}) {
        b.site.window = handle;
        QVariant r;
        ASSERT_EQ(b->Invoke(DISPID_hwnd, DISPATCH_PROPERTYGET, none, &r), S_OK);
        EXPECT_EQ(r.toLongLong(), static_cast<qlonglong>(handle));
    }
}

TEST(HoverDispatch, LateBoundValuesConvertOrAreRefused) {
    StdFont arial;
    arial.Name = "Arial";
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::blue);
    // Built once and shared by the rows that offer an object where a plain value is wanted, or the
    // wrong kind of object.
    const QVariant font = toVariant(arial), picture = toVariant(makePicture(img));
    struct Case {
        const char* what;
        int32_t dispid;
        // Numeric text is converted, with blanks around it and &H notation accepted. True counts
        // as -1 when a number is wanted, any number but zero is True, and halves go to the even
        // neighbour, so 2.5 and 1.5 both give 2.
        QVariant value;
        // A value of the wrong kind is a type mismatch, and a number out of range an overflow. The
        // text "nan" is therefore a mismatch, while a real NaN overflows; 32768 and -32769 each
        // lie one step outside the 16-bit range.
        HRESULT hr;
        // For a refused value this is the fresh button's default. It is left invalid for a picture
        // that is Nothing, and for the font, which the loop checks separately.
        QVariant after;  // the member read back by its dispatch id
    };
    // A fresh button: Enabled True, GrabBG False, Caption "HoverCommand", offsets 10,
    // Style 2, HAlign 0.
    const Case cases[] = {
        {"Enabled from text", DISPID_Enabled, "abc", DISP_E_TYPEMISMATCH, true},
        {"Enabled from empty text", DISPID_Enabled, "", DISP_E_TYPEMISMATCH, true},
        {"Enabled from a font", DISPID_Enabled, font, DISP_E_TYPEMISMATCH, true},
        {"Enabled from \"False\"", DISPID_Enabled, " false ", S_OK, false},
        {"Enabled from numeric text", DISPID_Enabled, "0", S_OK, false},
        {"Enabled from zero", DISPID_Enabled, 0, S_OK, false},
        {"Enabled from a fraction", DISPID_Enabled, 0.25, S_OK, true},
        {"Enabled from Empty", DISPID_Enabled, QVariant(), S_OK, false},
        {"GrabBG from text", DISPID_GrabBG, "abc", DISP_E_TYPEMISMATCH, false},
        {"GrabBG from \"True\"", DISPID_GrabBG, "True", S_OK, true},
        {"GrabBG from -1", DISPID_GrabBG, -1, S_OK, true},
        {"GrabBG from a picture", DISPID_GrabBG, picture, DISP_E_TYPEMISMATCH, false},
        {"Caption from a font", DISPID_Caption, font, DISP_E_TYPEMISMATCH, "HoverCommand"},
        {"Caption from a picture", DISPID_Caption, picture, DISP_E_TYPEMISMATCH, "HoverCommand"},
        {"Caption from a number", DISPID_Caption, 42, S_OK, "42"},
        {"Caption from a fraction", DISPID_Caption, 2.5, S_OK, "2.5"},
        {"Caption from a Boolean", DISPID_Caption, true, S_OK, "True"},
        {"Caption from Empty", DISPID_Caption, QVariant(), S_OK, ""},
        {"Style from text", DISPID_Style, "abc", DISP_E_TYPEMISMATCH, 2},
        {"Style from numeric text", DISPID_Style, " 64 ", S_OK, 64},
        {"Style from hexadecimal text", DISPID_Style, "&H40", S_OK, 64},
        {"Style from \"nan\"", DISPID_Style, "nan", DISP_E_TYPEMISMATCH, 2},
        {"Style from a font", DISPID_Style, font, DISP_E_TYPEMISMATCH, 2},
        {"Style from True", DISPID_Style, true, S_OK, -1},
        {"HAlign from a half", DISPID_HAlign, 2.5, S_OK, 2},
        {"HAlign from a half, odd", DISPID_HAlign, 1.5, S_OK, 2},
        {"HAlign from NaN", DISPID_HAlign, std::nan(""), DISP_E_OVERFLOW, 0},
        {"HAlign from 1e300", DISPID_HAlign, 1e300, DISP_E_OVERFLOW, 0},
        {"ImageOffset past 16 bits", DISPID_ImageOffset, 32768, DISP_E_OVERFLOW, 10},
        {"ImageOffset from text past 16 bits", DISPID_ImageOffset, "-32769", DISP_E_OVERFLOW, 10},
        {"BorderOffset from text", DISPID_BorderOffset, "-7", S_OK, -7},
        {"ForeColor from a picture", DISPID_ForeColor, picture, DISP_E_TYPEMISMATCH, 0x80000007u},
        {"BackColor from hexadecimal text", DISPID_BackColor, "&H80000018", S_OK, 0x80000018u},
        {"Font from text", DISPID_Font, "Arial", DISP_E_TYPEMISMATCH, QVariant()},
        {"Font from a picture", DISPID_Font, picture, DISP_E_TYPEMISMATCH, QVariant()},
        {"Picture from text", DISPID_Picture, "abc", DISP_E_TYPEMISMATCH, QVariant()},
        {"Picture from a font", DISPID_Picture, font, DISP_E_TYPEMISMATCH, QVariant()},
        {"Picture from a number", DISPID_BGPicture, 0, DISP_E_TYPEMISMATCH, QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new button for each row, so that the value read back after a refusal is the default
        // and not something an earlier row left behind.
        FakeButton b;
        // Without this, calls recorded during setup could be taken for effects of a refused put.
        b.site.clear();
        QVariantList args{c.value};
        // Object properties are sent as a plain put here too, so their refusals come from this
        // path and not from a put by reference.
        EXPECT_EQ(b->Invoke(c.dispid, DISPATCH_PROPERTYPUT, args, nullptr), c.hr);
        QVariant r;
        QVariantList none;
        ASSERT_EQ(b->Invoke(c.dispid, DISPATCH_PROPERTYGET, none, &r), S_OK);
        // Fonts are compared as StdFont values, since the variant's text would say nothing useful
        // about them.
        if (c.dispid == DISPID_Font) {
            StdFont f;
            ASSERT_TRUE(fontFromVariant(r, f));
            EXPECT_EQ(f, StdFont{});  // the surface's font, untouched
        } else if (c.after.typeId() == QMetaType::UInt) {
            // Colours are the unsigned entries in the table, and they are compared as numbers.
            EXPECT_EQ(r.toUInt(), c.after.toUInt());
        } else if (c.after.isValid()) {
            // Compared as text, so that an integer matches whatever its width: 64 is equal whether
            // it comes back as a 16-bit or a 32-bit value.
            EXPECT_EQ(r.toString(), c.after.toString());
        } else {
            // No picture was stored, so the getter succeeds and yields an invalid variant, which
            // stands for Nothing.
            EXPECT_FALSE(r.isValid());
        }
        if (c.hr != S_OK) {
            // Refused: nothing told, nothing drawn, and the window's state left alone.
            EXPECT_TRUE(b.site.changes.empty());
            EXPECT_EQ(b.site.paints, 0);
            EXPECT_TRUE(b.site.surfaceEnabled);
        }
    }
}
