#include "server/erp/Schema.h"

#include "db/Database.h"
#include "db/DatabaseError.h"
#include "server/engine/NativeStatement.h"
#include "server/erp/Calendar.h"
#include "server/erp/Routines.h"
#include "server/erp/RoutinesRole.h"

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
    db::Transaction transacao(conn);
    conn.execNative(kSchemaSql);
    conn.execNative(holidayInsert());
    transacao.commit();
    registerRoutines(conn);
}

void registerRoutines(SqliteConnection& conn) {
    registerVeltaRoutines(conn);
    registerContabilRoutines(conn);
    registerFinanceiroRoutines(conn);
    registerRoleRoutines(conn);
}

bool hasSchema(SqliteConnection& conn) {
    return NativeStatement(conn.handle(),
                           "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'BORDERO'")
        .step();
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
