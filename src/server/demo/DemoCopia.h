// The rows of an embedded database carried into another database of the same schema (a server), so the
// demonstration data is built once, by one generator, for every engine.
#pragma once

#include <functional>
#include <string>

#include "db/Driver.h"

namespace server {

class SqliteConnection;

struct SequenciaCopiada {
    std::string dono;  // schema that owns it (VELTA_FIN, ...)
    std::string nome;
    long long ultimo = 0;  // the last value handed out in the source
};

// Copies every ERP table's rows of `origem` into `destino`, whose tables hold no rows but those the
// schema itself writes (a table the target already fills must hold as many rows as the source's).
// Parents before children, and in a table that refers to itself, parents first. Each sequence is then
// set through ajustaSequencia (how is the target engine's business). One transaction on the target.
void copiaDados(SqliteConnection& origem, db::Connection& destino,
                const std::function<void(const SequenciaCopiada&)>& ajustaSequencia);

}  // namespace server
