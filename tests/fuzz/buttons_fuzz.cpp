// libFuzzer target: any text read as a button's stored property set must be read or
// refused line by line without a crash, a hang or a sanitizer report, and what is read
// must survive a host's whole round:
//   - the set's own text, read again, gives the same text;
//   - a button loaded from the set paints every look it has (normal, hover, pressed,
//     each with and without the focus, enabled and disabled, on a grabbed background);
//   - what the button saves reads back without a complaint into a button with the same
//     members and the same font, and that button saves the same text.
// The button's size is held to a screen's worth of pixels, as the host's window would
// show no more, and a set with a picture of more than a million pixels goes no further
// than reading (a 20 KB file holds a 4000 x 4000 picture, and saving it four times takes
// seconds): the target is after the reader and the round trip, not the cost of painting
// a huge surface or encoding a huge picture.
#include "hoverbutton/hover_command.h"
#include "platform/forms/property_set.h"
#include "support/fake_site.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace glimmerkey;
using platform::forms::PropertySet;

namespace {

constexpr double kTwipsPerPixel = 15;
constexpr double kMostTwips = 640 * kTwipsPerPixel;
constexpr qint64 kMostPicturePixels = 1 << 20;

// The host's own size entries, in HIMETRIC, as twips on a surface no larger than a screen.
double extentTwips(const PropertySet& set, const char* key, double fallback) {
    bool ok = false;
    const double hm = set.value(key).toDouble(&ok);
    if (!ok || !(hm == hm)) return fallback;
    return std::clamp(std::floor(hm * 1440.0 / 2540.0 + 0.5), 0.0, kMostTwips);
}

void check(bool ok) {
    if (!ok) std::abort();
}

bool samePicture(const StdPicture& a, const StdPicture& b) {
    if (a.isNothing() || b.isNothing()) return a.isNothing() == b.isNothing();
    return a.type == b.type && a.image.convertToFormat(QImage::Format_ARGB32) == b.image.convertToFormat(QImage::Format_ARGB32);
}

bool sameMembers(const HoverCommand& a, const HoverCommand& b) {
    return a.m_Caption == b.m_Caption && samePicture(a.m_Picture, b.m_Picture) &&
           samePicture(a.m_HovPicture, b.m_HovPicture) && samePicture(a.m_BGPicture, b.m_BGPicture) &&
           a.m_Style == b.m_Style && a.m_GrabBG == b.m_GrabBG && a.m_HAlign == b.m_HAlign &&
           a.m_ImageOffset == b.m_ImageOffset && a.m_BorderOffset == b.m_BorderOffset && a.m_Enabled == b.m_Enabled &&
           a.m_ForeColor == b.m_ForeColor && a.m_BackColor == b.m_BackColor && a.m_HighlightColor == b.m_HighlightColor;
}

// A size that is no number stays one: NaN is the same size as NaN here.
bool sameFont(StdFont a, StdFont b) {
    if (a.Size != a.Size && b.Size != b.Size) a.Size = b.Size = 0;
    return a == b;
}

// A button loaded from `set` on its own site, as a window creates one from its layout.
struct Loaded {
    FakeButton button;
    explicit Loaded(PropertySet& set) {
        button.site.width = extentTwips(set, "_ExtentX", button.site.width);
        button.site.height = extentTwips(set, "_ExtentY", button.site.height);
        button.site.parent = QImage(64, 48, QImage::Format_RGB32);
        button.site.parent.fill(qRgb(200, 190, 160));
        button->ReadProperties(set);
    }
    QString saved() {
        PropertySet out;
        button->WriteProperties(out);
        out.WriteProperty("_ExtentX", qlonglong(std::llround(button.site.width * 2540.0 / 1440.0)), QVariant());
        out.WriteProperty("_ExtentY", qlonglong(std::llround(button.site.height * 2540.0 / 1440.0)), QVariant());
        return out.toText();
    }
};

}  // namespace

// The font database Qt keeps for the process holds fontconfig's patterns to the end, and
// they are never freed: not ours to find.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // Pictures named by file come from beside the game's own button files.
    PropertySet set = PropertySet::parse(text, QStringLiteral("data/buttons"));

    for (const auto& [key, v] : set.entries()) {
        const QImage image = pictureFromVariant(v).image;
        if (qint64(image.width()) * image.height() > kMostPicturePixels) return 0;
    }

    const QString setText = set.toText();
    QStringList errors;
    check(PropertySet::parse(setText, {}, &errors).toText() == setText);
    check(errors.isEmpty());

    Loaded first(set);
    HoverCommand& b = *first.button.b;
    const bool enabled = b.m_Enabled;
    for (bool on : {true, false}) {
        b.m_Enabled = on;
        for (int16_t state : {hcbNormal, hcbHover, hcbPressed})
            for (bool focus : {false, true}) {
                b.m_State = state;
                b.m_HasFocus = focus;
                b.Paint();
            }
    }
    b.m_Enabled = enabled;
    b.m_State = hcbNormal;
    b.m_HasFocus = false;

    const QString saved = first.saved();
    PropertySet again = PropertySet::parse(saved, {}, &errors);
    check(errors.isEmpty());
    Loaded second(again);
    check(sameMembers(b, *second.button.b));
    check(sameFont(first.button.site.fontValue, second.button.site.fontValue));
    check(second.saved() == saved);
    return 0;
}
