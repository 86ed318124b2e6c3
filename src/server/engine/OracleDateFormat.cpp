// Date side of OracleFormat.h: the day-count calendar and Oracle's date format models.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "db/DatabaseError.h"
#include "db/Value.h"
#include "server/engine/OracleDateModel.h"
#include "server/engine/OracleFormat.h"

namespace server::ora {

namespace model {

[[noreturn]] void fail(int code, const std::string& text) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "ORA-%05d: ", code);
    throw db::DatabaseError(buf + text, code);
}

bool portuguese(const std::string& language) {
    std::string l = upper(language);
    return l.find("PORTUGUESE") != std::string::npos || l.find("BRAZIL") != std::string::npos;
}

const char* const kMonthsEn[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                   "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* const kMonthsPt[12] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                   "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
const char* const kDaysEn[7] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
const char* const kDaysPt[7] = {"DOMINGO",      "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                                "QUINTA-FEIRA", "SEXTA-FEIRA",   "SÁBADO"};

// Abbreviations are the first three letters in both languages ("MAR", "SÁB").
std::string abbreviation(const std::string& name) {
    std::string out;
    int letters = 0;
    for (std::size_t i = 0; i < name.size() && letters < 3; ++letters) {
        std::size_t len = (static_cast<unsigned char>(name[i]) & 0xE0) == 0xC0 ? 2 : 1;
        out += name.substr(i, len);
        i += len;
    }
    return out;
}

// Names take the case of the element as written: MONTH, Month or month.
std::string applyCase(std::string name, const std::string& element) {
    bool lower1 = std::islower(static_cast<unsigned char>(element[0]));
    bool lower2 = element.size() > 1 && std::islower(static_cast<unsigned char>(element[1]));
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 0x80) {  // the accented capitals used here (Ç Á) are C3 87 / C3 81
            if (c == 0xC3 && i + 1 < name.size() && (lower1 || lower2))
                name[i + 1] = static_cast<char>(name[i + 1] | 0x20);
            ++i;
            continue;
        }
        if (lower1 || (lower2 && i > 0 && std::isalpha(static_cast<unsigned char>(name[i - 1]))))
            name[i] = static_cast<char>(std::tolower(c));
    }
    return name;
}

int utf8Length(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

const char* const kElements[] = {"SYYYY", "YYYY", "YYY", "YY",    "Y",   "RRRR", "RR",   "MONTH",
                                 "MON",   "MM",   "DDD", "DD",    "DAY", "DY",   "D",    "HH24",
                                 "HH12",  "HH",   "MI",  "SSSSS", "SS",  "A.M.", "P.M.", "AM",
                                 "PM",    "Q",    "WW",  "W",     "J",   "FM",   "FX"};

std::vector<Element> parseModel(const std::string& model) {
    std::vector<Element> out;
    std::string u = upper(model);
    std::size_t i = 0;
    while (i < model.size()) {
        char c = model[i];
        if (c == '"') {
            std::size_t e = model.find('"', i + 1);
            if (e == std::string::npos)
                fail(1821, "date format not recognized");
            out.push_back({"", model.substr(i + 1, e - i - 1)});
            i = e + 1;
            continue;
        }
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            out.push_back({"", std::string(1, c)});
            ++i;
            continue;
        }
        bool found = false;
        for (const char* el : kElements) {
            std::size_t n = std::char_traits<char>::length(el);
            if (u.compare(i, n, el) == 0) {
                out.push_back({el, model.substr(i, n)});
                i += n;
                found = true;
                break;
            }
        }
        if (!found)
            fail(1821, "date format not recognized");
    }
    return out;
}

bool isPunct(char c) {
    return !std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80;
}

}  // namespace model

namespace {

using namespace model;

std::string number(long long v, int width, bool fm) {
    char buf[32];
    if (fm)
        std::snprintf(buf, sizeof buf, "%lld", v);
    else
        std::snprintf(buf, sizeof buf, "%0*lld", width, v);
    return buf;
}

int dayOfWeek(double days) {  // 1 = Sunday
    long long d = static_cast<long long>(std::floor(days));
    return static_cast<int>(((d + 6) % 7 + 7) % 7) + 1;
}

}  // namespace

double makeDate(int year, int month, int day, int hour, int minute, int second) {
    return db::DateTime::fromDate(year, month, day).days + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

DateParts splitDate(double days) {
    long long t = std::llround(days * 86400.0);
    long long day = t >= 0 ? t / 86400 : -((-t + 86399) / 86400);
    long long rest = t - day * 86400;
    DateParts p;
    db::DateTime{static_cast<double>(day)}.toDate(p.year, p.month, p.day);
    p.hour = static_cast<int>(rest / 3600);
    p.minute = static_cast<int>(rest / 60 % 60);
    p.second = static_cast<int>(rest % 60);
    return p;
}

int daysInMonth(int year, int month) {
    static const int dim[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return dim[month - 1] + (month == 2 && leap ? 1 : 0);
}

double now() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return makeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    local.tm_sec);
}

std::string formatDate(double days, const std::string& model, const std::string& language) {
    DateParts p = splitDate(days);
    bool pt = portuguese(language);
    bool fm = false;
    std::string out;
    for (const Element& e : parseModel(model)) {
        const std::string& n = e.name;
        if (n.empty()) {
            out += e.written;
        } else if (n == "FM") {
            fm = !fm;
        } else if (n == "FX") {
        } else if (n == "YYYY" || n == "RRRR" || n == "SYYYY") {
            out += number(p.year, 4, fm);
        } else if (n == "YYY") {
            out += number(p.year % 1000, 3, fm);
        } else if (n == "YY" || n == "RR") {
            out += number(p.year % 100, 2, fm);
        } else if (n == "Y") {
            out += number(p.year % 10, 1, fm);
        } else if (n == "MM") {
            out += number(p.month, 2, fm);
        } else if (n == "MON" || n == "MONTH") {
            std::string name = (pt ? kMonthsPt : kMonthsEn)[p.month - 1];
            if (n == "MON")
                name = abbreviation(name);
            else if (!fm)
                name.append(9 - std::min(9, utf8Length(name)), ' ');
            out += applyCase(name, e.written);
        } else if (n == "DD") {
            out += number(p.day, 2, fm);
        } else if (n == "DDD") {
            out += number(
                static_cast<long long>(makeDate(p.year, p.month, p.day) - makeDate(p.year, 1, 1)) + 1, 3, fm);
        } else if (n == "D") {
            out += number(dayOfWeek(days), 1, fm);
        } else if (n == "DAY" || n == "DY") {
            std::string name = (pt ? kDaysPt : kDaysEn)[dayOfWeek(days) - 1];
            int width = pt ? 13 : 9;
            if (n == "DY")
                name = abbreviation(name);
            else if (!fm)
                name.append(width - std::min(width, utf8Length(name)), ' ');
            out += applyCase(name, e.written);
        } else if (n == "HH24") {
            out += number(p.hour, 2, fm);
        } else if (n == "HH" || n == "HH12") {
            out += number(p.hour % 12 == 0 ? 12 : p.hour % 12, 2, fm);
        } else if (n == "MI") {
            out += number(p.minute, 2, fm);
        } else if (n == "SS") {
            out += number(p.second, 2, fm);
        } else if (n == "SSSSS") {
            out += number(p.hour * 3600 + p.minute * 60 + p.second, 5, fm);
        } else if (n == "AM" || n == "PM" || n == "A.M." || n == "P.M.") {
            std::string t = p.hour < 12 ? "AM" : "PM";
            if (n.size() == 4)
                t = t.substr(0, 1) + "." + t.substr(1) + ".";
            out += applyCase(t, e.written);
        } else if (n == "Q") {
            out += number((p.month - 1) / 3 + 1, 1, fm);
        } else if (n == "WW") {
            out += number(
                (static_cast<long long>(makeDate(p.year, p.month, p.day) - makeDate(p.year, 1, 1))) / 7 + 1,
                2, fm);
        } else if (n == "W") {
            out += number((p.day - 1) / 7 + 1, 1, fm);
        } else if (n == "J") {
            out += number(static_cast<long long>(std::floor(days)) + kJulianOffset, 7, fm);
        }
    }
    return out;
}

double truncDate(double days, const std::string& unit) {
    std::string u = upper(unit);
    DateParts p = splitDate(days);
    if (u == "DD" || u == "DDD" || u == "J")
        return std::floor(days);
    if (u == "MM" || u == "MON" || u == "MONTH" || u == "RM")
        return makeDate(p.year, p.month, 1);
    if (u == "YYYY" || u == "SYYYY" || u == "YEAR" || u == "SYEAR" || u == "YYY" || u == "YY" || u == "Y" ||
        u == "RRRR" || u == "RR")
        return makeDate(p.year, 1, 1);
    if (u == "Q")
        return makeDate(p.year, (p.month - 1) / 3 * 3 + 1, 1);
    if (u == "HH" || u == "HH12" || u == "HH24")
        return makeDate(p.year, p.month, p.day, p.hour);
    if (u == "MI")
        return makeDate(p.year, p.month, p.day, p.hour, p.minute);
    if (u == "D" || u == "DY" || u == "DAY")
        return std::floor(days) - (dayOfWeek(days) - 1);
    if (u == "IW")
        return std::floor(days) - (dayOfWeek(days) + 5) % 7;
    fail(1899, "bad precision specifier");
}

double roundDate(double days, const std::string& unit) {
    std::string u = upper(unit);
    DateParts p = splitDate(days);
    if (u == "DD" || u == "DDD" || u == "J")
        return std::floor(days + 0.5);
    if (u == "MM" || u == "MON" || u == "MONTH")
        return p.day >= 16 ? addMonths(makeDate(p.year, p.month, 1), 1) : makeDate(p.year, p.month, 1);
    if (u == "YYYY" || u == "SYYYY" || u == "YEAR" || u == "YYY" || u == "YY" || u == "Y" || u == "RRRR" ||
        u == "RR")
        return makeDate(p.month >= 7 ? p.year + 1 : p.year, 1, 1);
    if (u == "HH" || u == "HH12" || u == "HH24")
        return makeDate(p.year, p.month, p.day, p.hour) + (p.minute >= 30 ? 1.0 / 24 : 0);
    if (u == "MI")
        return makeDate(p.year, p.month, p.day, p.hour, p.minute) + (p.second >= 30 ? 1.0 / 1440 : 0);
    fail(1899, "bad precision specifier");
}

double addMonths(double days, int months) {
    DateParts p = splitDate(days);
    double time = days - std::floor(days);
    long long m = static_cast<long long>(p.year) * 12 + (p.month - 1) + months;
    int year = static_cast<int>(m / 12), month = static_cast<int>(m % 12) + 1;
    int last = daysInMonth(year, month);
    int day = p.day == daysInMonth(p.year, p.month) || p.day > last ? last : p.day;
    return makeDate(year, month, day) + time;
}

double lastDay(double days) {
    DateParts p = splitDate(days);
    return makeDate(p.year, p.month, daysInMonth(p.year, p.month)) + (days - std::floor(days));
}

double monthsBetween(double a, double b) {
    DateParts x = splitDate(a), y = splitDate(b);
    double months = (x.year - y.year) * 12.0 + (x.month - y.month);
    bool lastA = x.day == daysInMonth(x.year, x.month), lastB = y.day == daysInMonth(y.year, y.month);
    if (x.day == y.day || (lastA && lastB))
        return months;
    double fa = (a - std::floor(a)), fb = (b - std::floor(b));
    return months + ((x.day - y.day) + (fa - fb)) / 31.0;
}

}  // namespace server::ora
