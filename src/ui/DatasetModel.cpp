#include "ui/DatasetModel.h"

#include "db/Field.h"
#include "db/Query.h"
#include "ui/FormatoDocumento.h"
#include "ui/Guard.h"

#include <climits>

namespace ui {

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

DatasetModel::~DatasetModel() = default;

void DatasetModel::setDataset(db::Query* q) {
    db::DataLink::setDataset(q);
    reset();
}

void DatasetModel::setColumns(std::vector<Column> columns) {
    columns_ = std::move(columns);
    for (Column& c : columns_)
        if (!c.text && !c.check && campoDeDocumento(c.field))
            c.text = textoDocumento;
    reset();
}

void DatasetModel::setTitle(int column, const QString& title) {
    if (column < 0 || column >= static_cast<int>(columns_.size()))
        return;
    columns_[static_cast<std::size_t>(column)].title = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

namespace {

// Rows asked for at a time as the view scrolls to the end of those shown.
constexpr int kLote = 256;

}  // namespace

int DatasetModel::rowCount(const QModelIndex& parent) const {
    db::Query* q = dataset();
    return parent.isValid() || !q || !q->active() ? 0 : rows_;
}

bool DatasetModel::canFetchMore(const QModelIndex& parent) const {
    db::Query* q = dataset();
    // While the controls are disabled the dataset is busy (a loop walking it): nothing is asked for.
    return !parent.isValid() && q && q->active() && !q->controlsDisabled() &&
           (rows_ < q->fetchedCount() || !q->fetchedAll());
}

void DatasetModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    fetchTo(rows_ + kLote);
}

void DatasetModel::fetchTo(int rows) {
    db::Query* q = dataset();
    if (!q || !q->active() || q->controlsDisabled())
        return;
    try {
        if (q->fetchedCount() < rows)
            q->fetchMore(rows - q->fetchedCount());
    } catch (...) {
        handleException(std::current_exception());
    }
    grow();
}

void DatasetModel::fetchAll() {
    fetchTo(INT_MAX);
}

void DatasetModel::grow() {
    db::Query* q = dataset();
    const int n = q && q->active() && !q->controlsDisabled() ? q->fetchedCount() : rows_;
    if (n <= rows_)
        return;
    beginInsertRows(QModelIndex(), rows_, n - 1);
    rows_ = n;
    endInsertRows();
}

void DatasetModel::rowsFetched(int, int) {
    grow();
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown().size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    db::Query* q = dataset();
    // A row the dataset no longer holds (removed while its controls were disabled) is never fetched here.
    if (!q || !index.isValid() || index.row() >= rowCount() || index.row() >= q->fetchedCount())
        return {};
    const std::vector<Column>& cols = shown();
    if (index.column() >= static_cast<int>(cols.size()) || index.column() >= static_cast<int>(campos_.size()))
        return {};
    const Column& c = cols[static_cast<std::size_t>(index.column())];
    const db::Field* f = campos_[static_cast<std::size_t>(index.column())];
    if (!f || f->index() < 0)
        return {};
    const db::Value& v = q->valueAt(index.row(), f->index());
    if (c.check) {
        if (role == Qt::CheckStateRole)
            return v.asString() == "1" ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole)
        return c.text ? c.text(v) : QString::fromStdString(f->format(v));
    if (role == Qt::ForegroundRole && rowForeground) {
        const QColor cor = rowForeground(index.row());
        return cor.isValid() ? QVariant(cor) : QVariant();
    }
    if (role == Qt::TextAlignmentRole) {
        if (c.alignment)
            return QVariant::fromValue(Qt::AlignVCenter | c.alignment);
        const bool number = f->type() == db::FieldType::Number || f->type() == db::FieldType::Integer;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const std::vector<Column>& cols = shown();
    return section < static_cast<int>(cols.size()) ? cols[static_cast<std::size_t>(section)].title
                                                   : QString();
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const std::vector<Column>& cols = shown();
    if (index.isValid() && index.column() < static_cast<int>(cols.size())) {
        const Column& c = cols[static_cast<std::size_t>(index.column())];
        if (c.check && c.editable)
            f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    db::Query* q = dataset();
    if (role != Qt::CheckStateRole || !q || !q->active() || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    db::Field& f = q->field(columnField(index.column()));
    q->setRecNo(index.row() + 1);
    q->edit();
    f.setAsInteger(value.toInt() == Qt::Checked ? 1 : 0);
    q->post();
    return true;
}

int DatasetModel::currentRow() const {
    db::Query* q = dataset();
    return q && q->active() && !q->isEmpty() ? q->recNo() - 1 : -1;
}

void DatasetModel::reset() {
    beginResetModel();
    automatic_.clear();
    db::Query* q = dataset();
    rows_ = q && q->active() ? q->fetchedCount() : 0;
    if (q && q->active())
        for (int i = 0; i < q->fieldCount(); ++i)
            if (const db::Field& f = q->fieldAt(i); f.visible()) {
                automatic_.push_back({f.name(), QString::fromStdString(f.displayLabel())});
                if (campoDeDocumento(f.name()))
                    automatic_.back().text = textoDocumento;
            }
    campos_.clear();
    for (const Column& c : shown())
        campos_.push_back(q && q->active() ? q->findField(c.field) : nullptr);
    endResetModel();
    emit currentRowChanged(currentRow());
}

void DatasetModel::activeChanged() {
    reset();
}

void DatasetModel::datasetChanged() {
    reset();
}

void DatasetModel::recordChanged(db::Field* field) {
    if (!field) {
        emit currentRowChanged(currentRow());
        return;
    }
    if (int row = currentRow(); row >= 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DatasetModel::stateChanged() {
    if (int row = currentRow(); row >= 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

std::string DatasetModel::columnField(int column) const {
    const std::vector<Column>& c = shown();
    return column >= 0 && column < static_cast<int>(c.size()) ? c[static_cast<std::size_t>(column)].field
                                                              : std::string();
}

bool DatasetModel::columnIsCheck(int column) const {
    const std::vector<Column>& c = shown();
    return column >= 0 && column < static_cast<int>(c.size()) && c[static_cast<std::size_t>(column)].check;
}

}  // namespace ui
