// What the server keeps per session: VELTA.VELTA_SESSION's rows, the company, the role and the national
// settings belong to the session that set them, as the embedded engine's connections keep their own.
#include <gtest/gtest.h>

#include "PgTestSupport.h"

namespace {

TEST(PgSession, EachSessionSeesAndChangesOnlyItsOwnRows) {
    VELTA_REQUIRE_PG();
    pg_test::Database db;
    pg_test::Session& a = db.session();
    auto b = db.connect();
    b->exec(server::serverSessionSql());
    a.exec("INSERT INTO VELTA.VELTA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*USER NAME', 'ANA', 1)");
    b->exec("INSERT INTO VELTA.VELTA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*USER NAME', 'BETO', 1)");
    EXPECT_EQ(a.scalar("SELECT C_VALUE FROM VELTA.VELTA_SESSION").value_or("NULL"), "ANA");
    EXPECT_EQ(b->scalar("SELECT C_VALUE FROM VELTA.VELTA_SESSION").value_or("NULL"), "BETO");
    // Deletes and updates reach this session's rows only.
    a.exec("DELETE FROM VELTA.VELTA_SESSION WHERE NAME LIKE '*BDE*%'");
    EXPECT_EQ(a.scalar("SELECT COUNT(*) FROM VELTA.VELTA_SESSION").value_or(""), "0");
    b->exec("UPDATE VELTA.VELTA_SESSION SET N_VALUE = 2");
    EXPECT_EQ(b->scalar("SELECT N_VALUE FROM VELTA.VELTA_SESSION").value_or(""), "2");
    EXPECT_EQ(a.scalar("SELECT COUNT(*) FROM VELTA.VELTA_SESSION_LINHA").value_or(""), "1");
    // The row's columns, in order, as the host reads them.
    const pg_test::Rows all =
        b->query("select * from velta.velta_session where name like '*BDE*%' order by n_value");
    ASSERT_EQ(all.values.size(), 1u);
    EXPECT_EQ(all.values[0].size(), 3u);
    // A width is the embedded table's.
    EXPECT_THROW(a.exec("INSERT INTO VELTA.VELTA_SESSION (NAME) VALUES ('" + std::string(101, 'x') + "')"),
                 pg_test::Error);
}

TEST(PgSession, ASessionStartsWithoutTheRowsItsServerProcessOrAnEndedSessionLeft) {
    VELTA_REQUIRE_PG();
    pg_test::Database db;
    pg_test::Session& s = db.session();
    const std::string pid = *s.scalar("SELECT pg_backend_pid()");
    // Rows of a process that no longer runs, and rows left under this process's number by its predecessor.
    s.exec(
        "INSERT INTO VELTA.VELTA_SESSION_LINHA (PID, NAME, C_VALUE) VALUES (-1, '*BDE*USER NAME', 'ANTIGO')");
    s.exec("INSERT INTO VELTA.VELTA_SESSION_LINHA (PID, NAME, C_VALUE) VALUES (" + pid +
           ", '*BDE*USER NAME', 'ANTES')");
    auto other = db.connect();
    other->exec("INSERT INTO VELTA.VELTA_SESSION (NAME, C_VALUE) VALUES ('*BDE*USER NAME', 'VIVO')");
    s.exec(server::serverSessionSql());
    EXPECT_EQ(s.scalar("SELECT COUNT(*) FROM VELTA.VELTA_SESSION").value_or(""), "0");
    // A session that still runs keeps its rows.
    EXPECT_EQ(s.scalar("SELECT string_agg(C_VALUE, ',') FROM VELTA.VELTA_SESSION_LINHA").value_or("NULL"),
              "VIVO");
}

TEST(PgSession, CompanyRoleAndNationalSettingsBelongToTheSession) {
    VELTA_REQUIRE_PG();
    pg_test::Database db;
    pg_test::Session& a = db.session();
    auto b = db.connect();
    a.exec("CALL VELTA.PKG_VELTA__SET_EMPRESA(1)");
    b->exec("CALL VELTA.PKG_VELTA__SET_EMPRESA(2)");
    a.exec("CALL VELTA.CREATE_ROLE('LEITURA', NULL)");
    a.exec("CALL VELTA.SET_ROLE('LEITURA', NULL)");
    a.exec("CALL VELTA.SET_NLS_PARAMETERS()");
    EXPECT_EQ(a.scalar("SELECT VELTA.PKG_VELTA__GET_EMPRESA()").value_or("NULL"), "1");
    EXPECT_EQ(b->scalar("SELECT VELTA.PKG_VELTA__GET_EMPRESA()").value_or("NULL"), "2");
    EXPECT_EQ(a.scalar("SELECT VELTA.SESSION_ROLE()").value_or("NULL"), "LEITURA");
    EXPECT_EQ(b->scalar("SELECT VELTA.SESSION_ROLE()").value_or("NULL"), "NULL");
    // What the driver reads for the formats of the session: decimal comma, group point.
    EXPECT_EQ(a.scalar("SELECT current_setting('velta.nls_numeric_characters')").value_or(""), ",.");
    EXPECT_EQ(a.scalar("SELECT current_setting('velta.nls_date_format')").value_or(""), "DD/MM/YYYY");
    EXPECT_EQ(a.scalar("SELECT TO_CHAR(TO_DATE('05/06/2026 13:14', 'DD/MM/YYYY HH24:MI'))").value_or(""),
              "05/06/2026");
    EXPECT_EQ(b->scalar("SELECT current_setting('velta.nls_numeric_characters', true)").value_or("NULL"),
              "NULL");
}

// The reasons of a refused posting travel in the error's DETAIL; anything else there is not taken for them.
TEST(PgSession, ReasonsAreReadOnlyFromTheirOwnDetail) {
    auto list = server::inconsistenciasDoDetalhe(
        "VELTA_INCONSISTENCIAS:[{\"codigoEmpresa\": 2, \"data\": \"2026-12-15T10:30:00\", \"chave\": "
        "123456789012, "
        "\"especie\": \"LIBERAÇÃO DE CRÉDITO\", \"documento\": \"Borderô 7\", \"descricao\": \"motivo\"}]");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    const server::Inconsistencia& i = list->front();
    EXPECT_EQ(i.codigoEmpresa, 2);
    EXPECT_EQ(db::DateTime{i.data}.format("dd/mm/yyyy hh:nn:ss"), "15/12/2026 10:30:00");
    EXPECT_EQ(i.chave, 123456789012);
    EXPECT_EQ(i.especie, "LIBERAÇÃO DE CRÉDITO");
    EXPECT_EQ(i.documento, "Borderô 7");
    EXPECT_EQ(i.descricao, "motivo");
    EXPECT_TRUE(server::inconsistenciasDoDetalhe("VELTA_INCONSISTENCIAS:[]")->empty());
    EXPECT_FALSE(server::inconsistenciasDoDetalhe(""));
    EXPECT_FALSE(server::inconsistenciasDoDetalhe("Key (codigo)=(1) is not present in table \"banco\"."));
    EXPECT_FALSE(server::inconsistenciasDoDetalhe("VELTA_INCONSISTENCIAS:[{"));
    EXPECT_FALSE(server::inconsistenciasDoDetalhe("VELTA_INCONSISTENCIAS:{}"));
}

}  // namespace
