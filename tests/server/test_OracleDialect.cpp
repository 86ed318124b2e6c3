#include <gtest/gtest.h>

#include <set>

#include "db/DatabaseError.h"
#include "server/engine/OracleDialect.h"

using server::RoutineCatalog;
using server::translateOracle;
using server::Translation;

namespace {

class Catalog : public RoutineCatalog {
public:
    std::set<std::string> functions{"VELTA.PKG_ERRO.MENSAGEM_ERRO", "VELTA.PKG_VELTA.GET_EMPRESA",
                                    "VELTA.PERMISSAO_EMPRESA", "VELTA_FIN.PKG_BORDERO.DIAS_ANTECIPACAO"};
    bool hasFunction(const std::string& n) const override { return functions.count(n) > 0; }
    bool hasProcedure(const std::string& n) const override {
        return n == "VELTA.PKG_VELTA.SET_EMPRESA" ||
               n == "VELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA" || n == "P";
    }
    std::vector<db::ProcedureParam> procedureParams(const std::string& n) const override {
        if (n == "VELTA.PKG_VELTA.SET_EMPRESA")
            return {{"EMPRESA", false, db::FieldType::Number}};
        if (n == "P")
            return {{"A", false, db::FieldType::Unknown}, {"B", false, db::FieldType::Unknown}};
        return {};
    }
};

// Spacing is not part of the contract: blank runs become one blank, none beside ( ) and ,.
std::string squeeze(const std::string& s) {
    auto tight = [](char c) { return c == '(' || c == ')' || c == ','; };
    std::string out;
    bool blank = false;
    for (char c : s) {
        if (c == ' ' || c == '\n' || c == '\t') {
            blank = true;
            continue;
        }
        if (blank && !out.empty() && !tight(c) && !tight(out.back()))
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

std::string translate(const std::string& sql) {
    Catalog catalog;
    Translation t = translateOracle(sql, db::parseParams(sql), catalog);
    return squeeze(t.text());
}

int errorCode(const std::string& sql) {
    try {
        translate(sql);
    } catch (const db::DatabaseError& e) {
        return e.code();
    }
    return 0;
}

struct Case {
    const char* oracle;
    const char* sqlite;
};

class Translates : public ::testing::TestWithParam<Case> {};

TEST_P(Translates, ToTheExpectedSqlite) {
    EXPECT_EQ(translate(GetParam().oracle), squeeze(GetParam().sqlite)) << GetParam().oracle;
}

INSTANTIATE_TEST_SUITE_P(
    Names, Translates,
    ::testing::Values(
        Case{"SELECT * FROM VELTA_FIN.BORDERO B WHERE B.X = :X", "SELECT * FROM BORDERO B WHERE B.X = ?1"},
        Case{"select v.a from velta_fis.empresa v, Velta.Config_Velta c",
             "select v.a from empresa v, Config_Velta c"},
        Case{"select velta.pkg_erro.mensagem_erro(:1) mensagem from dual",
             "select VELTA__PKG_ERRO__MENSAGEM_ERRO(?1) mensagem from dual"},
        Case{"SELECT VELTA.PKG_VELTA.Get_Empresa EMPRESA from dual",
             "SELECT VELTA__PKG_VELTA__GET_EMPRESA() EMPRESA from dual"},
        Case{"SELECT LOGOTIPO FROM VELTA_FIS.EMPRESA WHERE CODIGO_EMPRESA = VELTA.PKG_VELTA.GET_EMPRESA",
             "SELECT LOGOTIPO FROM EMPRESA WHERE CODIGO_EMPRESA = VELTA__PKG_VELTA__GET_EMPRESA()"},
        Case{"SELECT VELTA_FIN.SQ_BORDERO.NextVal SEQUENCIAL FROM Dual",
             "SELECT ORA_NEXTVAL('SQ_BORDERO') SEQUENCIAL FROM Dual"},
        Case{"SELECT SQ_X.currval FROM DUAL", "SELECT ORA_CURRVAL('SQ_X') FROM DUAL"},
        Case{"SELECT SYSDATE \"Data\" FROM DUAL", "SELECT ORA_SYSDATE() \"Data\" FROM DUAL"},
        Case{"select user \"USER\" from dual", "select ORA_USER() \"USER\" from dual"},
        Case{"SELECT USER_X, 'USER', \"USER\", T.USER FROM T",
             "SELECT USER_X, 'USER', \"USER\", T.USER FROM T"},
        Case{"SELECT /* VELTA.X SYSDATE || */ 'VELTA_FIN.T || SYSDATE' -- ROWNUM\n FROM T",
             "SELECT /* VELTA.X SYSDATE || */ 'VELTA_FIN.T || SYSDATE' -- ROWNUM\n FROM T"},
        Case{"SELECT '' FROM DUAL WHERE X = ''", "SELECT NULL FROM DUAL WHERE X = NULL"},
        Case{"SELECT DATE '2024-03-05' FROM DUAL", "SELECT TO_DATE('2024-03-05', 'YYYY-MM-DD') FROM DUAL"}));

INSTANTIATE_TEST_SUITE_P(
    Statements, Translates,
    ::testing::Values(
        Case{"DELETE VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO", "DELETE FROM INCONSISTENCIA_CONTABILIZACAO"},
        Case{"delete velta_fin.t where a = 1", "delete FROM t where a = 1"},
        Case{"DELETE FROM VELTA_FIN.T X WHERE X.A = 1", "DELETE FROM T AS X WHERE X.A = 1"},
        Case{"UPDATE VELTA_FIN.T X SET X.A = 1", "UPDATE T AS X SET A = 1"},
        Case{"UPDATE T X SET X.A = X.B + 1, B = (SELECT MAX(Y.C) FROM U Y), X.C = 2 WHERE X.D = 1",
             "UPDATE T AS X SET A = X.B + 1, B = (SELECT MAX(Y.C) FROM U Y), C = 2 WHERE X.D = 1"},
        Case{"SELECT A FROM T MINUS SELECT A FROM U", "SELECT A FROM T EXCEPT SELECT A FROM U"},
        Case{"SELECT A FROM T WHERE B ^= 1 FOR UPDATE NOWAIT", "SELECT A FROM T WHERE B <> 1"},
        Case{"SELECT A / B, A/2/C FROM T", "SELECT A * 1.0 / B, A * 1.0/2 * 1.0/C FROM T"},
        Case{"SELECT A FROM T ORDER BY A, B DESC, C NULLS FIRST",
             "SELECT A FROM T ORDER BY A NULLS LAST, B DESC NULLS FIRST, C NULLS FIRST"},
        Case{"SELECT ROW_NUMBER() OVER (PARTITION BY A ORDER BY B) FROM T",
             "SELECT ROW_NUMBER() OVER (PARTITION BY A ORDER BY B NULLS LAST) FROM T"},
        Case{"SELECT 1 FROM T WHERE D <= '05/03/2024' AND E BETWEEN '01/01/2024' AND '31/12/2024 23:59'",
             "SELECT 1 FROM T WHERE D <= ORA_NLS_DATE('05/03/2024') AND E BETWEEN ORA_NLS_DATE('01/01/2024') "
             "AND ORA_NLS_DATE('31/12/2024 23:59')"},
        Case{"SELECT 1 FROM T WHERE NOME = '05/03/24'", "SELECT 1 FROM T WHERE NOME = '05/03/24'"},
        Case{"SELECT 1 FROM DUAL;", "SELECT 1 FROM DUAL"}));

INSTANTIATE_TEST_SUITE_P(
    Rownum, Translates,
    ::testing::Values(
        Case{"SELECT * FROM (SELECT X FROM T ORDER BY X DESC) WHERE ROWNUM = 1",
             "SELECT * FROM (SELECT X FROM T ORDER BY X DESC NULLS FIRST) LIMIT 1"},
        Case{"SELECT X FROM T WHERE rownum <= 10 AND Y = 1 ORDER BY X",
             "SELECT X FROM (SELECT * FROM T WHERE Y = 1 LIMIT 10 OFFSET 0) T ORDER BY X NULLS LAST"},
        Case{"SELECT X FROM T WHERE Y BETWEEN 1 AND 2 AND ROWNUM < 5",
             "SELECT X FROM T WHERE Y BETWEEN 1 AND 2 LIMIT 4"},
        Case{"SELECT X FROM T WHERE ROWNUM = 2", "SELECT X FROM T LIMIT 0"},
        Case{"SELECT X FROM T WHERE ROWNUM <= 2 AND ROWNUM < :N",
             "SELECT X FROM T LIMIT MIN(2, MAX(CAST(CEIL(?1) AS INTEGER) - 1, 0))"},
        Case{"SELECT X FROM T WHERE ROWNUM <= :N", "SELECT X FROM T LIMIT MAX(CAST(?1 AS INTEGER), 0)"},
        Case{"SELECT ROWNUM + 1 L, COUNT(1) OVER() + 2 T FROM T",
             "SELECT ROW_NUMBER() OVER () + 1 L, COUNT(1) OVER() + 2 T FROM T"},
        Case{"SELECT X FROM T WHERE EXISTS (SELECT 1 FROM U WHERE U.X = T.X AND ROWNUM = 1)",
             "SELECT X FROM T WHERE EXISTS (SELECT 1 FROM U WHERE U.X = T.X LIMIT 1 OFFSET 0)"},
        Case{"SELECT A FROM T WHERE ROWNUM = 1 UNION ALL SELECT B FROM U",
             "SELECT * FROM (SELECT A FROM T LIMIT 1 OFFSET 0) UNION ALL SELECT B FROM U"},
        // numbered before grouping, aggregates, DISTINCT, analytic functions and ORDER BY
        Case{"SELECT COUNT(*) FROM (SELECT 1 FROM DUAL UNION ALL SELECT 1 FROM DUAL) WHERE ROWNUM = 1",
             "SELECT COUNT(*) FROM (SELECT * FROM (SELECT 1 FROM DUAL UNION ALL SELECT 1 FROM DUAL) LIMIT 1 "
             "OFFSET 0)"},
        Case{"SELECT G, SUM(X) FROM VELTA_FIN.T V WHERE V.Y = 1 AND ROWNUM <= 3 GROUP BY G",
             "SELECT G, SUM(X) FROM (SELECT * FROM T V WHERE V.Y = 1 LIMIT 3 OFFSET 0) V GROUP BY G"},
        Case{"SELECT DISTINCT X FROM T WHERE ROWNUM < 3",
             "SELECT DISTINCT X FROM (SELECT * FROM T LIMIT 2 OFFSET 0) T"},
        Case{"SELECT X, COUNT(1) OVER () N FROM T WHERE ROWNUM <= :N",
             "SELECT X, COUNT(1) OVER () N FROM (SELECT * FROM T LIMIT MAX(CAST(?1 AS INTEGER), 0) OFFSET 0) "
             "T"},
        Case{
            "SELECT A FROM T UNION SELECT B FROM U WHERE ROWNUM = 1 ORDER BY 1",
            "SELECT A FROM T UNION SELECT * FROM (SELECT B FROM U LIMIT 1 OFFSET 0) ORDER BY 1 NULLS LAST"}));

INSTANTIATE_TEST_SUITE_P(
    Concatenation, Translates,
    ::testing::Values(
        Case{"select '('||to_char(codigo_empresa,'09')||') '||razao_social from t",
             "select ORA_CONCAT('(', to_char(codigo_empresa, '09'), ') ', razao_social) from t"},
        Case{"SELECT A + B || C, A || B + C FROM T",
             "SELECT ORA_CONCAT((A + B), C), (ORA_CONCAT(A, B) + C) FROM T"},
        Case{"SELECT -A || B, A * 2 || T.B FROM T",
             "SELECT ORA_CONCAT(-A, B), ORA_CONCAT(A * 2, T.B) FROM T"},
        Case{"SELECT CASE WHEN X = 1 THEN 'a' END || SUM(Y) OVER () FROM T",
             "SELECT ORA_CONCAT(CASE WHEN X = 1 THEN 'a' END, SUM(Y) OVER ()) FROM T"},
        Case{"SELECT (A || B) || (SELECT MAX(C) FROM U) X FROM T",
             "SELECT ORA_CONCAT((ORA_CONCAT(A, B)), (SELECT MAX(C) FROM U)) X FROM T"},
        Case{"SELECT 1 FROM T WHERE NVL(A,'') || :P = 'ab'",
             "SELECT 1 FROM T WHERE ORA_CONCAT(NVL(A, NULL), ?1) = 'ab'"},
        Case{"SELECT VELTA.PKG_VELTA.GET_EMPRESA || ' - ' || SYSDATE FROM DUAL",
             "SELECT ORA_CONCAT(VELTA__PKG_VELTA__GET_EMPRESA(), ' - ', ORA_SYSDATE()) FROM DUAL"}));

TEST(OracleDialect, BindNameUsedTwiceIsOneParameter) {
    EXPECT_EQ(translate("SELECT 1 FROM V WHERE V.C = DECODE(:EMPRESA,0,V.C,:EMPRESA) AND D = :x"),
              squeeze("SELECT 1 FROM V WHERE V.C = DECODE(?1, 0, V.C, ?1) AND D = ?2"));
}

TEST(OracleDialect, MangledRoutineNames) {
    EXPECT_EQ(server::mangleRoutineName("velta_fin.pkg_bordero.dias_antecipacao"),
              "VELTA_FIN__PKG_BORDERO__DIAS_ANTECIPACAO");
    EXPECT_EQ(server::mangleRoutineName("VELTA.PERMISSAO_EMPRESA"), "VELTA__PERMISSAO_EMPRESA");
}

TEST(OracleDialect, BlockSplitsIntoCallsAndStatements) {
    Catalog catalog;
    std::string sql =
        "BEGIN  VELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  NULL;"
        "  DELETE VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;";
    Translation t = translateOracle(sql, db::parseParams(sql), catalog);
    ASSERT_TRUE(t.block);
    ASSERT_EQ(t.parts.size(), 2u);
    EXPECT_TRUE(t.parts[0].call);
    EXPECT_EQ(t.parts[0].procedure, "VELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA");
    EXPECT_EQ(t.parts[0].sql, "");
    EXPECT_FALSE(t.parts[1].call);
    EXPECT_EQ(squeeze(t.parts[1].sql), "DELETE FROM INCONSISTENCIA_CONTABILIZACAO");
    EXPECT_EQ(t.parts[1].kind, server::SqlKind::Delete);
}

TEST(OracleDialect, BlockCallArgumentsBecomeOneSelect) {
    Catalog catalog;
    std::string sql = "BEGIN VELTA.PKG_VELTA.SET_EMPRESA(:empresa); END;";
    Translation t = translateOracle(sql, db::parseParams(sql), catalog);
    ASSERT_EQ(t.parts.size(), 1u);
    EXPECT_EQ(squeeze(t.parts[0].sql), "SELECT ?1");
    EXPECT_EQ(t.parts[0].argSlots, std::vector<int>{0});

    sql = "begin p(b => :x || 'y', a => 1); end;";
    t = translateOracle(sql, db::parseParams(sql), catalog);
    ASSERT_EQ(t.parts.size(), 1u);
    EXPECT_EQ(t.parts[0].procedure, "P");
    EXPECT_EQ(squeeze(t.parts[0].sql), squeeze("SELECT ORA_CONCAT(?1, 'y'), 1"));
    EXPECT_EQ(t.parts[0].argSlots, (std::vector<int>{1, 0}));
}

TEST(OracleDialect, UntranslatableTextFailsWithOracleCode) {
    struct Bad {
        const char* sql;
        int code;
    };
    const Bad cases[] = {
        {"SELECT 1 FROM A, B WHERE A.X = B.X(+)", 3001},  // old outer join
        {"SELECT X FROM T WHERE ROWNUM > 1", 3001},       // no LIMIT meaning
        {"SELECT X FROM T WHERE A = 1 OR ROWNUM = 1", 3001},
        {"SELECT X FROM T ORDER BY ROWNUM", 3001},
        {"SELECT ROWNUM, COUNT(*) FROM T", 937},  // ROWNUM is no group expression
        {"SELECT G, ROWNUM FROM T GROUP BY G", 979},
        {"SELECT SUM(ROWNUM) FROM T", 3001},
        {"SELECT COUNT(*) FROM T JOIN U ON U.A = T.A WHERE ROWNUM = 1", 3001},
        {"SELECT 1 FROM DUAL; SELECT 2 FROM DUAL", 911},  // SQLite would drop the second
        {"SELECT 'abc FROM DUAL", 1756},
        {"SELECT \"abc FROM DUAL", 1740},
        {"SELECT 1 /* open FROM DUAL", 1742},
        {"SELECT (1 FROM DUAL", 907},
        {"SELECT VELTA.NAO_EXISTE(1) FROM DUAL", 904},  // unregistered routine
        {"SELECT A.B.C.NEXTVAL FROM DUAL", 904},
        {"BEGIN VELTA.NAO_EXISTE; END;", 6550},
        {"BEGIN VELTA.PERMISSAO_EMPRESA(1); END;", 6550},         // a function, not a procedure
        {"BEGIN VELTA.PKG_VELTA.SET_EMPRESA(1, 2); END;", 6550},  // too many arguments
        {"BEGIN VELTA.PKG_VELTA.SET_EMPRESA(1) END;", 6550},      // missing ';'
        {"BEGIN IF 1 = 1 THEN NULL; END IF; END;", 3001},
        {"DECLARE X NUMBER; BEGIN NULL; END;", 3001},
        {"", 900},
    };
    for (const Bad& b : cases)
        EXPECT_EQ(errorCode(b.sql), b.code) << b.sql;
}

TEST(OracleDialect, TokensKeepLiteralsAndComments) {
    std::string sql = "SELECT 'it''s :x' a, \"Q\"\"x\" b, 1.5e3, .5 -- :y\n FROM T WHERE c = :z";
    auto tokens = server::tokenizeOracle(sql, db::parseParams(sql));
    std::vector<std::string> texts;
    for (const auto& t : tokens)
        texts.push_back(t.kind == server::SqlToken::Bind ? "<bind>" : t.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"SELECT", "'it''s :x'", "a", ",", "\"Q\"\"x\"", "b", ",", "1.5e3",
                                        ",", ".5", "FROM", "T", "WHERE", "c", "=", "<bind>", ""}));
    EXPECT_EQ(tokens[10].lead, " -- :y\n ");
}

}  // namespace
