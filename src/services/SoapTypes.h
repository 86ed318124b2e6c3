// The tables a service unit declares: its records, arrays and interfaces as data, registered once
// when the library loads (one Registrar per unit).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

namespace services {

// What an element holds. Record and Array name their type; None is an operation without a result
// (or, for one whose result waits for its description, no result known yet).
enum class Kind : std::uint8_t { String, Integer, Int64, Boolean, Decimal, DateTime, Byte, Variant, Record, Array, None };

// Where a namespace or a SOAP action begins, followed by the path: a literal; the placeholder
// namespace of the services' toolkit or the data-contract serializer's base; a provider's namespace
// URI, a setting with no default (read when a message needs it); or Pending, one the contracts do not
// give yet (it comes with the provider's published description).
enum class Base : std::uint8_t { Literal, Service, DataContract, Ravex, PamCard, SafeTrace, Pending };
struct NsDef {
    Base base = Base::Literal;
    const char* path = nullptr;  // null with Literal: none
};

enum class Style : std::uint8_t { Document, Rpc };

// Property flags: an Optional element is written only after it is assigned (its _Specified flag);
// an Inline array repeats its items in place, without a wrapping element.
enum : unsigned { Required = 0, Optional = 1, Inline = 2 };
// Record flags: Qualified child elements are in the record's namespace; a Pair record (a data
// contract's complex type, class name ending in 2) also has the class of its global element.
enum : unsigned { Unqualified = 0, Qualified = 1, Pair = 2 };

struct PropertyDef {
    const char* name;
    Kind kind;
    const char* type = nullptr;  // Record and Array: the type's class name in the unit
    unsigned flags = Required;
    const char* itemName = nullptr;  // overrides the array's item name
};

struct RecordDef {
    const char* name;
    const char* xmlName;
    NsDef ns;
    std::span<const PropertyDef> properties;  // schema order
    unsigned flags = Qualified;
};

struct ArrayDef {
    const char* name;
    const char* xmlName;
    NsDef ns;
    Kind itemKind;
    const char* itemType = nullptr;  // a record's class name
    const char* itemName = nullptr;  // default: the item type's XML name
    unsigned flags = Qualified;      // Unqualified: the items' elements are in no namespace
};

struct ArgumentDef {
    const char* name;
    Kind kind = Kind::String;
    const char* type = nullptr;
    const char* itemName = nullptr;
};

// A data-contract operation declared without a result returns its service's envelope record, whose
// type the contracts leave to the description (SoapPending.h).
struct OperationDef {
    const char* name;
    std::span<const ArgumentDef> arguments = {};
    Kind returns = Kind::None;
    const char* returnType = nullptr;
    const char* returnName = nullptr;  // default: the operation's name and Result for data contracts
};

struct InterfaceDef {
    const char* name;
    NsDef ns;
    NsDef soapAction;  // a pattern with %operationName%; none when Literal without a path
    Style style;
    const char* encoding;  // empty: the runtime's default
    std::span<const OperationDef> operations;
    bool dataContract = false;  // return element names and argument namespaces registered per operation
    std::span<const OperationDef> inherited = {};  // a base interface's operations, which come first
    NsDef resultNs = {};  // data contracts: the namespace of every operation's result
};

// A unit's initialisation: each unit holds one as a static object, so its tables are registered
// among the module's static initialisers, inside dlopen and before the start-up; the registry is
// complete before any export can be called, and goes when the module unloads.
class Registrar {
public:
    Registrar(const char* unit, std::initializer_list<std::span<const RecordDef>> records,
              std::initializer_list<std::span<const ArrayDef>> arrays, std::span<const InterfaceDef> interfaces);
};

}  // namespace services
