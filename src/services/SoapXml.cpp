#include "services/SoapXml.h"

#include <stdexcept>

namespace services {

namespace {

const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

void writeNil(QXmlStreamWriter& w, const QString& ns, const QString& name) {
    w.writeStartElement(ns, name);
    w.writeAttribute(kXsi, QStringLiteral("nil"), QStringLiteral("true"));
    w.writeEndElement();
}

void writeValue(QXmlStreamWriter& w, Kind kind, const QVariant& value, const QString& ns, const QString& name) {
    if (!value.isValid())
        writeNil(w, ns, name);
    else
        w.writeTextElement(ns, name, toXmlText(kind, value, name));
}

void writeItems(QXmlStreamWriter& w, const ArrayType& type, const ArrayItems& items, const QString& ns,
                const QString& itemName) {
    if (type.itemRecord) {
        for (const auto& item : items.records)
            if (item)
                writeRecord(w, *item, ns, itemName);
            else
                writeNil(w, ns, itemName);
    } else {
        for (const QVariant& item : items.values)
            writeValue(w, type.itemKind, item, ns, itemName);
    }
}

bool isNil(const QXmlStreamReader& r) {
    const auto nil = r.attributes().value(kXsi, QStringLiteral("nil"));
    return nil == u"true" || nil == u"1";
}

void check(const QXmlStreamReader& r) {
    if (r.hasError())
        throw std::invalid_argument(
            QStringLiteral("XML inválido na linha %1: %2").arg(r.lineNumber()).arg(r.errorString()).toStdString());
}

QVariant readValue(QXmlStreamReader& r, Kind kind) {
    if (isNil(r)) {
        r.skipCurrentElement();
        return {};
    }
    const QString element = r.name().toString();
    const QString text = r.readElementText();
    check(r);
    return fromXmlText(kind, text, element);
}

void readItem(QXmlStreamReader& r, const ArrayType& type, ArrayItems& items) {
    if (type.itemRecord)
        items.records.push_back(readRecord(r, *type.itemRecord));
    else
        items.values.push_back(readValue(r, type.itemKind));
}

// Items under the property's item name, which may differ from the array's.
ArrayItems readItems(QXmlStreamReader& r, const ArrayType& type, const QString& itemName) {
    ArrayItems items;
    const QString ns = type.itemNs();
    while (r.readNextStartElement()) {
        if (r.name() == itemName && r.namespaceUri() == ns)
            readItem(r, type, items);
        else
            r.skipCurrentElement();
    }
    check(r);
    return items;
}

}  // namespace

void writeRecord(QXmlStreamWriter& w, const Record& record, const QString& ns, const QString& name) {
    const RecordType& type = record.type();
    const QString childNs = type.elementNs();
    w.writeStartElement(ns, name);
    for (const Property& p : type.properties()) {
        if (!record.stored(p.name))
            continue;
        if (p.kind == Kind::Record) {
            if (const Record* nested = record.nested(p.name))
                writeRecord(w, *nested, childNs, p.name);
            else
                writeNil(w, childNs, p.name);
        } else if (p.kind == Kind::Array) {
            if (p.inlineItems) {
                writeItems(w, *p.array, record.items(p.name), childNs, p.itemName);
            } else {
                w.writeStartElement(childNs, p.name);
                writeItems(w, *p.array, record.items(p.name), p.array->itemNs(), p.itemName);
                w.writeEndElement();
            }
        } else {
            writeValue(w, p.kind, record.value(p.name), childNs, p.name);
        }
    }
    w.writeEndElement();
}

void writeRecord(QXmlStreamWriter& w, const Record& record) {
    writeRecord(w, record, record.type().ns(), record.type().xmlName);
}

void writeArray(QXmlStreamWriter& w, const ArrayType& type, const ArrayItems& items, const QString& ns,
                const QString& name) {
    w.writeStartElement(ns, name);
    writeItems(w, type, items, type.itemNs(), type.itemName);
    w.writeEndElement();
}

std::unique_ptr<Record> readRecord(QXmlStreamReader& r, const RecordType& type) {
    if (isNil(r)) {
        r.skipCurrentElement();
        return nullptr;
    }
    auto record = std::make_unique<Record>(type);
    const QString childNs = type.elementNs();
    while (r.readNextStartElement()) {
        const Property* match = nullptr;
        for (const Property& p : type.properties())
            if (r.name() == (p.inlineItems ? p.itemName : p.name) && r.namespaceUri() == childNs) {
                match = &p;
                break;
            }
        if (!match) {
            r.skipCurrentElement();
            continue;
        }
        const Property& p = *match;
        if (p.kind == Kind::Record) {
            if (auto nested = readRecord(r, *p.record))
                record->setRecord(p.name, std::move(nested));
        } else if (p.kind == Kind::Array) {
            if (p.inlineItems) {
                readItem(r, *p.array, record->items(p.name));
            } else if (isNil(r)) {
                r.skipCurrentElement();
            } else {
                record->items(p.name) = readItems(r, *p.array, p.itemName);
            }
        } else {
            const QVariant v = readValue(r, p.kind);
            if (v.isValid())
                record->set(p.name, v);
        }
    }
    check(r);
    return record;
}

ArrayItems readArray(QXmlStreamReader& r, const ArrayType& type) {
    return readItems(r, type, type.itemName);
}

QByteArray toXml(const Record& record) {
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    writeRecord(w, record);
    return xml;
}

std::unique_ptr<Record> fromXml(const QByteArray& xml, const RecordType& type) {
    QXmlStreamReader r(xml);
    if (!r.readNextStartElement()) {
        check(r);
        throw std::invalid_argument("XML sem elemento");
    }
    auto record = readRecord(r, type);
    check(r);
    return record;
}

}  // namespace services
