// A read-only grid model over a dataset: one row per dataset row fetched (read without moving; the view
// asks for more as it scrolls), the fields' display formats, and the dataset's current row announced
// for the view to follow.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "db/DataLink.h"
#include "db/Value.h"

namespace db {
class Field;
class Query;
}

namespace ui {

class DatasetModel : public QAbstractTableModel, private db::DataLink {
    Q_OBJECT
public:
    struct Column {
        std::string field;
        QString title = {};
        // Text of a value instead of the field's display text (for columns shaped for a file). A
        // column of a person's or company's document without one shows it masked (textoDocumento).
        std::function<QString(const db::Value&)> text = {};
        // None: numbers to the right, the rest to the left.
        Qt::Alignment alignment = {};
        // A check box, checked when the value reads "1", instead of the text.
        bool check = false;
        // The user may tick the check box: the row is edited, the field set to 1 or 0, and posted.
        bool editable = false;
    };

    // The text colour of a row (a data rule: inactive rows in red, say); none keeps the view's.
    std::function<QColor(int row)> rowForeground;

    explicit DatasetModel(QObject* parent = nullptr);
    ~DatasetModel() override;

    db::Query* dataset() const { return db::DataLink::dataset(); }
    void setDataset(db::Query* q);
    // No columns: every visible field of the open result, under its display label (documents masked).
    void setColumns(std::vector<Column> columns);
    // A chosen column's title (retranslation); the rows stay as they are.
    void setTitle(int column, const QString& title);

    // The rows the dataset has fetched: the whole list only once it was read to the end.
    int rowCount(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // At least this many rows (every row when the dataset has fewer): what a view measures, or a reader
    // of every row (fetchAll) needs. Errors go to the application's exception hook.
    void fetchTo(int rows);
    void fetchAll();
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The field a column shows; empty outside the columns.
    std::string columnField(int column) const;
    // Whether a column shows its field as a check box.
    bool columnIsCheck(int column) const;

    // The dataset's current row, 0-based; -1 when it has none.
    int currentRow() const;

signals:
    void currentRowChanged(int row);

private:
    void activeChanged() override;
    void datasetChanged() override;
    void recordChanged(db::Field* field) override;
    void stateChanged() override;
    void rowsFetched(int first, int count) override;
    void reset();
    void grow();  // the rows the dataset fetched beyond those shown, inserted
    const std::vector<Column>& shown() const { return columns_.empty() ? automatic_ : columns_; }

    std::vector<Column> columns_;
    std::vector<Column> automatic_;         // the visible fields, rebuilt on every reset
    int rows_ = 0;                          // rows shown: the dataset's fetched rows as last told
    std::vector<const db::Field*> campos_;  // each shown column's field, found at the reset
};

}  // namespace ui
