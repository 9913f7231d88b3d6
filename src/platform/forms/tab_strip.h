// A tab strip: one row of tabs over a framed page area, a container for what lies on
// it. Captions carry access keys ("&Hard": Alt+H selects the tab). The change event
// (`onClick`, with the tab that was selected before) is raised whenever the selected
// tab changes: by the mouse, by an access key, or by code setting `setTab`. The page
// area holds controls in twips, from the strip's top-left corner, as a form does.
#pragma once

#include "platform/forms/control.h"

#include <QWidget>
#include <functional>

class QTabBar;

namespace platform::forms {

class TabStrip : public ControlWidget<QWidget> {
public:
    explicit TabStrip(QWidget* parent = nullptr);

    void addTab(const QString& caption);
    int tabCount() const;
    QString tabCaption(int tab) const;
    // The selected tab, from 0.
    int tab() const;
    void setTab(int tab);

    // Alt plus a tab's access key selects that tab while the strip is enabled; true when
    // the key was one of them (the caller then swallows it).
    bool accessKey(int keyCode, int shift);

    // The tab strip's click is its change of tab, with the tab selected before.
    Event<int> onClick{indexAddress()};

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
