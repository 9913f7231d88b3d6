#include "platform/forms/property_set.h"

#include "hoverbutton/number_text.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>

#include <atomic>

namespace platform::forms {

namespace {

std::atomic<std::size_t> g_keyComparisons{0};

bool sameKey(const QString& a, const QString& b) {
    g_keyComparisons.fetch_add(1, std::memory_order_relaxed);
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A key as the case-insensitive comparison sees it: each character (a pair of halves
// as one) case folded; half a pair stands for itself.
QString foldedKey(const QString& key) {
    QString folded;
    folded.reserve(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        char32_t c = key[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < key.size() && key[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(key[i], key[i + 1]), ++i;
        c = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(c))
            folded += QChar(QChar::highSurrogate(c)), folded += QChar(QChar::lowSurrogate(c));
        else
            folded += QChar(char16_t(c));
    }
    return folded;
}

using glimmerkey::StdFont;
using glimmerkey::StdPicture;

// Reads one quoted piece from s[i] (the opening quote) into t; false when unclosed.
bool quotedPiece(const QString& s, int& i, QString& t) {
    ++i;
    while (i < s.size()) {
        if (s[i] == '"') {
            if (i + 1 < s.size() && s[i + 1] == '"') { t += '"'; i += 2; continue; }
            ++i;
            return true;
        }
        t += s[i++];
    }
    return false;
}

// Reads "#<decimal>" at s[i], a character given by its UTF-16 code; false when malformed.
bool characterCode(const QString& s, int& i, QString& t) {
    int j = ++i;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9' && j - i < 6) ++j;
    bool ok = false;
    const uint code = s.mid(i, j - i).toUInt(&ok);
    if (!ok || code > 0xFFFF) return false;
    t += QChar(char16_t(code));
    i = j;
    return true;
}

// Splits a value into tokens: strings and bare words. A string is quoted pieces ("" in
// one stands for a quote) with character codes between them, as "one"#10"two" for a
// line break: a quoted piece holds no line break, or the line would end inside it.
QStringList tokens(const QString& s, bool& ok) {
    QStringList out;
    ok = true;
    int i = 0;
    while (i < s.size()) {
        if (s[i].isSpace()) { ++i; continue; }
        QString t;
        if (s[i] == '"') {
            bool more = true;
            while (ok && more) {
                if (!quotedPiece(s, i, t)) ok = false;
                while (ok && i < s.size() && s[i] == '#') ok = characterCode(s, i, t);
                more = i < s.size() && s[i] == '"';
            }
            out << QStringLiteral("\"") + t;  // a leading quote marks a string token
            if (!ok) break;
        } else {
            while (i < s.size() && !s[i].isSpace()) t += s[i++];
            out << t;
        }
    }
    return out;
}

bool isString(const QString& token) { return token.startsWith('"'); }

QVariant number(const QString& t) {
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) return glimmerkey::hexNumber(t);
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (ok) return n;
    // Beyond 64 bits, or beyond a double, a number is still a number: it is clamped to
    // its member, as every number too large for it is.
    double d = t.toDouble(&ok);
    return ok || glimmerkey::decimalNumber(t, d) ? QVariant(d) : QVariant();
}

QVariant parseValue(const QString& text, const QString& folder, QString& error) {
    bool ok = true;
    const QStringList tk = tokens(text, ok);
    if (!ok) { error = "unclosed quote or bad character code"; return {}; }
    if (tk.isEmpty()) { error = "no value"; return {}; }
    const QString& head = tk[0];
    if (tk.size() == 1 && isString(head)) return head.mid(1);
    if (tk.size() == 1 && head.compare("True", Qt::CaseInsensitive) == 0) return true;
    if (tk.size() == 1 && head.compare("False", Qt::CaseInsensitive) == 0) return false;
    if (tk.size() == 1) {
        QVariant n = number(head);
        if (!n.isValid()) error = "not a value: " + head;
        return n;
    }
    if (head == "font") {
        if (tk.size() != 8 || !isString(tk[1])) { error = "a font needs a name and six numbers"; return {}; }
        StdFont f;
        f.Name = tk[1].mid(1);
        bool a = true, b = true, c = true, d = true, e = true, g = true;
        f.Size = tk[2].toDouble(&a);
        f.Weight = tk[3].toInt(&b);
        f.Charset = tk[4].toInt(&c);
        f.Italic = tk[5].toInt(&d) != 0;
        f.Underline = tk[6].toInt(&e) != 0;
        f.Strikethrough = tk[7].toInt(&g) != 0;
        if (!(a && b && c && d && e && g)) { error = "bad font numbers"; return {}; }
        return glimmerkey::toVariant(f);
    }
    if (head == "bitmap" || head == "icon") {
        if (tk.size() != 2) { error = "a picture needs one source"; return {}; }
        QImage img;
        if (isString(tk[1])) {
            const QString name = tk[1].mid(1);
            // Pictures sit beside the property set; no path leads out of its folder.
            if (name.contains('/') || name.contains('\\') || name.startsWith('.')) {
                error = "a picture file must sit beside the property set: " + name;
                return {};
            }
            img.load(QDir(folder).filePath(name));
        } else if (tk[1].startsWith("png:")) {
            img.loadFromData(QByteArray::fromBase64(tk[1].mid(4).toLatin1()), "PNG");
        }
        if (img.isNull()) { error = "picture not readable: " + tk[1]; return {}; }
        return glimmerkey::toVariant(glimmerkey::makePicture(img, head == "icon" ? StdPicture::Icon : StdPicture::Bitmap));
    }
    error = "not a value: " + text;
    return {};
}

// What cannot stand inside a quoted piece: whatever ends or breaks a line (here or in
// an editor), other control characters, and half a surrogate pair, which no file
// encoding keeps.
bool needsCode(const QString& s, int i) {
    const char16_t c = s[i].unicode();
    if (c < 0x20 || c == 0x7F || c == 0x85 || c == 0x2028 || c == 0x2029) return true;
    if (QChar::isHighSurrogate(c)) return !(i + 1 < s.size() && s[i + 1].isLowSurrogate());
    if (QChar::isLowSurrogate(c)) return !(i > 0 && s[i - 1].isHighSurrogate());
    return false;
}

// A string as read back exactly: "" for a quote; a character that cannot stand inside
// quotes as its code between pieces. Ordinary texts are written as they always were.
QString quoted(const QString& s) {
    QString q = QStringLiteral("\"");
    bool open = true;
    for (int i = 0; i < s.size(); ++i) {
        if (needsCode(s, i)) {
            if (open) q += '"';
            open = false;
            q += '#' + QString::number(s[i].unicode());
            continue;
        }
        if (!open) q += '"';
        open = true;
        q += s[i] == '"' ? QStringLiteral("\"\"") : QString(s[i]);
    }
    if (open) q += '"';
    return q;
}

QString formatValue(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? "True" : "False";
    case QMetaType::QString: return quoted(v.toString());
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QVariantMap: {
        StdFont f;
        if (glimmerkey::fontFromVariant(v, f))
            // One call with every argument: a later .arg() would read a "%3" in the name.
            return QStringLiteral("font %1 %2 %3 %4 %5 %6 %7")
                .arg(quoted(f.Name), QString::number(f.Size, 'g', QLocale::FloatingPointShortest),
                     QString::number(f.Weight), QString::number(f.Charset), QString::number(int(f.Italic)),
                     QString::number(int(f.Underline)), QString::number(int(f.Strikethrough)));
        const StdPicture p = glimmerkey::pictureFromVariant(v);
        if (p.isNothing()) return {};
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        p.image.save(&buf, "PNG");
        return QStringLiteral("%1 png:%2").arg(p.type == StdPicture::Icon ? "icon" : "bitmap",
                                               QString::fromLatin1(png.toBase64()));
    }
    default: return QString::number(v.toLongLong());
    }
}

}  // namespace

PropertySet PropertySet::parse(const QString& text, const QString& folder, QStringList* errors) {
    PropertySet set;
    int lineNo = 0;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        const QString line = text.mid(at, end - at).trimmed();
        at = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
        ++lineNo;
        if (line.isEmpty() || line.startsWith('#')) continue;
        const int eq = line.indexOf('=');
        QString error;
        QVariant v;
        if (eq <= 0) error = "no \"key = value\"";
        else v = parseValue(line.mid(eq + 1).trimmed(), folder, error);
        if (!error.isEmpty()) {
            if (errors) *errors << QStringLiteral("line %1: %2").arg(lineNo).arg(error);
            continue;
        }
        set.set(line.left(eq).trimmed(), v);
    }
    return set;
}

bool PropertySet::load(const QString& path, PropertySet& out, QStringList* errors) {
    QFile f(path);
    // Read as it is: parse ends lines at CR alone too, which a text-mode read would drop.
    if (!f.open(QIODevice::ReadOnly)) {
        out = {};
        if (errors) *errors << path + ": " + f.errorString();
        return false;
    }
    out = parse(QString::fromUtf8(f.readAll()), QFileInfo(path).absolutePath(), errors);
    return true;
}

QString PropertySet::toText() const {
    QString out;
    for (const auto& [key, v] : entries_) out += key + " = " + formatValue(v) + '\n';
    return out;
}

bool PropertySet::save(const QString& path) const {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    f.write(toText().toUtf8());
    return f.commit();
}

std::size_t PropertySet::keyComparisons() { return g_keyComparisons.load(std::memory_order_relaxed); }

const QVariant* PropertySet::find(const QString& name) const {
    const auto at = index_.constFind(foldedKey(name));
    if (at == index_.constEnd()) return nullptr;
    const auto& [key, v] = entries_[*at];
    return sameKey(key, name) ? &v : nullptr;
}

void PropertySet::reindex() {
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.insert(foldedKey(entries_[i].first), i);
}

QVariant PropertySet::value(const QString& name) const {
    const QVariant* v = find(name);
    return v ? *v : QVariant();
}

// A key already held keeps its spelling and its place; the new value replaces the old.
void PropertySet::set(const QString& name, const QVariant& value) {
    const QString folded = foldedKey(name);
    const auto at = index_.constFind(folded);
    if (at != index_.constEnd() && sameKey(entries_[*at].first, name)) {
        entries_[*at].second = value;
        return;
    }
    index_.insert(folded, entries_.size());
    entries_.emplace_back(name, value);
}

QVariant PropertySet::ReadProperty(const QString& name, const QVariant& defaultValue) {
    const QVariant* v = find(name);
    return v ? *v : defaultValue;
}

void PropertySet::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) {
    // Numbers compare by value, whatever width they came in.
    auto same = [](const QVariant& a, const QVariant& b) {
        if (!a.isValid() || !b.isValid()) return a.isValid() == b.isValid();
        const bool an = a.canConvert<qlonglong>() && a.typeId() != QMetaType::QString && a.typeId() != QMetaType::QVariantMap;
        const bool bn = b.canConvert<qlonglong>() && b.typeId() != QMetaType::QString && b.typeId() != QMetaType::QVariantMap;
        if (an && bn && a.typeId() != QMetaType::Bool && b.typeId() != QMetaType::Bool)
            return a.toLongLong() == b.toLongLong();
        return a == b;
    };
    // Equal to the default (Nothing for Nothing too): leave it out, and drop an older entry.
    if ((!defaultValue.isValid() && !value.isValid()) || (defaultValue.isValid() && same(value, defaultValue))) {
        const auto at = index_.constFind(foldedKey(name));
        if (at != index_.constEnd() && sameKey(entries_[*at].first, name)) {
            entries_.erase(entries_.begin() + std::ptrdiff_t(*at));
            reindex();
        }
        return;
    }
    set(name, value);
}

}  // namespace platform::forms
