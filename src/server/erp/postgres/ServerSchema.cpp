#include "server/erp/postgres/ServerSchema.h"

#include <cstdio>

#include "db/Value.h"
#include "server/erp/Calendar.h"

namespace server {

extern const char* const kServerSchemaSql;
extern const char* const kServerRoutinesSql;

namespace {

// The embedded database's years, from the same calendar.
constexpr int kFirstHolidayYear = 2000;
constexpr int kLastHolidayYear = 2040;

std::string isoDate(int dayCount) {
    int y = 0, m = 0, d = 0;
    db::DateTime{static_cast<double>(dayCount)}.toDate(y, m, d);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

std::string holidayInsert() {
    std::string sql = "INSERT INTO VELTA_FIS.FERIADO (DATA, DESCRICAO) VALUES ";
    bool first = true;
    for (int year = kFirstHolidayYear; year <= kLastHolidayYear; ++year) {
        for (const Holiday& h : nationalHolidays(year)) {
            if (!first)
                sql += ',';
            first = false;
            // The names are constants of the calendar; none holds a quote.
            sql += "('" + isoDate(h.day) + "','" + h.name + "')";
        }
    }
    return sql + " ON CONFLICT DO NOTHING;\n";
}

}  // namespace

std::string serverSchemaSql() {
    return std::string(kServerSchemaSql) + "\n" + kServerRoutinesSql + "\n" + holidayInsert();
}

void createServerSchema(const std::function<void(const std::string&)>& execPg) {
    execPg(serverSchemaSql());
}

const std::string& serverSessionSql() {
    static const std::string sql = "CALL VELTA.INICIA_SESSAO()";
    return sql;
}

}  // namespace server
