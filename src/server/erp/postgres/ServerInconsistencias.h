// PKG_INCONSISTENCIA_CONTABIL on a server connection. The reasons of a refused posting must outlive the
// rollback of the refused action, which nothing on the server does: the server's routine hands them
// over in its error's DETAIL and this keeps them on the client, one per connection. The connection
// feeds it every server error and runs ZERA_INCONSISTENCIA and GRAVA_INCONSISTENCIA as zera and grava.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/Driver.h"
#include "server/erp/Routines.h"

namespace server {

// "VELTA_INCONSISTENCIAS:" and a JSON array of {codigoEmpresa, data (ISO timestamp), chave, especie,
// documento, descricao}. nullopt for any other detail.
inline constexpr const char* kDetalheInconsistencias = "VELTA_INCONSISTENCIAS:";
std::optional<std::vector<Inconsistencia>> inconsistenciasDoDetalhe(const std::string& detail);

class InconsistenciasDaSessao {
public:
    // A server error's DETAIL: the movement's routine refused with these reasons (none when it refused for
    // another cause, as the embedded routine clears them when it starts). Other details change nothing.
    void erroDoServidor(const std::string& detail);
    void zera();
    // Writes the pending reasons to VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO on conn, as the embedded
    // routine does; they stay pending.
    void grava(db::Connection& conn) const;
    const std::vector<Inconsistencia>& pendentes() const { return pendentes_; }

private:
    std::vector<Inconsistencia> pendentes_;
};

}  // namespace server
