// The translation's parts that no result shows: mangled routine names, a block's calls and statements,
// the refusals with their Oracle codes and the tokens. What each rewrite answers is checked in
// test_OracleDialect_Results.cpp, by its rows, not by the text it is spelled as.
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
        {"SELECT X FROM T WHERE ROWNUM > 1 OR A = 2", 3001},
        {"SELECT X FROM T WHERE A = 1 OR ROWNUM = 1", 3001},
        {"SELECT DISTINCT X FROM T ORDER BY ROWNUM", 3001},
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
