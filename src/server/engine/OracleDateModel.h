// Internals of the date format models shared by formatting and parsing.
#pragma once

#include <string>
#include <vector>
#include "db/Text.h"

namespace server::ora::model {

constexpr long long kJulianOffset = 2415019;  // Julian day of 1899-12-30

[[noreturn]] void fail(int code, const std::string& text);  // throws "ORA-<code>: <text>"
inline std::string upper(std::string_view s) {
    return db::upperAscii(s);
}
bool portuguese(const std::string& language);  // NLS_DATE_LANGUAGE names Brazilian Portuguese

extern const char* const kMonthsEn[12];
extern const char* const kMonthsPt[12];
extern const char* const kDaysEn[7];
extern const char* const kDaysPt[7];
std::string abbreviation(const std::string& name);  // first three letters, accents kept whole
std::string applyCase(std::string name, const std::string& element);
int utf8Length(const std::string& s);

struct Element {
    std::string name;     // upper-case element, or "" for literal text
    std::string written;  // as written in the model (literal: the text itself)
};
std::vector<Element> parseModel(const std::string& model);
bool isPunct(char c);

}  // namespace server::ora::model
