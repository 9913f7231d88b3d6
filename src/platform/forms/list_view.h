// A list in report view: columns with widths in twips, rows addressed by index
// (counting from 1) or by a unique text key, sub-items, one selected row, hot tracking
// and a background picture behind the rows.
//
// Cells show their text literally (a name like "<b>x</b>" shows its markup). As the
// list of the original platform did, a cell shows its text up to the first NUL
// character: a record whose name field starts with NUL shows an empty cell.
#pragma once

#include "platform/forms/control.h"

#include <QImage>
#include <QTreeWidget>

namespace platform::forms {

enum ListColumnAlignment : int { lvwColumnLeft = 0, lvwColumnRight = 1, lvwColumnCenter = 2 };

class ListView : public ScrollControlWidget<QTreeWidget> {
public:
    explicit ListView(QWidget* parent = nullptr);

    // Appends a column; its width is in twips.
    void addColumn(const QString& text, int widthTwips, int alignment = lvwColumnLeft);
    int columnWidthTwips(int column) const;

    // Removes every row.
    void clearItems();
    // Adds a row with a unique key and its first cell; returns its index (from 1), or 0
    // when the key is already taken.
    int addItem(const QString& key, const QString& text);
    // Sets sub-item `sub` (1 = second column) of row `index`.
    void setSubItem(int index, int sub, const QString& text);
    int itemCount() const { return topLevelItemCount(); }
    // The text a cell shows; sub 0 is the row's own text. Empty for a missing cell.
    QString cellText(int index, int sub) const;
    QString itemKey(int index) const;
    // The row with `key`, 0 if none.
    int indexOfKey(const QString& key) const;

    // Makes row `index` the selected item (0 selects none); the selected row's index.
    void setSelectedIndex(int index);
    int selectedIndex() const;

    // Rows highlight under the pointer.
    void setHotTracking(bool on);
    bool hotTracking() const { return hotTracking_; }

    // The picture behind the rows, at the top-left corner (tiled if smaller).
    void setPicture(const QImage& picture);

private:
    QTreeWidgetItem* itemAt1(int index) const;
    bool hotTracking_ = false;
};

}  // namespace platform::forms
