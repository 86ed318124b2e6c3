// Writes one row through an UpdateSql statement: ":FIELD" from the row's current values,
// ":OLD_FIELD" from its values as read. A modify or delete that touches no row is a conflict.
#pragma once

#include "db/Driver.h"
#include "db/UpdateSql.h"

namespace db {

class Query;

class UpdateResolver {
public:
    UpdateResolver(Connection& conn, const UpdateSql& sql, const Query& query)
        : conn_(conn), sql_(sql), query_(query) {}

    // current: the row's values in field order; old: values as read (nullptr: all null).
    // An empty statement runs nothing.
    void apply(UpdateKind kind, const Value* current, const Value* old);

private:
    Connection& conn_;
    const UpdateSql& sql_;
    const Query& query_;
};

}  // namespace db
