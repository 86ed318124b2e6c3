// VELTA_FIS: the chart of accounts and the inconsistencies of a refused online posting.
#include <sstream>

#include "db/DatabaseError.h"
#include "server/engine/SqliteConnection.h"
#include "server/erp/Routines.h"

namespace server {

namespace {

// The reasons live in the session as text: one record a line, fields split by a unit
// separator (neither character can come from the reasons, which are built here).
constexpr char kField = '\x1f';
constexpr char kRecord = '\x1e';

std::string clean(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c == kField || c == kRecord)
            c = ' ';
    return out;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

std::string serialize(const Inconsistencia& i) {
    std::ostringstream out;
    out.precision(17);
    out << i.codigoEmpresa << kField << i.data << kField << i.chave << kField << clean(i.especie) << kField
        << clean(i.documento) << kField << clean(i.descricao);
    return out.str();
}

}  // namespace

void registraInconsistencia(SqliteConnection& conn, const Inconsistencia& item) {
    db::Value cur = conn.sessionValue(kSessionInconsistencias);
    std::string text = cur.isNull() ? "" : cur.asString();
    if (!text.empty())
        text += kRecord;
    text += serialize(item);
    conn.setSessionValue(kSessionInconsistencias, text);
}

std::vector<Inconsistencia> inconsistenciasPendentes(SqliteConnection& conn) {
    std::vector<Inconsistencia> list;
    db::Value cur = conn.sessionValue(kSessionInconsistencias);
    if (cur.isNull() || cur.asString().empty())
        return list;
    for (const std::string& rec : split(cur.asString(), kRecord)) {
        auto f = split(rec, kField);
        if (f.size() != 6)
            continue;
        Inconsistencia i;
        i.codigoEmpresa = std::stoi(f[0]);
        i.data = std::stod(f[1]);
        i.chave = std::stoll(f[2]);
        i.especie = f[3];
        i.documento = f[4];
        i.descricao = f[5];
        list.push_back(std::move(i));
    }
    return list;
}

void zeraInconsistencias(SqliteConnection& conn) {
    conn.setSessionValue(kSessionInconsistencias, db::Value());
}

void registerContabilRoutines(SqliteConnection& conn) {
    conn.registerFunction("VELTA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", 1,
                          [](SqliteConnection& c, const std::vector<db::Value>& args) -> db::Value {
                              if (args.at(0).isNull())
                                  return 0;
                              return c
                                  .scalar(
                                      "SELECT COUNT(1) FROM VELTA_FIS.CONTA_CONTABIL "
                                      "WHERE CODIGO_CONTA_PAI = :1",
                                      {args[0]})
                                  .asInt();
                          });
    conn.registerProcedure(
        "VELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", {},
        [](SqliteConnection& c, std::vector<db::Value>&) {
            for (const Inconsistencia& i : inconsistenciasPendentes(c)) {
                c.exec(
                    "INSERT INTO VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO (ID_INCONSISTENCIA, "
                    "CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO, USUARIO) "
                    "VALUES (VELTA_FIS.SQ_INCONSISTENCIA_CONTABIL.NEXTVAL, :1, :2, :3, :4, :5, :6, USER)",
                    {i.codigoEmpresa, db::DateTime{i.data}, i.chave, i.especie, i.documento, i.descricao});
            }
        });
    conn.registerProcedure("VELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", {},
                           [](SqliteConnection& c, std::vector<db::Value>&) { zeraInconsistencias(c); });
}

}  // namespace server
