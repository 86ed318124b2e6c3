// VELTA: the session's company, the user's permissions and the session's national settings.
#include <algorithm>
#include <cctype>

#include "db/DatabaseError.h"
#include "db/SqlParams.h"
#include "db/Text.h"
#include "server/engine/OracleFunctions.h"
#include "server/engine/SqliteConnection.h"
#include "server/erp/Routines.h"

namespace server {

namespace {

db::Value permissao(SqliteConnection& conn, const char* column) {
    // The column name is one of three constants, never input.
    return conn.scalar(
        std::string("SELECT ") + column + " FROM VELTA.PERMISSAO_USUARIO WHERE UPPER(USUARIO) = :1",
        {db::upperAscii(conn.user())});
}

db::Value permissaoEmpresa(SqliteConnection& conn, const db::Value& codigo) {
    if (codigo.isNull())
        return 0;
    // One statement: the register asks it for every row it lists. A user without rows may work with
    // every company.
    return conn.scalar("SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM VELTA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1) "
                       "THEN 0 "
                       "WHEN NOT EXISTS (SELECT 1 FROM VELTA.USUARIO_EMPRESA WHERE UPPER(USUARIO) = :2) THEN 1 "
                       "WHEN EXISTS (SELECT 1 FROM VELTA.USUARIO_EMPRESA WHERE UPPER(USUARIO) = :2 "
                       "AND CODIGO_EMPRESA = :1) THEN 1 ELSE 0 END FROM DUAL",
                       {codigo, db::upperAscii(conn.user())});
}

}  // namespace

std::vector<std::vector<db::Value>> queryRows(db::Connection& conn, const std::string& sql,
                                              const std::vector<db::Value>& params) {
    db::SqlParams p = db::parseParams(sql);
    auto st = conn.prepare(sql, p);
    for (std::size_t i = 0; i < p.names.size(); ++i)
        st->bind(static_cast<int>(i), i < params.size() ? params[i] : db::Value());
    st->execute();
    std::vector<std::vector<db::Value>> rows;
    while (st->next()) {
        std::vector<db::Value> row;
        row.reserve(st->columnCount());
        for (int c = 0; c < st->columnCount(); ++c)
            row.push_back(st->value(c));
        rows.push_back(std::move(row));
    }
    return rows;
}

void registerVeltaRoutines(SqliteConnection& conn) {
    using db::FieldType;

    conn.registerProcedure("VELTA.PKG_VELTA.SET_EMPRESA", {{"P_CODIGO_EMPRESA", false, FieldType::Number}},
                           [](SqliteConnection& c, std::vector<db::Value>& args) {
                               const db::Value& v = args.at(0);
                               c.setSessionValue(kSessionEmpresa,
                                                 v.isNull() ? db::Value() : db::Value(v.asInt()));
                           });
    conn.registerFunction(
        "VELTA.PKG_VELTA.GET_EMPRESA", 0,
        [](SqliteConnection& c, const std::vector<db::Value>&) { return c.sessionValue(kSessionEmpresa); });
    conn.registerFunction(
        "VELTA.PKG_VELTA.GET_NO_INSERT", 0,
        [](SqliteConnection& c, const std::vector<db::Value>&) { return permissao(c, "NO_INSERT"); });
    conn.registerFunction(
        "VELTA.PKG_VELTA.GET_NO_UPDATE", 0,
        [](SqliteConnection& c, const std::vector<db::Value>&) { return permissao(c, "NO_UPDATE"); });
    conn.registerFunction(
        "VELTA.PKG_VELTA.GET_NO_DELETE", 0,
        [](SqliteConnection& c, const std::vector<db::Value>&) { return permissao(c, "NO_DELETE"); });
    conn.registerFunction("VELTA.PERMISSAO_EMPRESA", 1,
                          [](SqliteConnection& c, const std::vector<db::Value>& args) {
                              return permissaoEmpresa(c, args.at(0));
                          });
    conn.registerProcedure("VELTA.SET_NLS_PARAMETERS", {}, [](SqliteConnection& c, std::vector<db::Value>&) {
        // Brazilian conventions: decimal comma, group point, day/month/year dates.
        c.setSessionValue("NLS_LANGUAGE", "BRAZILIAN PORTUGUESE");
        c.setSessionValue("NLS_TERRITORY", "BRAZIL");
        c.setSessionValue(kNlsDateLanguage, "BRAZILIAN PORTUGUESE");
        c.setSessionValue(kNlsNumericCharacters, ",.");
        c.setSessionValue(kNlsDateFormat, "DD/MM/YYYY");
    });
    conn.registerFunction("VELTA.PKG_ERRO.MENSAGEM_ERRO", 1,
                          [](SqliteConnection&, const std::vector<db::Value>& args) -> db::Value {
                              const db::Value& v = args.at(0);
                              if (v.isNull())
                                  return db::Value();
                              return mensagemErro(v.asString());
                          });
}

}  // namespace server
