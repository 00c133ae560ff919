/*
 * Lays out items in wrapping lines. A single arrange routine either places the items or only
 * measures them: setGeometry uses it to place, and heightForWidth uses it to report the height a
 * given width needs. sizeHint assumes one line, and minimumSize assumes the widest item alone.
 */
#include "ui/FlowLayout.h"

#include <QWidget>
#include <algorithm>

namespace tabrelo {

FlowLayout::FlowLayout(QWidget* parent, int margin, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), horizontalSpacing_(horizontalSpacing), verticalSpacing_(verticalSpacing) {
    setContentsMargins(margin, margin, margin, margin);
}

// The layout owns its items, so each one taken out is deleted; takeAt returns null once the list
// is empty, which ends the loop.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

// The widest single item: narrower than that, nothing can be shown whole.
QSize FlowLayout::minimumSize() const {
    QSize size;
    // Every item counts here, including those that arrange skips as empty.
    for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// Everything on one line.
QSize FlowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        // Spacing goes only between visible items, so a single item adds none.
        if (width > 0) width += horizontalSpacing_;
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize size = item->sizeHint();
        // A line breaks only if the item is not first on its line, so an item wider than the area
        // still gets a line to itself. QRect::right() is x + width - 1, hence the +1. With an area
        // from 0 to 99, x at 60 and an item 50 wide, 110 > 100 sends the item to the next line.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += lineHeight + verticalSpacing_;
            lineHeight = 0;
        }
        if (place) item->setGeometry(QRect(QPoint(x, y), size));
        // The spacing is added after every item, but it only shows as a gap before the next item
        // on the same line.
        x += size.width() + horizontalSpacing_;
        lineHeight = std::max(lineHeight, size.height());
    }
    const QMargins margins = contentsMargins();
    return y + lineHeight - rect.y() + margins.bottom();
}

}  // namespace tabrelo
