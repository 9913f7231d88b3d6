// The hover button's persistence and property setters: what a stored layout gives back,
// what saving writes, and what each setter tells the host and repaints.
#include "platform/forms/property_set.h"
#include "support/fake_site.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimmerkey;
using platform::forms::PropertySet;

namespace {

// A bag that remembers the order it was asked in.
struct RecordingBag : PropertySet {
    // One list takes both reads and writes, so a test that checks an order uses a bag for one
    // direction only; otherwise the two sequences would run together.
    std::vector<QString> asked;
    // The name is recorded before the base class answers, so a key the set does not hold still
    // counts as asked for.
    QVariant ReadProperty(const QString& name, const QVariant& def) override {
        asked.push_back(name);
        return PropertySet::ReadProperty(name, def);
    }
    // Every value offered is recorded, including one the base then drops for being equal to its
    // default. That is how asked can hold fourteen names while the set itself ends up with one
    // entry.
    void WriteProperty(const QString& name, const QVariant& v, const QVariant& def) override {
        asked.push_back(name);
        PropertySet::WriteProperty(name, v, def);
    }
};

// The names come back in the order the set keeps them, and the callers compare whole lists, so a
// moved entry fails as surely as a lost one.
QStringList keys(const PropertySet& s) {
    QStringList k;
    for (const auto& e : s.entries()) k << e.first;
    return k;
}

}  // namespace

TEST(HoverBag, DefaultsWriteOnlyTheFont) {
    FakeButton b;
    RecordingBag bag;
    b->WriteProperties(bag);
    // The other thirteen properties still hold their defaults and leave no entry; the font is
    // stored even when nobody has touched it.
    EXPECT_EQ(keys(bag), QStringList{"Font"});
    // Saving offers Picture before HovPicture, whereas loading asks for HovPicture first, so this
    // list and the one in the next test must not be merged.
    const std::vector<QString> order = {"Caption", "Style", "Picture", "HovPicture", "BGPicture", "Font", "ImageOffset",
                                        "BorderOffset", "HAlign", "GrabBG", "Enabled", "ForeColor", "BackColor", "HighlightColor"};
    EXPECT_EQ(bag.asked, order);
}

TEST(HoverBag, ReadsInItsOrderWithDefaults) {
    FakeButton b;
    // Starting from a caption that is not the default shows that a missing entry resets the
    // member; with the default already in place, a read that skipped the member would pass too.
    b->m_Caption = "old";
    RecordingBag bag;
    // Drops whatever the setup recorded, so that the empty change list and the zero paints below
    // speak for ReadProperties alone.
    b.site.clear();
    b->ReadProperties(bag);
    const std::vector<QString> order = {"Caption", "Style", "HovPicture", "Picture", "BGPicture", "Font", "ImageOffset",
                                        "BorderOffset", "HAlign", "GrabBG", "Enabled", "ForeColor", "BackColor", "HighlightColor"};
    EXPECT_EQ(bag.asked, order);
    EXPECT_EQ(b->m_Caption, "HoverCommand");  // a layout without a caption
    EXPECT_EQ(b->m_Style, 2);
    EXPECT_EQ(b->m_ImageOffset, 10);
    EXPECT_EQ(b->m_BorderOffset, 10);
    EXPECT_TRUE(b->m_Enabled);
    EXPECT_EQ(b->m_ForeColor, 0x80000007u);
    EXPECT_EQ(b->m_BackColor, 0x8000000Fu);
    EXPECT_EQ(b->m_HighlightColor, 0x8000000Du);
    // Loading announces nothing and draws nothing.
    EXPECT_TRUE(b.site.changes.empty());
    EXPECT_EQ(b.site.paints, 0);
}

TEST(HoverBag, KeysInAnyCaseAndAStoredSetRoundTrips) {
    QStringList errors;
    // The keys differ in case and order from the names the control asks for, and must still match.
    // Inside quotes a doubled quote stands for one: the caption's text &Close ""now"" gives &Close
    // "now", and the third quote in a row at the end closes the string.
    PropertySet set = PropertySet::parse(
        "caption = \"&Close \"\"now\"\"\"\n"
        "STYLE = 64\n"
        "highlightcolor = &H80000018\n"
        "Font = font \"Arial\" 9.75 400 177 0 1 0\n"
        "imageoffset = 20\n"
        "BorderOffset = -8\n"
        "halign = 5\n"
        "Enabled = False\n"
        "grabbg = True\n"
        "forecolor = 255\n",
        {}, &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    FakeButton b;
    b->ReadProperties(set);
    EXPECT_EQ(b->m_Caption, "&Close \"now\"");
    EXPECT_EQ(b->m_Style, 64);
    // As a positive number this lies above INT32_MAX. A colour keeps it whole, while Style would
    // clamp a number that large.
    EXPECT_EQ(b->m_HighlightColor, 0x80000018u);
    EXPECT_EQ(b.site.fontValue.Name, "Arial");
    EXPECT_DOUBLE_EQ(b.site.fontValue.Size, 9.75);
    EXPECT_EQ(b.site.fontValue.Charset, 177);
    EXPECT_TRUE(b.site.fontValue.Underline);
    EXPECT_EQ(b->m_ImageOffset, 20);
    EXPECT_EQ(b->m_BorderOffset, -8);
    // Outside the named alignments 0 to 2, yet kept as stored, so code that uses m_HAlign has to
    // cope with other values.
    EXPECT_EQ(b->m_HAlign, 5);
    EXPECT_FALSE(b->m_Enabled);
    EXPECT_TRUE(b.site.surfaceEnabled);  // loading leaves the window's own state alone
    EXPECT_TRUE(b->m_GrabBG);
    EXPECT_EQ(b->m_ForeColor, 255u);

    // Second leg of the trip: what the loaded button saves is turned into text, parsed again and
    // read into another button, which must agree with the first.
    PropertySet out;
    b->WriteProperties(out);
    const PropertySet again = PropertySet::parse(out.toText());
    FakeButton c;
    c->ReadProperties(const_cast<PropertySet&>(again));
    EXPECT_EQ(c->m_Caption, b->m_Caption);
    EXPECT_EQ(c->m_Style, 64);
    EXPECT_EQ(c->m_HighlightColor, 0x80000018u);
    EXPECT_EQ(c.site.fontValue, b.site.fontValue);
    EXPECT_EQ(c->m_BorderOffset, -8);
    EXPECT_EQ(c->m_HAlign, 5);
    EXPECT_FALSE(c->m_Enabled);
    // Names appear in the control's own spelling and saving order, not as the input had them.
    // BackColor and the three pictures were not in the input, so they still equal their defaults
    // and are left out.
    EXPECT_EQ(keys(out), (QStringList{"Caption", "Style", "Font", "ImageOffset", "BorderOffset", "HAlign", "GrabBG",
                                      "Enabled", "ForeColor", "HighlightColor"}));
}

TEST(HoverBag, OversizedNumbersAreClampedAndTheRestIsRead) {
    PropertySet set = PropertySet::parse(
        "ImageOffset = 70000\nBorderOffset = -99999\nHAlign = 9999999999\nStyle = &H1FFFFFFFF\n"
        "Enabled = False\nHighlightColor = &H80000018\n");
    FakeButton b;
    b->ReadProperties(set);
    // Clamped to the nearest 16-bit limit, not wrapped: cutting 70000 down to 16 bits would give
    // 4464.
    EXPECT_EQ(b->m_ImageOffset, 32767);
    EXPECT_EQ(b->m_BorderOffset, -32768);
    EXPECT_EQ(b->m_HAlign, INT32_MAX);
    // &H1FFFFFFFF needs 33 bits; keeping only the low 32 would turn it into -1, which has every
    // style flag set.
    EXPECT_EQ(b->m_Style, INT32_MAX);
    EXPECT_FALSE(b->m_Enabled);  // read after the oversized entries
    EXPECT_EQ(b->m_HighlightColor, 0x80000018u);
}

TEST(HoverBag, PicturesTravelInlineAndFromFilesBesideTheSet) {
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(qRgb(1, 2, 3));
    // One odd pixel in the last corner, on a fill whose three channels differ, so that a mirrored,
    // cropped or channel-swapped picture cannot compare equal.
    img.setPixel(2, 1, qRgb(200, 100, 50));
    FakeButton b;
    b->setPicture(makePicture(img));
    // The same pixels under another type: the kind of picture has to travel beside the image,
    // since the image cannot tell it.
    b->setHovPicture(makePicture(img, StdPicture::Icon));
    PropertySet out;
    b->WriteProperties(out);
    ASSERT_TRUE(out.toText().contains("Picture = bitmap png:"));
    PropertySet back = PropertySet::parse(out.toText());
    FakeButton c;
    c->ReadProperties(back);
    // QImage equality also compares the pixel format, and decoding may choose another one, so the
    // picture is brought back to the original's format first.
    EXPECT_EQ(c->m_Picture.image.convertToFormat(QImage::Format_RGB32), img);
    EXPECT_EQ(c->m_Picture.type, StdPicture::Bitmap);
    EXPECT_EQ(c->m_HovPicture.type, StdPicture::Icon);
    EXPECT_TRUE(c->m_BGPicture.isNothing());

    QStringList errors;
    // The first path climbs out of the base directory and the second names a picture that is not
    // expected to be there. Each has to add its own error; the set that comes back is not looked
    // at.
    PropertySet::parse("Picture = bitmap \"../secret.png\"\nBGPicture = bitmap \"none.png\"\n", QDir::tempPath(), &errors);
    EXPECT_EQ(errors.size(), 2);
}

TEST(HoverSetters, NotifyRepaintAndPumpTable) {
    QImage img(2, 2, QImage::Format_RGB32);
    struct Case {
        const char* what;
        // Held as a function so that each row can run against a button of its own, with no state
        // carried over from the row before.
        std::function<void(HoverCommand&)> set;
        const char* notified;  // "" when not
        int paints;
        int pumps;
    };
    // Plain values are compared first, so setting the same one again is silent, and captions
    // compare with regard to case. Pictures and the font notify and repaint even when nothing
    // differs. Only a changed caption or Enabled pumps events, which matters because the host may
    // let go of the control there.
    const Case cases[] = {
        {"same caption", [](HoverCommand& b) { b.setCaption("HoverCommand"); }, "", 0, 0},
        {"caption differing in case", [](HoverCommand& b) { b.setCaption("hovercommand"); }, "Caption", 1, 1},
        {"same picture", [&](HoverCommand& b) { b.setPicture(b.m_Picture); }, "Picture", 1, 0},
        {"no picture again", [](HoverCommand& b) { b.setBGPicture({}); }, "BGPicture", 1, 0},
        {"same Enabled", [](HoverCommand& b) { b.setEnabled(true); }, "", 0, 0},
        {"Enabled off", [](HoverCommand& b) { b.setEnabled(false); }, "Enabled", 1, 1},
        {"same style", [](HoverCommand& b) { b.setStyle(2); }, "", 0, 0},
        {"new style", [](HoverCommand& b) { b.setStyle(64); }, "Style", 1, 0},
        {"same offset", [](HoverCommand& b) { b.setImageOffset(10); }, "", 0, 0},
        {"new border offset", [](HoverCommand& b) { b.setBorderOffset(0); }, "BorderOffset", 1, 0},
        {"new alignment", [](HoverCommand& b) { b.setHAlign(1); }, "HAlign", 1, 0},
        {"grab background", [](HoverCommand& b) { b.setGrabBG(true); }, "GrabBG", 1, 0},
        {"same fore colour", [](HoverCommand& b) { b.setForeColor(0x80000007u); }, "", 0, 0},
        {"new highlight colour", [](HoverCommand& b) { b.setHighlightColor(0x80000018u); }, "HighlightColor", 1, 0},
        {"same font object", [](HoverCommand& b) { b.setFont(StdFont{}); }, "Font", 1, 0},
        {"Tag", [](HoverCommand& b) { b.setTag(7); }, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeButton b;
        b.site.surfaceEnabled = false;
        b.site.clear();
        c.set(*b.b);
        // Together with the limit of one on the next line, this proves that exactly the expected
        // name was announced, or none at all.
        EXPECT_EQ(b.site.changes.empty() ? QString() : b.site.changes.front(), QString(c.notified));
        EXPECT_LE(b.site.changes.size(), 1u);
        EXPECT_EQ(b.site.paints, c.paints);
        EXPECT_EQ(b.site.pumps, c.pumps);
    }
    FakeButton b;
    b.site.surfaceEnabled = false;
    b->setEnabled(true);  // unchanged, and still sets the window's state
    EXPECT_TRUE(b.site.surfaceEnabled);
    b->setTag("x");
    EXPECT_EQ(b->Tag().toString(), "x");
    // The tag is kept by the host's extender, which fits its row above: no notice and no repaint.
    EXPECT_EQ(b.site.extender.value("Tag").toString(), "x");
}

TEST(HoverBag, AwkwardTextsSurviveSavingAndLoading) {
    // Line ends, control characters, quotes, texts that look like another kind of value,
    // placeholders that QString::arg would replace, and halves of surrogate pairs. The zero
    // character is added as a QChar because a plain literal would end there.
    const QString awkward[] = {
        "two\nlines",
        "a caption\r\nin DOS lines",
        "ends in a return\r",
        "\n",
        "tab\there",
        QString("nul") + QChar(0) + "inside",
        "  blanks kept  ",
        "\"quoted\"",
        "\"\"",
        "",
        "#10 is no code inside quotes",
        "\"a\"#10",
        "a = b",
        "&H10",
        "True",
        "font \"x\" 1 2 3 4 5 6",
        "C:\\new\\table",
        "%3 and %1",
        QString::fromUtf8("Grüße ✓ 😀"),
        QString(QChar(0xD800)) + "half a pair",
        "half a pair" + QString(QChar(0xDC00)),
        QString("line") + QChar(0x2028) + "separator" + QChar(0x85) + QChar(0x7F),
        QString(QChar(0x1F)) + QChar(0xFFFF),
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& text : awkward) {
        SCOPED_TRACE(text.toStdString());
        FakeButton b;
        b->m_Caption = text;
        // The font entry quotes its name as well, so each text is tried in both places.
        b.site.fontValue.Name = text;
        // More digits than the six that default number formatting keeps, so a size saved that way
        // would not compare equal after loading.
        b.site.fontValue.Size = 8.123456789;
        PropertySet out;
        b->WriteProperties(out);
        // One entry a line, in a file as a designer saves it.
        const QString path = dir.filePath("button.txt");
        ASSERT_TRUE(out.save(path));
        // Caption and Font are the two entries, one line each. A caption holding a line break must
        // therefore be written without a raw one, or the count would rise.
        EXPECT_EQ(out.toText().count('\n'), 2);
        PropertySet back;
        QStringList errors;
        ASSERT_TRUE(PropertySet::load(path, back, &errors));
        EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        FakeButton c;
        c->ReadProperties(back);
        EXPECT_EQ(c->m_Caption, text);
        EXPECT_EQ(c.site.fontValue, b.site.fontValue);
    }
}

TEST(HoverBag, OlderFilesReadAsBefore) {
    QStringList errors;
    PropertySet set = PropertySet::parse(
        "Caption = \"He said \"\"#10\"\" twice\"\n"
        "Font = font \"A \"\"b\"\"\" 9.75 400 0 0 0 0\n",
        {}, &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    // The doubled quote before #10 is a quote character and does not end the string, so #10 stays
    // as text and does not become character 10.
    EXPECT_EQ(set.value("Caption").toString(), "He said \"#10\" twice");
    StdFont f;
    ASSERT_TRUE(fontFromVariant(set.value("Font"), f));
    EXPECT_EQ(f.Name, "A \"b\"");
    // Still refused: a quote left open, and a code that is no character.
    PropertySet::parse("Caption = \"open\nCaption = \"a\"#\nCaption = \"a\"#65536\n", {}, &errors);
    // The list was checked to be empty above, so these are the three bad lines: the open quote, a
    // # with no number, and 65536, one past the largest 16-bit code.
    EXPECT_EQ(errors.size(), 3);
}

TEST(HoverBag, ACaptionEntryHoldingAnObjectReadsAsTheDefault) {
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    StdFont arial;
    arial.Name = "Arial";
    for (const QVariant& stored : {toVariant(arial), toVariant(makePicture(img))}) {
        PropertySet set;
        set.set("Caption", stored);
        // The control asks for Style after Caption, so getting 64 back shows that an unusable
        // caption does not stop the rest from loading.
        set.set("Style", 64);
        FakeButton b;
        b->ReadProperties(set);
        EXPECT_EQ(b->m_Caption, "HoverCommand");
        EXPECT_EQ(b->m_Style, 64);
    }
    PropertySet numbers;
    numbers.set("Caption", 42);
    FakeButton b;
    b->ReadProperties(numbers);
    EXPECT_EQ(b->m_Caption, "42");
}

TEST(HoverSetters, AHostLettingGoWhileEventsRunIsOutlived) {
    // The window that holds the only reference unloads inside the setter's event pump.
    struct Case {
        int32_t dispid;
        QVariant value;
    };
    // The two setters that pump events, as the table above shows, and so the two that can lose
    // their host half way through.
    for (const Case& c : {Case{DISPID_Caption, "&Later"}, Case{DISPID_Enabled, false}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.dispid);
        FakeSite site;
        // Held by a bare pointer with its single reference, because the pump handler below gives
        // that reference up itself.
        auto* b = new HoverCommand;
        b->SetClientSite(&site);
        b->InitProperties();
        // Counted with the button already alive, so its end shows as one less.
        const long live = g_liveObjects;
        site.onPump = [&] {
            b->SetClientSite(nullptr);
            b->Release();
        };
        QVariantList args{c.value};
        // The handler has dropped the host's reference by the time this returns, so the setter
        // must keep the object alive itself and still report success. After this line b must not
        // be used.
        EXPECT_EQ(b->Invoke(c.dispid, DISPATCH_PROPERTYPUT, args, nullptr), S_OK);
        EXPECT_EQ(site.pumps, 1);
        EXPECT_EQ(g_liveObjects, live - 1);  // gone once the setter was done with it
        EXPECT_EQ(site.paints, 0);          // nothing drawn for a host that has gone
        // In the Enabled row the value was False, so this holds only if the setter gets to the
        // window's state after the pump and leaves it alone once the site is gone.
        EXPECT_TRUE(site.surfaceEnabled);
    }
}
