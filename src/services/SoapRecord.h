// A request or response record of a registered type: one slot per property, in schema order. An
// optional property counts as assigned (its _Specified flag) once set; only then is it written.
// The record owns its nested records and the records in its arrays.
#pragma once

#include <QVariant>
#include <memory>
#include <vector>

#include "services/SoapRegistry.h"

namespace services {

class Record;
using RecordList = std::vector<std::unique_ptr<Record>>;

// The items of an array: values for scalar items, records for record items.
struct ArrayItems {
    std::vector<QVariant> values;
    RecordList records;
};

class Record {
public:
    explicit Record(const RecordType& type);
    ~Record();
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    const RecordType& type() const { return *type_; }

    // Scalars, converted to the property's kind (QString, int, qint64, bool, decimal text, QDateTime,
    // a byte as uint, a variant as given). Setting assigns the property; a value that does not convert
    // raises std::invalid_argument, as does a name the type lacks.
    void set(const QString& property, const QVariant& value);
    QVariant value(const QString& property) const;

    // A nested record, created (and assigned) on first call.
    Record& record(const QString& property);
    const Record* nested(const QString& property) const;
    void setRecord(const QString& property, std::unique_ptr<Record> record);

    // Arrays: appending assigns the property.
    void append(const QString& property, const QVariant& value);
    Record& appendRecord(const QString& property);
    const ArrayItems& items(const QString& property) const;
    ArrayItems& items(const QString& property);

    // The _Specified flag of an optional property.
    bool specified(const QString& property) const;
    // Whether the property is written: assigned, or required.
    bool stored(const QString& property) const;
    // Back to unassigned, freeing what the property held.
    void clear(const QString& property);

private:
    struct Slot {
        QVariant scalar;
        std::unique_ptr<Record> record;
        ArrayItems items;
        bool specified = false;
    };
    int index(const QString& property, bool scalar) const;

    const RecordType* type_;
    std::vector<Slot> slots_;
};

// A scalar's value from its XML text and back; bad text raises std::invalid_argument. A decimal is
// kept and written as the schema's decimal text only (never NaN, an infinity or an exponent): a
// double is taken in plain notation, anything else raises, reading and writing alike.
QVariant fromXmlText(Kind kind, const QString& text, const QString& element);
QString toXmlText(Kind kind, const QVariant& value, const QString& element = QStringLiteral("?"));
QVariant convert(Kind kind, const QVariant& value, const QString& element);

}  // namespace services
