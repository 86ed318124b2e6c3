#include "server/Schema.h"

#include <sqlite3.h>

#include "db/DatabaseError.h"
#include "server/Calendar.h"
#include "server/Routines.h"

namespace server {

extern const char* const kSchemaSql;

namespace {

constexpr int kFirstHolidayYear = 2000;
constexpr int kLastHolidayYear = 2040;

std::string holidayInsert() {
    std::string sql = "INSERT OR IGNORE INTO FERIADO (DATA, DESCRICAO) VALUES ";
    bool first = true;
    for (int year = kFirstHolidayYear; year <= kLastHolidayYear; ++year) {
        for (const Holiday& h : nationalHolidays(year)) {
            if (!first)
                sql += ',';
            first = false;
            // The names are constants of the calendar; none holds a quote.
            sql += "(" + std::to_string(h.day) + ",'" + h.name + "')";
        }
    }
    return sql + ";";
}

}  // namespace

void createSchema(SqliteConnection& conn) {
    conn.begin();
    try {
        conn.execNative(kSchemaSql);
        conn.execNative(holidayInsert());
        conn.commit();
    } catch (...) {
        conn.rollback();
        throw;
    }
    registerRoutines(conn);
}

void registerRoutines(SqliteConnection& conn) {
    registerVeltaRoutines(conn);
    registerContabilRoutines(conn);
    registerFinanceiroRoutines(conn);
}

bool hasSchema(SqliteConnection& conn) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(conn.handle(),
                           "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'BORDERO'", -1, &st,
                           nullptr) != SQLITE_OK)
        throw db::DatabaseError(sqlite3_errmsg(conn.handle()));
    bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

std::unique_ptr<SqliteConnection> openDatabase(const std::string& path, const std::string& user) {
    auto conn = SqliteConnection::open(path, user);
    if (hasSchema(*conn))
        registerRoutines(*conn);
    else
        createSchema(*conn);
    return conn;
}

}  // namespace server
