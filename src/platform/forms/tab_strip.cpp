/*
 * Sets a QTabBar across the top of the widget and paints a page frame below it. The bar holds the
 * selection: mouse, access key and setTab all end in its currentChanged signal, whose handler
 * raises onClick with the tab being left, remembered in previous_.
 */
#include "platform/forms/tab_strip.h"

#include "platform/forms/keys.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace platform::forms {

int accessKeyOf(const QString& caption) {
    // Stopping one short of the end means a trailing lone "&" gives no key. A doubled "&&" is
    // skipped as a pair: "R&&D &Hard" gives 'H', 72.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) { ++i; continue; }
        return caption[i + 1].toUpper().unicode();
    }
    return 0;
}

TabStrip::TabStrip(QWidget* parent) : ControlWidget(parent), bar_(new QTabBar(this)) {
    setProperty(kTwipsContainer, true);
    clickOnMouse_ = false;
    setFocusProxy(bar_);
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    bar_->setFocusPolicy(Qt::TabFocus);
    QObject::connect(bar_, &QTabBar::currentChanged, this, [this](int now) {
        const int before = previous_;
        // Updated before onClick runs, so a handler that selects another tab reports the right old
        // one. The first tab finds -1 here and raises nothing.
        previous_ = now;
        if (before >= 0 && now != before) onClick(before);
    });
}

void TabStrip::addTab(const QString& caption) {
    bar_->addTab(caption);
    if (previous_ < 0) previous_ = bar_->currentIndex();
    bar_->adjustSize();
}

int TabStrip::tabCount() const { return bar_->count(); }
QString TabStrip::tabCaption(int tab) const { return bar_->tabText(tab); }
int TabStrip::tab() const { return bar_->currentIndex(); }
void TabStrip::setTab(int tab) {
    if (tab >= 0 && tab < bar_->count()) bar_->setCurrentIndex(tab);
}

bool TabStrip::accessKey(int keyCode, int shift) {
    if (!(shift & vbAltMask) || !isEnabled()) return false;
    for (int t = 0; t < bar_->count(); ++t) {
        if (accessKeyOf(bar_->tabText(t)) == keyCode) {
            setTab(t);
            return true;
        }
    }
    return false;
}

void TabStrip::resizeEvent(QResizeEvent*) { bar_->setGeometry(0, 0, width(), bar_->sizeHint().height()); }

void TabStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // A bar 24 high gives 23: the frame overlaps the bar's bottom pixel row.
    const int top = bar_->sizeHint().height() - 1;
    frame.rect = QRect(0, top, width(), height() - top);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
}

}  // namespace platform::forms
