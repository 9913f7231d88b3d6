/*
 * Adapts a flat tree widget to rows counted from 1 and widths in twips. The widget's items hold
 * all row data: each row's key sits in a private role of its first cell, and each column's
 * alignment number sits in the header. Columns should be added before rows, because addItem copies
 * the alignments that exist at that moment and setSubItem ignores columns that do not. Lookups
 * turn a 1-based index into the widget's 0-based one, and 0 stands for no row.
 */
#include "platform/forms/list_view.h"

#include "platform/forms/form.h"

#include <QHeaderView>
#include <QPalette>
#include <QPixmap>

namespace platform::forms {

namespace {
constexpr int kKeyRole = Qt::UserRole + 1;

QString shownText(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

Qt::Alignment qtAlignment(int alignment) {
    switch (alignment) {
    case lvwColumnRight: return Qt::AlignRight | Qt::AlignVCenter;
    case lvwColumnCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
}  // namespace

ListView::ListView(QWidget* parent) : ScrollControlWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
}

void ListView::addColumn(const QString& text, int widthTwips, int alignment) {
    const int c = columnCount();
    setColumnCount(c + 1);
    QTreeWidgetItem* h = headerItem();
    h->setText(c, text);
    h->setTextAlignment(c, qtAlignment(alignment));
    // The plain number is kept beside the Qt alignment so that addItem can read it back for each
    // new cell.
    h->setData(c, Qt::UserRole, alignment);
    setColumnWidth(c, twipsToPixels(widthTwips));
}

int ListView::columnWidthTwips(int column) const { return pixelsToTwips(columnWidth(column)); }

void ListView::clearItems() { clear(); }

int ListView::addItem(const QString& key, const QString& text) {
    // Empty keys skip this test, so many rows may have one; indexOfKey then finds the first of
    // them. A taken key leaves the list unchanged.
    if (!key.isEmpty() && indexOfKey(key) != 0) return 0;
    auto* item = new QTreeWidgetItem(this);
    item->setData(0, kKeyRole, key);
    item->setText(0, shownText(text));
    for (int c = 0; c < columnCount(); ++c)
        item->setTextAlignment(c, qtAlignment(headerItem()->data(c, Qt::UserRole).toInt()));
    // The new row was appended at the end, so the count is its index: the third row returns 3.
    return topLevelItemCount();
}

QTreeWidgetItem* ListView::itemAt1(int index) const {
    return index >= 1 && index <= topLevelItemCount() ? topLevelItem(index - 1) : nullptr;
}

void ListView::setSubItem(int index, int sub, const QString& text) {
    // With three columns, sub may be 1 or 2; 0 is refused because addItem sets the row's own text.
    if (QTreeWidgetItem* item = itemAt1(index); item && sub >= 1 && sub < columnCount())
        item->setText(sub, shownText(text));
}

QString ListView::cellText(int index, int sub) const {
    const QTreeWidgetItem* item = itemAt1(index);
    return item ? item->text(sub) : QString();
}

QString ListView::itemKey(int index) const {
    const QTreeWidgetItem* item = itemAt1(index);
    return item ? item->data(0, kKeyRole).toString() : QString();
}

int ListView::indexOfKey(const QString& key) const {
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->data(0, kKeyRole).toString() == key) return i + 1;
    return 0;
}

void ListView::setSelectedIndex(int index) {
    QTreeWidgetItem* item = itemAt1(index);
    // Cleared before the row is checked, so 0 or an index out of range leaves nothing selected.
    clearSelection();
    if (!item) return;
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
}

int ListView::selectedIndex() const {
    const QList<QTreeWidgetItem*> sel = selectedItems();
    return sel.isEmpty() ? 0 : indexOfTopLevelItem(sel.front()) + 1;
}

void ListView::setHotTracking(bool on) {
    hotTracking_ = on;
    setMouseTracking(on);
    viewport()->setAttribute(Qt::WA_Hover, on);
}

void ListView::setPicture(const QImage& picture) {
    QPalette p = palette();
    // The picture becomes the brush of the base colour, which the view paints behind its rows.
    p.setBrush(QPalette::Base, QBrush(QPixmap::fromImage(picture)));
    p.setColor(QPalette::Text, Qt::white);
    setPalette(p);
}

}  // namespace platform::forms
