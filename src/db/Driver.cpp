#include "db/Driver.h"

#include "db/DatabaseError.h"

namespace db {

std::unique_ptr<Statement> Connection::run(const std::string& sql, const std::vector<Value>& params) {
    SqlParams p = parseParams(sql);
    if (params.size() > p.names.size())
        throw DatabaseError("ORA-01036: illegal variable name/number", 1036);
    auto st = prepare(sql, p);
    for (std::size_t i = 0; i < params.size(); ++i)
        st->bind(static_cast<int>(i), params[i]);
    st->execute();
    return st;
}

void Connection::exec(const std::string& sql, const std::vector<Value>& params) {
    run(sql, params);
}

Value Connection::scalar(const std::string& sql, const std::vector<Value>& params) {
    auto st = run(sql, params);
    if (st->columnCount() == 0 || !st->next())
        return Value();
    return st->value(0);
}

}  // namespace db
