// One table of cases pins every stored routine's answers, and it runs on both engines: on the embedded
// one through server::queryRows with the Oracle statement, on the server through raw libpq with the
// same statement as toServer gives it. The cases run in order over one small fixture.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "../SchemaTestSupport.h"
#include "PgTestSupport.h"
#include "server/engine/NativeStatement.h"
#include "server/erp/Routines.h"
#include "server/erp/RoutinesRole.h"

namespace {

// The password mixes case and holds a colon, a space and an apostrophe, so a role statement works
// only if the quoted text is carried through whole: not read as a bind name, not ended at the
// apostrophe, not folded to one case. The cases paste it between double quotes, so a new value
// must not contain a double quote.
constexpr const char* kSenha = "Pa:ss wo'rd!";

// Every fixture row, in Oracle SQL.
const char* const kFixture[] = {
    "INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'MATRIZ SAO PAULO')",
    "INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'FILIAL CURITIBA')",
    "INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'OUTRA EMPRESA')",
    "INSERT INTO VELTA_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (1, 2)",
    "INSERT INTO VELTA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('VELTA', 1)",
    "INSERT INTO VELTA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('VELTA', 2)",
    "INSERT INTO VELTA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('OUTRO', 3)",
    "INSERT INTO VELTA.PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('VELTA', 1, 0, "
    "NULL)",
    "INSERT INTO VELTA.PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('OUTRO', 0, 1, "
    "1)",
    "INSERT INTO VELTA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, "
    "CODIGO_CONTA_PAI) "
    "VALUES (100, 1, '1.1', 'DISPONIVEL', NULL)",
    "INSERT INTO VELTA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, "
    "CODIGO_CONTA_PAI) "
    "VALUES (101, 1, '1.1.01', 'BANCOS', 100)",
    "INSERT INTO VELTA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, "
    "CODIGO_CONTA_PAI) "
    "VALUES (102, 1, '1.1.02', 'CAIXA', 100)",
    "INSERT INTO VELTA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, "
    "CODIGO_CONTA_PAI) "
    "VALUES (200, 3, '2.1', 'FORNECEDORES', NULL)",
    "INSERT INTO VELTA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, "
    "CODIGO_CONTA_PAI) "
    "VALUES (300, 1, '3.1', 'RECEITAS FINANCEIRAS', NULL)",
    "INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'BANCO UM')",
    "INSERT INTO VELTA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, NOME) VALUES (1, 1, "
    "100, 'CENTRO')",
    "INSERT INTO VELTA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, "
    "NOME, "
    "CODIGO_EMPRESA, ATIVA, CODIGO_CONTA_CONTABIL) VALUES (10, 1, 12345, 'CONTA MOVIMENTO', 1, 'S', 101)",
    "INSERT INTO VELTA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, "
    "NOME, "
    "CODIGO_EMPRESA, ATIVA, CODIGO_CONTA_CONTABIL) VALUES (11, 1, 22222, 'CONTA ENCERRADA', 1, 'N', 101)",
    "INSERT INTO VELTA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, "
    "NOME, "
    "CODIGO_EMPRESA, ATIVA, CODIGO_CONTA_CONTABIL) VALUES (12, 1, 33333, 'CONTA DA OUTRA', 3, 'S', NULL)",
    "INSERT INTO VELTA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, "
    "NOME, "
    "CODIGO_EMPRESA, ATIVA, CODIGO_CONTA_CONTABIL) VALUES (13, 1, 44444, 'CONTA SEM CONTABIL', 1, 'S', NULL)",
    "INSERT INTO VELTA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, "
    "NOME, "
    "CODIGO_EMPRESA, ATIVA, CODIGO_CONTA_CONTABIL) VALUES (14, 1, 55555, 'CONTA DA FILIAL', 2, 'S', 101)",
    "INSERT INTO VELTA_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, "
    "GERAR_MOVIMENTO_BANCARIO) "
    "VALUES (5, 'LIBERACAO DE CREDITO', 0)",
    "INSERT INTO VELTA_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, "
    "GERAR_MOVIMENTO_BANCARIO) "
    "VALUES (6, 'TARIFA AUTOMATICA', 1)",
    "INSERT INTO VELTA_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO) VALUES (7, 'ADMINISTRATIVO')",
    "INSERT INTO VELTA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, TIPO_PESSOA) VALUES (7, 'MERCEARIA BOA "
    "VISTA LTDA', 'J')",
    // A title with partial settlements (one with a discount, one in the afternoon), one settled in full in
    // the evening, one whose settlements end a cent over its value.
    "INSERT INTO VELTA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_EMPRESA, "
    "CODIGO_EMPRESA_LOCAL, "
    "CODIGO_CLIENTE, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, DATA_BAIXA) VALUES (1, 'NF-1', 1, "
    "1, 7, 'DM', "
    "TO_DATE('01/11/2026', 'DD/MM/YYYY'), TO_DATE('01/01/2027', 'DD/MM/YYYY'), 1000, NULL)",
    "INSERT INTO VELTA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_EMPRESA, "
    "CODIGO_EMPRESA_LOCAL, "
    "CODIGO_CLIENTE, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, DATA_BAIXA) VALUES (2, 'NF-2', 1, "
    "1, 7, 'DM', "
    "TO_DATE('01/11/2026', 'DD/MM/YYYY'), TO_DATE('01/01/2027', 'DD/MM/YYYY'), 500, "
    "TO_DATE('10/12/2026 18:00:00', 'DD/MM/YYYY HH24:MI:SS'))",
    "INSERT INTO VELTA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_EMPRESA, "
    "CODIGO_EMPRESA_LOCAL, "
    "CODIGO_CLIENTE, CODIGO_ESPECIE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, DATA_BAIXA) VALUES (3, 'NF-3', 1, "
    "1, 7, 'DM', "
    "TO_DATE('01/11/2026', 'DD/MM/YYYY'), TO_DATE('01/01/2027', 'DD/MM/YYYY'), 100.10, NULL)",
    "INSERT INTO VELTA_FIN.BAIXA_TITULO_RECEBER (SEQUENCIAL_BAIXA, SEQUENCIAL_TITULO_RECEBER, DATA, VALOR, "
    "VALOR_DESCONTO) "
    "VALUES (1, 1, TO_DATE('05/12/2026', 'DD/MM/YYYY'), 400, NULL)",
    "INSERT INTO VELTA_FIN.BAIXA_TITULO_RECEBER (SEQUENCIAL_BAIXA, SEQUENCIAL_TITULO_RECEBER, DATA, VALOR, "
    "VALOR_DESCONTO) "
    "VALUES (2, 1, TO_DATE('20/12/2026 15:00:00', 'DD/MM/YYYY HH24:MI:SS'), 150, 10)",
    "INSERT INTO VELTA_FIN.BAIXA_TITULO_RECEBER (SEQUENCIAL_BAIXA, SEQUENCIAL_TITULO_RECEBER, DATA, VALOR, "
    "VALOR_DESCONTO) "
    "VALUES (3, 2, TO_DATE('10/12/2026', 'DD/MM/YYYY'), 500, NULL)",
    "INSERT INTO VELTA_FIN.BAIXA_TITULO_RECEBER (SEQUENCIAL_BAIXA, SEQUENCIAL_TITULO_RECEBER, DATA, VALOR, "
    "VALOR_DESCONTO) "
    "VALUES (4, 3, TO_DATE('01/12/2026', 'DD/MM/YYYY'), 33.37, NULL)",
    "INSERT INTO VELTA_FIN.BAIXA_TITULO_RECEBER (SEQUENCIAL_BAIXA, SEQUENCIAL_TITULO_RECEBER, DATA, VALOR, "
    "VALOR_DESCONTO) "
    "VALUES (5, 3, TO_DATE('02/12/2026', 'DD/MM/YYYY'), 33.37, NULL)",
    "INSERT INTO VELTA_FIN.BAIXA_TITULO_RECEBER (SEQUENCIAL_BAIXA, SEQUENCIAL_TITULO_RECEBER, DATA, VALOR, "
    "VALOR_DESCONTO) "
    "VALUES (6, 3, TO_DATE('03/12/2026', 'DD/MM/YYYY'), 33.37, NULL)",
    "INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA) VALUES (1, 1)",
    "INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA) VALUES (2, 1)",
    "INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA) VALUES (3, 2)",
    "INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA) VALUES (4, 1)",
    "INSERT INTO VELTA_FIS.FERIADO_EMPRESA (CODIGO_EMPRESA, DATA, DESCRICAO) "
    "VALUES (1, TO_DATE('25/01/2027', 'DD/MM/YYYY'), 'ANIVERSARIO DA CIDADE')",
};

// The bank movement statement: bordero, company, account, history, accounting account, cost object, the
// movement's key (out), date, net.
std::string gera(const std::string& args) {
    // The arguments are pasted as SQL text, so a caller can write NULL or a whole TO_DATE
    // expression in a position. The seventh stands for the output key and is given as NULL. The
    // block hands that key to no one, which is why the cases look for the result afterwards with
    // kMovimento and kLancamentos.
    return std::string("BEGIN VELTA_FIN.PKG_BORDERO.GERA_MOVIMENTO_BANCARIO(") + args + "); END;";
}
// Gives midnight of the day: "15/12/2026" becomes TO_DATE('15/12/2026', 'DD/MM/YYYY'). A case that
// needs a time of day writes its own TO_DATE with a longer mask.
std::string dia(const std::string& ddmmyyyy) {
    return std::string("TO_DATE('") + ddmmyyyy + "', 'DD/MM/YYYY')";
}
// The due date comes before the start date. The start day is not counted: from Monday 14/12/2026
// to Friday 18/12/2026 gives 4. A due date on Saturday 19/12 moves to Monday 21/12, so 15, 16, 17,
// 18 and 21 make 5. From Friday 22/01/2027 to Tuesday 26/01/2027 company 3 gets 2 and company 1
// gets 1, because the fixture makes Monday 25/01 a holiday of company 1. Float days come on top,
// rounded: 4 days and 2.5 give 7.
std::string antecipacao(int empresa, const char* due, const char* start, const char* floatDays) {
    // The word NULL has to become the SQL keyword and not a date text. It is compared through
    // std::string because comparing two const char* would compare addresses. The float days are
    // pasted as they are, so "NULL" and "2.5" both work there.
    return "SELECT VELTA_FIN.PKG_BORDERO.DIAS_ANTECIPACAO(" + std::to_string(empresa) + ", " +
           (std::string(due) == "NULL" ? std::string("NULL") : dia(due)) + ", " +
           (std::string(start) == "NULL" ? std::string("NULL") : dia(start)) + ", " + floatDays +
           ") FROM DUAL";
}
// The moment must be given with its time, because the mask asks for one, though the routine
// compares whole days. Title 1 is worth 1000: asked at 08:00 on 20/12 it already counts that day's
// 15:00 settlement, so 400 + 150 + a discount of 10 leave 440. Title 3 is worth 100.10: two
// settlements of 33.37 leave 33.36, and the third would leave -0.01, which is answered as 0.
std::string aberto(const char* titulo, const char* quando) {
    return std::string("SELECT VELTA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(") + titulo + ", TO_DATE('" +
           quando + "', 'DD/MM/YYYY HH24:MI:SS')) FROM DUAL";
}
// The raw text goes through quoteLiteral because the messages hold double quotes and, in one case,
// a line break followed by a second ORA line. The same literal is used by both engines.
std::string mensagem(const char* raw) {
    return "SELECT VELTA.PKG_ERRO.MENSAGEM_ERRO(" + pg_test::quoteLiteral(raw) + ") MENSAGEM FROM DUAL";
}

// Ends in an open comparison, so a case must append the bordero's number. The date is turned to
// text with its time, which makes the two engines comparable and shows that a movement asked for
// 14:30 is stored at 00:00:00.
const char* const kMovimento =
    "SELECT M.SEQUENCIAL_MOVIMENTO_BANCARIO, M.CODIGO_EMPRESA, M.SEQUENCIAL_CONTA_CORRENTE, "
    "TO_CHAR(M.DATA, 'DD/MM/YYYY HH24:MI:SS'), M.CODIGO_HISTORICO_BANCARIO, M.COMPLEMENTO, M.TIPO, M.VALOR, "
    "M.SITUACAO, M.CODIGO_CONTA_CONTABIL, M.CODIGO_OBJETO_CUSTO, M.USUARIO "
    "FROM VELTA_FIN.MOVIMENTO_BANCARIO M WHERE M.SEQUENCIAL_BORDERO = ";
// Takes the movement's key, not the bordero's. A movement has more than one posting here, so the
// case that reads them appends an ORDER BY as well; without it the order of the rows would not be
// fixed.
const char* const kLancamentos =
    "SELECT L.ID_LANCAMENTO_CONTABIL, L.CODIGO_EMPRESA, TO_CHAR(L.DATA, 'DD/MM/YYYY HH24:MI:SS'), "
    "L.CODIGO_CONTA_CONTABIL, L.CODIGO_OBJETO_CUSTO, L.NATUREZA, L.VALOR, L.HISTORICO "
    "FROM VELTA_FIS.LANCAMENTO_CONTABIL L WHERE L.SEQUENCIAL_MOVIMENTO_BANCARIO = ";

// The text names bordero 2, so a case that expects it has to post on bordero 2. It begins with
// ERRO because both run methods put that word before an engine's message. The single reasons are
// not part of this text; they are checked through pendentes.
const char* const kCtb =
    "ERRO ORA-20050: CTB_ONLINE - Não foi possível contabilizar o movimento bancário do borderô 2. "
    "Verifique as inconsistências da contabilização.";

// One row of the table. A pendentes left out means the reasons are not looked at, while an empty
// vector is a real check that none are left after the call.
struct Case {
    // Printed with a failed check. It is the quickest way to find the row, since the loop has no
    // case numbers.
    const char* what;
    // Must hold at least one statement, because the runner takes the last without asking. The
    // statements before it may not fail, and their answers are not compared with anything.
    std::vector<std::string> sql;  // run in order; the last one's rows (or error) are the answer
    // A null value is written NULL, and a statement that returns no rows gives an empty text.
    // Numbers are written without trailing zeros: 12.5, not 12.50.
    std::string expected;          // values split by '|', rows by ';', "ERRO text" for an error
    // The reasons of a refused posting the session keeps afterwards (only for the movement's calls).
    std::optional<std::vector<std::string>> pendentes = std::nullopt;
};

// The order of the rows matters, because one connection runs them all and nothing is reset in
// between. The company set by one case is read by a later one, and the user's own rows in
// USUARIO_EMPRESA are deleted and then put back as a single lower-case one. Keys are pinned too:
// refused movements use up none, so the first accepted one, for bordero 3, is movement 1 with
// postings 1 and 2. Bordero 1 then gets movement 2 with postings 3 and 4, and bordero 4 gets
// movement 3. An accepted movement added earlier shifts these numbers.
const std::vector<Case>& cases() {
    // Built on the first call and shared by both engine runs, so the two are held to the same
    // expected texts. The cases change the database and not this table, which stays const.
    static const std::vector<Case> table = {
        // ---------------------------------------------------------- company and permissions
        {"no company before one is set", {"SELECT VELTA.PKG_VELTA.GET_EMPRESA EMPRESA FROM DUAL"}, "NULL"},
        {"the company set is the session's",
         {"BEGIN VELTA.PKG_VELTA.SET_EMPRESA(2); END;",
          "SELECT VELTA.PKG_VELTA.GET_EMPRESA EMPRESA FROM DUAL"},
         "2"},
        {"a company code is a whole number",
         {"BEGIN VELTA.PKG_VELTA.SET_EMPRESA(1.6); END;",
          "SELECT VELTA.PKG_VELTA.Get_Empresa EMPRESA FROM dual"},
         "2"},
        {"null clears it",
         {"BEGIN VELTA.PKG_VELTA.SET_EMPRESA(NULL); END;", "SELECT VELTA.PKG_VELTA.GET_EMPRESA FROM DUAL"},
         "NULL"},
        {"the register's rows of the session's company",
         {"BEGIN VELTA.PKG_VELTA.SET_EMPRESA(1); END;",
          "SELECT RAZAO_SOCIAL FROM VELTA_FIS.EMPRESA WHERE CODIGO_EMPRESA = VELTA.PKG_VELTA.GET_EMPRESA"},
         "MATRIZ SAO PAULO"},
        {"the user's action restrictions, as the forms read them",
         {"SELECT NVL(velta.pkg_velta.get_NO_INSERT,0) NO_INSERT, NVL(velta.pkg_velta.get_NO_UPDATE,0) "
          "NO_UPDATE, NVL(velta.pkg_velta.get_NO_DELETE,0) NO_DELETE from DUAL"},
         "1|0|0"},
        {"a restriction left empty is null",
         {"SELECT VELTA.PKG_VELTA.GET_NO_INSERT, VELTA.PKG_VELTA.GET_NO_DELETE FROM DUAL"},
         "1|NULL"},
        {"companies the user may work with: listed ones only, existing ones only",
         {"SELECT VELTA.PERMISSAO_EMPRESA(1), VELTA.PERMISSAO_EMPRESA(2), VELTA.PERMISSAO_EMPRESA(3), "
          "VELTA.PERMISSAO_EMPRESA(9), VELTA.PERMISSAO_EMPRESA(NULL) FROM DUAL"},
         "1|1|0|0|0"},
        {"the register keeps the permitted companies",
         {"SELECT CODIGO_EMPRESA FROM VELTA_FIS.EMPRESA WHERE VELTA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1 "
          "ORDER BY CODIGO_EMPRESA"},
         "1;2"},
        {"a user without rows may work with every company that exists",
         {"DELETE FROM VELTA.USUARIO_EMPRESA WHERE USUARIO = 'VELTA'",
          "SELECT VELTA.PERMISSAO_EMPRESA(3), VELTA.PERMISSAO_EMPRESA(9) FROM DUAL"},
         "1|0"},
        {"the user's rows match without case",
         {"INSERT INTO VELTA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('velta', 1)",
          "SELECT VELTA.PERMISSAO_EMPRESA(1), VELTA.PERMISSAO_EMPRESA(3) FROM DUAL"},
         "1|0"},
        {"a user without restrictions",
         {"DELETE FROM VELTA.PERMISSAO_USUARIO WHERE USUARIO = 'VELTA'",
          "SELECT VELTA.PKG_VELTA.GET_NO_INSERT, VELTA.PKG_VELTA.GET_NO_UPDATE FROM DUAL"},
         "NULL|NULL"},
        {"the session's national settings", {"BEGIN VELTA.SET_NLS_PARAMETERS; END;"}, ""},

        // ---------------------------------------------------------- error texts
        {"a duplicate key names the register and its key",
         {mensagem("ORA-00001: unique constraint (VELTA_FIN.PK_BORDERO) violated")},
         "Registro já cadastrado! Já existe um registro de Borderô com o mesmo SEQUENCIAL_BORDERO."},
        {"a unique key of two columns",
         {mensagem("ORA-00001: unique constraint (VELTA_FIN.UK_AGENCIA_CODIGO) violated")},
         "Registro já cadastrado! Já existe um registro de Agência com o mesmo CODIGO_BANCO, "
         "CODIGO_AGENCIA."},
        {"a missing value names the field",
         {mensagem("ORA-01400: cannot insert NULL into (\"VELTA_FIN\".\"BORDERO\".\"CODIGO_EMPRESA\")")},
         "O campo CODIGO_EMPRESA de Borderô é de preenchimento obrigatório."},
        {"a parent that does not exist",
         {mensagem("ORA-02291: integrity constraint (VELTA_FIN.FK_BORDERO_CARTEIRA) violated - parent key "
                   "not found")},
         "O valor informado em CODIGO_CARTEIRA de Borderô não está cadastrado em Carteira."},
        {"a parent that others depend on",
         {mensagem(
             "ORA-02292: integrity constraint (VELTA_FIN.FK_TITULO_RECEBER_BORDERO) violated - child record "
             "found")},
         "O registro de Borderô não pode ser excluído, pois existem registros de Título a Receber que "
         "dependem dele."},
        {"a text too long, with the sizes",
         {mensagem(
             "ORA-12899: value too large for column \"VELTA_FIN\".\"CLIENTE\".\"RAZAO_SOCIAL\" (actual: 61, "
             "maximum: 60)")},
         "O valor informado no campo RAZAO_SOCIAL de Cliente é maior que o permitido: no máximo 60 "
         "caracteres (informados: 61)."},
        {"a text too long, the width from the schema",
         {mensagem("ORA-12899: value too large for column \"VELTA_FIN\".\"BORDERO\".\"JUSTIFICATIVA\"")},
         "O valor informado no campo JUSTIFICATIVA de Borderô é maior que o permitido: no máximo 200 "
         "caracteres."},
        {"a text too long, as the embedded engine names its width rule",
         {mensagem("ORA-12899: value too large (CHECK constraint failed: LEN_CONTA_CORRENTE_NOME)")},
         "O valor informado no campo NOME de Conta Corrente é maior que o permitido: no máximo 40 "
         "caracteres."},
        {"a number too large names the field",
         {mensagem("ORA-01438: value larger than specified precision allowed for this column "
                   "\"VELTA_FIN\".\"BORDERO\".\"VALOR_BRUTO\"")},
         "O valor informado em VALOR_BRUTO de Borderô passa do tamanho permitido."},
        {"a check quotes its rule",
         {mensagem("ORA-02290: check constraint (VELTA_FIN.CK_CONTA_CORRENTE_ATIVA) violated")},
         "O valor informado em Conta Corrente não é permitido (regra CK_CONTA_CORRENTE_ATIVA: ATIVA IN ('S', "
         "'N'))."},
        {"a routine's own text, without the lines after it",
         {mensagem("ORA-20104: O crédito do borderô 1 já foi liberado.\nORA-06512: at line 1")},
         "O crédito do borderô 1 já foi liberado."},
        {"a lock held by another session",
         {mensagem("ORA-00054: resource busy and acquire with NOWAIT specified")},
         "O registro está sendo alterado por outro usuário. Tente novamente em instantes."},
        {"a deadlock between two sessions",
         {mensagem("ORA-00060: deadlock detected while waiting for resource")},
         "Outro usuário alterava os mesmos registros ao mesmo tempo; a operação foi desfeita e nada foi gravado. "
         "Tente novamente."},
        {"a full disk on the embedded database",
         {mensagem("ORA-00600: internal error code, arguments: [sqlite 13], [database or disk is full]")},
         "Não há espaço em disco para gravar no banco de dados. Nada foi gravado; libere espaço e tente "
         "novamente."},
        {"an unknown code comes back as it is", {mensagem("ORA-99999: algo")}, "ORA-99999: algo"},
        {"a text without a code comes back as it is", {mensagem("Falha qualquer")}, "Falha qualquer"},
        {"no text, no sentence", {"SELECT VELTA.PKG_ERRO.MENSAGEM_ERRO(NULL) FROM DUAL"}, "NULL"},

        // ---------------------------------------------------------- accounts
        {"sub-accounts of an account",
         {"SELECT VELTA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(100), "
          "VELTA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(101), "
          "VELTA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(999), VELTA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(NULL) "
          "FROM DUAL"},
         "2|0|0|0"},
        {"the release's lookup offers last-level accounts",
         {"SELECT codigo_conta_contabil FROM velta_fis.conta_contabil WHERE codigo_empresa = 1 "
          "AND velta_fis.pkg_conta_contabil.possui_filhos(codigo_conta_contabil) = 0 ORDER BY 1"},
         "101;102;300"},

        // ---------------------------------------------------------- titles
        {"open balance before any settlement", {aberto("1", "04/12/2026 00:00:00")}, "1000"},
        {"a settlement counts from its day", {aberto("1", "05/12/2026 00:00:00")}, "600"},
        {"the time of the day asked is ignored", {aberto("1", "19/12/2026 23:00:00")}, "600"},
        {"a settlement in the afternoon, its discount too", {aberto("1", "20/12/2026 08:00:00")}, "440"},
        {"before the full settlement", {aberto("2", "09/12/2026 00:00:00")}, "500"},
        {"settled in full that evening", {aberto("2", "10/12/2026 00:00:00")}, "0"},
        {"cents of partial settlements", {aberto("3", "02/12/2026 00:00:00")}, "33.36"},
        {"settlements beyond the value leave nothing open", {aberto("3", "03/12/2026 00:00:00")}, "0"},
        {"no title, no balance",
         {"SELECT VELTA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(999, TO_DATE('01/12/2026', 'DD/MM/YYYY')), "
          "VELTA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(NULL, TO_DATE('01/12/2026', 'DD/MM/YYYY')) FROM DUAL"},
         "NULL|NULL"},
        {"the debtor of a title, as the lists cut it",
         {"SELECT SUBSTR(VELTA_FIN.Descricao_Titulo_Receber(1), 1, 40) \"Cliente\", "
          "VELTA_FIN.DESCRICAO_TITULO_RECEBER(999) FROM DUAL"},
         "MERCEARIA BOA VISTA LTDA|NULL"},

        // ---------------------------------------------------------- anticipation days
        {"Monday to Friday", {antecipacao(1, "18/12/2026", "14/12/2026", "0")}, "4"},
        {"Friday to Monday skips the weekend", {antecipacao(1, "14/12/2026", "11/12/2026", "0")}, "1"},
        {"due on Saturday is paid on Monday", {antecipacao(1, "19/12/2026", "14/12/2026", "0")}, "5"},
        {"Christmas", {antecipacao(1, "28/12/2026", "23/12/2026", "0")}, "2"},
        {"Carnival Monday and Tuesday", {antecipacao(1, "10/02/2027", "05/02/2027", "0")}, "1"},
        {"Good Friday", {antecipacao(1, "29/03/2027", "25/03/2027", "0")}, "1"},
        {"Corpus Christi", {antecipacao(1, "28/05/2027", "26/05/2027", "0")}, "1"},
        {"float days are added, rounded", {antecipacao(1, "18/12/2026", "14/12/2026", "2.5")}, "7"},
        {"null float counts as 0", {antecipacao(1, "18/12/2026", "14/12/2026", "NULL")}, "4"},
        {"same day: only the float", {antecipacao(1, "14/12/2026", "14/12/2026", "3")}, "3"},
        {"due before start: nothing", {antecipacao(1, "10/12/2026", "14/12/2026", "0")}, "0"},
        {"no start: only the float", {antecipacao(1, "18/12/2026", "NULL", "2")}, "2"},
        {"holiday of the company's city", {antecipacao(1, "26/01/2027", "22/01/2027", "0")}, "1"},
        {"the same dates for a company without it", {antecipacao(3, "26/01/2027", "22/01/2027", "0")}, "2"},
        {"no due date, no answer", {antecipacao(1, "NULL", "14/12/2026", "0")}, "NULL"},
        {"the time of day is ignored",
         {"SELECT VELTA_FIN.PKG_BORDERO.DIAS_ANTECIPACAO(1, TO_DATE('18/12/2026 18:00', 'DD/MM/YYYY "
          "HH24:MI'), "
          "TO_DATE('14/12/2026 21:36', 'DD/MM/YYYY HH24:MI'), 0) FROM DUAL"},
         "4"},

        // ---------------------------------------------------------- the bordero's bank movement
        {"a movement of nothing",
         {gera("1, 1, 10, 5, 300, 7, NULL, " + dia("15/12/2026") + ", 0")},
         "ERRO ORA-20101: O valor do movimento bancário deve ser maior que zero.",
         std::vector<std::string>{}},
        {"a movement without value",
         {gera("1, 1, 10, 5, 300, 7, NULL, " + dia("15/12/2026") + ", NULL")},
         "ERRO ORA-20101: O valor do movimento bancário deve ser maior que zero.",
         std::vector<std::string>{}},
        {"a movement without date",
         {gera("1, 1, 10, 5, 300, 7, NULL, NULL, 100")},
         "ERRO ORA-20102: A data do movimento bancário deve ser informada.",
         std::vector<std::string>{}},
        {"a bordero that does not exist",
         {gera("99, 1, 10, 5, 300, 7, NULL, " + dia("15/12/2026") + ", 100")},
         "ERRO ORA-20103: O borderô 99 não está cadastrado.",
         std::vector<std::string>{}},
        {"an account that does not exist",
         {gera("1, 1, 99, 5, 300, 7, NULL, " + dia("15/12/2026") + ", 100")},
         "ERRO ORA-20105: A conta corrente 99 não está cadastrada.",
         std::vector<std::string>{}},
        {"a closed account",
         {gera("1, 1, 11, 5, 300, 7, NULL, " + dia("15/12/2026") + ", 100")},
         "ERRO ORA-20106: A conta corrente 22222 - CONTA ENCERRADA está inativa.",
         std::vector<std::string>{}},
        {"an account of another company",
         {gera("1, 1, 12, 5, 300, 7, NULL, " + dia("15/12/2026") + ", 100")},
         "ERRO ORA-20107: A conta corrente 33333 - CONTA DA OUTRA não pertence à empresa 1.",
         std::vector<std::string>{}},
        {"the company given rules over the bordero's",
         {gera("1, 2, 10, 5, 300, 7, NULL, " + dia("15/12/2026") + ", 100")},
         "ERRO ORA-20107: A conta corrente 12345 - CONTA MOVIMENTO não pertence à empresa 2.",
         std::vector<std::string>{}},
        {"a history that does not exist",
         {gera("1, 1, 10, 99, 300, 7, NULL, " + dia("15/12/2026") + ", 100")},
         "ERRO ORA-20108: O histórico bancário 99 não está cadastrado.",
         std::vector<std::string>{}},
        {"a history that makes movements by itself",
         {gera("1, 1, 10, 6, 300, 7, NULL, " + dia("15/12/2026") + ", 100")},
         "ERRO ORA-20109: O histórico bancário 6 gera movimento bancário e não pode ser usado na liberação "
         "de crédito.",
         std::vector<std::string>{}},
        {"accounts missing on both sides",
         {gera("2, 1, 13, 5, NULL, 7, NULL, " + dia("15/12/2026") + ", 100")},
         kCtb,
         std::vector<std::string>{
             "A conta corrente 44444 - CONTA SEM CONTABIL não possui conta contábil associada.",
             "A conta contábil de crédito não foi informada."}},
        {"a credit account with sub-accounts",
         {gera("2, 1, 10, 5, 100, 7, NULL, " + dia("15/12/2026") + ", 100")},
         kCtb,
         std::vector<std::string>{
             "A conta contábil de crédito 1.1 - DISPONIVEL não é do último nível: possui 2 "
             "subcontas."}},
        {"a credit account that does not exist",
         {gera("2, 1, 10, 5, 999, 7, NULL, " + dia("15/12/2026") + ", 100")},
         kCtb,
         std::vector<std::string>{"A conta contábil de crédito (código 999) não está cadastrada."}},
        {"a credit account of another company",
         {gera("2, 1, 10, 5, 200, 7, NULL, " + dia("15/12/2026") + ", 100")},
         kCtb,
         std::vector<std::string>{
             "A conta contábil de crédito 2.1 - FORNECEDORES pertence à empresa 3, que não é a "
             "empresa 1 nem a sua matriz."}},
        {"nothing was written by the refusals",
         {
             "SELECT COUNT(*) FROM VELTA_FIN.MOVIMENTO_BANCARIO",
         },
         "0"},
        {"a branch posts on its head office's accounts",
         {gera("3, 2, 14, 5, 102, 7, NULL, " + dia("15/12/2026") + ", 100")},
         "",
         std::vector<std::string>{}},
        {"the branch's movement",
         {kMovimento + std::string("3")},
         "1|2|14|15/12/2026 00:00:00|5|LIBERAÇÃO DE CRÉDITO DO BORDERÔ 3|C|100|A|102|7|VELTA"},
        {"the release: money in cents, the day without its time",
         {gera("1, 1, 10, 5, 300, 7, NULL, TO_DATE('15/12/2026 14:30', 'DD/MM/YYYY HH24:MI'), 950.456")},
         "",
         std::vector<std::string>{}},
        {"its movement",
         {kMovimento + std::string("1")},
         "2|1|10|15/12/2026 00:00:00|5|LIBERAÇÃO DE CRÉDITO DO BORDERÔ 1|C|950.46|A|300|7|VELTA"},
        {"its posting: the account's debit, the given credit with the cost object",
         {kLancamentos + std::string("2 ORDER BY L.ID_LANCAMENTO_CONTABIL")},
         "3|1|15/12/2026 00:00:00|101|NULL|D|950.46|LIBERAÇÃO DE CRÉDITO DO BORDERÔ 1;"
         "4|1|15/12/2026 00:00:00|300|7|C|950.46|LIBERAÇÃO DE CRÉDITO DO BORDERÔ 1"},
        {"a released bordero is not released again",
         {"UPDATE VELTA_FIN.BORDERO SET SEQUENCIAL_MOVIMENTO_BANCARIO = 2 WHERE SEQUENCIAL_BORDERO = 1",
          gera("1, 1, 10, 5, 300, 7, NULL, " + dia("16/12/2026") + ", 10")},
         "ERRO ORA-20104: O crédito do borderô 1 já foi liberado no movimento bancário 2.",
         std::vector<std::string>{}},
        {"no company: the bordero's; cost object 0: none",
         {gera("4, NULL, 10, 5, 300, 0, NULL, " + dia("17/12/2026") + ", 12.5"),
          kMovimento + std::string("4")},
         "3|1|10|17/12/2026 00:00:00|5|LIBERAÇÃO DE CRÉDITO DO BORDERÔ 4|C|12.5|A|300|NULL|VELTA"},

        // ---------------------------------------------------------- roles
        {"the role with its password",
         {"SET ROLE APP_FIN IDENTIFIED BY \"" + std::string(kSenha) + "\""},
         ""},
        {"the role with a wrong password",
         {"SET ROLE APP_FIN IDENTIFIED BY \"pa:ss wo'rd!\""},
         "ERRO ORA-01979: missing or invalid password for role"},
        {"the role without its password",
         {"SET ROLE APP_FIN"},
         "ERRO ORA-01979: missing or invalid password for role"},
        {"a role that does not exist",
         {"SET ROLE NINGUEM IDENTIFIED BY \"x\""},
         "ERRO ORA-01919: role does not exist"},
        {"a quoted name keeps its case",
         {"SET ROLE \"app_fin\" IDENTIFIED BY \"" + std::string(kSenha) + "\""},
         "ERRO ORA-01919: role does not exist"},
        {"a role without a password", {"SET ROLE LEITURA"}, ""},
        {"no role", {"SET ROLE NONE"}, ""},
    };
    return table;
}

// ------------------------------------------------------------------ the two engines
std::string canonical(const db::Value& v) {
    // Brings the embedded engine's typed values to the text the table is written in. Server::value
    // does the same for the server, so a change in how one of them writes numbers or nulls has to
    // be made in the other too.
    switch (v.type()) {
        // A value of unknown type is how a null arrives here, and it gets the same word the server
        // side writes for one.
        case db::FieldType::Unknown:
            return "NULL";
        // Whole and fractional numbers share one path, so a count stored as an integer and the
        // same count held as a number both print as "2". A double carries whole numbers exactly
        // only up to 2^53, far above the fixture's values.
        case db::FieldType::Integer:
        case db::FieldType::Number:
            return db::formatNumber(v.asDouble());
        // In this pattern nn stands for the minutes, since mm is already the month. The server
        // side returns a date as its own text instead, so the cases that show dates convert them
        // with TO_CHAR in the statement.
        case db::FieldType::DateTime:
            return v.asDateTime().format("yyyy-mm-dd hh:nn:ss");
        default:
            return v.asString();
    }
}

// Puts all six fields into one line, so that two lists of reasons can be compared with a single
// EXPECT_EQ and a difference in the company, the date or the key shows up as well as one in the
// wording.
std::string record(const server::Inconsistencia& i) {
    return std::to_string(i.codigoEmpresa) + "|" + db::DateTime{i.data}.format("yyyy-mm-dd hh:nn:ss") + "|" +
           std::to_string(i.chave) + "|" + i.especie + "|" + i.documento + "|" + i.descricao;
}

// What one statement gave, in the form the table expects. The text holds either the rows or the
// error, not a mixture of the two.
struct Answer {
    std::string text;
    // Used to compare the two engines with each other, where the full record matters.
    std::vector<std::string> pendentes;  // as records
    // Filled in the same loop as pendentes, so both lists have the same length and order. The
    // table's expected reasons are compared with this one, which spares it the dates and keys.
    std::vector<std::string> motivos;    // the reasons alone
};

// Lets one runner drive both engines. An object keeps its session between calls, so the company,
// the enabled role and the rows written by one statement are there for the next.
class Engine {
public:
    virtual ~Engine() = default;
    // Takes the statement in Oracle SQL on both engines; a translation, where one is needed,
    // happens inside. A database error comes back as text beginning with ERRO, because for many
    // cases the error is the expected answer.
    virtual Answer run(const std::string& oracleSql) = 0;
};

// Runs the Oracle statement as it stands. It also serves as the source of the role hashes for
// Server and as the reference that the server's reasons are compared with.
class Embedded final : public Engine {
public:
    // Each object starts from its own fresh database, which the keys pinned in the table rely on:
    // a movement left from another test would shift them.
    Embedded() : conn(schema_test::freshDatabase()) {
        // The roles are made here and not in kFixture because their hashes have to come from the
        // engine. The Server constructor then copies them out of this database.
        server::createRole(*conn, "APP_FIN", kSenha);
        server::createRole(*conn, "LEITURA", "");
        // The array's order has to be kept: a company comes before the rows that name it, account
        // 100 before its sub-accounts 101 and 102, a title before its settlements.
        for (const char* sql : kFixture)
            conn->exec(sql);
    }
    Answer run(const std::string& sql) override {
        Answer a;
        try {
            std::string out;
            // Blocks, SET ROLE and data changes go the same way as queries. They give no rows, so
            // the loop does not run and the answer stays empty.
            for (const auto& row : server::queryRows(*conn, sql)) {
                std::string line;
                for (std::size_t c = 0; c < row.size(); ++c)
                    line += (c ? "|" : "") + canonical(row[c]);
                // Rows are parted by a semicolon: two companies with one column each give "1;2",
                // and two columns in one row give "1|2".
                out += (out.empty() ? "" : ";") + line;
            }
            // Set only after the last row. If an error comes up halfway, the rows read before it
            // are dropped and the answer is the error alone.
            a.text = out;
        } catch (const db::DatabaseError& e) {
            a.text = std::string("ERRO ") + e.what();
        }
        // Read after a success as well as after an error, because here the reasons live in the
        // session. That is how a case can show that an accepted movement, or one refused for
        // another cause, left the list empty.
        for (const server::Inconsistencia& i : server::inconsistenciasPendentes(*conn)) {
            a.pendentes.push_back(record(i));
            a.motivos.push_back(i.descricao);
        }
        return a;
    }
    // Open to the tests, which also call procedures, read session values and write reasons on it
    // directly. The object owns the connection, so it has to outlive any use of the reference
    // passed on from it.
    std::unique_ptr<server::SqliteConnection> conn;
};

// Sends the same statements through toServer over libpq. Its fixture and roles must match the
// embedded engine's, or the shared expected texts would not hold for both.
class Server final : public Engine {
public:
    // The roles as the embedded engine hashed them: one stored hash serves both.
    explicit Server(server::SqliteConnection& roles) {
        // Reads the stored salt, hash and iteration count and not the password, so the server has
        // to reach the same hash by itself when a case enables the role. The embedded connection
        // is needed only during construction.
        server::NativeStatement st(
            roles.handle(),
            "SELECT ROLE_NAME, PASSWORD_SALT, PASSWORD_HASH, HASH_ITERATIONS FROM DATABASE_ROLE");
        // An empty column is written as NULL. Oracle treats an empty text as null, while
        // PostgreSQL keeps the two apart, so a role without a salt or hash would otherwise be
        // stored here as a different value.
        auto literal = [](const std::string& s) {
            return s.empty() ? std::string("NULL") : pg_test::quoteLiteral(s);
        };
        // Copies one role per step. The iteration count goes in as a number and the three texts as
        // literals; the count has to travel with the hash, because the hash can be repeated only
        // with the same number of rounds.
        while (st.step())
            db.session().exec(
                "INSERT INTO VELTA.DATABASE_ROLE (ROLE_NAME, PASSWORD_SALT, PASSWORD_HASH, HASH_ITERATIONS) "
                "VALUES (" +
                literal(st.text(0)) + ", " + literal(st.text(1)) + ", " + literal(st.text(2)) + ", " +
                std::to_string(st.integer(3)) + ")");
        // The same rows in the same order as on the embedded engine, translated one statement at a
        // time. An error here is not caught, so a fixture row the server refuses fails the test at
        // once.
        for (const char* sql : kFixture)
            db.session().exec(pg_test::toServer(sql));
    }
    // The counterpart of Embedded::run, with the same separators and the same word for errors. The
    // difference is where the reasons come from: here from the error itself, there from the
    // session.
    Answer run(const std::string& sql) override {
        Answer a;
        try {
            const pg_test::Rows rows = db.session().query(pg_test::toServer(sql));
            std::string out;
            // A CALL's row holds its output parameters, which the Oracle block hands to no one.
            if (pg_test::toServer(sql).rfind("CALL ", 0) != 0) {
                // The column types are kept once per result and apart from the values, so each
                // field is written with the type found at its own position.
                for (const auto& row : rows.values) {
                    std::string line;
                    for (std::size_t c = 0; c < row.size(); ++c)
                        line += (c ? "|" : "") + value(rows.types[c], row[c]);
                    out += (out.empty() ? "" : ";") + line;
                }
            }
            a.text = out;
        } catch (const pg_test::Error& e) {
            // The server's message already begins with its ORA code, so adding the word is enough
            // to match the text the embedded engine gives.
            a.text = "ERRO " + e.message;
            // The reasons travel in the error's detail field. A detail that is no such list, as
            // with a foreign key error, gives no value and leaves both lists empty. After a
            // statement that succeeds they are empty too.
            if (auto list = server::inconsistenciasDoDetalhe(e.detail))
                for (const server::Inconsistencia& i : *list) {
                    a.pendentes.push_back(record(i));
                    a.motivos.push_back(i.descricao);
                }
        }
        return a;
    }
    // Holds the database and its session for as long as this object lives, and is open to the
    // tests that need a raw result. The tests expect movement keys from 1 on, so each Server needs
    // a database without earlier movements.
    pg_test::Database db;

private:
    // libpq hands over each field as text or as null, so the type's number decides whether the
    // text is to be read as a number.
    static std::string value(Oid type, const std::optional<std::string>& v) {
        if (!v)
            return "NULL";
        // These are PostgreSQL's fixed numbers for its built-in types: 21 and 23 are the two
        // smaller integers, 700 and 701 the two floating-point types. Another numeric type used by
        // a case has to be added, or its text is compared as the server wrote it.
        switch (type) {
            case 20:  // int8
            case 21:
            case 23:
            case 700:
            case 701:
            case 1700:  // numeric
                // Going through a double drops the zeros a numeric keeps for its scale: "950.460"
                // and "950.46" both become 950.46, as canonical writes them.
                return db::formatNumber(std::stod(*v));
            default:
                // Dates and texts pass through unchanged, with no attempt to match the embedded
                // engine's date format.
                return *v;
        }
    }
};

// Runs the whole table on one engine. With a reference given, that engine gets each statement too,
// so both sessions are in the same state when their reasons are compared. The reference's own
// texts are not checked here; the test for the embedded engine does that.
void runCases(Engine& engine, Engine* reference) {
    SCOPED_TRACE(reference ? "on the server" : "on the embedded engine");
    for (const Case& c : cases()) {
        // Written as k + 1 < size so that nothing is subtracted from an unsigned size; with a
        // single statement the loop does not run.
        for (std::size_t k = 0; k + 1 < c.sql.size(); ++k) {
            const Answer setup = engine.run(c.sql[k]);
            // ASSERT leaves this function, so a failed preparation ends the table there. The cases
            // after it build on the state it should have left, and would only add misleading
            // failures.
            ASSERT_EQ(setup.text.rfind("ERRO", 0), std::string::npos) << c.what << ": " << c.sql[k] << "\n"
                                                                      << setup.text;
            // Its result is dropped, but the call is needed: without it a company set or a row
            // changed in a preparation would be missing on the reference.
            if (reference)
                reference->run(c.sql[k]);
        }
        const Answer a = engine.run(c.sql.back());
        // EXPECT lets the table go on after a wrong answer, so one run shows every case that
        // differs. The statement is printed with it.
        EXPECT_EQ(a.text, c.expected) << c.what << "\n" << c.sql.back();
        if (c.pendentes) {
            EXPECT_EQ(a.motivos, *c.pendentes) << c.what;
        }
        if (reference) {
            // Runs even where the case lists no reasons, because the last statement may change
            // data too. If the reference skipped an accepted movement, it would lack rows that the
            // server has.
            const Answer r = reference->run(c.sql.back());
            if (c.pendentes) {
                // The wording alone was compared above; this also covers company, date, key, kind
                // and document.
                EXPECT_EQ(a.pendentes, r.pendentes) << c.what << ": the same reasons, field by field";
            }
        }
    }
}

TEST(RoutineCases, OnTheEmbeddedEngine) {
    // Without a reference, each statement runs once and its reasons are compared with the table
    // alone.
    Embedded embedded;
    runCases(embedded, nullptr);
}

TEST(RoutineCases, OnTheServer) {
    VELTA_REQUIRE_PG();
    Embedded embedded;
    // The embedded database has to exist first, since the constructor reads its roles. The same
    // object is then passed on as the reference, still holding only the fixture.
    Server server(*embedded.conn);
    runCases(server, &embedded);
}

// The movement's key comes back in the procedure's output parameter, on both engines.
TEST(RoutineCases, TheMovementsKeyComesBackInItsOutputParameter) {
    Embedded embedded;
    // Nine values in the procedure's order. Position 6, counted from 0, is the output key and
    // starts as null; the date is a real date value here, not SQL text.
    std::vector<db::Value> args = {1,    1, 10, 5, 300, 7, db::Value(), db::DateTime::fromDate(2026, 12, 15),
                                   100.0};
    embedded.conn->callProcedure("VELTA_FIN.PKG_BORDERO.GERA_MOVIMENTO_BANCARIO", args);
    EXPECT_EQ(canonical(args[6]), "1");
    // args[6] still holds the 1 of the first call, so the check that follows also shows that an
    // old key is written over and not kept.
    args[0] = 2;
    embedded.conn->callProcedure("VELTA_FIN.PKG_BORDERO.GERA_MOVIMENTO_BANCARIO", args);
    EXPECT_EQ(canonical(args[6]), "2");

    // The embedded half stands before this requirement, so its checks do not depend on a server.
    VELTA_REQUIRE_PG();
    // Only the roles are copied from the embedded database. The two movements made above are not,
    // so the server counts from 1 again.
    Server server(*embedded.conn);
    // The text serves both as the bordero to post and as the key expected: bordero 1 gives
    // movement 1, bordero 2 gives movement 2.
    for (const char* expected : {"1", "2"}) {
        const std::string bordero = expected;
        // Goes to the session directly, because Server::run leaves out the row of a CALL, and that
        // row is what is wanted here.
        const pg_test::Rows r = server.db.session().query(
            pg_test::toServer(gera(bordero + ", 1, 10, 5, 300, 7, NULL, " + dia("15/12/2026") + ", 100")));
        // ASSERT, because the next line reads the first row without asking whether it is there.
        ASSERT_EQ(r.values.size(), 1u);
        EXPECT_EQ(r.values[0][0].value_or("NULL"), expected);
    }
}

// A role hashed by the server is enabled on the embedded engine with the same password, and the other
// way round (the table's roles were hashed by the embedded engine); each keeps the role enabled.
TEST(RoutineCases, OneStoredHashServesBothEngines) {
    VELTA_REQUIRE_PG();
    Embedded embedded;
    Server server(*embedded.conn);
    pg_test::Session& s = server.db.session();
    // The server makes salt and hash for this role, the opposite direction from the two roles of
    // the fixture.
    s.exec("CALL VELTA.CREATE_ROLE('GERENTE', 'segredo do servidor')");
    const pg_test::Rows row = s.query(
        "SELECT ROLE_NAME, PASSWORD_SALT, PASSWORD_HASH, HASH_ITERATIONS FROM VELTA.DATABASE_ROLE "
        "WHERE ROLE_NAME = 'GERENTE'");
    ASSERT_EQ(row.values.size(), 1u);
    // Lengths in characters, as stored. Together with the check for the password's text they show
    // that a salt and a digest were stored and not the password.
    EXPECT_EQ(row.values[0][1]->size(), 32u);
    EXPECT_EQ(row.values[0][2]->size(), 64u);
    EXPECT_EQ(row.values[0][2]->find("segredo"), std::string::npos);
    // Copies the role to the embedded engine before the loop below, which enables it on both. The
    // values are bound, and the count is turned from libpq's text into a number first.
    server::NativeStatement(
        embedded.conn->handle(),
        "INSERT INTO DATABASE_ROLE (ROLE_NAME, PASSWORD_SALT, PASSWORD_HASH, HASH_ITERATIONS) "
        "VALUES (?1, ?2, ?3, ?4)")
        .run(*row.values[0][0], *row.values[0][1], *row.values[0][2], std::stoll(*row.values[0][3]));

    // The pointers are named as Engine* because the two objects have different types and the list
    // needs a common one.
    for (Engine* e : std::initializer_list<Engine*>{&embedded, &server}) {
        EXPECT_EQ(e->run("SET ROLE GERENTE IDENTIFIED BY \"segredo do servidor\"").text, "");
        // The same password with one space at its end must be refused, so neither engine may trim
        // what stands between the quotes.
        EXPECT_EQ(e->run("SET ROLE GERENTE IDENTIFIED BY \"segredo do servidor \"").text,
                  "ERRO ORA-01979: missing or invalid password for role");
    }
    // A refused SET ROLE leaves the role enabled before it.
    EXPECT_EQ(embedded.conn->sessionValue(server::kSessionRole).asString(), "GERENTE");
    // Read from the server's own session after the refused attempt, so a SET ROLE that cleared the
    // role before checking the password would be caught here.
    EXPECT_EQ(s.scalar("SELECT VELTA.SESSION_ROLE()").value_or("NULL"), "GERENTE");
    // The other direction: this role's hash was made by the embedded engine and copied by the
    // Server constructor. It also shows that one role takes the place of the one before it.
    for (Engine* e : std::initializer_list<Engine*>{&embedded, &server})
        EXPECT_EQ(e->run("SET ROLE APP_FIN IDENTIFIED BY \"" + std::string(kSenha) + "\"").text, "");
    EXPECT_EQ(embedded.conn->sessionValue(server::kSessionRole).asString(), "APP_FIN");
    EXPECT_EQ(s.scalar("SELECT VELTA.SESSION_ROLE()").value_or("NULL"), "APP_FIN");
    for (Engine* e : std::initializer_list<Engine*>{&embedded, &server})
        EXPECT_EQ(e->run("SET ROLE NONE").text, "");
    // With SET ROLE NONE the embedded session value is null, and on the server the function
    // returns a null, which value_or turns into the word.
    EXPECT_TRUE(embedded.conn->sessionValue(server::kSessionRole).isNull());
    EXPECT_EQ(s.scalar("SELECT VELTA.SESSION_ROLE()").value_or("NULL"), "NULL");
}

// The reasons a refused posting hands over in its error are kept on the client and written as the
// embedded engine's GRAVA_INCONSISTENCIA writes its own; a refusal for another cause clears them.
TEST(RoutineCases, TheReasonsOfARefusedPostingAreWrittenAsTheEmbeddedEngineWritesThem) {
    VELTA_REQUIRE_PG();
    // Made to fail for two reasons at once: account 13 has no accounting account, and the credit
    // account is given as NULL. Bordero 2 is the one that kCtb names.
    const std::string recusada = gera("2, 1, 13, 5, NULL, 7, NULL, " + dia("15/12/2026") + ", 100");
    // Reads the key, the date and the user along with the texts, so a reason written with the
    // right wording but another user or order still shows as a difference.
    const char* const gravadas =
        "SELECT ID_INCONSISTENCIA, CODIGO_EMPRESA, TO_CHAR(DATA, 'DD/MM/YYYY HH24:MI:SS'), CHAVE, ESPECIE, "
        "DOCUMENTO, "
        "DESCRICAO_ERRO, USUARIO FROM VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO ORDER BY ID_INCONSISTENCIA";
    Embedded embedded;
    // ASSERT, because without this refusal the session holds no reasons and the statement after it
    // would have nothing to write.
    ASSERT_EQ(embedded.run(recusada).text, kCtb);
    embedded.run("BEGIN VELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    const std::string esperado = embedded.run(gravadas).text;
    // Pins one real row of the expected text. Without it two empty answers would be equal at the
    // end, and the comparison would prove nothing.
    ASSERT_NE(
        esperado.find("LIBERAÇÃO DE CRÉDITO|Borderô 2|A conta contábil de crédito não foi informada.|VELTA"),
        std::string::npos)
        << esperado;

    Server server(*embedded.conn);
    // Stands for the client's side of a server session: it is given each error's detail and keeps
    // the reasons between the calls.
    server::InconsistenciasDaSessao sessao;
    // Runs a statement that is meant to fail and returns the server's message, or an empty text if
    // it succeeded. On the way it passes the error's detail to sessao, which is the step under
    // test; a call that ignores the message is made for that effect alone.
    auto falha = [&](const std::string& sql) {
        try {
            server.db.session().exec(pg_test::toServer(sql));
        } catch (const pg_test::Error& e) {
            sessao.erroDoServidor(e.detail);
            return e.message;
        }
        return std::string();
    };
    EXPECT_EQ("ERRO " + falha(recusada), kCtb);
    // One reason for each of the two missing accounts.
    EXPECT_EQ(sessao.pendentes().size(), 2u);
    // Another server error's detail is not a list of reasons.
    falha("INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA) VALUES (9, 99)");
    EXPECT_EQ(sessao.pendentes().size(), 2u);
    // The accounts are in order this time and only the value of 0 is refused. A refusal that comes
    // from the routine itself empties the list, unlike the error before it.
    falha(gera("2, 1, 10, 5, 300, 7, NULL, " + dia("15/12/2026") + ", 0"));
    EXPECT_TRUE(sessao.pendentes().empty());

    // Fills the list again, since the refusal above emptied it.
    falha(recusada);
    Embedded escrita;  // a connection the reasons are written on
    // Writes the server's reasons through an embedded connection with a fresh database, so the
    // keys start as they did for the expected text.
    sessao.grava(*escrita.conn);
    EXPECT_EQ(escrita.run(gravadas).text, esperado);
    // Writing does not empty the list; only zera, a new list or a refusal for another cause
    // changes it here.
    EXPECT_EQ(sessao.pendentes().size(), 2u);
    sessao.zera();
    EXPECT_TRUE(sessao.pendentes().empty());
}

}  // namespace
