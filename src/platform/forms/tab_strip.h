// A tab strip: one row of tabs over a framed page area, a container for what lies on
// it. Captions carry access keys ("&Hard": Alt+H selects the tab). The change event
// (`onClick`, with the tab that was selected before) is raised whenever the selected
// tab changes: by the mouse, by an access key, or by code setting `setTab`.
#pragma once

#include "platform/forms/placement.h"

#include <QWidget>
#include <functional>

class QTabBar;

namespace platform::forms {

class TabStrip : public QWidget {
public:
    explicit TabStrip(QWidget* parent = nullptr);
    void setBounds(int left, int top, int width, int height) { placeControl(this, left, top, width, height); }

    void addTab(const QString& caption);
    int tabCount() const;
    QString tabCaption(int tab) const;
    // The selected tab, from 0.
    int tab() const;
    void setTab(int tab);

    // Alt plus a tab's access key selects that tab while the strip is enabled; true when
    // the key was one of them (the caller then swallows it).
    bool accessKey(int keyCode, int shift);

    std::function<void(int previousTab)> onClick;

    QTabBar* bar() const { return bar_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QTabBar* bar_;
    int previous_ = -1;
};

// The access key of a caption: the character after a single "&", upper-cased; 0 if none.
int accessKeyOf(const QString& caption);

}  // namespace platform::forms
