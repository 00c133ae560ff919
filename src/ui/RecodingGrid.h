#pragma once
// The grid of the recoding table. Only an explicit edit opens an editor — a double click, F2 or
// typing — and it always edits the new code of the current row: typing never searches the grid
// for a matching row first (which would move the edit to a row the user did not look at), and an
// edit started on another column of the row goes to its new code.
#include <QTableView>

namespace tabrelo {

class RecodingGrid final : public QTableView {
    Q_OBJECT
public:
    explicit RecodingGrid(QWidget* parent = nullptr);
    using QTableView::edit;

    void keyboardSearch(const QString& /*search*/) override {}

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
};

}  // namespace tabrelo
