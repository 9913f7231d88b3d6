// Hosting the hover button: the window creates it through the class factory of the real
// library beside the program, from its stored property set, and gets its events.
#include "hoverbutton/registration.h"
#include "hoverbutton/translate_color.h"
#include "platform/forms/control_site.h"
#include "platform/forms/property_set.h"
#include "platform/forms/system_colors.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace glimmerkey;
using platform::forms::ControlSite;
using platform::forms::PropertySet;

namespace {

// Sends the event straight to the widget and returns once it is handled, so a test can look at the
// result on its next line. `button` is the one that changed (none for a move), `held` the buttons
// down after the change: a left release has button left and held none.
void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// `repeat` marks the event as the keyboard's auto-repeat, which the button has to tell from a real
// press or release.
void key(QWidget* w, QEvent::Type type, int qtKey, bool repeat = false) {
    QKeyEvent e(type, qtKey, Qt::NoModifier, QString(), repeat);
    QCoreApplication::sendEvent(w, &e);
}

// The alpha byte is forced to 0xFF so that a pixel compares equal to an opaque colour constant
// whatever alpha the picture stores.
QRgb at(const ControlSite* s, int x, int y) { return s->shown().pixel(x, y) | 0xFF000000u; }

}  // namespace

TEST(ControlSite, OneSystemColourTableForButtonsAndForms) {
    // The loop runs from -1 to the count itself, one index past each end, so both tables must also
    // agree on what they give for an index they do not hold. The button library's colours get
    // their alpha byte here because the forms' ones already carry it.
    for (int i = -1; i <= kSystemColorCount; ++i)
        EXPECT_EQ(glimmerkey::SystemColor(i) | 0xFF000000u, platform::forms::SystemColor(i)) << i;
    // Values with the top bit set name a system colour by index, the others are plain colours or
    // carry other high bytes; both translations must treat each of these alike.
    for (uint32_t c : {0x80000000u, 0x80000007u, 0x8000000Fu, 0x80000018u, 0x8000001Eu, 0x8000001Fu, 0x000000FFu,
                       0x00123456u, 0x02010203u, 0x01000002u, 0xFF000000u})
        EXPECT_EQ(glimmerkey::TranslateColor(c) | 0xFF000000u, platform::forms::TranslateColor(c)) << std::hex << c;
}

TEST(ControlSite, EveryStoredButtonIsCreatedByClassId) {
    // What a stored set must produce: `px` is the button's size and `pic` its picture's size in
    // pixels, `size` the font size in points. An empty `pic` means no picture.
    struct Row { const char* name; const char* caption; QSize px; QSize pic; int imageOffset, borderOffset, align; double size; };
    const Row rows[] = {
        {"frmWelcome.cmdPlay", " &Play", {93, 31}, {11, 11}, 9, 10, 0, 9},
        {"frmWelcome.cmdQuickStart", "&Quick Start", {93, 31}, {14, 15}, 3, 3, 0, 9},
        {"frmWelcome.cmdOptions", "&Options", {93, 31}, {16, 16}, 8, 7, 0, 9},
        {"frmWelcome.cmdScores", "&Top Scores", {93, 31}, {16, 16}, 2, 5, 0, 9},
        {"frmWelcome.cmdExit", "&Exit", {93, 31}, {23, 25}, 10, 5, 0, 9},
        {"frmOptions.cmdOK", "  &OK", {133, 33}, {}, 8, 0, 1, 11.25},
        {"frmOptions.cmdCancel", "&Cancel", {133, 33}, {}, 10, 15, 1, 11.25},
        {"frmScores.cmdSubmit", "&Submit Score Online", {147, 37}, {}, 8, 0, 1, 9.75},
        {"frmScores.cmdGameStats", "&Game Stats...", {113, 37}, {}, 8, 0, 1, 9.75},
        {"frmScores.cmdClearTable", "&Clear Table", {113, 37}, {}, 8, 0, 1, 9.75},
        {"frmScores.cmdClose", "&Close", {113, 37}, {}, 20, 8, 1, 9.75},
        {"frmQuickStart.cmdOK", "&Close", {113, 37}, {16, 15}, 20, 9, 0, 9.75},
        {"frmQuickStart.cmdPrint", "&Print", {113, 37}, {34, 34}, 8, 9, 0, 9.75},
    };
    QWidget window;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ControlSite* b = ControlSite::createButton(&window, r.name, 180, 300);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getProperty(DISPID_Caption).toString(), r.caption);
        EXPECT_EQ(b->getProperty(DISPID_Style).toInt(), 64);
        EXPECT_EQ(b->getProperty(DISPID_HighlightColor).toUInt(), 0x80000018u);
        EXPECT_EQ(b->getProperty(DISPID_ImageOffset).toInt(), r.imageOffset);
        EXPECT_EQ(b->getProperty(DISPID_BorderOffset).toInt(), r.borderOffset);
        EXPECT_EQ(b->getProperty(DISPID_HAlign).toInt(), r.align);
        EXPECT_EQ(b->getProperty(DISPID_BackColor).toUInt(), 0x8000000Fu);
        StdFont f;
        ASSERT_TRUE(fontFromVariant(b->getProperty(DISPID_Font), f));
        EXPECT_EQ(f.Name, "Arial");
        EXPECT_DOUBLE_EQ(f.Size, r.size);
        const StdPicture pic = pictureFromVariant(b->getProperty(DISPID_Picture));
        // A default QSize is (-1, -1), the same value as the `{}` in the table, so a missing
        // picture compares equal there and cannot pass for a picture of size 0.
        EXPECT_EQ(pic.isNothing() ? QSize() : pic.image.size(), r.pic);
        // The position was given in twips, 15 to the pixel: 180 / 15 = 12 and 300 / 15 = 20.
        EXPECT_EQ(b->geometry(), QRect(QPoint(12, 20), r.px));
        // What a designer would save again: the stored set, in the library's order.
        PropertySet again;
        b->WriteProperties(again);
        // The colour is saved as a signed 32-bit number, so 0x80000018 is written as -2147483624,
        // though the property above reads as unsigned.
        EXPECT_EQ(again.value("HighlightColor").toLongLong(), static_cast<int32_t>(0x80000018u));
        EXPECT_FALSE(again.contains("Enabled"));
    }
}

TEST(ControlSite, EnabledIsSetByItsDispatchId) {
    QWidget window;
    ControlSite* b = ControlSite::createButton(&window, "frmScores.cmdSubmit", 120, 6735);
    ASSERT_NE(b, nullptr);
    // Setting the property through its dispatch id must reach the widget too: the next two checks
    // read Qt's own state and then the control's property.
    EXPECT_EQ(b->setEnabledByDispatch(false), S_OK);
    EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(b->getProperty(DISPID_Enabled).toBool());
    // The window handle can be read but not set, and a write is answered as if there were no such
    // member.
    EXPECT_EQ(b->setProperty(DISPID_hwnd, 1), DISP_E_MEMBERNOTFOUND);
    b->moveTo(2540, 6090);  // the score window moves some buttons
    // Twips that do not divide evenly lose their fraction: 2540 / 15 = 169.33 gives 169, while
    // 6090 / 15 is exactly 406.
    EXPECT_EQ(b->pos(), QPoint(169, 406));
}

TEST(ControlSite, HoverPressAndClickThroughTheSurface) {
    QWidget window;
    window.resize(400, 300);
    ControlSite* b = ControlSite::createButton(&window, "frmOptions.cmdCancel", 150, 150);
    ASSERT_NE(b, nullptr);
    window.show();
    std::vector<std::string> events;
    b->onEvent = [&](int32_t id, const QVariantList&) {
        // The event's dispatch id is the index into this table; ids start at 1, so slot 0 is a
        // filler.
        static const char* names[] = {"", "Click", "MouseLeave", "MouseMove", "MouseDown", "MouseUp"};
        events.push_back(names[id]);
    };
    int clicks = 0;
    b->onClick = [&] { ++clicks; };
    // The plain and the hover background. They are read at (60, 3), near the top edge, where the
    // caption does not cover them.
    const QRgb face = 0xFFF0F0F0, tip = 0xFFFFFFE1;
    EXPECT_EQ(b->callMethod(DISPID_Refresh), S_OK);
    EXPECT_EQ(at(b, 60, 3), face);
    mouse(b, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(at(b, 60, 3), tip);  // hover look
    // The first move over the button takes the capture, which is how the button later learns that
    // the pointer has gone outside it.
    EXPECT_EQ(ControlSite::captureHolder(), b);
    mouse(b, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(at(b, 0, 0), 0xFFA0A0A0u);  // sunken edges while pressed
    mouse(b, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(at(b, 0, 0), 0xFFE3E3E3u);  // raised again
    // Press, drag out, release outside: no click, and no MouseUp after the capture went.
    mouse(b, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    // The button is 133 pixels wide, so x = 300 is outside. This move raises MouseLeave and gives
    // up the capture even though the left button is still held, and the release after it raises
    // nothing.
    mouse(b, QEvent::MouseMove, {300, 5}, Qt::NoButton, Qt::LeftButton);
    mouse(b, QEvent::MouseButtonRelease, {300, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks, 1);
    // The order matters as well as the names: MouseUp comes before Click, and the second press
    // ends in MouseLeave in place of both.
    const std::vector<std::string> want = {"MouseMove", "MouseDown", "MouseUp", "Click", "MouseDown", "MouseLeave"};
    EXPECT_EQ(events, want);
    EXPECT_EQ(ControlSite::captureHolder(), nullptr);

    // Space held with the key's auto-repeat, then released: one click.
    events.clear();
    key(b, QEvent::KeyPress, Qt::Key_Space);
    // A held key arrives as pairs of release and press marked as repeats. If the repeated release
    // counted, the click would come while the key is still down.
    key(b, QEvent::KeyRelease, Qt::Key_Space, true);
    key(b, QEvent::KeyPress, Qt::Key_Space, true);
    EXPECT_EQ(clicks, 1);
    key(b, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(clicks, 2);
    // Space down, Enter up.
    key(b, QEvent::KeyPress, Qt::Key_Space);
    // The key that goes up need not be the one that went down: the release of Enter completes the
    // press begun with Space, and the count goes from 2 to 3.
    key(b, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(clicks, 3);
}

TEST(ControlSite, LeavingWithTheCaptureRaisesMouseLeaveOnce) {
    QWidget window;
    window.resize(400, 300);
    ControlSite* b = ControlSite::createButton(&window, "frmWelcome.cmdExit", 150, 150);
    ASSERT_NE(b, nullptr);
    window.show();
    int leaves = 0;
    b->onMouseLeave = [&] { ++leaves; };
    mouse(b, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(b, &leave);
    // The second Leave finds the capture already gone, so it must not raise the event again.
    QCoreApplication::sendEvent(b, &leave);
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(ControlSite::captureHolder(), nullptr);
}

TEST(ControlSite, FailuresAreReported) {
    QWidget window;
    QString error;
    HRESULT hr = S_OK;
    // A library id is passed where a class id belongs, so the class factory has to refuse it. `hr`
    // starts as S_OK, so the failure code must really have been written.
    EXPECT_EQ(ControlSite::create(&window, LIBID_Kitwerk1, nullptr, &error, &hr), nullptr);
    EXPECT_EQ(hr, CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_FALSE(error.isEmpty());
    // A new button without a stored set starts at the class's own defaults.
    ControlSite* fresh = ControlSite::create(&window, CLSID_HoverCommand, nullptr, &error, &hr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getProperty(DISPID_Caption).toString(), "HoverCommand");
    // The default size is 149 pixels wide, or 2235 twips, the width that also stands in for an
    // unreadable extent in the extents test below.
    EXPECT_EQ(fresh->geometry().size(), QSize(149, 60));
}

TEST(ControlSite, TheLibraryBesideTheProgramComesBeforeTheRegisteredOne) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // The registration record is looked up under this directory. Pointing it at an empty temporary
    // one keeps the user's own record out of the result and untouched by the write below.
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    const QString beside = QCoreApplication::applicationDirPath() + "/libglimmerkey.so.1";
    EXPECT_EQ(platform::forms::libraryCandidates(CLSID_HoverCommand),
              (QStringList{beside, QCoreApplication::applicationDirPath() + "/libglimmerkey.so"}));
    {
        // The inner block matters: QSettings writes its file when it is destroyed, so the record
        // is on disk before the candidates are asked for again.
        QSettings record(registrationFilePath(), QSettings::IniFormat);
        record.setValue(classKey(CLSID_HoverCommand) + "/InprocServer32", "/opt/other/libglimmerkey.so.1");
    }
    const QStringList c = platform::forms::libraryCandidates(CLSID_HoverCommand);
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c.front(), beside);
    EXPECT_EQ(c.back(), "/opt/other/libglimmerkey.so.1");
    // A null value means the variable was not set at all, which differs from set but empty, so it
    // is removed again and not set to an empty string.
    if (saved.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", saved);
}

TEST(ControlSite, StoredExtentsOfAnySizeAreHeldToTwips) {
    struct Case {
        const char* extentX;
        int width;  // twips
    };
    const int most = std::numeric_limits<int>::max();
    // Extents are stored in hundredths of a millimetre, 2540 to the inch, against 1440 twips: 2452
    // * 1440 / 2540 = 1390.1, so 1390. Results beyond the range of int stop at its maximum and
    // negative ones at 0.
    const Case cases[] = {
        {"2452", 1390},
        {"3527777778", 2000000000},  // the largest button a layout can ask for, nearly
        {"9999999999", most},
        {"1e300", most},
        {"inf", most},
        {"-1e300", 0},
        {"-5", 0},
        {"nan", 2235},  // no number: as if there were no extent
        {"\"abc\"", 2235},
    };
    QWidget window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extentX);
        QStringList errors;
        // Each odd value is still legal text for the parser, so the property set reports no error
        // and the button itself has to cope with the value.
        PropertySet props = PropertySet::parse(QString("_ExtentX = %1\n_ExtentY = 820\n").arg(c.extentX), {}, &errors);
        ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        std::unique_ptr<ControlSite> b(ControlSite::create(&window, CLSID_HoverCommand, &props));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Width(), c.width);
        // Saved again, the size reads back as it was.
        PropertySet again;
        b->WriteProperties(again);
        std::unique_ptr<ControlSite> back(ControlSite::create(&window, CLSID_HoverCommand, &again));
        ASSERT_NE(back, nullptr);
        // One twip of difference is allowed for the conversion to the stored unit and back.
        EXPECT_NEAR(back->Width(), c.width, 1);
    }
}

TEST(ControlSite, TheHandleIsTheSurfacesWhole) {
    QWidget window;
    ControlSite* b = ControlSite::createButton(&window, "frmWelcome.cmdPlay", 0, 0);
    ASSERT_NE(b, nullptr);
    // Starts as a failure so that S_OK can only come from the call. The handle is compared as a
    // 64-bit number, so a pointer cut to 32 bits would not match.
    HRESULT hr = E_FAIL;
    EXPECT_EQ(b->getProperty(DISPID_hwnd, &hr).toLongLong(), reinterpret_cast<qlonglong>(b));
    EXPECT_EQ(hr, S_OK);
}

TEST(ControlSite, AWindowUnloadedWhileASetterRunsEventsIsOutlived) {
    for (int32_t dispid : {DISPID_Caption, DISPID_Enabled}) {
        SCOPED_TRACE(dispid);
        auto* window = new QWidget;
        ControlSite* b = ControlSite::createButton(window, "frmOptions.cmdOK", 0, 0);
        ASSERT_NE(b, nullptr);
        // A pending event unloads the window, with the button and its only reference.
        QMetaObject::invokeMethod(window, [window] { delete window; }, Qt::QueuedConnection);
        QPointer<QWidget> alive(window);
        EXPECT_EQ(b->setProperty(dispid, dispid == DISPID_Enabled ? QVariant(false) : QVariant("&Later")), S_OK);
        EXPECT_TRUE(alive.isNull());
    }
}
