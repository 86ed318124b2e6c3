#include "db/StoredProc.h"
#include "db/Text.h"

#include <cctype>

#include "db/Database.h"
#include "db/DatabaseError.h"

namespace db {

void StoredProc::setDatabaseName(std::string alias) {
    databaseName_ = std::move(alias);
    unprepare();
}

void StoredProc::setStoredProcName(std::string name) {
    if (name == procName_)
        return;
    procName_ = std::move(name);
    unprepare();
}

void StoredProc::unprepare() {
    prepared_ = false;
    params_.clear();
}

void StoredProc::prepare() {
    if (prepared_)
        return;
    if (procName_.find_first_not_of(" \t") == std::string::npos)
        throw DatabaseError("Nome do procedimento não informado");
    std::vector<ProcedureParam> described =
        Database::byAlias(databaseName_).connection().describeProcedure(procName_);
    params_.clear();
    for (const ProcedureParam& p : described)
        params_.emplace_back(upperAscii(p.name), p.type,
                             p.output ? ParamDirection::Output : ParamDirection::Input);
    prepared_ = true;
}

int StoredProc::paramCount() {
    prepare();
    return static_cast<int>(params_.size());
}

Param& StoredProc::paramAt(int i) {
    prepare();
    if (i < 0 || i >= static_cast<int>(params_.size()))
        throw DatabaseError("Parâmetro de índice " + std::to_string(i) + " não existe");
    return params_[static_cast<std::size_t>(i)];
}

Param* StoredProc::findParam(const std::string& name) {
    prepare();
    const std::string key = upperAscii(name);
    for (Param& p : params_)
        if (p.name() == key)
            return &p;
    return nullptr;
}

Param& StoredProc::param(const std::string& name) {
    if (Param* p = findParam(name))
        return *p;
    throw DatabaseError(procName_ + ": Parâmetro '" + name + "' não encontrado");
}

void StoredProc::execProc() {
    prepare();
    std::vector<Value> args;
    args.reserve(params_.size());
    for (const Param& p : params_)
        args.push_back(p.boundValue());  // an IN OUT parameter passes its value in
    Database::byAlias(databaseName_).connection().callProcedure(procName_, args);
    for (std::size_t i = 0; i < params_.size() && i < args.size(); ++i)
        if (params_[i].direction() == ParamDirection::Output)
            params_[i].setValue(args[i]);
}

}  // namespace db
