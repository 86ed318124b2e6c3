// Brazilian business-day calendar: weekends, national holidays (fixed and Easter-based) and
// holidays of the company's own city.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace server {

struct Holiday {
    int day = 0;  // day count since 1899-12-30
    std::string name;
};

// Easter Sunday of a Gregorian year, as a day count.
int easterSunday(int year);
// National bank holidays of a year: New Year, Carnival Monday and Tuesday, Good Friday,
// Tiradentes, Labour Day, Corpus Christi, Independence, Aparecida, All Souls, Republic,
// Black Consciousness (from 2024) and Christmas. Sorted by day.
std::vector<Holiday> nationalHolidays(int year);

// Saturday or Sunday (day 0, 1899-12-30, was a Saturday).
bool isWeekend(int day);

// Business days of anticipation from start to due, plus floatDays. When due is not after start
// there is nothing to anticipate: the result is floatDays. Otherwise a due date that is not a
// business day moves to the next business day (that is when the bank pays), and the business
// days after start up to and including that date are counted. isHoliday tells the holidays.
int anticipationDays(int due, int start, int floatDays, const std::function<bool(int)>& isHoliday);

}  // namespace server
