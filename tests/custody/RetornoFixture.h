// A fresh database with a small custody fixture, the host's alias and the library's session bound to
// it, and the host's return register and detail form on it.
//
// Account 1: Bradesco 237, agency 3391, account 12345 (custody). Batch 1 (sent) holds items 11-14 for
// checks 1-4; batch 2 holds item 23, check 3 again. Return 7 already confirmed item 14. Return 8, on
// account 1 and without a file yet, is the one the tests process. Check 5 is in no batch.
// The files tests/fixtures/retorno_*.txt are written against these rows.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "custody/U_RetornoCustodiaChequeBradesco.h"
#include "db/Database.h"
#include "db/Query.h"
#include "hostforms/U_RetornoCustodiaCheque.h"
#include "hostforms/U_RetornoCustodiaChequeDetalhe.h"
#include "server/engine/SqliteConnection.h"
#include "support/ErpDb.h"
#include "server/erp/Routines.h"
#include "server/erp/Schema.h"

namespace retorno_test {

using Ids = std::vector<long long>;

inline QString fixture(const char* name) {
    return QStringLiteral(VELTA_FIXTURES "/") + QString::fromUtf8(name);
}

class Ambiente {
public:
    Ambiente() {
        // Rows in the embedded engine's own SQL (several rows an insert, names without schemas).
        auto e = server::SqliteConnection::open(":memory:");
        server::createSchema(*e);
        conn = std::move(e);
        testsupport::embedded(*conn)->execNative(R"(
INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Alfa Indústria Ltda'), (2, 'Beta Ltda');
INSERT INTO BANCO (CODIGO_BANCO, NOME) VALUES (237, 'BANCO BRADESCO S.A.');
INSERT INTO AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, NOME) VALUES (1, 237, 3391, 'Centro'),
  (2, 237, 512, 'Paulista');
INSERT INTO CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME,
  CODIGO_EMPRESA, ATIVA, CODIGO_EMPRESA_CUSTODIA, CODIGO_FILIAL_CUSTODIA, REMESSA_CUSTODIA_CHEQUE)
  VALUES (1, 1, 12345, 'X', 'Bradesco Custódia', 1, 'S', 4321, 12, 1),
         (2, 2, 12345, '3', 'Bradesco Paulista', 1, 'S', NULL, NULL, 0),
         (3, 2, 54321, '1', 'Bradesco Beta', 2, 'S', 555, 1, 1);
INSERT INTO CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, CODIGO_EMPRESA, NOME_EMITENTE, CODIGO_BANCO, CODIGO_AGENCIA,
  NUMERO_CONTA, NUMERO_CHEQUE, CODIGO_BARRA, VALOR, DATA, VENCIMENTO) VALUES
  (1, 1, 'Delta Comércio Ltda', 341, 1500, '12345', 101, '341150020180001015900000123453', 1234.56, 45350, 45381),
  (2, 1, 'Maria Souza', 104, 20, '99887', 202, '104002070110002025400000998871', 100.0, 45351, 45395),
  (3, 1, 'José Avulso', 1, 3000, '5544', 303, '001300030180003037200000055446', 0.5, 45352, 45413),
  (4, 1, 'Delta Comércio Ltda', 237, 1234, '11111', 404, '237123400410004045800000111112', 10.0, 45353, 45384),
  (5, 1, 'Ana Lima', 399, 1, '77777', 999, '399000110180009995100000777771', 7.77, 45353, 45384);
INSERT INTO CUSTODIA_CHEQUE (ID_CUSTODIA_CHEQUE, CODIGO_EMPRESA, DATA, SEQUENCIAL_CONTA_CORRENTE, SITUACAO,
  ARQUIVO, DATA_ENVIO, USUARIO_ENVIO) VALUES
  (1, 1, 45620, 1, 'E', 'CC251101.REM', 45620.7, 'OPERADOR'),
  (2, 1, 45621, 1, 'E', 'CC261101.REM', 45621.7, 'OPERADOR');
INSERT INTO CUSTODIA_CHEQUE_ITEM (ID_CUSTODIA_CHEQUE_ITEM, ID_CUSTODIA_CHEQUE, SEQUENCIAL_CHEQUE_PRE, RETORNO)
  VALUES (11, 1, 1, NULL), (12, 1, 2, NULL), (13, 1, 3, 'R'), (14, 1, 4, 'O'), (23, 2, 3, NULL);
INSERT INTO CUSTODIA_CHEQUE_RETORNO (ID_CUSTODIA_CHEQUE_RETORNO, SEQUENCIAL_CONTA_CORRENTE, DATA, USUARIO,
  CODIGO_EMPRESA, NOME_ARQUIVO) VALUES (7, 1, 45622, 'OPERADOR', 1, '/retornos/CR221101.RET'),
  (8, 1, 45623, 'OPERADOR', 1, NULL);
INSERT INTO CUSTODIA_CHEQUE_RETORNO_ITEM (ID_CUSTODIA_RETORNO_ITEM, ID_CUSTODIA_CHEQUE_RETORNO,
  ID_CUSTODIA_CHEQUE_ITEM) VALUES (1, 7, 14);
UPDATE SEQUENCE_VALUES SET LAST_VALUE = 100 WHERE NAME = 'SQ_CUSTODIA_RETORNO_ITEM';
UPDATE SEQUENCE_VALUES SET LAST_VALUE = 8 WHERE NAME = 'SQ_CUSTODIA_CHEQUE_RETORNO';
)");
        host = std::make_unique<db::Database>("Velta_Host");
        host->bindHandle(conn.get());
        sessao = std::make_unique<db::Database>("Data_Base");
        sessao->bindHandle(conn.get());
        registro = std::make_unique<TF_RetornoCustodiaCheque>();
        registro->AbreRetornos();
    }
    ~Ambiente() {
        registro.reset();
        sessao.reset();
        host.reset();
        conn.reset();
    }

    TF_RetornoCustodiaChequeDetalhe& detalhe() { return *registro->F_RetornoCustodiaChequeDetalhe; }
    db::Query& cabecalho() { return registro->Q_MainTable; }

    // Return 8 as the host hands it over: the file typed and posted, the detail form on it.
    TF_RetornoCustodiaChequeDetalhe& naMao(const QString& arquivo) {
        EXPECT_TRUE(registro->selectReturn(8));
        cabecalho().edit();
        cabecalho().field("NOME_ARQUIVO").setAsString(arquivo.toStdString());
        cabecalho().post();
        detalhe().MainTable = &cabecalho();
        detalhe().AbreItens();
        return detalhe();
    }
    // The routine inside the host's transaction, committed when it returns.
    void importa(const QString& arquivo) {
        TF_RetornoCustodiaChequeDetalhe& f = naMao(arquivo);
        db::Transaction transacao(*host);
        LeRetornoCustodia(f);
        transacao.commit();
    }

    // Custody items confirmed by a return, as stored.
    Ids itensDoRetorno(int retorno = 8) {
        Ids out;
        for (const auto& row :
             server::queryRows(*conn,
                               "SELECT ID_CUSTODIA_CHEQUE_ITEM FROM VELTA_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM "
                               "WHERE ID_CUSTODIA_CHEQUE_RETORNO = :1 ORDER BY ID_CUSTODIA_CHEQUE_ITEM",
                               {retorno}))
            out.push_back(row[0].asInt());
        return out;
    }
    long long contagem(const std::string& sql) { return conn->scalar(sql).asInt(); }

    std::unique_ptr<db::Connection> conn;
    std::unique_ptr<db::Database> host;    // the host's alias
    std::unique_ptr<db::Database> sessao;  // the library's session, as DBSync leaves it
    std::unique_ptr<TF_RetornoCustodiaCheque> registro;
};

}  // namespace retorno_test
