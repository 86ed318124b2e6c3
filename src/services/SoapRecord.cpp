#include "services/SoapRecord.h"

#include <QDateTime>
#include <QLocale>
#include <stdexcept>

namespace services {

namespace {

[[noreturn]] void fail(const QString& message) {
    throw std::invalid_argument(message.toStdString());
}

bool isScalar(Kind kind) {
    return kind != Kind::Record && kind != Kind::Array && kind != Kind::None;
}

bool asciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The schema's decimal: an optional sign, then digits with an optional fraction, or a fraction
// alone. No exponent, no NaN or infinity, no digits of other scripts.
bool isDecimal(QStringView text) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    for (; i < text.size() && asciiDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == u'.')
        for (++i; i < text.size() && asciiDigit(text[i]); ++i)
            ++digits;
    return digits > 0 && i == text.size();
}

// A decimal's text: a double in plain notation, with the fewest digits that read back as the same double.
QString decimalText(const QVariant& value, const QString& element) {
    QString text;
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        // NaN and the infinities come out as letters, which the check below refuses.
        text = QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    } else {
        text = value.toString().trimmed();
    }
    if (!isDecimal(text))
        fail(QStringLiteral("Valor inválido para o elemento %1: \"%2\" não é um número decimal")
                 .arg(element, value.toString()));
    return text;
}

}  // namespace

QVariant fromXmlText(Kind kind, const QString& raw, const QString& element) {
    const QString text = kind == Kind::String || kind == Kind::Variant ? raw : raw.trimmed();
    bool ok = true;
    QVariant v;
    switch (kind) {
        case Kind::String:
        case Kind::Variant: v = text; break;
        case Kind::Integer: v = text.toInt(&ok); break;
        case Kind::Int64: v = text.toLongLong(&ok); break;
        case Kind::Byte: {
            const uint b = text.toUInt(&ok);
            ok = ok && b <= 255;
            v = b;
            break;
        }
        case Kind::Boolean:
            ok = text == u"true" || text == u"1" || text == u"false" || text == u"0";
            v = text == u"true" || text == u"1";
            break;
        case Kind::Decimal:
            v = decimalText(text, element);
            break;
        case Kind::DateTime: {
            const QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
            ok = dt.isValid();
            v = dt;
            break;
        }
        default: ok = false;
    }
    if (!ok)
        fail(QStringLiteral("Valor inválido para o elemento %1: \"%2\"").arg(element, raw));
    return v;
}

// A value in the form it is written, so that what is read back compares equal.
QVariant convert(Kind kind, const QVariant& value, const QString& element) {
    if (kind == Kind::Decimal)
        return decimalText(value, element);
    if (kind == Kind::Variant || (kind == Kind::Boolean && value.typeId() == QMetaType::Bool) ||
        (kind == Kind::DateTime && value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid()))
        return value;
    return fromXmlText(kind, value.toString(), element);
}

QString toXmlText(Kind kind, const QVariant& value, const QString& element) {
    switch (kind) {
        case Kind::Boolean: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case Kind::DateTime: return value.toDateTime().toString(Qt::ISODateWithMs);
        case Kind::Decimal:
            return decimalText(value, element);
        default: return value.toString();
    }
}

Record::Record(const RecordType& type) : type_(&type), slots_(type.properties().size()) {}

Record::~Record() = default;

int Record::index(const QString& property, bool scalar) const {
    const int i = type_->indexOf(property);
    if (i < 0)
        fail(QStringLiteral("O tipo %1 não tem a propriedade %2").arg(type_->name, property));
    const Property& p = type_->properties()[i];
    if (scalar != isScalar(p.kind))
        fail(QStringLiteral("A propriedade %1 de %2 não é %3")
                 .arg(property, type_->name, scalar ? QStringLiteral("um valor simples")
                                                    : QStringLiteral("um registro ou uma lista")));
    return i;
}

void Record::set(const QString& property, const QVariant& value) {
    const int i = index(property, true);
    slots_[i].scalar = convert(type_->properties()[i].kind, value, property);
    slots_[i].specified = true;
}

QVariant Record::value(const QString& property) const {
    return slots_[index(property, true)].scalar;
}

Record& Record::record(const QString& property) {
    const int i = index(property, false);
    const Property& p = type_->properties()[i];
    if (!p.record)
        fail(QStringLiteral("A propriedade %1 de %2 não é um registro").arg(property, type_->name));
    Slot& s = slots_[i];
    if (!s.record)
        s.record = std::make_unique<Record>(*p.record);
    s.specified = true;
    return *s.record;
}

const Record* Record::nested(const QString& property) const {
    return slots_[index(property, false)].record.get();
}

void Record::setRecord(const QString& property, std::unique_ptr<Record> record) {
    const int i = index(property, false);
    const Property& p = type_->properties()[i];
    if (!p.record || (record && &record->type() != p.record && record->type().base != p.record))
        fail(QStringLiteral("A propriedade %1 de %2 não aceita esse registro").arg(property, type_->name));
    slots_[i].record = std::move(record);
    slots_[i].specified = true;
}

void Record::append(const QString& property, const QVariant& value) {
    const int i = index(property, false);
    const Property& p = type_->properties()[i];
    if (!p.array || p.array->itemRecord)
        fail(QStringLiteral("A propriedade %1 de %2 não é uma lista de valores").arg(property, type_->name));
    slots_[i].items.values.push_back(convert(p.array->itemKind, value, property));
    slots_[i].specified = true;
}

Record& Record::appendRecord(const QString& property) {
    const int i = index(property, false);
    const Property& p = type_->properties()[i];
    if (!p.array || !p.array->itemRecord)
        fail(QStringLiteral("A propriedade %1 de %2 não é uma lista de registros").arg(property, type_->name));
    slots_[i].items.records.push_back(std::make_unique<Record>(*p.array->itemRecord));
    slots_[i].specified = true;
    return *slots_[i].items.records.back();
}

const ArrayItems& Record::items(const QString& property) const {
    return slots_[index(property, false)].items;
}

ArrayItems& Record::items(const QString& property) {
    Slot& s = slots_[index(property, false)];
    s.specified = true;
    return s.items;
}

bool Record::specified(const QString& property) const {
    const int i = type_->indexOf(property);
    if (i < 0)
        fail(QStringLiteral("O tipo %1 não tem a propriedade %2").arg(type_->name, property));
    return slots_[i].specified;
}

bool Record::stored(const QString& property) const {
    return specified(property) || !type_->properties()[type_->indexOf(property)].optional;
}

void Record::clear(const QString& property) {
    const int i = type_->indexOf(property);
    if (i < 0)
        fail(QStringLiteral("O tipo %1 não tem a propriedade %2").arg(type_->name, property));
    slots_[i] = Slot{};
}

}  // namespace services
