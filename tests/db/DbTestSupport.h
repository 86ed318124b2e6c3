// A fresh in-memory database with one small table T, bound to the alias "Data_Base".
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "server/engine/SqliteConnection.h"
#include "server/erp/Schema.h"

namespace dbtest {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = server::openDatabase(":memory:");
        conn->execNative(
            "CREATE TABLE T (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40), VALOR NUMBER(15,2), DATA DATE)");
        database = std::make_unique<db::Database>("DATA_BASE");
        database->bindHandle(conn.get());
        upd.setInsertSql({"INSERT INTO T (ID, NOME, VALOR, DATA)", "VALUES (:ID, :NOME, :VALOR, :DATA)"});
        upd.setModifySql(
            {"UPDATE T SET ID = :ID, NOME = :NOME, VALOR = :VALOR, DATA = :DATA", "WHERE ID = :OLD_ID"});
        upd.setDeleteSql({"DELETE FROM T WHERE ID = :OLD_ID"});
    }
    void TearDown() override {
        database.reset();
        conn.reset();
    }

    void addRow(int id, const std::string& nome, double valor = 0) {
        conn->exec("INSERT INTO T (ID, NOME, VALOR) VALUES (:1, :2, :3)",
                   {db::Value(id), db::Value(nome), db::Value(valor)});
    }
    void addRows(int n) {
        for (int i = 1; i <= n; ++i)
            addRow(i, "N" + std::to_string(i), i * 10.0);
    }

    // The table's query, open; cached updates through upd unless told otherwise.
    std::unique_ptr<db::Query> openT(bool cached = true) {
        auto q = std::make_unique<db::Query>();
        q->setName("Q_T");
        q->setSql({"SELECT ID, NOME, VALOR, DATA FROM T ORDER BY ID"});
        q->setCachedUpdates(cached);
        q->setUpdateObject(&upd);
        q->open();
        return q;
    }

    // "ID:NOME" of every row the table holds, by ID.
    std::vector<std::string> stored() {
        db::Query q;
        q.setSql({"SELECT ID, NOME FROM T ORDER BY ID"});
        q.open();
        std::vector<std::string> out;
        for (; !q.eof(); q.next())
            out.push_back(q.field("ID").asString() + ":" + q.field("NOME").asString());
        return out;
    }

    // "ID:NOME" of the dataset's rows in navigation order, read without moving.
    static std::vector<std::string> shown(const db::Query& q) {
        std::vector<std::string> out;
        int id = q.field("ID").index(), nome = q.field("NOME").index();
        for (int r = 0; r < q.recordCount(); ++r)
            out.push_back(q.valueAt(r, id).asString() + ":" + q.valueAt(r, nome).asString());
        return out;
    }

    std::unique_ptr<server::SqliteConnection> conn;
    std::unique_ptr<db::Database> database;
    db::UpdateSql upd;
};

using Strings = std::vector<std::string>;

}  // namespace dbtest
