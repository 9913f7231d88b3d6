// Reading a stored property set: how its work grows with its size, and which entry a
// key finds.
#include "platform/forms/property_set.h"

#include <gtest/gtest.h>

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
