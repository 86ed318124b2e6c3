// VELTA.PKG_ERRO.MENSAGEM_ERRO on the server gives the sentence server::mensagemErro gives, for the same
// raw text: every constraint, table and column of the schema in each message that names them, and the
// odd shapes a message may take.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "../SchemaTestSupport.h"
#include "PgTestSupport.h"
#include "server/engine/NativeStatement.h"
#include "server/erp/Routines.h"

namespace {

std::vector<std::string> rawTexts() {
    std::vector<std::string> texts = {
        "Falha qualquer",
        "ORA-",
        "ORA-1234: curto demais",
        "ORA-00001",
        "ORA-00001:",
        "ORA-00001: unique constraint () violated",
        "ORA-00001: unique constraint (violated",
        "ORA-00001: unique constraint )PK_BORDERO( violated",
        "antes ORA-00001: unique constraint (VELTA_FIN.PK_BORDERO) violated depois",
        "ORA-00001:unique constraint (PK_BORDERO) violated",
        "ORA-00001:\tunique constraint (PK_BORDERO) violated",
        "ORA-00001: unique constraint ( VELTA_FIN.PK_BORDERO ) violated",
        "ORA-00001: unique constraint (\"VELTA_FIN\".\"PK_BORDERO\") violated",
        "ORA-00001: unique constraint (pk_bordero) violated",
        "ORA-00001: unique constraint (VELTA_FIN.PK_INEXISTENTE) violated",
        "ORA-00001: unique constraint (VELTA_FIN.FK_BORDERO_EMPRESA) violated",
        "ORA-00001: unique constraint (BORDERO.NUMERO_BORDERO_BANCO) violated",
        "ORA-00001: unique constraint (VELTA_FIN.BORDERO.) violated",
        "ORA-00001: unique constraint\n(VELTA_FIN.PK_BORDERO) violated",
        "ORA-00001: unique constraint (VELTA_FIN.PK_BORDERO) violated\nORA-06512: at line 1",
        "ORA-01400: cannot insert NULL into (\"VELTA_FIN\".\"BORDERÔ\".\"CÓDIGO\")",
        "ORA-01400: cannot insert NULL into ()",
        "ORA-01407: cannot update (\"VELTA_FIN\".\"BORDERO\".\"CODIGO_EMPRESA\") to NULL",
        "ORA-02290: check constraint violated",
        "ORA-02290: check constraint (VELTA_FIN.CK_INEXISTENTE) violated",
        "ORA-02290: check constraint (VELTA_FIN.PK_BORDERO) violated",
        "ORA-02291: integrity constraint (VELTA_FIN.PK_BORDERO) violated - parent key not found",
        "ORA-02292: integrity constraint violated - child record found",
        "ORA-12899: value too large for column \"BORDERO\" (actual: 3, maximum: 2)",
        "ORA-12899: value too large for column VELTA_FIN.BORDERO.JUSTIFICATIVA (actual:201,maximum:200)",
        "ORA-12899: value too large for column \"VELTA_FIN\".\"BORDERO\".\"VALOR_BRUTO\"",
        "ORA-12899: value too large for column \"VELTA_FIN\".\"TABELA\".\"X\"",
        "ORA-12899: value too large for column    \"BORDERO\".\"JUSTIFICATIVA\"",
        "ORA-12899: erro LEN_NAO_EXISTE",
        "ORA-12899: xLEN_BORDERO_JUSTIFICATIVA",
        "ORA-12899: (LEN_BORDERO_JUSTIFICATIVA)",
        "ORA-12899: value too large",
        "ORA-01438: value larger than specified precision allowed for this column",
        "ORA-01438: value larger than specified precision \"BORDERO\"",
        "ORA-20001:",
        "ORA-20001:   ",
        "ORA-20001: texto do negócio\nORA-06512: at \"VELTA_FIN.PKG_BORDERO\", line 10",
        "ORA-20999: a ORA-00001 b",
        "ORA-20000: limite de baixo",
        "ORA-21000: fora da faixa",
        "ORA-19999: fora da faixa",
        "ORA-01031: insufficient privileges",
        "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired",
        "ORA-00942: table or view does not exist",
        "ORA-01722: invalid number",
        "ORA-01013: user requested cancel of current operation",
        "ORA-16000: database open for read-only access",
        "ORA-00600: internal error code, arguments: [sqlite 13], [database or disk is full]",
        "ORA-00600: internal error code, arguments: [sqlite 10], [disk I/O error]",
        "ORA-00600: internal error code, arguments: [sqlite 266], [disk I/O error]",
        "ORA-00600: internal error code, arguments: [sqlite 11], [database disk image is malformed]",
        "ORA-00600: internal error code, arguments: [sqlite 26], [file is not a database]",
        "ORA-00600: internal error code, arguments: [sqlite 7], [out of memory]",
        "ORA-00600: internal error code, arguments: [sqlite 14], [unable to open database file]",
        "ORA-00600: internal error code, arguments: [sqlite 5], [database is locked]",
        "ORA-00600: internal error code, arguments: [sqlite 1234567890]",
        "ORA-00600: internal error code, arguments: [other]",
        "ORA-00060: deadlock detected while waiting for resource",
        "ORA-01830: date format picture ends before converting entire input string",
        "ORA-01840: input value not long enough for date format",
        "ORA-01841: (full) year must be between -4713 and +9999",
        "ORA-01843: not a valid month",
        "ORA-01847: day of month must be between 1 and last day of month",
        "ORA-01858: a non-numeric character was found where a numeric was expected",
        "ORA-01861: literal does not match format string",
        "Falhou: ação ORA-00054: recurso ocupado",
    };
    // Every constraint, table and column of the schema in the messages that name them.
    auto conn = schema_test::freshDatabase();
    std::set<std::string> constraints;
    static const std::regex named(R"(CONSTRAINT (\w+))");
    for (server::NativeStatement st(conn->handle(),
                                    "SELECT sql FROM sqlite_master WHERE type = 'table' "
                                    "UNION ALL SELECT sql FROM sqlite_temp_master WHERE type = 'table'");
         st.step();) {
        const std::string sql = st.text(0);
        for (auto it = std::sregex_iterator(sql.begin(), sql.end(), named); it != std::sregex_iterator();
             ++it)
            constraints.insert((*it)[1]);
    }
    EXPECT_GT(constraints.size(), 100u);
    for (const std::string& c : constraints) {
        texts.push_back("ORA-00001: unique constraint (VELTA_FIN." + c + ") violated");
        texts.push_back("ORA-02291: integrity constraint (VELTA_FIN." + c +
                        ") violated - parent key not found");
        texts.push_back("ORA-02292: integrity constraint (" + c + ") violated - child record found");
        texts.push_back("ORA-02290: check constraint (\"VELTA_FIN\".\"" + c + "\") violated");
        texts.push_back("ORA-12899: value too large (CHECK constraint failed: " + c + ")");
    }
    for (server::NativeStatement st(conn->handle(),
                                    "SELECT O.OWNER, O.OBJECT_NAME, C.name FROM SCHEMA_OBJECTS O, "
                                    "pragma_table_info(O.OBJECT_NAME) C WHERE O.OBJECT_TYPE = 'TABLE'");
         st.step();) {
        const std::string s = st.text(0), t = st.text(1), c = st.text(2);
        const std::string full = "\"" + s + "\".\"" + t + "\".\"" + c + "\"";
        texts.push_back("ORA-01400: cannot insert NULL into (" + full + ")");
        texts.push_back("ORA-12899: value too large for column " + full + " (actual: 41, maximum: 40)");
        texts.push_back("ORA-12899: value too large for column " + full);
        texts.push_back("ORA-12899: value too large for column \"" + t + "\".\"" + c + "\"");
        texts.push_back("ORA-01438: value larger than specified precision allowed for this column " + full);
        texts.push_back("ORA-00001: unique constraint (" + t + "." + c + ") violated");
    }
    return texts;
}

TEST(PgMensagemErro, TheServerGivesTheEmbeddedSentenceForEveryText) {
    VELTA_REQUIRE_PG();
    pg_test::Database db;
    const std::vector<std::string> texts = rawTexts();
    std::string sql = "CREATE TEMP TABLE TEXTO_CRU (N integer, T text); INSERT INTO TEXTO_CRU VALUES ";
    for (std::size_t i = 0; i < texts.size(); ++i)
        sql += (i ? ", (" : "(") + std::to_string(i) + ", " + pg_test::quoteLiteral(texts[i]) + ")";
    sql += "; SELECT VELTA.PKG_ERRO__MENSAGEM_ERRO(T) FROM TEXTO_CRU ORDER BY N";
    const pg_test::Rows rows = db.session().query(sql);
    ASSERT_EQ(rows.values.size(), texts.size());
    int differ = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string expected = server::mensagemErro(texts[i]);
        const std::string got = rows.values[i][0] ? *rows.values[i][0] : "(null)";
        if (got != expected && ++differ <= 20)
            ADD_FAILURE() << texts[i] << "\n  embedded: " << expected << "\n  server:   " << got;
    }
    EXPECT_EQ(differ, 0) << "of " << texts.size() << " texts";
}

}  // namespace
