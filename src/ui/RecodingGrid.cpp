/*
 * Makes an explicit edit (double click, the edit key or typing) on any column of a recoding row
 * open the editor of that row's new code instead; other edit triggers reach the base view
 * unchanged.
 */
#include "ui/RecodingGrid.h"

#include "ui/RecodingTableModel.h"

namespace tabrelo {

RecodingGrid::RecodingGrid(QWidget* parent) : QTableView(parent) {
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    // Tab moves the focus out of the grid rather than from cell to cell.
    setTabKeyNavigation(false);
}

bool RecodingGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool explicitEdit =
        trigger == DoubleClicked || trigger == EditKeyPressed || trigger == AnyKeyPressed;
    if (!explicitEdit || !index.isValid() || index.column() == RecodingTableModel::NEW_VAL)
        return QTableView::edit(index, trigger, event);
    const QModelIndex newCode = index.siblingAtColumn(RecodingTableModel::NEW_VAL);
    // No editor opens when the model refuses edits on the new code; nothing is redirected then.
    if (!(model()->flags(newCode) & Qt::ItemIsEditable)) return false;
    setCurrentIndex(newCode);
    return QTableView::edit(newCode, trigger, event);
}

}  // namespace tabrelo
