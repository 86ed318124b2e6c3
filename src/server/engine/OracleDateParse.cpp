// TO_DATE: Oracle's lenient reading of a date text through a format model.
#include <cctype>
#include <string>
#include <utility>

#include "db/DatabaseError.h"
#include "server/engine/OracleDateModel.h"
#include "server/engine/OracleFormat.h"

namespace server::ora {

using namespace model;

double parseDate(const std::string& text, const std::string& model, const std::string& language) {
    DateParts today = splitDate(now());
    int year = today.year, month = today.month, day = 1, hour = 0, minute = 0, second = 0;
    int hour12 = -1, julian = -1, seconds = -1;
    bool pm = false, ampm = false;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && text[i] == ' ')
            ++i;
    };
    auto readNumber = [&](int maxDigits) {
        skipBlanks();
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            fail(1858, "a non-numeric character was found where a numeric was expected");
        int v = 0, n = 0;
        while (i < text.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(text[i]))) {
            v = v * 10 + (text[i++] - '0');
            ++n;
        }
        if (n == 0)
            fail(1858, "a non-numeric character was found where a numeric was expected");
        return std::make_pair(v, n);
    };
    auto readWord = [&] {
        skipBlanks();
        std::size_t b = i;
        while (i < text.size() && !isPunct(text[i]) && !std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        return upper(text.substr(b, i - b));
    };
    for (const Element& e : parseModel(model)) {
        const std::string& n = e.name;
        if (i >= text.size())
            break;  // the rest of the model is optional
        if (n.empty() || n == "FM" || n == "FX") {
            if (!n.empty())
                continue;
            // Punctuation matches any punctuation (or none); literal words must match.
            if (isPunct(e.written[0])) {
                while (i < text.size() && isPunct(text[i]))
                    ++i;
            } else {
                skipBlanks();
                if (upper(text.substr(i, e.written.size())) != upper(e.written))
                    fail(1861, "literal does not match format string");
                i += e.written.size();
            }
            continue;
        }
        if (n == "YYYY" || n == "SYYYY" || n == "RRRR") {
            auto [v, digits] = readNumber(4);
            year = digits <= 2 && n == "RRRR" ? (v < 50 ? 2000 + v : 1900 + v) : v;
        } else if (n == "YYY" || n == "YY" || n == "Y") {
            auto [v, digits] = readNumber(static_cast<int>(n.size()));
            int scale = n == "Y" ? 10 : n == "YY" ? 100 : 1000;
            year = today.year / scale * scale + v;
        } else if (n == "RR") {
            auto [v, digits] = readNumber(4);
            year = digits <= 2 ? (v < 50 ? 2000 + v : 1900 + v) : v;
        } else if (n == "MM") {
            month = readNumber(2).first;
            if (month < 1 || month > 12)
                fail(1843, "not a valid month");
        } else if (n == "MON" || n == "MONTH") {
            std::string w = readWord();
            month = 0;
            for (int k = 0; k < 12 && !month; ++k) {
                for (const char* const* names : {kMonthsEn, kMonthsPt}) {
                    std::string full = names[k];
                    if (w == full || w == abbreviation(full))
                        month = k + 1;
                }
            }
            if (!month)
                fail(1843, "not a valid month");
        } else if (n == "DD") {
            day = readNumber(2).first;
        } else if (n == "DDD") {
            int doy = readNumber(3).first;
            if (doy < 1 || doy > 366)
                fail(1848, "day of year must be between 1 and 365 (366 for leap year)");
            DateParts p = splitDate(makeDate(year, 1, 1) + doy - 1);
            month = p.month;
            day = p.day;
        } else if (n == "D") {
            readNumber(1);
        } else if (n == "DAY" || n == "DY") {
            readWord();
        } else if (n == "HH24") {
            hour = readNumber(2).first;
            if (hour > 23)
                fail(1850, "hour must be between 0 and 23");
        } else if (n == "HH" || n == "HH12") {
            hour12 = readNumber(2).first;
            if (hour12 < 1 || hour12 > 12)
                fail(1849, "hour must be between 1 and 12");
        } else if (n == "MI") {
            minute = readNumber(2).first;
            if (minute > 59)
                fail(1851, "minutes must be between 0 and 59");
        } else if (n == "SS") {
            second = readNumber(2).first;
            if (second > 59)
                fail(1852, "seconds must be between 0 and 59");
        } else if (n == "SSSSS") {
            seconds = readNumber(5).first;
            if (seconds > 86399)
                fail(1853, "seconds in day must be between 0 and 86399");
        } else if (n == "AM" || n == "PM" || n == "A.M." || n == "P.M.") {
            skipBlanks();
            std::string w = upper(text.substr(i, n.size()));
            if (w != "AM" && w != "PM" && w != "A.M." && w != "P.M.")
                fail(1855, "AM/A.M. or PM/P.M. required");
            ampm = true;
            pm = w[0] == 'P';
            i += n.size();
        } else if (n == "J") {
            julian = readNumber(7).first;
        } else {
            fail(1820, "format code cannot appear in date input format");
        }
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size())
        fail(1830, "date format picture ends before converting entire input string");
    if (hour12 >= 0)
        hour = hour12 % 12 + (ampm && pm ? 12 : 0);
    if (seconds >= 0) {
        hour = seconds / 3600;
        minute = seconds / 60 % 60;
        second = seconds % 60;
    }
    if (julian >= 0) {
        DateParts p = splitDate(static_cast<double>(julian - kJulianOffset));
        year = p.year, month = p.month, day = p.day;
    }
    if (year < 1 || year > 9999)
        fail(1841, "(full) year must be between -4713 and +9999, and not be 0");
    if (day < 1 || day > daysInMonth(year, month))
        fail(1847, "day of month must be between 1 and last day of month");
    return makeDate(year, month, day, hour, minute, second);
}

}  // namespace server::ora
