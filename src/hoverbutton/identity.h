// The fixed identity of the Glimmerkey control library: what a host's stored layouts
// and its late-bound calls refer to. These values are a contract with every host that
// ever saved a layout or compiled a call against the control, so they never change.
#pragma once

#include "hoverbutton/com.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace glimmerkey {

// Type library.
inline constexpr std::string_view kTypeLibName = "Kitwerk1";
inline constexpr std::string_view kTypeLibHelpString = "Kitwerk1";
inline constexpr int kTypeLibMajor = 2;
inline constexpr int kTypeLibMinor = 0;
inline constexpr Guid LIBID_Kitwerk1 = {0x6E6D569D, 0x8DCD, 0x4C8B, {0xB6, 0x0B, 0x5E, 0x97, 0x60, 0x12, 0x07, 0x89}};

// The one control class.
inline constexpr std::string_view kClassName = "HoverCommand";
inline constexpr std::string_view kProgID = "Kitwerk1.HoverCommand";
inline constexpr Guid CLSID_HoverCommand = {0xBD7770FE, 0xC1AE, 0x4E56, {0xB9, 0x4E, 0xF0, 0x05, 0x1B, 0xD2, 0x4C, 0x9D}};
// Its default interface (dual, hidden, non-extensible) and its event interface.
inline constexpr std::string_view kInterfaceName = "_HoverCommand";
inline constexpr Guid IID__HoverCommand = {0x25982734, 0xEDD8, 0x499F, {0x87, 0x28, 0xDA, 0x41, 0x08, 0x38, 0x5B, 0x20}};
inline constexpr std::string_view kEventInterfaceName = "__HoverCommand";
inline constexpr Guid DIID___HoverCommand = {0x90742B10, 0xC369, 0x4A8D, {0xB2, 0x6A, 0xCB, 0xE7, 0xF9, 0x52, 0x6D, 0x6E}};
// Enumerations.
inline constexpr Guid GUID_hcStyle = {0x853C67FA, 0x934E, 0x4FAD, {0x90, 0x6F, 0x00, 0x3F, 0xA5, 0xC9, 0xE6, 0x83}};
inline constexpr Guid GUID_hcHorizAlign = {0xE1B041C9, 0x76CC, 0x4FE7, {0x8D, 0x21, 0xD9, 0xBC, 0x49, 0xC7, 0x11, 0x14}};

// How a host treats the control: recompose on resize, cannot link inside, inside-out,
// activate when visible, set client site first.
inline constexpr uint32_t kOleMiscStatus = 0x20191;
inline constexpr int kToolboxBitmapId = 30000;  // 16 x 15, 16 colours

// The library file as a host's component entry names it, and its version block.
inline constexpr std::string_view kComponentFileName = "glimmerkey.ocx";
struct VersionEntry {
    std::string_view key, value;
};
inline constexpr std::array<VersionEntry, 6> kVersionBlock = {{
    {"FileVersion", "1.00"},
    {"ProductVersion", "1.00"},
    {"ProductName", "Kitwerk1"},
    {"InternalName", "Glimmerkey"},
    {"OriginalFilename", "Glimmerkey.ocx"},
    {"OLESelfRegister", ""},
}};

// The server's four entry points and their ordinals.
struct ExportEntry {
    std::string_view name;
    int ordinal;
};
inline constexpr std::array<ExportEntry, 4> kExports = {{
    {"DllCanUnloadNow", 1},
    {"DllGetClassObject", 2},
    {"DllRegisterServer", 3},
    {"DllUnregisterServer", 4},
}};

// Member dispatch ids of _HoverCommand. `Enabled` is set late-bound by hosts.
enum DispId : int32_t {
    DISPID_HighlightColor = 0x68030000,
    DISPID_BackColor = 0x68030001,
    DISPID_ForeColor = 0x68030002,
    DISPID_Enabled = 0x68030003,
    DISPID_Caption = 0x68030004,
    DISPID_BGPicture = 0x68030005,
    DISPID_HovPicture = 0x68030006,
    DISPID_Picture = 0x68030007,
    DISPID_Style = 0x68030008,
    DISPID_Font = 0x68030009,
    DISPID_BorderOffset = 0x6803000A,
    DISPID_ImageOffset = 0x6803000B,
    DISPID_HAlign = 0x6803000C,
    DISPID_GrabBG = 0x6803000D,
    DISPID_hwnd = 0x6803000E,
    DISPID_Tag = 0x6803000F,
    DISPID_Refresh = 0x60030010,
};

// Event dispatch ids of __HoverCommand.
enum EventId : int32_t {
    EVENTID_Click = 1,
    EVENTID_MouseLeave = 2,
    EVENTID_MouseMove = 3,
    EVENTID_MouseDown = 4,
    EVENTID_MouseUp = 5,
};

enum class Accessor { PropPut, PropPutRef, PropGet, Method };
enum class VarKind { Variant, Long, Boolean, Integer, Font, Picture, String, Color, Align, None };

// The interface's members in vtable slot order (after IDispatch's own).
struct MemberEntry {
    int slot;
    std::string_view name;
    Accessor accessor;
    VarKind type;
    int32_t dispid;
    std::string_view param;  // the put's parameter name, empty otherwise
};
inline constexpr std::array<MemberEntry, 32> kMembers = {{
    {1, "Tag", Accessor::PropPut, VarKind::Variant, DISPID_Tag, "aVal"},
    {2, "Tag", Accessor::PropGet, VarKind::Variant, DISPID_Tag, ""},
    {3, "hwnd", Accessor::PropGet, VarKind::Long, DISPID_hwnd, ""},
    {4, "GrabBG", Accessor::PropPut, VarKind::Boolean, DISPID_GrabBG, "aBool"},
    {5, "GrabBG", Accessor::PropGet, VarKind::Boolean, DISPID_GrabBG, ""},
    {6, "HAlign", Accessor::PropPut, VarKind::Align, DISPID_HAlign, "anAlign"},
    {7, "HAlign", Accessor::PropGet, VarKind::Align, DISPID_HAlign, ""},
    {8, "ImageOffset", Accessor::PropPut, VarKind::Integer, DISPID_ImageOffset, "anOffset"},
    {9, "ImageOffset", Accessor::PropGet, VarKind::Integer, DISPID_ImageOffset, ""},
    {10, "BorderOffset", Accessor::PropPut, VarKind::Integer, DISPID_BorderOffset, "anOffset"},
    {11, "BorderOffset", Accessor::PropGet, VarKind::Integer, DISPID_BorderOffset, ""},
    {12, "Font", Accessor::PropPutRef, VarKind::Font, DISPID_Font, "aFont"},
    {13, "Font", Accessor::PropGet, VarKind::Font, DISPID_Font, ""},
    {14, "Style", Accessor::PropPut, VarKind::Long, DISPID_Style, "aStyle"},
    {15, "Style", Accessor::PropGet, VarKind::Long, DISPID_Style, ""},
    {16, "Picture", Accessor::PropPutRef, VarKind::Picture, DISPID_Picture, "aStdPic"},
    {17, "Picture", Accessor::PropGet, VarKind::Picture, DISPID_Picture, ""},
    {18, "HovPicture", Accessor::PropPutRef, VarKind::Picture, DISPID_HovPicture, "aStdPic"},
    {19, "HovPicture", Accessor::PropGet, VarKind::Picture, DISPID_HovPicture, ""},
    {20, "BGPicture", Accessor::PropPutRef, VarKind::Picture, DISPID_BGPicture, "aStdPic"},
    {21, "BGPicture", Accessor::PropGet, VarKind::Picture, DISPID_BGPicture, ""},
    {22, "Caption", Accessor::PropPut, VarKind::String, DISPID_Caption, "aCap"},
    {23, "Caption", Accessor::PropGet, VarKind::String, DISPID_Caption, ""},
    {24, "Enabled", Accessor::PropPut, VarKind::Boolean, DISPID_Enabled, "aBool"},
    {25, "Enabled", Accessor::PropGet, VarKind::Boolean, DISPID_Enabled, ""},
    {26, "ForeColor", Accessor::PropPut, VarKind::Color, DISPID_ForeColor, "aColor"},
    {27, "ForeColor", Accessor::PropGet, VarKind::Color, DISPID_ForeColor, ""},
    {28, "BackColor", Accessor::PropPut, VarKind::Color, DISPID_BackColor, "aColor"},
    {29, "BackColor", Accessor::PropGet, VarKind::Color, DISPID_BackColor, ""},
    {30, "HighlightColor", Accessor::PropPut, VarKind::Color, DISPID_HighlightColor, "aColor"},
    {31, "HighlightColor", Accessor::PropGet, VarKind::Color, DISPID_HighlightColor, ""},
    {32, "Refresh", Accessor::Method, VarKind::None, DISPID_Refresh, ""},
}};

// Events in slot order; the mouse events pass Button, Shift, x, Y by reference.
struct EventEntry {
    int32_t dispid;
    std::string_view name;
    int paramCount;
};
inline constexpr std::array<EventEntry, 5> kEvents = {{
    {EVENTID_Click, "Click", 0},
    {EVENTID_MouseLeave, "MouseLeave", 0},
    {EVENTID_MouseMove, "MouseMove", 4},
    {EVENTID_MouseDown, "MouseDown", 4},
    {EVENTID_MouseUp, "MouseUp", 4},
}};
inline constexpr std::array<std::string_view, 4> kMouseEventParams = {"Button", "Shift", "x", "Y"};

// hcStyle: a bit set.
enum hcStyle : int32_t {
    hcsNone = 0,
    hcsPopupBorder = 1,
    hcsThinBorder = 2,
    hcsThickBorder = 4,  // declared for hosts; thick edges are simply the absence of thin
    hcsTextColor = 8,
    hcsNoBorder = 16,
    hcsNoFocusRect = 32,
    hcsHighlightBG = 64,
};
enum hcHorizAlign : int32_t { hcaLeft = 0, hcaCenter = 1, hcaRight = 2 };
enum hcButtonState : int16_t { hcbNormal = 0, hcbHover = 1, hcbPressed = 2 };

// OLE_COLOR values the control uses as defaults.
inline constexpr uint32_t kColorWindowText = 0x80000007u;
inline constexpr uint32_t kColorButtonFace = 0x8000000Fu;
inline constexpr uint32_t kColorHighlight = 0x8000000Du;

}  // namespace glimmerkey
