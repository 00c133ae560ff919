/*
 * Presents a recoding table file as a four-column grid model. setTable reads up to 256 records
 * once into rows_, which data, flags and headerData then serve without touching the file. An edit
 * goes through setData: it walks the file to the record, posts the new code and reads the record
 * back, since the table's correction may change it. setCharacters only changes how the byte
 * columns are decoded and repaints them.
 */
#include "ui/RecodingTableModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include "commands/DbfDataSet.h"

namespace tabrelo {

namespace {

// Caps the rows read: a table with more records shows its first 256 only.
constexpr int ByteValues = 256;
// In the order of the Column enum; readCurrent indexes both by column, so reordering either one
// mixes up the fields.
constexpr const char* FieldNames[] = {"S1", "OLD_VAL", "S2", "NEW_VAL"};
constexpr const char* Titles[] = {"-", "Old\nCode", "-", "New\nCode"};

const QColor Maroon(128, 0, 0);
const QColor Red(Qt::red);
const QColor Blue(Qt::blue);

}  // namespace

// The reset brackets the reload so attached views drop every old row; a null or closed table
// leaves zero rows.
void RecodingTableModel::setTable(DbfDataSet* table) {
    beginResetModel();
    table_ = table;
    rows_.clear();
    if (table_ != nullptr && table_->IsOpen())
        for (bool more = table_->First(); more && rows_.size() < ByteValues; more = table_->Next())
            rows_.push_back(readCurrent());
    endResetModel();
}

void RecodingTableModel::setCharacters(const ValueText& characters) {
    characters_ = characters;
    // The range spans S1 to S2 (OLD_VAL lies between). Skipped on zero rows, where rowCount() - 1
    // would give an invalid index.
    if (!rows_.empty()) emit dataChanged(index(0, S1), index(rowCount() - 1, S2));
}

RecodingTableModel::Row RecodingTableModel::readCurrent() const {
    Row row;
    for (int column = 0; column < ColumnCount; ++column)
        row[column] = table_->FieldByName(FieldNames[column]);
    return row;
}

int RecodingTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RecodingTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// The byte's own columns in maroon; its replacement red when the byte is recoded, else blue.
QVariant RecodingTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const std::string& cell = row[static_cast<std::size_t>(index.column())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // When a code page converts, S1 and S2 pass through it and come back as UTF-8;
            // otherwise, and for the code columns, the stored bytes are read as Latin-1.
            if (characters_.Converts() && (index.column() == S1 || index.column() == S2)) {
                const std::string shown = characters_(cell);
                return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
            }
            return QString::fromLatin1(cell.data(), static_cast<qsizetype>(cell.size()));
        case Qt::ForegroundRole:
            if (index.column() == S1 || index.column() == OLD_VAL) return QBrush(Maroon);
            // The text of OLD_VAL and NEW_VAL is compared: equal texts (an identity row) are blue,
            // different ones red.
            return QBrush(row[OLD_VAL] != row[NEW_VAL] ? Red : Blue);
        case Qt::FontRole: {
            QFont font;
            // Bold for the byte's own columns and for both replacement columns of a recoded row.
            font.setBold(index.column() == S1 || index.column() == OLD_VAL || row[OLD_VAL] != row[NEW_VAL]);
            return font;
        }
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        default:
            return {};
    }
}

QVariant RecodingTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return QString(Titles[section]);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags RecodingTableModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = QAbstractTableModel::flags(index);
    return index.isValid() && index.column() == NEW_VAL ? base | Qt::ItemIsEditable : base;
}

// Walks from the first record with Next, since the table is only read in sequence: row 3 takes
// First and three Next calls. False when the file has fewer records than row + 1.
bool RecodingTableModel::moveTo(int row) {
    if (table_ == nullptr || !table_->First()) return false;
    for (int i = 0; i < row; ++i)
        if (!table_->Next()) return false;
    return true;
}

// The row is stored at once; the table's correction decides what NEW_VAL and S2 become.
bool RecodingTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != NEW_VAL || !moveTo(index.row()))
        return false;
    // Edit, set and Post must come in this order on the record moveTo reached.
    table_->Edit();
    table_->SetFieldByName("NEW_VAL", value.toString().toLatin1().toStdString());
    const bool stored = table_->Post();
    // A refused Post leaves the record being edited; moving again re-reads it from the file.
    if (!stored) moveTo(index.row());  // show what the file holds, not the refused edit
    // The whole row is read back, since the correction may rewrite NEW_VAL and S2.
    rows_[static_cast<std::size_t>(index.row())] = readCurrent();
    // All four columns are signalled, because S2's text and the row's colours and fonts may have
    // changed with NEW_VAL.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    return stored;
}

}  // namespace tabrelo
