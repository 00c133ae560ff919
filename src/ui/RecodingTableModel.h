#pragma once
// The recoding table as a grid model: one row per byte value (at most 256), the columns S1,
// OLD_VAL, S2 and NEW_VAL, of which only NEW_VAL can be edited. A stored edit goes to the table
// file at once, through the table's own correction (an invalid code reverts to the identity).
// The rows are kept in memory, since the table is read one record after the other.
#include <QAbstractTableModel>
#include <array>
#include <string>
#include <vector>

#include "engine/CodePage.h"

namespace tabrelo {

class DbfDataSet;

class RecodingTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { S1, OLD_VAL, S2, NEW_VAL, ColumnCount };

    explicit RecodingTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Null: an empty grid (the table could not be used).
    void setTable(DbfDataSet* table);
    // The characters S1 and S2 show their byte as: a code page, or (nothing converts) Latin-1.
    void setCharacters(const ValueText& characters);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    using Row = std::array<std::string, ColumnCount>;
    bool moveTo(int row);
    Row readCurrent() const;

    DbfDataSet* table_ = nullptr;
    ValueText characters_;
    std::vector<Row> rows_;
};

}  // namespace tabrelo
