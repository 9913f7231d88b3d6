// The hover button outliving its host. A host may let go of the control (its site, then
// its last reference, as a window does when it unloads) inside any call the control makes
// into it: a change notice, the event pump, the copy of a paint, a raised event, even a
// question about its size or font. Every entry point a host can call is run once as it
// is to count its calls into the host, then once for each of those calls with the host
// letting go there. The control must neither crash nor touch freed memory (the sanitizer
// build watches that), must not call the site once it has been taken away, and must be
// gone when the call returns.
#include "platform/forms/property_set.h"
#include "support/fake_site.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace glimmerkey;
using platform::forms::PropertySet;

namespace {

// What the host sees of the control, and where it lets go.
struct Host {
    HoverCommand* control = nullptr;
    int dropAt = 0;  // the call (counted from 1) in which the host lets go; 0: never
    int calls = 0;
    bool gone = false;
    std::vector<std::string> trail;       // every call made while the host held on
    std::vector<std::string> afterwards;  // calls on the site after it was taken away

    // `onSite`: a call on the site, which the host's own destructor would have freed. The
    // bag belongs to the call that handed it over and stays valid through that call.
    void call(const char* what, bool onSite = true) {
        if (gone) {
            if (onSite) afterwards.push_back(what);
            return;
        }
        trail.push_back(what);
        if (++calls == dropAt) {
            gone = true;
            control->SetClientSite(nullptr);
            control->Release();
        }
    }
};

struct HostileSite : FakeSite {
    Host& host;
    explicit HostileSite(Host& h) : host(h) {}

    intptr_t hwnd() override { host.call("hwnd"); return FakeSite::hwnd(); }
    double widthTwips() override { host.call("widthTwips"); return FakeSite::widthTwips(); }
    double heightTwips() override { host.call("heightTwips"); return FakeSite::heightTwips(); }
    double twipsPerPixelX() override { host.call("twipsPerPixelX"); return FakeSite::twipsPerPixelX(); }
    double twipsPerPixelY() override { host.call("twipsPerPixelY"); return FakeSite::twipsPerPixelY(); }
    StdFont font() override { host.call("font"); return FakeSite::font(); }
    void setFont(const StdFont& f) override { host.call("setFont"); FakeSite::setFont(f); }
    void setSurfaceEnabled(bool on) override { host.call("setSurfaceEnabled"); FakeSite::setSurfaceEnabled(on); }
    void present(const QImage& image) override { host.call("present"); FakeSite::present(image); }
    void setCapture() override { host.call("setCapture"); FakeSite::setCapture(); }
    void releaseCapture() override { host.call("releaseCapture"); FakeSite::releaseCapture(); }
    bool ambientUserMode() override { host.call("ambientUserMode"); return FakeSite::ambientUserMode(); }
    HRESULT extenderGet(const QString& name, QVariant& value) override {
        host.call("extenderGet");
        return FakeSite::extenderGet(name, value);
    }
    HRESULT extenderPut(const QString& name, const QVariant& value) override {
        host.call("extenderPut");
        return FakeSite::extenderPut(name, value);
    }
    QImage parentImage() override { host.call("parentImage"); return FakeSite::parentImage(); }
    void propertyChanged(const QString& name) override { host.call("propertyChanged"); FakeSite::propertyChanged(name); }
    void doEvents() override { host.call("doEvents"); FakeSite::doEvents(); }
    void raiseEvent(int32_t id, QVariantList& args) override {
        host.call("raiseEvent");
        FakeSite::raiseEvent(id, args);
    }
};

struct HostileBag : PropertySet {
    Host& host;
    explicit HostileBag(Host& h) : host(h) {}
    QVariant ReadProperty(const QString& name, const QVariant& def) override {
        host.call("ReadProperty", false);
        return PropertySet::ReadProperty(name, def);
    }
    void WriteProperty(const QString& name, const QVariant& v, const QVariant& def) override {
        host.call("WriteProperty", false);
        PropertySet::WriteProperty(name, v, def);
    }
};

QVariantList one(const QVariant& v) { return {v}; }

struct Entry {
    const char* name;
    int16_t state;  // the look it starts in
    bool enabled;
    void (*run)(HoverCommand&, PropertyBag&);
};
void PrintTo(const Entry& e, std::ostream* os) { *os << e.name; }

StdPicture picture() {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::blue);
    return makePicture(img);
}

constexpr int16_t N = hcbNormal, Hv = hcbHover, P = hcbPressed;

const Entry kEntries[] = {
    // Setters: every one that tells the host, and those that pump its events.
    {"Caption", N, true, [](HoverCommand& c, PropertyBag&) { c.setCaption("&Later"); }},
    {"EnabledOff", N, true, [](HoverCommand& c, PropertyBag&) { c.setEnabled(false); }},
    {"EnabledOn", N, false, [](HoverCommand& c, PropertyBag&) { c.setEnabled(true); }},
    {"EnabledUnchanged", N, true, [](HoverCommand& c, PropertyBag&) { c.setEnabled(true); }},
    {"Style", N, true, [](HoverCommand& c, PropertyBag&) { c.setStyle(64); }},
    {"Picture", N, true, [](HoverCommand& c, PropertyBag&) { c.setPicture(picture()); }},
    {"HovPicture", Hv, true, [](HoverCommand& c, PropertyBag&) { c.setHovPicture(picture()); }},
    {"BGPicture", N, true, [](HoverCommand& c, PropertyBag&) { c.setBGPicture(picture()); }},
    {"Font", N, true, [](HoverCommand& c, PropertyBag&) { c.setFont(StdFont{"Arial", 9, 700, 177}); }},
    {"ImageOffset", N, true, [](HoverCommand& c, PropertyBag&) { c.setImageOffset(3); }},
    {"BorderOffset", N, true, [](HoverCommand& c, PropertyBag&) { c.setBorderOffset(3); }},
    {"HAlign", N, true, [](HoverCommand& c, PropertyBag&) { c.setHAlign(hcaCenter); }},
    {"GrabBG", N, true, [](HoverCommand& c, PropertyBag&) { c.setGrabBG(false); }},
    {"ForeColor", N, true, [](HoverCommand& c, PropertyBag&) { c.setForeColor(0xFF); }},
    {"BackColor", N, true, [](HoverCommand& c, PropertyBag&) { c.setBackColor(0xFF00); }},
    {"HighlightColor", N, true, [](HoverCommand& c, PropertyBag&) { c.setHighlightColor(0xFF0000); }},
    {"Tag", N, true, [](HoverCommand& c, PropertyBag&) { c.setTag("x"); }},
    // Late-bound, as the game and other hosts reach the control.
    {"InvokeEnabled", N, true,
     [](HoverCommand& c, PropertyBag&) {
         QVariantList a = one(false);
         c.Invoke(DISPID_Enabled, DISPATCH_PROPERTYPUT, a, nullptr);
     }},
    {"InvokeCaption", N, true,
     [](HoverCommand& c, PropertyBag&) {
         QVariantList a = one("&Now");
         c.Invoke(DISPID_Caption, DISPATCH_PROPERTYPUT, a, nullptr);
     }},
    {"InvokeRefresh", N, true,
     [](HoverCommand& c, PropertyBag&) {
         QVariantList a;
         c.Invoke(DISPID_Refresh, DISPATCH_METHOD, a, nullptr);
     }},
    {"InvokeGetFont", N, true,
     [](HoverCommand& c, PropertyBag&) {
         QVariantList a;
         QVariant r;
         c.Invoke(DISPID_Font, DISPATCH_PROPERTYGET, a, &r);
     }},
    {"InvokeGetTag", N, true,
     [](HoverCommand& c, PropertyBag&) {
         QVariantList a;
         QVariant r;
         c.Invoke(DISPID_Tag, DISPATCH_PROPERTYGET, a, &r);
     }},
    // Input: each repaints (its paint's copy is a call too) and most raise an event.
    {"MouseDownLeft", Hv, true, [](HoverCommand& c, PropertyBag&) { c.MouseDown(1, 0, 60, 60); }},
    {"MouseDownRight", Hv, true, [](HoverCommand& c, PropertyBag&) { c.MouseDown(2, 0, 60, 60); }},
    {"MouseMoveIn", N, true, [](HoverCommand& c, PropertyBag&) { c.MouseMove(0, 0, 60, 60); }},
    {"MouseMoveInHovered", Hv, true, [](HoverCommand& c, PropertyBag&) { c.MouseMove(0, 0, 60, 60); }},
    {"MouseMoveOut", Hv, true, [](HoverCommand& c, PropertyBag&) { c.MouseMove(0, 0, -15, 60); }},
    {"MouseUp", P, true, [](HoverCommand& c, PropertyBag&) { c.MouseUp(1, 0, 60, 60); }},
    {"Click", Hv, true, [](HoverCommand& c, PropertyBag&) { c.Click(); }},
    {"ClickDisabled", Hv, false, [](HoverCommand& c, PropertyBag&) { c.Click(); }},
    {"KeyDown", N, true,
     [](HoverCommand& c, PropertyBag&) {
         int16_t key = 32;
         c.KeyDown(key, 0);
     }},
    {"KeyUp", P, true,
     [](HoverCommand& c, PropertyBag&) {
         int16_t key = 13;
         c.KeyUp(key, 0);
     }},
    {"GotFocus", N, true, [](HoverCommand& c, PropertyBag&) { c.GotFocus(); }},
    {"LostFocus", N, true, [](HoverCommand& c, PropertyBag&) { c.LostFocus(); }},
    // The host's own requests.
    {"Paint", P, true, [](HoverCommand& c, PropertyBag&) { c.Paint(); }},
    {"Refresh", Hv, true, [](HoverCommand& c, PropertyBag&) { c.Refresh(); }},
    {"ReadProperties", N, true, [](HoverCommand& c, PropertyBag& bag) { c.ReadProperties(bag); }},
    {"WriteProperties", N, true, [](HoverCommand& c, PropertyBag& bag) { c.WriteProperties(bag); }},
};

// A control as the host holds it: one reference, its site set, in the entry's look, with
// a picture, a grabbed background and the focus, so that a paint asks the host all it can.
HoverCommand* furnished(HostileSite& site, const Entry& e) {
    auto* c = new HoverCommand;
    c->SetClientSite(&site);
    c->InitProperties();
    c->m_Picture = picture();
    c->m_GrabBG = true;
    c->m_HasFocus = true;
    c->m_State = e.state;
    c->m_Enabled = e.enabled;
    site.parent = QImage(400, 200, QImage::Format_RGB32);
    site.parent.fill(Qt::gray);
    return c;
}

class HoverLifetime : public testing::TestWithParam<Entry> {};

}  // namespace

TEST_P(HoverLifetime, OutlivesAHostLettingGoInAnyCall) {
    const Entry& e = GetParam();
    // Undisturbed: the calls it makes into the host, each a place to let go.
    Host calm;
    std::vector<std::string> calls;
    {
        HostileSite site(calm);
        HostileBag bag(calm);
        HoverCommand* c = calm.control = furnished(site, e);
        e.run(*c, bag);
        calls = calm.trail;
        c->SetClientSite(nullptr);
        c->Release();
    }
    ASSERT_FALSE(calls.empty()) << "the entry makes no call into the host";

    for (int at = 1; at <= int(calls.size()); ++at) {
        SCOPED_TRACE(testing::Message() << "letting go in call " << at << ", " << calls[at - 1]);
        const long live = g_liveObjects;
        Host host;
        host.dropAt = at;
        HostileSite site(host);
        HostileBag bag(host);
        HoverCommand* c = host.control = furnished(site, e);
        e.run(*c, bag);
        EXPECT_TRUE(host.afterwards.empty()) << "the site was called after it was taken away, first: "
                                             << (host.afterwards.empty() ? "" : host.afterwards.front());
        EXPECT_EQ(g_liveObjects, live) << "the control outlived the call that let it go";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEntry, HoverLifetime, testing::ValuesIn(kEntries),
                         [](const testing::TestParamInfo<Entry>& info) { return std::string(info.param.name); });
