// Helpers of the schema, routine and demo-data tests: a fresh database and small readers.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "db/DatabaseError.h"
#include "server/engine/NativeStatement.h"
#include "server/engine/SqliteConnection.h"
#include "server/erp/Schema.h"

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
    server::NativeStatement st(conn.handle(), "SELECT name FROM pragma_table_info(?1)");
    st.bind(object);
    while (st.step())
        cols.push_back(st.text(0));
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
