// A control site that records what the hover button asks of its host: paints, events,
// notices, pumps, capture. Tests drive the button's notifications directly.
#pragma once

#include "hoverbutton/hover_command.h"

#include <QImage>
#include <QMap>
#include <functional>
#include <string>
#include <vector>

struct FakeSite : glimmerkey::IControlSite {
    double width = 1390, height = 465;  // twips
    QRect visible{0, 0, 1920, 1080};    // what its window shows of it, in pixels: a screen's worth
    glimmerkey::StdFont fontValue;
    bool surfaceEnabled = true;
    bool userMode = true;
    bool captured = false;
    int paints = 0;
    int pumps = 0;
    QImage last;
    std::vector<std::string> events;  // "Click", "MouseMove(1,0,15,15)", ...
    std::vector<QString> changes;
    QMap<QString, QVariant> extender;
    QImage parent;

    intptr_t window = 4242;
    intptr_t hwnd() override { return window; }
    double widthTwips() override { return width; }
    double heightTwips() override { return height; }
    double twipsPerPixelX() override { return 15; }
    double twipsPerPixelY() override { return 15; }
    QRect visibleArea() override { return visible; }
    glimmerkey::StdFont font() override { return fontValue; }
    void setFont(const glimmerkey::StdFont& f) override { fontValue = f; }
    void setSurfaceEnabled(bool on) override { surfaceEnabled = on; }
    void present(const QImage& image) override { ++paints; last = image; }
    void setCapture() override { captured = true; }
    void releaseCapture() override { captured = false; }
    bool ambientUserMode() override { return userMode; }
    glimmerkey::HRESULT extenderGet(const QString& name, QVariant& value) override {
        value = extender.value(name);
        return glimmerkey::S_OK;
    }
    glimmerkey::HRESULT extenderPut(const QString& name, const QVariant& value) override {
        extender[name] = value;
        return glimmerkey::S_OK;
    }
    QImage parentImage() override { return parent; }
    void propertyChanged(const QString& name) override { changes.push_back(name); }
    // Runs as pending events would, inside a setter's pump.
    std::function<void()> onPump;
    void doEvents() override {
        ++pumps;
        if (onPump) onPump();
    }
    void raiseEvent(int32_t id, QVariantList& args) override {
        static const char* names[] = {"", "Click", "MouseLeave", "MouseMove", "MouseDown", "MouseUp"};
        std::string s = id >= 1 && id <= 5 ? names[id] : "?";
        if (!args.isEmpty()) {
            s += "(";
            for (int i = 0; i < args.size(); ++i) {
                if (i) s += ',';
                s += args[i].toString().toStdString();
            }
            s += ")";
        }
        events.push_back(s);
    }
    void clear() {
        paints = pumps = 0;
        events.clear();
        changes.clear();
    }
};

// A button at its defaults (as a designer places it) on a fake site.
struct FakeButton {
    FakeSite site;
    glimmerkey::HoverCommand* b = new glimmerkey::HoverCommand;
    FakeButton() {
        b->SetClientSite(&site);
        b->InitProperties();
    }
    ~FakeButton() {
        b->SetClientSite(nullptr);
        b->Release();
    }
    FakeButton(const FakeButton&) = delete;
    FakeButton& operator=(const FakeButton&) = delete;
    glimmerkey::HoverCommand* operator->() { return b; }
};
