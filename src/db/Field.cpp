#include "db/Field.h"

#include <cmath>

#include "db/DatabaseError.h"
#include "db/DisplayFormat.h"
#include "db/Query.h"

namespace db {

Value Field::oldValue() const {
    return query_->oldValue(index_);
}

void Field::setValue(const Value& v) {
    query_->setFieldValue(*this, v);
}

std::string Field::format(const Value& v) const {
    if (v.isNull())
        return {};
    if (!displayFormat_.empty()) {
        switch (v.type()) {
            case FieldType::Integer:
            case FieldType::Number:
                return formatFloat(displayFormat_, v.asDouble());
            case FieldType::DateTime:
                return v.asDateTime().format(displayFormat_);
            default:
                break;
        }
    }
    return defaultDisplayText(v);
}

std::string Field::editText() const {
    return defaultDisplayText(value());
}

void Field::setEditText(const std::string& text) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        clear();
        return;
    }
    switch (type_) {
        case FieldType::Integer: {
            double d = parseLocaleNumber(text);
            if (d != std::trunc(d))
                throw DatabaseError("'" + text + "' não é um valor inteiro válido");
            setValue(Value(static_cast<std::int64_t>(d)));
            break;
        }
        case FieldType::Number:
            setValue(Value(parseLocaleNumber(text)));
            break;
        case FieldType::DateTime: {
            std::size_t b = text.find_first_not_of(" \t"), e = text.find_last_not_of(" \t");
            setValue(Value(Value(text.substr(b, e - b + 1)).asDateTime()));
            break;
        }
        default:
            setValue(Value(text));
            break;
    }
}

}  // namespace db
