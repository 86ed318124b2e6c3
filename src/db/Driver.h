// The driver interface: what a database engine must offer the dataset layer. Drivers only
// prepare, bind, step and describe; everything else is the dataset layer's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/SqlParams.h"
#include "db/Value.h"

namespace db {

struct ColumnInfo {
    std::string name;                     // as the statement names it (alias), case kept
    FieldType type = FieldType::Unknown;  // from the declared type; Unknown for expressions
    int size = 0;                         // declared text width, 0 when unknown
};

class Statement {
public:
    virtual ~Statement() = default;

    // Binding is by parameter index (SqlParams::names). Empty text binds as null.
    virtual void bind(int index, const Value& v) = 0;
    // Runs the statement. For a query the cursor then stands before its first row.
    virtual void execute() = 0;
    // Moves to the next row; false at the end.
    virtual bool next() = 0;
    virtual int columnCount() const = 0;
    virtual const ColumnInfo& column(int i) const = 0;
    virtual Value value(int i) const = 0;
    // The whole current row into out[0, columnCount()), as value(i) gives each.
    virtual void readRow(Value* out) const {
        for (int i = 0, n = columnCount(); i < n; ++i)
            out[i] = value(i);
    }
    // The fetch path, one call a row: readRow, with numbers converted to types[i] as
    // Value::convertedTo would. True when every value is null or of types[i] (Unknown: only null);
    // false leaves the caller to convert the rest.
    virtual bool readRowAs(Value* out, const FieldType* types) const {
        readRow(out);
        return false;
    }
    // Rows changed by the last DML execute.
    virtual long long rowsAffected() const = 0;
    // False once the statement can no longer run (its connection closed): a dataset that keeps its
    // statement between opens prepares a new one.
    virtual bool reusable() const { return true; }
};

struct ProcedureParam {
    std::string name;  // upper-cased
    bool output = false;
    FieldType type = FieldType::Unknown;
};

class Query;

class Connection {
public:
    virtual ~Connection();  // a dataset still fetching from it keeps its rows; a further fetch fails

    // The statement text is Oracle SQL; params comes from parseParams(sql).
    virtual std::unique_ptr<Statement> prepare(const std::string& sql, const SqlParams& params) = 0;

    // A stored procedure: its parameter list, and a call with one value per parameter
    // (outputs are written back into args).
    virtual std::vector<ProcedureParam> describeProcedure(const std::string& name) = 0;
    virtual void callProcedure(const std::string& name, std::vector<Value>& args) = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    // The database user of the session.
    virtual std::string user() const = 0;

    // For routines, tools and tests: runs Oracle SQL with positional values bound to the parameters in
    // order of first appearance.
    void exec(const std::string& sql, const std::vector<Value>& params = {});
    // First column of the first row; null when there is no row.
    Value scalar(const std::string& sql, const std::vector<Value>& params = {});
    // Prepares, binds the values in order and executes.
    std::unique_ptr<Statement> run(const std::string& sql, const std::vector<Value>& params = {});

    // Datasets still fetching from this connection's statements read the rest of their rows. The driver
    // calls it before the connection writes, begins or rolls back a transaction: an open cursor would
    // see those changes (or keep a snapshot a write may not start from).
    void finishFetches();

private:
    friend class Query;
    std::vector<Query*> fetching_;
};

}  // namespace db
