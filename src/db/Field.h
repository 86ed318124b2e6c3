// One column of a dataset's open result, read and written in the dataset's current row.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/Value.h"

namespace db {

class Query;

// The rows of a dataset as its fields read them: reading a field's value is inline, with no call
// into the dataset for each cell.
class RowBuffer {
protected:
    RowBuffer() = default;
    ~RowBuffer() = default;

    const Value& currentValue(int index) const {
        if (cur_ < 0 || index < 0 || static_cast<std::size_t>(index) >= ncols_)
            return kNullValue;
        return rowCells(order_[static_cast<std::size_t>(cur_)])[index];
    }

    // A slot's ncols_ values, side by side.
    Value* rowCells(std::uint32_t slot) const {
        return blocks_[slot >> shift_].get() + static_cast<std::size_t>(slot & mask_) * ncols_;
    }
    // The width of the rows to come: blocks made for narrower rows are dropped.
    void setColumns(std::size_t ncols);
    // Blocks enough for slots [0, rows).
    void ensureRows(std::size_t rows);

    // Every row held, slot-major, in blocks of a power of two rows that never move: a large fetch
    // makes each block once instead of copying every row whenever one buffer doubles. Cells past the
    // rows in use stay constructed, so fetching again reuses them (and their text buffers).
    std::vector<std::unique_ptr<Value[]>> blocks_;
    std::size_t blockCells_ = 0;  // cells in each block
    std::size_t ncols_ = 0;
    unsigned shift_ = 0;          // slot >> shift_: its block
    std::uint32_t mask_ = 0;      // slot & mask_: its row in the block
    std::vector<std::uint32_t> order_;  // slots in navigation order
    int cur_ = -1;

private:
    friend class Field;
};

class Field {
public:
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const std::string& name() const { return name_; }
    FieldType type() const { return type_; }
    int size() const { return size_; }
    // Position in the open result; -1 when the column is not part of it (closed or another text).
    int index() const { return index_; }
    Query& dataset() const { return *query_; }

    // The current row's value; null without a current row. The reference lasts until the dataset
    // changes its rows.
    const Value& value() const { return rows_->currentValue(index_); }
    bool isNull() const { return value().isNull(); }
    std::string asString() const { return value().asString(); }
    double asFloat() const { return value().asDouble(); }
    std::int64_t asInteger() const { return value().asInt(); }
    DateTime asDateTime() const { return value().asDateTime(); }
    const Blob& asBlob() const { return value().asBlob(); }
    // The value as read from the database (before the pending and cached changes of the row).
    Value oldValue() const;

    // Only in edit or insert state; the value is converted to the field's type.
    void setValue(const Value& v);
    void setAsString(const std::string& v) { setValue(Value(v)); }
    void setAsFloat(double v) { setValue(Value(v)); }
    void setAsInteger(std::int64_t v) { setValue(Value(v)); }
    void setAsDateTime(DateTime v) { setValue(Value(v)); }
    void clear() { setValue(Value()); }

    // Text shown by controls: the display format applied ("##,###,##0.00", "dd/mm/yyyy"),
    // or the default text of the value when there is none.
    const std::string& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(std::string f) { displayFormat_ = std::move(f); }
    std::string displayText() const { return format(value()); }
    std::string format(const Value& v) const;
    // Text for typing: numbers with a decimal comma and no grouping, dates "dd/mm/yyyy".
    std::string editText() const;
    // Parses typed text by the field's type ("1.234,50", "31/12/2024"); blank text is null.
    void setEditText(const std::string& text);

    const std::string& displayLabel() const { return label_.empty() ? name_ : label_; }
    void setDisplayLabel(std::string l) { label_ = std::move(l); }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool r) { readOnly_ = r; }
    bool required() const { return required_; }  // post refuses a null value
    void setRequired(bool r) { required_ = r; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }

    // Runs after the value was set.
    std::function<void(Field&)> onChange;

private:
    friend class Query;
    Field(Query* q, const RowBuffer* rows, std::string name)
        : query_(q), rows_(rows), name_(std::move(name)) {}

    Query* query_;
    const RowBuffer* rows_;
    std::string name_;
    FieldType type_ = FieldType::Unknown;
    FieldType hint_ = FieldType::Unknown;  // Query::setFieldType
    int size_ = 0;
    int index_ = -1;
    bool inferType_ = false;  // the driver did not know the column's type: take the first value's
    std::string displayFormat_, label_;
    bool readOnly_ = false, required_ = false, visible_ = true;
};

}  // namespace db
