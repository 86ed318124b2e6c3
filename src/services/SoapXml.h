// A record as its XML element and back, for whatever transport binds an interface. Child elements
// follow the schema order; an optional element is written only once assigned; a required one never
// assigned is written nil. Reading skips elements the type does not know, so that a provider's
// newer fields do not break an older client. Writing or reading a type whose namespace cannot be had
// (a provider's URI not set, one the contracts do not give) raises as Namespace::uri does.
#pragma once

#include <QByteArray>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <memory>

#include "services/SoapRecord.h"

namespace services {

// The record as the element name in ns.
void writeRecord(QXmlStreamWriter& writer, const Record& record, const QString& ns, const QString& name);
// The record as its type's global element.
void writeRecord(QXmlStreamWriter& writer, const Record& record);
// An array as the element name in ns, its items under its item name (in the array's namespace
// unless it is unqualified).
void writeArray(QXmlStreamWriter& writer, const ArrayType& type, const ArrayItems& items, const QString& ns,
                const QString& name);

// The reader stands at the element's start and is left at its end. A nil element gives no record.
// Text that does not fit an element's kind, and malformed XML, raise std::invalid_argument.
std::unique_ptr<Record> readRecord(QXmlStreamReader& reader, const RecordType& type);
ArrayItems readArray(QXmlStreamReader& reader, const ArrayType& type);

QByteArray toXml(const Record& record);
std::unique_ptr<Record> fromXml(const QByteArray& xml, const RecordType& type);

}  // namespace services
