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

    FieldType type() const;
    bool isNull() const { return v_.index() == 0; }

    // Conversions as the dataset reads fields: numbers in plain decimal text (no group
    // separator), text parsed as a number when it is one, dates as their day count.
    // Null gives 0, "" or a zero date. Impossible conversions throw DatabaseError.
    std::string asString() const;
    double asDouble() const;
    std::int64_t asInt() const;
    DateTime asDateTime() const;
    const Blob& asBlob() const;

    // The value converted to a field's type; null stays null.
    Value convertedTo(FieldType t) const;

    friend bool operator==(const Value& a, const Value& b) = default;

    const auto& raw() const { return v_; }

private:
    std::variant<std::monostate, std::int64_t, double, std::string, DateTime, Blob> v_;
};

// Plain decimal text of a double: no exponent, no trailing zeros ("1234.5", "10", "-0.25").
std::string formatNumber(double v);

}  // namespace db
