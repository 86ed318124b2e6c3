#include "server/erp/postgres/ServerDatabase.h"

#include <libpq-fe.h>

#include "db/Database.h"
#include "db/DatabaseError.h"
#include "server/erp/RoutinesRole.h"
#include "server/erp/postgres/ServerInconsistencias.h"
#include "server/erp/postgres/ServerSchema.h"

namespace server {

namespace {

void registerServerRoutines(PgConnection& conn) {
    auto pendentes = std::make_shared<InconsistenciasDaSessao>();
    conn.setErrorObserver([pendentes](const PgServerError& e) { pendentes->erroDoServidor(e.detail); });
    conn.registerProcedure("VELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", {},
                           [pendentes](PgConnection& c, std::vector<db::Value>&) { pendentes->grava(c); });
    conn.registerProcedure("VELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", {},
                           [pendentes](PgConnection&, std::vector<db::Value>&) { pendentes->zera(); });
    // The password travels bound, never in a statement text that a log could keep.
    conn.setRoleHandler([](PgConnection& c, const std::string& sql) {
        const std::optional<RoleCommand> comando = parseSetRole(sql);
        if (!comando)
            throw db::DatabaseError("ORA-00922: missing or invalid option", 922);
        const std::string chamada = "BEGIN VELTA.SET_ROLE(:P_ROLE, :P_SENHA); END;";
        auto st = c.prepare(chamada, db::parseParams(chamada));
        st->bind(0, comando->role.empty() ? db::Value() : db::Value(comando->role));
        st->bind(1, comando->identified ? db::Value(comando->password) : db::Value());
        return st;
    });
}

}  // namespace

bool conninfoHasPassword(const std::string& conninfo) {
    char* erro = nullptr;
    PQconninfoOption* opcoes = PQconninfoParse(conninfo.c_str(), &erro);
    PQfreemem(erro);
    if (!opcoes)
        return false;
    bool tem = false;
    for (PQconninfoOption* o = opcoes; o->keyword; ++o)
        if (std::string(o->keyword) == "password" && o->val && *o->val)
            tem = true;
    PQconninfoFree(opcoes);
    return tem;
}

bool serverHasSchema(PgConnection& conn) {
    return conn.scalar("SELECT COUNT(1) FROM pg_catalog.pg_tables WHERE schemaname = 'velta_fin' "
                       "AND tablename = 'bordero'")
               .asInt() > 0;
}

std::unique_ptr<PgConnection> openServerDatabase(const std::string& conninfo, const PgConnection::Options& options) {
    PgConnection::Options sessao = options;
    auto conn = PgConnection::open(conninfo, sessao);
    if (!serverHasSchema(*conn))
        throw db::DatabaseError("O banco de dados \"" + conn->database() +
                                "\" do servidor não tem as tabelas do sistema. Crie-as com: velta-host init "
                                "--server ENDEREÇO");
    conn->execNative(serverSessionSql());
    registerServerRoutines(*conn);
    return conn;
}

void createServerDatabase(const std::string& conninfo, const std::function<void(PgConnection&)>& fill) {
    auto conn = PgConnection::open(conninfo);
    const long long tabelas =
        conn->scalar("SELECT COUNT(1) FROM pg_catalog.pg_class C JOIN pg_catalog.pg_namespace N ON N.oid = "
                     "C.relnamespace WHERE C.relkind IN ('r', 'p', 'v', 'm', 'S') AND N.nspname NOT IN "
                     "('pg_catalog', 'information_schema') AND N.nspname NOT LIKE 'pg_toast%' AND NOT EXISTS "
                     "(SELECT 1 FROM pg_catalog.pg_depend D WHERE D.objid = C.oid AND D.deptype = 'e')")
            .asInt();
    if (tabelas > 0)
        throw db::DatabaseError("O banco de dados \"" + conn->database() + "\" do servidor não está vazio (" +
                                std::to_string(tabelas) +
                                " tabelas, visões ou sequências): as tabelas do sistema só são criadas num banco vazio.");
    // DDL is transactional on the server: schema and rows commit together or not at all.
    db::Transaction transacao(*conn);
    createServerSchema([&conn](const std::string& sql) { conn->execNative(sql); });
    if (fill) {
        conn->execNative(serverSessionSql());
        registerServerRoutines(*conn);
        fill(*conn);
    }
    transacao.commit();
}

}  // namespace server
