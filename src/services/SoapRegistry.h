// The interface and type registry of the web-service clients, filled by each unit's Registrar when
// the library loads and read-only afterwards. Names are the units' class names; one unit's types
// refer only to its own.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "services/SoapTypes.h"

namespace services {

struct RecordType;
struct ArrayType;

struct Property {
    QString name{};
    Kind kind;
    QString typeName{};
    const RecordType* record = nullptr;
    const ArrayType* array = nullptr;
    bool optional = false;
    bool inlineItems = false;
    QString itemName{};  // arrays: the name of each item's element
};

struct RecordType {
    QString unit{}, name{}, xmlName{}, ns{};
    bool qualified = true;
    const RecordType* base = nullptr;  // the complex type a global element's class derives from
    std::vector<Property> ownProperties{};

    const std::vector<Property>& properties() const { return base ? base->properties() : ownProperties; }
    int indexOf(const QString& property) const;  // -1 when absent
    // The namespace of the child elements.
    QString elementNs() const { return qualified ? ns : QString(); }
};

struct ArrayType {
    QString unit{}, name{}, xmlName{}, ns{};
    Kind itemKind;
    QString itemTypeName{};
    const RecordType* itemRecord = nullptr;
    QString itemName{};
};

struct Argument {
    QString name{};
    Kind kind;
    QString typeName{};
    const RecordType* record = nullptr;
    const ArrayType* array = nullptr;
    QString ns{};        // data contracts: the namespace of the argument's type
    QString itemName{};  // arrays
};

struct Operation {
    QString name{};
    std::vector<Argument> arguments{};
    Kind returns = Kind::None;
    QString returnType{};
    const RecordType* returnRecord = nullptr;
    const ArrayType* returnArray = nullptr;
    QString returnName{};
};

struct Interface {
    QString unit{}, name{}, ns{};
    QString soapActionPattern{};  // empty: none
    Style style;
    QString encoding{};
    std::vector<Operation> operations{};

    const Operation* operation(const QString& name) const;
    QStringList operationNames() const;
    // The pattern with the operation's name; empty when the interface has none.
    QString soapAction(const QString& operation) const;
};

class Registry {
public:
    static Registry& instance();

    void addUnit(const char* unit, std::initializer_list<std::span<const RecordDef>> records,
                 std::initializer_list<std::span<const ArrayDef>> arrays, std::span<const InterfaceDef> interfaces);

    QStringList units() const { return units_; }
    std::vector<const Interface*> interfaces() const;
    const Interface* interface(const QString& name) const;
    const RecordType* record(const QString& unit, const QString& name) const;
    const ArrayType* array(const QString& unit, const QString& name) const;
    std::vector<const RecordType*> records(const QString& unit) const;
    // The first registered record of that XML type.
    const RecordType* recordByXml(const QString& ns, const QString& xmlName) const;
    // Type names the tables refer to that their unit does not declare, duplicates.
    QStringList problems() const { return problems_; }

private:
    Registry() = default;
    static QString key(const QString& unit, const QString& name) { return unit + u'.' + name; }
    void resolve(const QString& unit, Kind kind, const QString& type, const QString& where,
                 const RecordType*& record, const ArrayType*& array);

    QStringList units_;
    std::deque<RecordType> records_;
    std::deque<ArrayType> arrays_;
    std::deque<Interface> interfaces_;
    QHash<QString, RecordType*> recordByName_;
    QHash<QString, ArrayType*> arrayByName_;
    QHash<QString, const Interface*> interfaceByName_;
    QStringList problems_;
};

}  // namespace services
