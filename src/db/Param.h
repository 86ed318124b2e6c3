// A statement or stored-procedure parameter: a name, a data type and a value.
#pragma once

#include <cstdint>
#include <string>

#include "db/Value.h"

namespace db {

enum class ParamDirection { Input, Output };

class Param {
public:
    explicit Param(std::string name, FieldType type = FieldType::Unknown,
                   ParamDirection direction = ParamDirection::Input)
        : name_(std::move(name)), type_(type), direction_(direction) {}

    const std::string& name() const { return name_; }  // upper-cased
    FieldType dataType() const { return type_; }
    void setDataType(FieldType t) { type_ = t; }
    ParamDirection direction() const { return direction_; }

    // Each typed setter also sets the data type; setValue takes the value's type when none is set.
    void setAsInteger(std::int64_t v);
    void setAsFloat(double v);
    void setAsString(const std::string& v);
    void setAsDateTime(DateTime v);
    void setValue(const Value& v);
    void setNull() { value_ = Value(); }
    void clear() { setNull(); }

    const Value& value() const { return value_; }
    bool isNull() const { return value_.isNull(); }
    std::string asString() const { return value_.asString(); }
    double asFloat() const { return value_.asDouble(); }
    std::int64_t asInteger() const { return value_.asInt(); }
    DateTime asDateTime() const { return value_.asDateTime(); }

    // The value as it is bound: converted to the data type; empty text is null.
    Value boundValue() const;

private:
    std::string name_;
    FieldType type_;
    ParamDirection direction_;
    Value value_;
};

}  // namespace db
