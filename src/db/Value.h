// Field and parameter values as the dataset layer and the drivers exchange them.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace db {

// Day count since 1899-12-30, time of day as the fraction (0.125 = 03:00).
struct DateTime {
    double days = 0;

    static DateTime fromDate(int year, int month, int day);
    static DateTime fromDateTime(int year, int month, int day, int hour, int minute, int second,
                                 int msec = 0);
    // Wall clock of this machine.
    static DateTime now();

    void toDate(int& year, int& month, int& day) const;
    // Hour, minute, second and millisecond of the fraction, rounded to the millisecond.
    void toTime(int& hour, int& minute, int& second, int& msec) const;
    DateTime date() const;                                 // the day, time dropped
    std::string format(const std::string& pattern) const;  // dd mm yyyy hh nn ss (case-insensitive)

    friend bool operator==(DateTime a, DateTime b) { return a.days == b.days; }
    friend auto operator<=>(DateTime a, DateTime b) { return a.days <=> b.days; }
};

using Blob = std::vector<std::uint8_t>;

enum class FieldType { Unknown, Integer, Number, Text, DateTime, Blob };

const char* fieldTypeName(FieldType t);

class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : v_(std::int64_t{v}) {}
    Value(std::int64_t v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(DateTime v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(Blob v) : v_(std::move(v)) {}

    // The alternatives are declared in FieldType's order.
    FieldType type() const { return static_cast<FieldType>(v_.index()); }
    bool isNull() const { return v_.index() == 0; }

    // In-place writes for the fetch path: a held text keeps its buffer.
    void setNull() { v_.emplace<std::monostate>(); }
    void setInt(std::int64_t v) { set(v); }
    void setDouble(double v) { set(v); }
    void setDateTime(DateTime v) { set(v); }
    void setText(const char* p, std::size_t n) {
        // A heap buffer is reused; a short text is built in place, cheaper than the library's assign.
        if (auto* s = std::get_if<std::string>(&v_); s && s->capacity() > std::string().capacity())
            s->assign(p, n);
        else
            v_.emplace<std::string>(p, n);
    }

    // Conversions as the dataset reads fields: numbers in plain decimal text (no group
    // separator), text parsed as a number when it is one, dates as their day count.
    // Null gives 0, "" or a zero date. Impossible conversions throw DatabaseError.
    std::string asString() const;
    double asDouble() const {
        const double* d = std::get_if<double>(&v_);
        return d ? *d : convertToDouble();
    }
    std::int64_t asInt() const {
        const std::int64_t* i = std::get_if<std::int64_t>(&v_);
        return i ? *i : convertToInt();
    }
    DateTime asDateTime() const {
        const DateTime* d = std::get_if<DateTime>(&v_);
        return d ? *d : convertToDateTime();
    }
    const Blob& asBlob() const;

    // The value converted to a field's type; null stays null.
    Value convertedTo(FieldType t) const;

    friend bool operator==(const Value& a, const Value& b) = default;

    const auto& raw() const { return v_; }

private:
    template <class T>
    void set(T v) {
        if (T* held = std::get_if<T>(&v_))
            *held = v;
        else
            v_.template emplace<T>(v);
    }
    double convertToDouble() const;
    std::int64_t convertToInt() const;
    DateTime convertToDateTime() const;

    std::variant<std::monostate, std::int64_t, double, std::string, DateTime, Blob> v_;
};

static_assert(static_cast<int>(FieldType::Blob) == 5, "Value::type() maps the variant's index");

// The value of a field without a current row.
inline const Value kNullValue;

// Plain decimal text of a double: no exponent, no trailing zeros ("1234.5", "10", "-0.25").
std::string formatNumber(double v);

}  // namespace db
