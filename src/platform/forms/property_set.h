// A control's stored properties: the property bag a window hands a control when it
// creates it from its layout, and the text form we keep layouts in.
//
// One entry a line, "Key = value", lines ending in LF, CR LF or CR alone; "#" starts a
// comment line. Values:
//   "text"                        a string ("" inside stands for one quote)
//   "one"#10"two"                 a string with characters by their UTF-16 code between
//                                 quoted pieces: line breaks, other control characters
//                                 and half surrogate pairs are written so
//   123, -5, 2.5, &H80000018      a number (hexadecimal as the 32-bit pattern; see
//                                 hoverbutton/number_text.h)
//   True, False                   a Boolean
//   font "Arial" 9 700 177 0 0 0  a font: name, size in points, weight, charset,
//                                 italic, underline, strikethrough
//   bitmap "ball.png"             a picture from a file beside the property set
//   bitmap png:<base64>           a picture kept inline (what saving writes)
//   icon ...                      the same for an icon
// Keys match without regard to case; an entry equal to its default is not written.
#pragma once

#include "hoverbutton/control_api.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace platform::forms {

class PropertySet : public glimmerkey::PropertyBag {
public:
    // Reads a property set from text; pictures named by file are looked up in `folder`.
    // Lines that cannot be read are skipped and listed in `errors`.
    static PropertySet parse(const QString& text, const QString& folder = {}, QStringList* errors = nullptr);
    // Reads a file; an empty set (and false) when it cannot be read.
    static bool load(const QString& path, PropertySet& out, QStringList* errors = nullptr);
    QString toText() const;
    bool save(const QString& path) const;

    QVariant ReadProperty(const QString& name, const QVariant& defaultValue) override;
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) override;

    bool contains(const QString& name) const { return find(name) != nullptr; }
    QVariant value(const QString& name) const;
    void set(const QString& name, const QVariant& value);
    const std::vector<std::pair<QString, QVariant>>& entries() const { return entries_; }

    // How many times a key has been held against another since the program started: the
    // work of finding keys, for tests of how reading grows with a set's size.
    static std::size_t keyComparisons();

private:
    const QVariant* find(const QString& name) const;
    void reindex();
    std::vector<std::pair<QString, QVariant>> entries_;
    // Where each key's entry is, by the key with its case folded: finding a key is one
    // look-up, however many entries a set holds.
    QHash<QString, std::size_t> index_;
};

}  // namespace platform::forms
