#include "services/SoapRegistry.h"

#include "host/LibrarySettings.h"

namespace services {

namespace {

// The schema's name of a scalar, the default name of an array's items.
QString xsdName(Kind kind) {
    switch (kind) {
        case Kind::String: return QStringLiteral("string");
        case Kind::Integer: return QStringLiteral("int");
        case Kind::Int64: return QStringLiteral("long");
        case Kind::Boolean: return QStringLiteral("boolean");
        case Kind::Decimal: return QStringLiteral("decimal");
        case Kind::DateTime: return QStringLiteral("dateTime");
        case Kind::Byte: return QStringLiteral("unsignedByte");
        case Kind::Variant: return QStringLiteral("anyType");
        default: return QString();
    }
}

QString text(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

Namespace nsOf(NsDef ns) {
    return {ns.base, text(ns.path)};
}

QString provider(host::Provider which) {
    return QString::fromStdString(host::providerNamespace(which));
}

}  // namespace

QString Namespace::uri(const QString& owner) const {
    switch (base) {
        case Base::Literal:
            return path;
        // Fixed by the toolkits, not by the providers: the placeholder namespace of a service that
        // declares none, and the data-contract serializer's standard base.
        case Base::Service:
            return QStringLiteral("http://tempuri.org/") + path;
        case Base::DataContract:
            return QStringLiteral("http://schemas.datacontract.org/") + path;
        case Base::Ravex:
            return provider(host::Provider::Ravex) + path;
        case Base::PamCard:
            return provider(host::Provider::PamCard) + path;
        case Base::SafeTrace:
            return provider(host::Provider::SafeTrace) + path;
        case Base::Pending:
            break;
    }
    throw ContractError(
        QStringLiteral("O namespace de %1 não está definido: ele vem da descrição publicada pelo "
                       "fornecedor do serviço, que ainda não foi incorporada.")
            .arg(owner)
            .toStdString());
}

std::optional<QString> Namespace::known() const {
    try {
        return uri(QString());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString RecordType::ns() const {
    return nsDef.uri(name + QStringLiteral(" (") + unit + u')');
}

QString ArrayType::ns() const {
    return nsDef.uri(name + QStringLiteral(" (") + unit + u')');
}

Registrar::Registrar(const char* unit, std::initializer_list<std::span<const RecordDef>> records,
                     std::initializer_list<std::span<const ArrayDef>> arrays,
                     std::span<const InterfaceDef> interfaces) {
    Registry::instance().addUnit(unit, records, arrays, interfaces);
}

int RecordType::indexOf(const QString& property) const {
    const auto& props = properties();
    for (std::size_t i = 0; i < props.size(); ++i)
        if (props[i].name == property)
            return int(i);
    return -1;
}

const Operation* Interface::operation(const QString& name) const {
    for (const Operation& op : operations)
        if (op.name == name)
            return &op;
    return nullptr;
}

QStringList Interface::operationNames() const {
    QStringList names;
    for (const Operation& op : operations)
        names << op.name;
    return names;
}

QString Interface::soapAction(const QString& operation) const {
    QString action = soapActionDef.uri(name);
    return action.replace(QStringLiteral("%operationName%"), operation);
}

Registry& Registry::instance() {
    // Lives in the module: registered at load, gone when it unloads.
    static Registry registry;
    return registry;
}

void Registry::resolve(const QString& unit, Kind kind, const QString& type, const QString& where,
                       const RecordType*& record, const ArrayType*& array) {
    if (kind == Kind::Record)
        record = recordByName_.value(key(unit, type));
    else if (kind == Kind::Array)
        array = arrayByName_.value(key(unit, type));
    else
        return;
    if (!record && !array)
        problems_ << where + QStringLiteral(": tipo desconhecido ") + type;
}

void Registry::addUnit(const char* unitName, std::initializer_list<std::span<const RecordDef>> records,
                       std::initializer_list<std::span<const ArrayDef>> arrays,
                       std::span<const InterfaceDef> interfaces) {
    const QString unit = text(unitName);
    if (units_.contains(unit)) {
        problems_ << unit + QStringLiteral(": unidade registrada duas vezes");
        return;
    }
    units_ << unit;
    auto addRecord = [&](RecordType type) -> RecordType* {
        const QString k = key(unit, type.name);
        if (recordByName_.contains(k) || arrayByName_.contains(k)) {
            problems_ << k + QStringLiteral(": tipo declarado duas vezes");
            return nullptr;
        }
        records_.push_back(std::move(type));
        recordByName_.insert(k, &records_.back());
        return &records_.back();
    };

    // Every type first, so that the properties may refer to any of them.
    std::vector<std::pair<RecordType*, const RecordDef*>> declared;
    std::vector<std::pair<RecordType*, RecordType*>> classes;  // a type, and its global element's class
    for (std::span<const RecordDef> table : records)
        for (const RecordDef& def : table) {
            RecordType type{.unit = unit,
                            .name = text(def.name),
                            .xmlName = text(def.xmlName),
                            .nsDef = nsOf(def.ns),
                            .qualified = (def.flags & Qualified) != 0};
            if (RecordType* added = addRecord(type)) {
                declared.emplace_back(added, &def);
                RecordType* element = nullptr;
                if (def.flags & Pair) {
                    element = addRecord(RecordType{.unit = unit,
                                                   .name = type.xmlName,
                                                   .xmlName = type.xmlName,
                                                   .nsDef = type.nsDef,
                                                   .qualified = type.qualified,
                                                   .base = added});
                }
                classes.emplace_back(added, element);
            }
        }
    for (std::span<const ArrayDef> table : arrays)
        for (const ArrayDef& def : table) {
            const QString k = key(unit, text(def.name));
            if (recordByName_.contains(k) || arrayByName_.contains(k)) {
                problems_ << k + QStringLiteral(": tipo declarado duas vezes");
                continue;
            }
            ArrayType array{.unit = unit,
                            .name = text(def.name),
                            .xmlName = text(def.xmlName),
                            .nsDef = nsOf(def.ns),
                            .itemKind = def.itemKind,
                            .itemTypeName = text(def.itemType),
                            .qualified = (def.flags & Qualified) != 0};
            const ArrayType* nested = nullptr;
            resolve(unit, def.itemKind, array.itemTypeName, k, array.itemRecord, nested);
            array.itemName = def.itemName ? text(def.itemName)
                             : array.itemRecord ? array.itemRecord->xmlName
                                                : xsdName(def.itemKind);
            arrays_.push_back(std::move(array));
            arrayByName_.insert(k, &arrays_.back());
        }

    for (auto [type, def] : declared)
        for (const PropertyDef& p : def->properties) {
            Property prop{.name = text(p.name), .kind = p.kind, .typeName = text(p.type)};
            prop.optional = p.flags & Optional;
            prop.inlineItems = p.flags & Inline;
            resolve(unit, p.kind, prop.typeName, key(unit, type->name) + u'.' + prop.name, prop.record, prop.array);
            if (p.itemName)
                prop.itemName = text(p.itemName);
            else if (prop.inlineItems)
                prop.itemName = prop.name;
            else if (prop.array)
                prop.itemName = prop.array->itemName;
            type->ownProperties.push_back(std::move(prop));
        }

    const std::size_t firstInterface = interfaces_.size();
    for (const InterfaceDef& def : interfaces) {
        Interface itf{.unit = unit,
                      .name = text(def.name),
                      .nsDef = nsOf(def.ns),
                      .soapActionDef = nsOf(def.soapAction),
                      .style = def.style,
                      .encoding = text(def.encoding)};
        if (interfaceByName_.contains(itf.name)) {
            problems_ << itf.name + QStringLiteral(": interface registrada duas vezes");
            continue;
        }
        std::vector<OperationDef> operations(def.inherited.begin(), def.inherited.end());
        operations.insert(operations.end(), def.operations.begin(), def.operations.end());
        for (const OperationDef& o : operations) {
            Operation op{.name = text(o.name)};
            const QString where = itf.name + u'.' + op.name;
            for (const ArgumentDef& a : o.arguments) {
                Argument arg{.name = text(a.name), .kind = a.kind, .typeName = text(a.type)};
                resolve(unit, a.kind, arg.typeName, where + u'.' + arg.name, arg.record, arg.array);
                if (def.dataContract)
                    arg.nsDef = arg.record ? arg.record->nsDef : arg.array ? arg.array->nsDef : Namespace{};
                arg.itemName = a.itemName ? text(a.itemName) : arg.array ? arg.array->itemName : QString();
                op.arguments.push_back(std::move(arg));
            }
            // A data contract's result is always its envelope record, typed or not yet.
            op.returns = def.dataContract && o.returns == Kind::None ? Kind::Record : o.returns;
            op.returnType = text(o.returnType);
            if (!op.returnType.isEmpty())
                resolve(unit, op.returns, op.returnType, where, op.returnRecord, op.returnArray);
            op.returnName = o.returnName ? text(o.returnName)
                            : def.dataContract ? op.name + QStringLiteral("Result")
                                               : QString();
            if (def.dataContract)
                op.resultNsDef = nsOf(def.resultNs);
            itf.operations.push_back(std::move(op));
        }
        interfaces_.push_back(std::move(itf));
        interfaceByName_.insert(interfaces_.back().name, &interfaces_.back());
    }
    applyPending(unit, classes, firstInterface);
}

std::vector<const Interface*> Registry::interfaces() const {
    std::vector<const Interface*> all;
    for (const Interface& itf : interfaces_)
        all.push_back(&itf);
    return all;
}

const Interface* Registry::interface(const QString& name) const {
    return interfaceByName_.value(name);
}

const RecordType* Registry::record(const QString& unit, const QString& name) const {
    return recordByName_.value(key(unit, name));
}

const ArrayType* Registry::array(const QString& unit, const QString& name) const {
    return arrayByName_.value(key(unit, name));
}

std::vector<const RecordType*> Registry::records(const QString& unit) const {
    std::vector<const RecordType*> found;
    for (const RecordType& type : records_)
        if (type.unit == unit)
            found.push_back(&type);
    return found;
}

const RecordType* Registry::recordByXml(const QString& ns, const QString& xmlName) const {
    for (const RecordType& type : records_)
        if (type.xmlName == xmlName && type.nsDef.known() == ns)
            return &type;
    return nullptr;
}

}  // namespace services
