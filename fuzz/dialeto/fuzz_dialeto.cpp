// Oracle statements translated by the embedded engine: any text either translates or is refused with a
// database error.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "db/DatabaseError.h"
#include "server/engine/SqliteConnection.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<server::SqliteConnection> conn = [] {
        auto c = server::SqliteConnection::open(":memory:");
        c->execNative(
            "CREATE TABLE T (ID NUMBER(10), NOME VARCHAR2(40), VALOR NUMBER(15,2), DATA DATE);"
            "CREATE TABLE SEQUENCE_VALUES (NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER, INCREMENT_BY "
            "INTEGER);");
        return c;
    }();
    const std::string sql(reinterpret_cast<const char*>(data), size);
    try {
        (void)conn->translate(sql);
    } catch (const db::DatabaseError&) {
    }
    return 0;
}
