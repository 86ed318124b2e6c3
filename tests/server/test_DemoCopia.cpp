#include <gtest/gtest.h>

#include <algorithm>

#include "SchemaTestSupport.h"
#include "server/demo/DemoCopia.h"
#include "server/demo/DemoData.h"

using namespace schema_test;

namespace {

// Every row of every table (not the session's), as text, table by table: what two databases must share.
std::string conteudo(server::SqliteConnection& conn) {
    std::string out;
    server::NativeStatement tabelas(conn.handle(),
                                    "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                    "AND name <> 'VELTA_SESSION' ORDER BY name");
    while (tabelas.step()) {
        const std::string t = tabelas.text(0);
        server::NativeStatement linhas(conn.handle(), "SELECT * FROM \"" + t + "\"");
        std::vector<std::string> texto;
        while (linhas.step()) {
            std::string linha;
            for (int i = 0; i < linhas.columns(); ++i)
                linha += linhas.text(i) + "|";
            texto.push_back(linha + "\n");
        }
        std::sort(texto.begin(), texto.end());
        out += "== " + t + "\n";
        for (const std::string& l : texto)
            out += l;
    }
    return out;
}

void ajustaNoEmbutido(server::SqliteConnection& destino, const server::SequenciaCopiada& s) {
    server::NativeStatement(destino.handle(), "UPDATE SEQUENCE_VALUES SET LAST_VALUE = ?1 WHERE NAME = ?2")
        .run(s.ultimo, s.nome);
}

TEST(DemoCopia, CarriesEveryRowAndSequenceParentsFirst) {
    auto origem = freshDatabase();
    server::fillDemoData(*origem, 1);
    auto destino = freshDatabase();
    // Foreign keys are checked row by row: a child before its parent would be refused. The first account
    // stored now belongs to one stored after it.
    origem->exec("INSERT INTO VELTA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO) "
                 "VALUES (999999, 1, '9', 'Grupo novo')");
    origem->exec("UPDATE VELTA_FIS.CONTA_CONTABIL SET CODIGO_CONTA_PAI = 999999 WHERE ROWID = "
                 "(SELECT MIN(ROWID) FROM VELTA_FIS.CONTA_CONTABIL)");
    server::copiaDados(*origem, *destino,
                       [&](const server::SequenciaCopiada& s) { ajustaNoEmbutido(*destino, s); });
    EXPECT_EQ(conteudo(*destino), conteudo(*origem));
    EXPECT_EQ(destino->scalar("SELECT VELTA_FIN.SQ_BORDERO.NEXTVAL FROM DUAL").asInt(),
              origem->scalar("SELECT VELTA_FIN.SQ_BORDERO.NEXTVAL FROM DUAL").asInt());
}

TEST(DemoCopia, RefusesATargetThatHoldsOtherDataAndWritesNothing) {
    auto origem = freshDatabase();
    server::fillDemoData(*origem, 1);
    auto destino = freshDatabase();
    // A holiday of its own, in a table the copy reaches after writing others.
    destino->exec("INSERT INTO VELTA_FIS.FERIADO (DATA, DESCRICAO) VALUES (TO_DATE('03/01/2031', 'DD/MM/YYYY'), 'Local')");
    const std::string antes = conteudo(*destino);
    EXPECT_THROW(server::copiaDados(*origem, *destino, [](const server::SequenciaCopiada&) {}), db::DatabaseError);
    EXPECT_EQ(conteudo(*destino), antes);
}

}  // namespace
