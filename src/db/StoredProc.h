// A stored procedure call: parameters from the server's description, inputs set by name,
// outputs read by name after execProc.
#pragma once

#include <string>
#include <vector>

#include "db/Param.h"

namespace db {

class Database;

class StoredProc {
public:
    explicit StoredProc(std::string databaseName = "Data_Base") : databaseName_(std::move(databaseName)) {}

    const std::string& databaseName() const { return databaseName_; }
    void setDatabaseName(std::string alias);
    // "VELTA_FIN.PKG_BORDERO.GERA_MOVIMENTO_BANCARIO"; changing it drops the parameters.
    const std::string& storedProcName() const { return procName_; }
    void setStoredProcName(std::string name);

    // Asks the server for the parameter list (once; execProc prepares when needed).
    void prepare();
    void unprepare();
    bool prepared() const { return prepared_; }

    int paramCount();
    Param& paramAt(int i);
    Param& param(const std::string& name);  // case-insensitive; throws when unknown
    Param* findParam(const std::string& name);

    // Calls the procedure with the input values; output parameters then hold the results.
    void execProc();
    // Kept for the forms' close-execute-close sequence: the parameters stay as they are.
    void close() {}

private:
    std::string databaseName_;
    std::string procName_;
    bool prepared_ = false;
    std::vector<Param> params_;
};

}  // namespace db
