// The bordero fixture: companies, accounts, products and borderos the register's tests share, with
// the register and the search dialogs created as the library creates them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "bordero/U_Bordero.h"
#include "bordero/U_Bordero_Detalhe.h"
#include "db/Abort.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal5.h"
#include "support/SessionDb.h"

namespace testsupport {

// Companies: 1 releases credit from 01/01/2026, 2 does not, 3 has no parameters. Accounts: 1 bank 237
// of company 1, 2 bank 341 of company 1, 3 bank 237 of company 2. Products of account 1 start on
// 01/12, 15/12 and 20/12/2026. History 2 generates movements by itself. Accounting account 1.1 has a
// child 1.1.01. Bordero 50 (company 1) had a remittance generated from it; 51 is free; 60 belongs to
// company 3 and holds title 2.
class BorderoTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        for (const char* sql : {
                 "INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Alfa Ltda')",
                 "INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'Beta S.A.')",
                 "INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'Gama ME')",
                 "INSERT INTO VELTA_FIN.PARAMETROS (CODIGO_EMPRESA, GERA_MOVIMENTOBANC_LIB_CREDITO, "
                 "DATA_INCIO_MOVI_LIB_CREDITO) VALUES (1, 1, TO_DATE('01/01/2026','DD/MM/YYYY'))",
                 "INSERT INTO VELTA_FIN.PARAMETROS (CODIGO_EMPRESA, GERA_MOVIMENTOBANC_LIB_CREDITO) VALUES (2, 0)",
                 "INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'BRADESCO')",
                 "INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (341, 'ITAU')",
                 "INSERT INTO VELTA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, NOME) "
                 "VALUES (1, 237, '3391', 'Centro')",
                 "INSERT INTO VELTA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, NOME) "
                 "VALUES (2, 341, '0745', 'Paulista')",
                 "INSERT INTO VELTA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, "
                 "NUMERO_CONTA, NOME, CODIGO_EMPRESA, ATIVA) VALUES (1, 1, '12345', 'Alfa Bradesco', 1, 'S')",
                 "INSERT INTO VELTA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, "
                 "NUMERO_CONTA, NOME, CODIGO_EMPRESA, ATIVA) VALUES (2, 2, '56789', 'Alfa Itau', 1, 'S')",
                 "INSERT INTO VELTA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, "
                 "NUMERO_CONTA, NOME, CODIGO_EMPRESA, ATIVA) VALUES (3, 1, '22334', 'Beta Bradesco', 2, 'S')",
                 "INSERT INTO VELTA_FIN.CARTEIRA (CODIGO_CARTEIRA, DESCRICAO) VALUES (1, 'Descontada')",
                 "INSERT INTO VELTA_FIN.FACTORING (CODIGO_FACTORING, RAZAO_SOCIAL) VALUES (1, 'Fomento')",
                 "INSERT INTO VELTA_FIN.PRODUTO_FINANCEIRO (ID_PRODUTO_FINANCEIRO, DESCRICAO, OPERACAO, "
                 "CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, INICIO_VIGENCIA) VALUES (1, 'Desconto', 'DD', 237, 1, "
                 "TO_DATE('01/12/2026','DD/MM/YYYY'))",
                 "INSERT INTO VELTA_FIN.PRODUTO_FINANCEIRO (ID_PRODUTO_FINANCEIRO, DESCRICAO, OPERACAO, "
                 "CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, INICIO_VIGENCIA) VALUES (2, 'Tabela nova', 'DD', 237, "
                 "1, TO_DATE('15/12/2026','DD/MM/YYYY'))",
                 "INSERT INTO VELTA_FIN.PRODUTO_FINANCEIRO (ID_PRODUTO_FINANCEIRO, DESCRICAO, OPERACAO, "
                 "CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, INICIO_VIGENCIA) VALUES (3, 'Futura', 'DD', 237, 1, "
                 "TO_DATE('20/12/2026','DD/MM/YYYY'))",
                 "INSERT INTO VELTA_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, "
                 "GERAR_MOVIMENTO_BANCARIO) VALUES (1, 'Credito de bordero', 0)",
                 "INSERT INTO VELTA_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, "
                 "GERAR_MOVIMENTO_BANCARIO) VALUES (2, 'Tarifa automatica', 1)",
                 "INSERT INTO VELTA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO) "
                 "VALUES (10, 1, '1.1', 'Disponivel')",
                 "INSERT INTO VELTA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, "
                 "CODIGO_CONTA_PAI) VALUES (11, 1, '1.1.01', 'Bancos', 10)",
                 "INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, CODIGO_CARTEIRA, CODIGO_BANCO, "
                 "SEQUENCIAL_CONTA_CORRENTE, ID_PRODUTO_FINANCEIRO, DATA, VALOR_BRUTO) VALUES (50, 1, 1, 237, 1, 1, "
                 "TO_DATE('10/12/2026','DD/MM/YYYY'), 1234.5)",
                 "INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, CODIGO_CARTEIRA, "
                 "CODIGO_FACTORING) VALUES (51, 1, 1, 1)",
                 "INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, CODIGO_CARTEIRA, "
                 "CODIGO_FACTORING) VALUES (60, 3, 1, 1)",
                 "INSERT INTO VELTA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, TIPO_PESSOA) VALUES (1, 'Sacado', 'J')",
                 "INSERT INTO VELTA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_EMPRESA, "
                 "CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, "
                 "SEQUENCIAL_BORDERO) VALUES (1, '100-1', 1, 1, 1, 'DM', TO_DATE('01/12/2026','DD/MM/YYYY'), "
                 "TO_DATE('10/01/2027','DD/MM/YYYY'), 1234.5, 50)",
                 "INSERT INTO VELTA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_EMPRESA, "
                 "CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, "
                 "SEQUENCIAL_BORDERO) VALUES (2, '300-1', 3, 3, 1, 'DM', TO_DATE('01/12/2026','DD/MM/YYYY'), "
                 "TO_DATE('10/01/2027','DD/MM/YYYY'), 75.25, 60)",
                 "INSERT INTO VELTA_FIN.REMESSA (SEQUENCIAL_REMESSA, NUMERO_REMESSA, DATA, CODIGO_BANCO, "
                 "CODIGO_EMPRESA) VALUES (7, 1500, TO_DATE('11/12/2026 14:30','DD/MM/YYYY HH24:MI'), 237, 1)",
                 "INSERT INTO VELTA_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO) VALUES (1, 'Registro')",
                 "INSERT INTO VELTA_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_TITULO, SEQUENCIAL_TITULO_RECEBER, "
                 "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_REMESSA, SEQUENCIAL_BORDERO, DATA_CRIACAO) "
                 "VALUES (1, 1, 1, 7, 50, TO_DATE('11/12/2026','DD/MM/YYYY'))",
                 "BEGIN VELTA.PKG_VELTA.SET_EMPRESA(1); END;",
             })
            exec(sql);
        pesquisa1 = std::make_unique<TF_PesquisaGlobal>();
        pesquisa5 = std::make_unique<TF_PesquisaGlobal5>();
        F_PesquisaGlobal = pesquisa1.get();
        F_PesquisaGlobal5 = pesquisa5.get();
        form = std::make_unique<TF_Bordero>();
        F_Bordero = form.get();
        form->FormShow(form.get());
    }
    void TearDown() override {
        form.reset();
        F_PesquisaGlobal = nullptr;
        F_PesquisaGlobal5 = nullptr;
        pesquisa1.reset();
        pesquisa5.reset();
        SessionTest::TearDown();
    }

    TF_Bordero_Detalhe& detalhe() { return *form->F_Bordero_Detalhe; }

    // A new bordero through the hidden detail, as a script creates one: the entity, the fields, Grava.
    // False when the posting rules refused it.
    bool novo(bool banco, const std::function<void(TF_Bordero_Detalhe&, db::Query&)>& campos) {
        TF_Bordero_Detalhe& d = detalhe();
        d.RoteiroModal = [&] {
            (banco ? d.RadioButton2 : d.RadioButton3)->Click();
            campos(d, form->Q_Bordero);
            chaveNova = form->Q_Bordero.field("SEQUENCIAL_BORDERO").asInteger();
            d.Grava();
        };
        try {
            form->B_NovoClick();
        } catch (const db::Abort&) {
            form->Q_Bordero.cancel();
            return false;
        }
        return true;
    }

    // An open, approved title of company 1 (key, number "T<key>", due 15/01/2027) in the bordero.
    static std::string titulo(int chave, int bordero, const char* valor) {
        return "INSERT INTO VELTA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_EMPRESA, "
               "CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, "
               "SEQUENCIAL_BORDERO) VALUES (" +
               std::to_string(chave) + ", 'T" + std::to_string(chave) +
               "', 1, 1, 1, 'DM', TO_DATE('01/12/2026','DD/MM/YYYY'), TO_DATE('15/01/2027','DD/MM/YYYY'), " + valor +
               ", " + std::to_string(bordero) + ")";
    }

    // Opens the bordero (of any company) in the detail as Alterar does, runs the script on it, then
    // closes it without saving more.
    void naTela(std::int64_t bordero, const std::function<void(TF_Bordero_Detalhe&, db::Query&)>& roteiro) {
        form->EscolheEmpresa(0);
        ASSERT_TRUE(form->Q_Bordero.locate("SEQUENCIAL_BORDERO", db::Value(bordero)));
        TF_Bordero_Detalhe& d = detalhe();
        d.RoteiroModal = [&] {
            roteiro(d, form->Q_Bordero);
            d.Cancela();
        };
        form->B_AlteraClick();
    }
    void naTela(std::int64_t bordero, const std::function<void(TF_Bordero_Detalhe&)>& roteiro) {
        naTela(bordero, [&](TF_Bordero_Detalhe& d, db::Query&) { roteiro(d); });
    }

    // Columns of the bordero novo() created last.
    std::string ultimo(const std::string& colunas) {
        return scalar("SELECT " + colunas + " FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = :1",
                      {db::Value(chaveNova)})
            .asString();
    }

    std::unique_ptr<TF_PesquisaGlobal> pesquisa1;
    std::unique_ptr<TF_PesquisaGlobal5> pesquisa5;
    std::unique_ptr<TF_Bordero> form;
    std::int64_t chaveNova = 0;  // of the last bordero novo() created
};

}  // namespace testsupport
