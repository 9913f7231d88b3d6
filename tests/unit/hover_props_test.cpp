// Reading a stored property set: how its work grows with its size, which entry a key
// finds, and how numbers stored or passed in any form become the button's members.
#include "hoverbutton/late_bound.h"
#include "platform/forms/property_set.h"
#include "support/fake_site.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimmerkey;
using platform::forms::PropertySet;

namespace {

std::string keys(const PropertySet& s) {
    QStringList k;
    for (const auto& e : s.entries()) k << e.first;
    return k.join(' ').toStdString();
}

// n keys, then each again in other letters with another value: 2n lines.
QString manyKeys(int n) {
    QString text;
    for (int i = 0; i < n; ++i) text += QStringLiteral("Key%1 = %1\n").arg(i);
    for (int i = 0; i < n; ++i) text += QStringLiteral("kEY%1 = -%1\n").arg(i);
    return text;
}

std::size_t comparisonsToParse(const QString& text) {
    const std::size_t before = PropertySet::keyComparisons();
    const PropertySet set = PropertySet::parse(text);
    return PropertySet::keyComparisons() - before;
}

}  // namespace

TEST(PropertySetScale, ALineHoldsItsKeyAgainstAtMostOneOther) {
    for (int n : {1000, 2000, 4000}) {
        SCOPED_TRACE(n);
        const std::size_t work = comparisonsToParse(manyKeys(n));
        EXPECT_LE(work, std::size_t(2 * n));  // each repeated key is held against its first once
        EXPECT_GE(work, std::size_t(n));      // and the repeats are still found
    }
}

TEST(PropertySetScale, RepeatedKeysKeepTheFirstSpellingAndPlaceAndTheLastValue) {
    PropertySet set = PropertySet::parse(manyKeys(3) + "Other = 7\nKEY1 = 99\n");
    EXPECT_EQ(keys(set), "Key0 Key1 Key2 Other");
    EXPECT_EQ(set.value("key1").toInt(), 99);
    EXPECT_EQ(set.value("KEY2").toInt(), -2);
    EXPECT_FALSE(set.contains("Key3"));

    // An entry written at its default goes; the later ones are still found in place, and
    // the key comes back at the end.
    set.WriteProperty("key1", 5, 5);
    EXPECT_EQ(keys(set), "Key0 Key2 Other");
    EXPECT_FALSE(set.contains("Key1"));
    set.set("other", 8);
    set.set("KEY1", 1);
    EXPECT_EQ(keys(set), "Key0 Key2 Other KEY1");
    EXPECT_EQ(set.value("OTHER").toInt(), 8);
    EXPECT_EQ(set.value("key1").toInt(), 1);
    const PropertySet copy = set;
    EXPECT_EQ(copy.value("key2").toInt(), -2);
}

// Keys are the same exactly when they compare equal ignoring case, for every character:
// a key in any case form of a character finds it, and no other key does.
TEST(PropertySetScale, KeysMatchAsCaseInsensitiveComparisonDoes) {
    const QString pairs[][2] = {
        {"k", QString(QChar(0x212A))},                    // Kelvin sign
        {QString(QChar(0x3C2)), QString(QChar(0x3A3))},   // final and capital sigma
        {QString::fromUcs4(U"\U00010400"), QString::fromUcs4(U"\U00010428")},
        {"ss", QString::fromUtf8("ß")},
        {QString(QChar(0xD800)), QString(QChar(0xFFFD))},  // half a pair is itself
        {QString(QChar(0xD800)), QString(QChar(0xDC00))},
        {QString(QChar(0xD801)) + QChar(0xDC28), QString(QChar(0xD801)) + QChar(0xD801) + QChar(0xDC28)},
    };
    for (const auto& p : pairs) {
        PropertySet set;
        set.set(p[0], 1);
        EXPECT_EQ(set.contains(p[1]), p[0].compare(p[1], Qt::CaseInsensitive) == 0) << p[1].toStdString();
    }
    int checked = 0;
    // Letters with case stop at the end of the first supplementary plane.
    for (char32_t c = 0; c <= 0x1FFFF; ++c) {
        if (QChar::isSurrogate(c)) continue;
        const QString key = QString::fromUcs4(&c, 1);
        for (char32_t other : {QChar::toUpper(c), QChar::toLower(c), QChar::toTitleCase(c), QChar::toCaseFolded(c)}) {
            if (other == c) continue;
            const QString o = QString::fromUcs4(&other, 1);
            PropertySet set;
            set.set(key, 1);
            ASSERT_EQ(set.contains(o), key.compare(o, Qt::CaseInsensitive) == 0) << uint32_t(c);
            ++checked;
        }
    }
    EXPECT_GT(checked, 2000);
}

namespace {

struct NumberMember {
    const char* key;
    int32_t dispid;
    int64_t (*get)(HoverCommand&);
};
const NumberMember kStyle{"Style", DISPID_Style, [](HoverCommand& b) { return int64_t(b.m_Style); }};
const NumberMember kOffset{"ImageOffset", DISPID_ImageOffset, [](HoverCommand& b) { return int64_t(b.m_ImageOffset); }};
const NumberMember kColor{"HighlightColor", DISPID_HighlightColor,
                          [](HoverCommand& b) { return int64_t(b.m_HighlightColor); }};

constexpr int64_t kI32Max = INT32_MAX, kI32Min = INT32_MIN;

}  // namespace

// One number in one form, as a stored layout gives it and as a late-bound caller passes
// it. A `bare` text is written as it stands into a property file; the late-bound caller
// passes the same text. Any other value comes in a host's own bag as it is.
TEST(ButtonNumbers, TheSameValueGivesTheSameMemberHoweverItArrives) {
    struct Case {
        const char* what;
        NumberMember member;
        QVariant value;
        bool bare;
        HRESULT lateBound;  // S_OK: stored as `loaded`; otherwise refused, the member kept
        int64_t loaded;     // what a layout holding the value loads as (clamped)
    };
    const Case cases[] = {
        {"hex, 32 bits", kStyle, "&HFFFFFFFF", true, S_OK, -1},
        {"hex, 64 bits all set", kStyle, "&HFFFFFFFFFFFFFFFF", true, DISP_E_OVERFLOW, kI32Max},
        {"hex, 33 bits", kStyle, "&H1FFFFFFFF", true, DISP_E_OVERFLOW, kI32Max},
        {"hex, 65 bits", kStyle, "&H1FFFFFFFFFFFFFFFF", true, DISP_E_OVERFLOW, kI32Max},
        {"hex, many digits", kStyle, "&H" + QString(300, 'F'), true, DISP_E_OVERFLOW, kI32Max},
        {"hex into 16 bits", kOffset, "&HFFFF", true, DISP_E_OVERFLOW, 32767},
        {"hex colour", kColor, "&H80000018", true, S_OK, 0x80000018},
        {"hex colour, 33 bits", kColor, "&H1FFFFFFFF", true, DISP_E_OVERFLOW, 0xFFFFFFFF},
        {"decimal beyond 64 bits", kStyle, "-99999999999999999999", true, DISP_E_OVERFLOW, kI32Min},
        {"beyond a double", kStyle, "1e400", true, DISP_E_OVERFLOW, kI32Max},
        {"below minus a double", kStyle, "-1e400", true, DISP_E_OVERFLOW, kI32Min},
        {"too small for a double", kStyle, "1e-400", true, S_OK, 0},
        {"half to even, down", kOffset, "2.5", true, S_OK, 2},
        {"half to even, up", kOffset, "3.5", true, S_OK, 4},
        {"half to even, negative", kOffset, "-2.5", true, S_OK, -2},
        {"colour as its unsigned value", kColor, "2147483672", true, S_OK, 0x80000018},
        {"colour below every colour", kColor, "-99999999999", true, DISP_E_OVERFLOW, 0x80000000},
        {"a text with a fraction", kOffset, QString("2.5"), false, S_OK, 2},
        {"a text with an exponent", kStyle, QString("1e3"), false, S_OK, 1000},
        {"a double", kOffset, 2.5, false, S_OK, 2},
        {"unsigned 32-bit all set, 16-bit member", kOffset, QVariant::fromValue(0xFFFFFFFFu), false, DISP_E_OVERFLOW, 32767},
        {"unsigned 16-bit all set", kOffset, QVariant::fromValue<ushort>(65535), false, DISP_E_OVERFLOW, 32767},
        {"unsigned 32-bit, small", kOffset, QVariant::fromValue(7u), false, S_OK, 7},
        {"unsigned 32-bit all set, 32-bit member", kStyle, QVariant::fromValue(0xFFFFFFFFu), false, DISP_E_OVERFLOW, kI32Max},
        {"unsigned 32-bit colour", kColor, QVariant::fromValue(0x80000018u), false, S_OK, 0x80000018},
        {"unsigned 32-bit white", kColor, QVariant::fromValue(0xFFFFFFFFu), false, S_OK, 0xFFFFFFFF},
        {"minus one as a colour", kColor, QVariant::fromValue(-1LL), false, S_OK, 0xFFFFFFFF},
        {"unsigned 64-bit colour, 33 bits", kColor, QVariant::fromValue(0x1FFFFFFFFull), false, DISP_E_OVERFLOW, 0xFFFFFFFF},
        {"unsigned 64-bit all set", kStyle, QVariant::fromValue(~0ull), false, DISP_E_OVERFLOW, kI32Max},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PropertySet layout;
        if (c.bare) {
            QStringList errors;
            layout = PropertySet::parse(QString(c.member.key) + " = " + c.value.toString(), {}, &errors);
            EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        } else {
            layout.set(c.member.key, c.value);
        }
        FakeButton loaded;
        loaded->ReadProperties(layout);
        EXPECT_EQ(c.member.get(*loaded.b), c.loaded);

        FakeButton put;
        const int64_t before = c.member.get(*put.b);
        QVariantList args{c.value};
        EXPECT_EQ(put->Invoke(c.member.dispid, DISPATCH_PROPERTYPUT, args, nullptr), c.lateBound);
        // What a caller may set, a layout loads the same; what it may not, is held in range.
        EXPECT_EQ(c.member.get(*put.b), c.lateBound == S_OK ? c.loaded : before);
    }
}

TEST(PropertySetLines, AnyLineEndEndsALine) {
    const QByteArray text = "Caption = \"a\"\rStyle = 64\r\nImageOffset = 3\nBorderOffset = 4\r\r\nHAlign = 1\r";
    QStringList errors;
    const PropertySet parsed = PropertySet::parse(QString::fromLatin1(text), {}, &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(keys(parsed), "Caption Style ImageOffset BorderOffset HAlign");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath("button.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    PropertySet loaded;
    ASSERT_TRUE(PropertySet::load(f.fileName(), loaded, &errors));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(keys(loaded), keys(parsed));
    EXPECT_EQ(loaded.value("Caption").toString(), "a");
    EXPECT_EQ(loaded.value("HAlign").toInt(), 1);
}
