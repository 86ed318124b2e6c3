// Stored routines of the ERP database, registered per connection by package.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/Driver.h"
#include "db/Value.h"

namespace server {

class SqliteConnection;

// VELTA: PKG_VELTA (company and permissions), PERMISSAO_EMPRESA, SET_NLS_PARAMETERS, PKG_ERRO.
void registerVeltaRoutines(SqliteConnection& conn);
// VELTA_FIS: PKG_CONTA_CONTABIL, PKG_INCONSISTENCIA_CONTABIL.
void registerContabilRoutines(SqliteConnection& conn);
// VELTA_FIN: PKG_BORDERO, PKG_TITULO_RECEBER, DESCRICAO_TITULO_RECEBER.
void registerFinanceiroRoutines(SqliteConnection& conn);

// The user's text for a raw server error message; unknown texts come back unchanged.
std::string mensagemErro(const std::string& raw);

// One reason why an online accounting posting was refused.
struct Inconsistencia {
    int codigoEmpresa = 0;
    double data = 0;  // day count
    std::int64_t chave = 0;
    std::string especie;
    std::string documento;
    std::string descricao;
};
// Session state of PKG_INCONSISTENCIA_CONTABIL: the reasons of the last failed posting.
void registraInconsistencia(SqliteConnection& conn, const Inconsistencia& item);
std::vector<Inconsistencia> inconsistenciasPendentes(SqliteConnection& conn);
void zeraInconsistencias(SqliteConnection& conn);

// Rows of an Oracle statement, values bound to its parameters in order of first use.
std::vector<std::vector<db::Value>> queryRows(db::Connection& conn, const std::string& sql,
                                              const std::vector<db::Value>& params = {});

// Session keys of the packages' state.
inline constexpr const char* kSessionEmpresa = "PKG_VELTA.EMPRESA";
inline constexpr const char* kSessionInconsistencias = "PKG_INCONSISTENCIA_CONTABIL.PENDENTES";

}  // namespace server
