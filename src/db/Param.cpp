#include "db/Param.h"

namespace db {

void Param::setAsInteger(std::int64_t v) {
    type_ = FieldType::Integer;
    value_ = Value(v);
}

void Param::setAsFloat(double v) {
    type_ = FieldType::Number;
    value_ = Value(v);
}

void Param::setAsString(const std::string& v) {
    type_ = FieldType::Text;
    value_ = Value(v);
}

void Param::setAsDateTime(DateTime v) {
    type_ = FieldType::DateTime;
    value_ = Value(v);
}

void Param::setValue(const Value& v) {
    if (type_ == FieldType::Unknown)
        type_ = v.type();
    value_ = v;
}

Value Param::boundValue() const {
    if (value_.isNull())
        return value_;
    if (const auto* s = std::get_if<std::string>(&value_.raw()); s && s->empty())
        return Value();
    return value_.convertedTo(type_);
}

}  // namespace db
