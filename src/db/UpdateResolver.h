// Writes rows through an UpdateSql statement: ":FIELD" from the row's current values,
// ":OLD_FIELD" from its values as read. A modify or delete that touches no row is a conflict.
#pragma once

#include <memory>
#include <vector>

#include "db/Driver.h"
#include "db/UpdateSql.h"

namespace db {

class Query;

class UpdateResolver {
public:
    UpdateResolver(Connection& conn, const UpdateSql& sql, const Query& query)
        : conn_(conn), sql_(sql), query_(query) {}

    // current: the row's values in field order; old: values as read (nullptr: all null).
    // An empty statement runs nothing. Each kind's statement is prepared and matched to the fields
    // once, on its first row, and serves every later row of this resolver.
    void apply(UpdateKind kind, const Value* current, const Value* old);

private:
    struct Source {
        int index;  // field position in the row
        bool old;   // from the values as read
    };
    struct Plan {
        bool ready = false;
        std::unique_ptr<Statement> statement;  // null: nothing to run
        std::vector<Source> sources;           // one per parameter, in bind order
        bool counted = false;                  // plain UPDATE, DELETE or MERGE: no row is a conflict
    };
    Plan& plan(UpdateKind kind);

    Connection& conn_;
    const UpdateSql& sql_;
    const Query& query_;
    Plan plans_[3];
};

}  // namespace db
