// HoverCommand: the hover button, an owner-drawn command button that changes its look
// while the pointer is over it, while it is held down and while it has the focus.
//
// The members are the button's whole state; the host's site holds the rest (the font,
// `Tag`, position, size). hover_command.cpp has the properties, persistence and
// dispatch, hover_states.cpp the input notifications, hover_paint.cpp the drawing.
#pragma once

#include "hoverbutton/control_api.h"
#include "hoverbutton/identity.h"

#include <atomic>

namespace glimmerkey {

// Live instances and server locks, which decide whether the library may be unloaded.
extern std::atomic<long> g_liveObjects;
extern std::atomic<long> g_serverLocks;

class HoverCommand final : public IHoverCommand {
public:
    HoverCommand();
    ~HoverCommand();
    HoverCommand(const HoverCommand&) = delete;
    HoverCommand& operator=(const HoverCommand&) = delete;

    // Unknown, Dispatch
    HRESULT QueryInterface(const Guid& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT Invoke(int32_t dispid, uint16_t flags, QVariantList& args, QVariant* result) override;

    // Lifecycle and persistence
    HRESULT SetClientSite(IControlSite* site) override;
    HRESULT InitProperties() override;
    HRESULT ReadProperties(PropertyBag& bag) override;
    HRESULT WriteProperties(PropertyBag& bag) override;

    // Input notifications (hover_states.cpp)
    void MouseDown(int16_t Button, int16_t Shift, float x, float Y) override;
    void MouseMove(int16_t Button, int16_t Shift, float x, float Y) override;
    void MouseUp(int16_t Button, int16_t Shift, float x, float Y) override;
    void Click() override;
    void KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void KeyUp(int16_t& KeyCode, int16_t Shift) override;
    void GotFocus() override;
    void LostFocus() override;

    // Drawing (hover_paint.cpp)
    void Paint() override;
    QImage Compose();  // the off-screen picture Paint copies to the surface

    // Property setters, with their compare / notify / pump / repaint rules.
    void setCaption(const QString& v);
    void setStyle(int32_t v);
    void setPicture(const StdPicture& v);
    void setHovPicture(const StdPicture& v);
    void setBGPicture(const StdPicture& v);
    void setFont(const StdFont& v);
    void setImageOffset(int16_t v);
    void setBorderOffset(int16_t v);
    void setHAlign(int32_t v);
    void setGrabBG(bool v);
    void setEnabled(bool v);
    void setForeColor(uint32_t v);
    void setBackColor(uint32_t v);
    void setHighlightColor(uint32_t v);
    HRESULT setTag(const QVariant& v);
    QVariant Tag() const;
    void Refresh() { Paint(); }

    // Member state, in declaration order; read freely by tests and the painting.
    QString m_Caption;
    StdPicture m_Picture;
    StdPicture m_HovPicture;
    StdPicture m_BGPicture;
    int32_t m_Style = 0;
    int16_t m_State = hcbNormal;
    bool m_GrabBG = false;
    int32_t m_HAlign = 0;
    int16_t m_ImageOffset = 0;
    int16_t m_BorderOffset = 0;
    bool m_Enabled = false;
    bool m_HasFocus = false;
    uint32_t m_ForeColor = 0;
    uint32_t m_BackColor = 0;
    uint32_t m_HighlightColor = 0;

private:
    // Steps 3 to 5 of a setter that stored a changed value.
    void changed(const char* name, bool pump = false);
    void raise(int32_t eventId);
    void raiseMouse(int32_t eventId, int16_t Button, int16_t Shift, float x, float Y);
    // Whether a host's site is set; without one `site_` is a site that gives nothing.
    bool attached() const;

    std::atomic<uint32_t> refs_{1};
    // Never null: a host may let go of the control inside any call the control makes
    // into it, and whatever the control still does in that call must then reach nothing
    // rather than a site that is gone.
    IControlSite* site_;
};

// One reference of the control's own for the length of a call that lets the host run
// code (a change notice, pending events, a paint's copy, a raised event): a host may drop
// its last reference meanwhile, and the call must still find the control when it returns.
class KeepAlive {
public:
    explicit KeepAlive(Unknown* c) : c_(c) { c_->AddRef(); }
    ~KeepAlive() { c_->Release(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    Unknown* c_;
};

}  // namespace glimmerkey
