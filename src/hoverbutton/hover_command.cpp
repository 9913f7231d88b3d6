// The hover button's properties: defaults, setters, persistence and late-bound access.
//
// Every setter that changes what is drawn ends in a full repaint, and tells the host the
// property changed so a designer can mark the layout dirty. `Caption` and `Enabled` let
// pending events run before they repaint, as their changes are the ones a host makes in
// the middle of its own handlers. Persistence reads and writes in fixed orders: layouts
// saved long ago are read back by them.
#include "hoverbutton/hover_command.h"
#include "hoverbutton/late_bound.h"

#include <algorithm>
#include <limits>

namespace glimmerkey {

std::atomic<long> g_liveObjects{0};
std::atomic<long> g_serverLocks{0};

namespace {

// A stored layout's numbers and flags go by the late-bound rules (late_bound.h), a number
// too large for its member held at the nearer end; what is no number keeps the default.
bool toBool(const QVariant& v, bool fallback) {
    bool b = fallback;
    return toBoolean(v, b) == S_OK ? b : fallback;
}

int16_t readInt16(PropertyBag& bag, const char* key, int16_t def) {
    int64_t n = def;
    toClampedWhole(bag.ReadProperty(key, int(def)), INT16_MIN, INT16_MAX, n);
    return static_cast<int16_t>(n);
}
int32_t readInt32(PropertyBag& bag, const char* key, int32_t def) {
    int64_t n = def;
    toClampedWhole(bag.ReadProperty(key, def), INT32_MIN, INT32_MAX, n);
    return static_cast<int32_t>(n);
}
// A colour takes the unsigned 32-bit range, and a negative number as its bit pattern.
uint32_t readColor(PropertyBag& bag, const char* key, uint32_t def) {
    int64_t n = static_cast<int32_t>(def);
    toClampedWhole(bag.ReadProperty(key, static_cast<int32_t>(def)), INT32_MIN, UINT32_MAX, n);
    return static_cast<uint32_t>(n);
}
StdPicture readPicture(PropertyBag& bag, const char* key) {
    return pictureFromVariant(bag.ReadProperty(key, QVariant()));
}

// The site of a control that has none, or whose host has let go of it: no surface, no
// extender, no events, and the design screen's scale so that sizes still convert.
class NoSite final : public IControlSite {
public:
    intptr_t hwnd() override { return 0; }
    double widthTwips() override { return 0; }
    double heightTwips() override { return 0; }
    double twipsPerPixelX() override { return 15; }
    double twipsPerPixelY() override { return 15; }
    StdFont font() override { return {}; }
    void setFont(const StdFont&) override {}
    void setSurfaceEnabled(bool) override {}
    QRect visibleArea() override { return {}; }
    void present(const QImage&) override {}
    void setCapture() override {}
    void releaseCapture() override {}
    bool ambientUserMode() override { return false; }
    HRESULT extenderGet(const QString&, QVariant& value) override {
        value = {};
        return E_UNEXPECTED;
    }
    HRESULT extenderPut(const QString&, const QVariant&) override { return E_UNEXPECTED; }
    QImage parentImage() override { return {}; }
    void propertyChanged(const QString&) override {}
    void doEvents() override {}
    void raiseEvent(int32_t, QVariantList&) override {}
};
NoSite g_noSite;

}  // namespace

HoverCommand::HoverCommand() : site_(&g_noSite) { ++g_liveObjects; }
HoverCommand::~HoverCommand() { --g_liveObjects; }

HRESULT HoverCommand::QueryInterface(const Guid& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID__HoverCommand) {
        *out = static_cast<IHoverCommand*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

uint32_t HoverCommand::AddRef() { return ++refs_; }

uint32_t HoverCommand::Release() {
    const uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT HoverCommand::SetClientSite(IControlSite* site) {
    site_ = site ? site : &g_noSite;
    return S_OK;
}

bool HoverCommand::attached() const { return site_ != &g_noSite; }

// ---------------------------------------------------------------- persistence

HRESULT HoverCommand::InitProperties() {
    m_Caption = QString::fromLatin1(kClassName.data(), kClassName.size());
    m_Style = hcsThinBorder;
    m_HovPicture = {};
    m_Picture = {};
    m_BGPicture = {};
    m_ImageOffset = 10;
    m_BorderOffset = 10;
    m_HAlign = hcaLeft;
    m_GrabBG = false;
    m_Enabled = true;
    m_ForeColor = kColorWindowText;
    m_BackColor = kColorButtonFace;
    m_HighlightColor = kColorHighlight;
    return S_OK;
}

HRESULT HoverCommand::ReadProperties(PropertyBag& bag) {
    const KeepAlive hold(this);  // the bag is the host's too
    // Members are assigned directly: loading a layout is not a change to announce.
    // A caption entry holding what is no text (a font or picture object) reads as the
    // default, as a missing one does.
    const QString defaultCaption = QString::fromLatin1(kClassName.data(), kClassName.size());
    if (toText(bag.ReadProperty("Caption", defaultCaption), m_Caption) != S_OK) m_Caption = defaultCaption;
    m_Style = readInt32(bag, "Style", hcsThinBorder);
    m_HovPicture = readPicture(bag, "HovPicture");
    m_Picture = readPicture(bag, "Picture");
    m_BGPicture = readPicture(bag, "BGPicture");
    if (attached()) {
        const StdFont current = site_->font();
        StdFont f = current;
        if (!fontFromVariant(bag.ReadProperty("Font", toVariant(current)), f)) f = current;
        site_->setFont(f);
    }
    m_ImageOffset = readInt16(bag, "ImageOffset", 10);
    m_BorderOffset = readInt16(bag, "BorderOffset", 10);
    m_HAlign = readInt32(bag, "HAlign", hcaLeft);
    m_GrabBG = toBool(bag.ReadProperty("GrabBG", false), false);
    m_Enabled = toBool(bag.ReadProperty("Enabled", true), true);
    m_ForeColor = readColor(bag, "ForeColor", kColorWindowText);
    m_BackColor = readColor(bag, "BackColor", kColorButtonFace);
    m_HighlightColor = readColor(bag, "HighlightColor", kColorHighlight);
    return S_OK;
}

HRESULT HoverCommand::WriteProperties(PropertyBag& bag) {
    const KeepAlive hold(this);
    auto color = [](uint32_t c) { return static_cast<int>(static_cast<int32_t>(c)); };
    bag.WriteProperty("Caption", m_Caption, QString::fromLatin1(kClassName.data(), kClassName.size()));
    bag.WriteProperty("Style", m_Style, int(hcsThinBorder));
    bag.WriteProperty("Picture", toVariant(m_Picture), QVariant());
    bag.WriteProperty("HovPicture", toVariant(m_HovPicture), QVariant());
    bag.WriteProperty("BGPicture", toVariant(m_BGPicture), QVariant());
    // The font has no default: it is always written.
    bag.WriteProperty("Font", toVariant(site_->font()), QVariant());
    bag.WriteProperty("ImageOffset", int(m_ImageOffset), 10);
    bag.WriteProperty("BorderOffset", int(m_BorderOffset), 10);
    bag.WriteProperty("HAlign", m_HAlign, int(hcaLeft));
    bag.WriteProperty("GrabBG", m_GrabBG, false);
    bag.WriteProperty("Enabled", m_Enabled, true);
    bag.WriteProperty("ForeColor", color(m_ForeColor), color(kColorWindowText));
    bag.WriteProperty("BackColor", color(m_BackColor), color(kColorButtonFace));
    bag.WriteProperty("HighlightColor", color(m_HighlightColor), color(kColorHighlight));
    return S_OK;
}

// ---------------------------------------------------------------- setters

void HoverCommand::changed(const char* name, bool pump) {
    // A host that lets go in its notice is not pumped: `site_` has nothing by then.
    const KeepAlive hold(this);
    site_->propertyChanged(QString::fromLatin1(name));
    if (pump) site_->doEvents();
    Paint();
}

#define HOVER_NUMERIC_SETTER(Setter, Member, Name, Type) \
    void HoverCommand::Setter(Type v) {                 \
        if (Member == v) return;                        \
        Member = v;                                     \
        changed(Name);                                  \
    }
HOVER_NUMERIC_SETTER(setStyle, m_Style, "Style", int32_t)
HOVER_NUMERIC_SETTER(setImageOffset, m_ImageOffset, "ImageOffset", int16_t)
HOVER_NUMERIC_SETTER(setBorderOffset, m_BorderOffset, "BorderOffset", int16_t)
HOVER_NUMERIC_SETTER(setHAlign, m_HAlign, "HAlign", int32_t)
HOVER_NUMERIC_SETTER(setGrabBG, m_GrabBG, "GrabBG", bool)
HOVER_NUMERIC_SETTER(setForeColor, m_ForeColor, "ForeColor", uint32_t)
HOVER_NUMERIC_SETTER(setBackColor, m_BackColor, "BackColor", uint32_t)
HOVER_NUMERIC_SETTER(setHighlightColor, m_HighlightColor, "HighlightColor", uint32_t)
#undef HOVER_NUMERIC_SETTER

void HoverCommand::setCaption(const QString& v) {
    if (m_Caption == v) return;  // exact: "OK" and "Ok" are different captions
    m_Caption = v;
    changed("Caption", true);
}

void HoverCommand::setEnabled(bool v) {
    const KeepAlive hold(this);  // the surface is set after events have run
    if (m_Enabled != v) {
        m_Enabled = v;
        changed("Enabled", true);
    }
    // The surface follows even an unchanged value: a layout may have loaded the member
    // disabled while the window stayed enabled.
    site_->setSurfaceEnabled(v);
}

// Pictures and the font are objects: a new reference always counts as a change.
void HoverCommand::setPicture(const StdPicture& v) { m_Picture = v; changed("Picture"); }
void HoverCommand::setHovPicture(const StdPicture& v) { m_HovPicture = v; changed("HovPicture"); }
void HoverCommand::setBGPicture(const StdPicture& v) { m_BGPicture = v; changed("BGPicture"); }

void HoverCommand::setFont(const StdFont& v) {
    const KeepAlive hold(this);
    site_->setFont(v);
    changed("Font");
}

// `Tag` lives in the container's extender: the control stores nothing and draws nothing.
HRESULT HoverCommand::setTag(const QVariant& v) {
    return site_->extenderPut("Tag", v);  // refused without a host
}

QVariant HoverCommand::Tag() const {
    QVariant v;
    site_->extenderGet("Tag", v);
    return v;
}

// ---------------------------------------------------------------- dispatch

HRESULT HoverCommand::Invoke(int32_t dispid, uint16_t flags, QVariantList& args, QVariant* result) {
    const bool get = flags & DISPATCH_PROPERTYGET;
    const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    if (dispid == DISPID_Refresh) {
        if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
        Refresh();
        return S_OK;
    }
    if (put) {
        if (args.size() != 1) return DISP_E_BADPARAMCOUNT;
        // The value is converted by the late-bound rules before anything is stored: what
        // does not convert is refused and the member keeps its value.
        const QVariant& v = args[0];
        HRESULT hr = S_OK;
        bool flag = false;
        QString text;
        StdFont font;
        StdPicture picture;
        int64_t n = 0;
        switch (dispid) {
        case DISPID_Tag: return setTag(v);
        case DISPID_GrabBG:
            if ((hr = toBoolean(v, flag)) == S_OK) setGrabBG(flag);
            return hr;
        case DISPID_Enabled:
            if ((hr = toBoolean(v, flag)) == S_OK) setEnabled(flag);
            return hr;
        case DISPID_Caption:
            if ((hr = toText(v, text)) == S_OK) setCaption(text);
            return hr;
        case DISPID_Font:
            if ((hr = toFont(v, font)) == S_OK) setFont(font);
            return hr;
        case DISPID_Picture:
        case DISPID_HovPicture:
        case DISPID_BGPicture:
            if ((hr = toPicture(v, picture)) != S_OK) return hr;
            if (dispid == DISPID_Picture) setPicture(picture);
            else if (dispid == DISPID_HovPicture) setHovPicture(picture);
            else setBGPicture(picture);
            return S_OK;
        case DISPID_HAlign:
            if ((hr = toWhole(v, INT32_MIN, INT32_MAX, n)) == S_OK) setHAlign(int32_t(n));
            return hr;
        case DISPID_Style:
            if ((hr = toWhole(v, INT32_MIN, INT32_MAX, n)) == S_OK) setStyle(int32_t(n));
            return hr;
        case DISPID_ImageOffset:
            if ((hr = toWhole(v, INT16_MIN, INT16_MAX, n)) == S_OK) setImageOffset(int16_t(n));
            return hr;
        case DISPID_BorderOffset:
            if ((hr = toWhole(v, INT16_MIN, INT16_MAX, n)) == S_OK) setBorderOffset(int16_t(n));
            return hr;
        case DISPID_ForeColor:
        case DISPID_BackColor:
        case DISPID_HighlightColor: {
            if ((hr = toWhole(v, INT32_MIN, INT64_C(0xFFFFFFFF), n)) != S_OK) return hr;
            const auto c = static_cast<uint32_t>(n);
            if (dispid == DISPID_ForeColor) setForeColor(c);
            else if (dispid == DISPID_BackColor) setBackColor(c);
            else setHighlightColor(c);
            return S_OK;
        }
        default: return DISP_E_MEMBERNOTFOUND;  // hwnd is read-only
        }
    }
    if (!get) return DISP_E_MEMBERNOTFOUND;
    QVariant r;
    switch (dispid) {
    case DISPID_Tag: r = Tag(); break;
    // The whole handle: on a 64-bit host it does not fit the 32-bit Long of old.
    case DISPID_hwnd: r = static_cast<qlonglong>(site_->hwnd()); break;
    case DISPID_GrabBG: r = m_GrabBG; break;
    case DISPID_HAlign: r = m_HAlign; break;
    case DISPID_ImageOffset: r = int(m_ImageOffset); break;
    case DISPID_BorderOffset: r = int(m_BorderOffset); break;
    case DISPID_Font: r = toVariant(site_->font()); break;
    case DISPID_Style: r = m_Style; break;
    case DISPID_Picture: r = toVariant(m_Picture); break;
    case DISPID_HovPicture: r = toVariant(m_HovPicture); break;
    case DISPID_BGPicture: r = toVariant(m_BGPicture); break;
    case DISPID_Caption: r = m_Caption; break;
    case DISPID_Enabled: r = m_Enabled; break;
    case DISPID_ForeColor: r = m_ForeColor; break;
    case DISPID_BackColor: r = m_BackColor; break;
    case DISPID_HighlightColor: r = m_HighlightColor; break;
    default: return DISP_E_MEMBERNOTFOUND;
    }
    if (result) *result = r;
    return S_OK;
}

}  // namespace glimmerkey
