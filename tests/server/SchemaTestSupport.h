// Helpers of the schema, routine and demo-data tests: a fresh database and small readers.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "db/DatabaseError.h"
#include "server/Schema.h"
#include "server/SqliteConnection.h"

namespace schema_test {

inline std::unique_ptr<server::SqliteConnection> freshDatabase(const std::string& user = "VELTA") {
    auto conn = server::SqliteConnection::open(":memory:", user);
    server::createSchema(*conn);
    return conn;
}

inline double day(int y, int m, int d) {
    return db::DateTime::fromDate(y, m, d).days;
}

// Column names of a table or view as SQLite declares them.
inline std::vector<std::string> columnsOf(server::SqliteConnection& conn, const std::string& object) {
    std::vector<std::string> cols;
    sqlite3_stmt* st = nullptr;
    std::string sql = "SELECT name FROM pragma_table_info('" + object + "')";
    sqlite3_prepare_v2(conn.handle(), sql.c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        cols.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return cols;
}

// The error a statement raises; code -1 and empty text when it succeeds.
struct Failure {
    int code = -1;
    std::string message;
};

inline Failure failureOf(server::SqliteConnection& conn, const std::string& sql,
                         const std::vector<db::Value>& params = {}) {
    try {
        conn.exec(sql, params);
    } catch (const db::DatabaseError& e) {
        return {e.code(), e.what()};
    }
    return {};
}

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace schema_test
