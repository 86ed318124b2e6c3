#include "server/erp/Calendar.h"

#include <algorithm>

#include "db/Value.h"

namespace server {

namespace {

int dayOf(int y, int m, int d) {
    return static_cast<int>(db::DateTime::fromDate(y, m, d).days);
}

}  // namespace

int easterSunday(int year) {
    // Anonymous Gregorian algorithm (Meeus/Jones/Butcher).
    int a = year % 19, b = year / 100, c = year % 100;
    int d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    int h = (19 * a + b - d - g + 15) % 30;
    int i = c / 4, k = c % 4;
    int l = (32 + 2 * e + 2 * i - h - k) % 7;
    int m = (a + 11 * h + 22 * l) / 451;
    int month = (h + l - 7 * m + 114) / 31;
    int day = (h + l - 7 * m + 114) % 31 + 1;
    return dayOf(year, month, day);
}

std::vector<Holiday> nationalHolidays(int year) {
    int easter = easterSunday(year);
    std::vector<Holiday> list = {
        {dayOf(year, 1, 1), "Confraternização Universal"},
        {easter - 48, "Carnaval (segunda-feira)"},
        {easter - 47, "Carnaval (terça-feira)"},
        {easter - 2, "Sexta-feira Santa"},
        {dayOf(year, 4, 21), "Tiradentes"},
        {dayOf(year, 5, 1), "Dia do Trabalho"},
        {easter + 60, "Corpus Christi"},
        {dayOf(year, 9, 7), "Independência do Brasil"},
        {dayOf(year, 10, 12), "Nossa Senhora Aparecida"},
        {dayOf(year, 11, 2), "Finados"},
        {dayOf(year, 11, 15), "Proclamação da República"},
        {dayOf(year, 12, 25), "Natal"},
    };
    if (year >= 2024)
        list.push_back({dayOf(year, 11, 20), "Dia Nacional de Zumbi e da Consciência Negra"});
    std::sort(list.begin(), list.end(), [](const Holiday& a, const Holiday& b) { return a.day < b.day; });
    return list;
}

bool isWeekend(int day) {
    int w = ((day % 7) + 7) % 7;  // 0 Saturday, 1 Sunday, 2 Monday ...
    return w == 0 || w == 1;
}

int anticipationDays(int due, int start, int floatDays, const std::function<bool(int)>& isHoliday) {
    if (due <= start)
        return floatDays;
    auto business = [&](int d) { return !isWeekend(d) && !isHoliday(d); };
    int paid = due;
    while (!business(paid))
        ++paid;
    int count = 0;
    for (int d = start + 1; d <= paid; ++d)
        if (business(d))
            ++count;
    return count + floatDays;
}

}  // namespace server
