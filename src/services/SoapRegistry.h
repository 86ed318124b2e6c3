// The interface and type registry of the web-service clients, filled by each unit's Registrar when
// the library loads and read-only afterwards. Names are the units' class names; one unit's types
// refer only to its own.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

#include "services/SoapPending.h"
#include "services/SoapTypes.h"

namespace services {

// What a message needs that the contracts do not give yet.
class ContractError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A namespace as its unit declared it, resolved when a message needs it, so that a provider's URI is
// the setting of that moment.
struct Namespace {
    Base base = Base::Literal;
    QString path{};

    // Empty for none. host::SettingsError when it is a provider's URI that is not set, ContractError
    // (naming owner) when the contracts do not give it.
    QString uri(const QString& owner) const;
    // The URI, or nothing when it cannot be had now.
    std::optional<QString> known() const;
};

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
    QString unit{}, name{}, xmlName{};
    Namespace nsDef{};
    bool qualified = true;
    const RecordType* base = nullptr;  // the complex type a global element's class derives from
    std::vector<Property> ownProperties{};
    unsigned pending = Given;  // PendingFields, PendingNs (SoapPending.h)

    const std::vector<Property>& properties() const { return base ? base->properties() : ownProperties; }
    int indexOf(const QString& property) const;  // -1 when absent
    // The record's namespace, and that of its child elements; raise as Namespace::uri does.
    QString ns() const;
    QString elementNs() const { return qualified ? ns() : QString(); }
};

struct ArrayType {
    QString unit{}, name{}, xmlName{};
    Namespace nsDef{};
    Kind itemKind;
    QString itemTypeName{};
    const RecordType* itemRecord = nullptr;
    QString itemName{};
    bool qualified = true;

    QString ns() const;
    // The namespace of the items' elements.
    QString itemNs() const { return qualified ? ns() : QString(); }
};

struct Argument {
    QString name{};
    Kind kind;
    QString typeName{};
    const RecordType* record = nullptr;
    const ArrayType* array = nullptr;
    Namespace nsDef{};   // data contracts: the namespace of the argument's type
    QString itemName{};  // arrays

    QString ns() const { return nsDef.uri(name); }
};

struct Operation {
    QString name{};
    std::vector<Argument> arguments{};
    Kind returns = Kind::None;
    QString returnType{};  // empty with PendingResult
    const RecordType* returnRecord = nullptr;
    const ArrayType* returnArray = nullptr;
    QString returnName{};
    Namespace resultNsDef{};   // data contracts
    unsigned pending = Given;  // PendingArguments, PendingLaterArguments, PendingResult, PendingResultNs

    QString resultNs() const { return resultNsDef.uri(name); }
    // A scalar, or a record or array whose type is registered.
    bool typedResult() const {
        return returnRecord || returnArray ||
               (returns != Kind::Record && returns != Kind::Array && returns != Kind::None);
    }
};

struct Interface {
    QString unit{}, name{};
    Namespace nsDef{};
    Namespace soapActionDef{};  // a pattern with %operationName%; empty: none
    Style style;
    QString encoding{};
    std::vector<Operation> operations{};

    QString ns() const { return nsDef.uri(name); }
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
    // The first registered record of that XML type whose namespace can be had now.
    const RecordType* recordByXml(const QString& ns, const QString& xmlName) const;
    // Type names the tables refer to that their unit does not declare, duplicates, and declarations
    // that disagree with the table of what the contracts leave pending.
    QStringList problems() const { return problems_; }

private:
    Registry() = default;
    static QString key(const QString& unit, const QString& name) { return unit + u'.' + name; }
    void resolve(const QString& unit, Kind kind, const QString& type, const QString& where,
                 const RecordType*& record, const ArrayType*& array);
    void applyPending(const QString& unit, const std::vector<std::pair<RecordType*, RecordType*>>& classes,
                      std::size_t firstInterface);
    void checkOperation(const Interface& itf, Operation& op);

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
