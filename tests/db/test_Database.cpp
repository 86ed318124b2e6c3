// Alias registry, bound handle versus own connection, datasets of a database, transactions.
#include "DbTestSupport.h"
#include "db/DatabaseError.h"

using namespace dbtest;

class DatabaseTest : public DbTest {
protected:
    void TearDown() override {
        db::Database::setConnectionFactory(nullptr);
        DbTest::TearDown();
    }
};

TEST_F(DatabaseTest, AliasesAreFoundWhateverTheirCase) {
    EXPECT_EQ(db::Database::find("Data_Base"), database.get());
    EXPECT_EQ(&db::Database::byAlias("data_base"), database.get());
    EXPECT_THROW(db::Database other("data_BASE"), db::DatabaseError);
    {
        db::Database other("OUTRA");
        EXPECT_EQ(db::Database::find("outra"), &other);
    }
    EXPECT_EQ(db::Database::find("OUTRA"), nullptr);
    db::Query q("Nenhuma");
    q.setSql({"SELECT 1 FROM DUAL"});
    EXPECT_THROW(q.open(), db::DatabaseError);
}

TEST_F(DatabaseTest, ParameterLinesAreLookedUpByKey) {
    database->setParams(
        {"SERVER NAME=x", "DEFAULT COMPANY=3", "LANGUAGE=2", "default company=9", "SEM VALOR"});
    EXPECT_EQ(database->param("Default Company"), "3");  // the first line wins
    EXPECT_EQ(database->param("LANGUAGE"), "2");
    EXPECT_EQ(database->param("NAO HA"), "");
    EXPECT_FALSE(database->hasParam("SEM VALOR"));
    EXPECT_TRUE(database->hasParam("server name"));
}

TEST_F(DatabaseTest, BoundHandleIsUsedAsItIsAndNeverConnectsAgain) {
    int factoryCalls = 0, afterConnect = 0;
    db::Database::setConnectionFactory([&](const std::vector<std::string>&) {
        ++factoryCalls;
        return std::unique_ptr<db::Connection>(server::openDatabase(":memory:"));
    });
    database->afterConnect = [&](db::Database&) { ++afterConnect; };
    addRows(1);
    EXPECT_EQ(&database->connection(), conn.get());
    EXPECT_EQ(stored(), Strings{"1:N1"});
    EXPECT_EQ(factoryCalls, 0);
    EXPECT_EQ(afterConnect, 0);
    database->unbind();
    EXPECT_FALSE(database->connected());
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM T").asInt(), 1);  // the handle was not closed
}

TEST_F(DatabaseTest, UnboundDatabaseOpensItsOwnConnectionAndRunsAfterConnect) {
    std::vector<std::string> seenParams;
    Strings events;
    db::Database::setConnectionFactory([&](const std::vector<std::string>& params) {
        seenParams = params;
        events.push_back("factory");
        auto c = server::openDatabase(":memory:");
        c->execNative("CREATE TABLE EMPRESA_SESSAO (CODIGO NUMBER)");
        return std::unique_ptr<db::Connection>(std::move(c));
    });
    database->unbind();
    database->setParams({"DEFAULT COMPANY=3"});
    database->afterConnect = [&](db::Database& d) {
        events.push_back("afterConnect");
        db::Query q;  // runs on the connection being set up, through the alias
        q.setSql({"INSERT INTO EMPRESA_SESSAO (CODIGO) VALUES (:EMPRESA)"});
        q.param("EMPRESA").setAsFloat(std::stod(d.param("DEFAULT COMPANY")));
        q.execSql();
    };
    db::Query q;
    q.setSql({"SELECT CODIGO FROM EMPRESA_SESSAO"});
    q.open();
    EXPECT_EQ(q.field("CODIGO").asInteger(), 3);
    EXPECT_EQ(seenParams, Strings{"DEFAULT COMPANY=3"});
    q.close();
    q.open();
    EXPECT_EQ(events, (Strings{"factory", "afterConnect"}));

    database->bindHandle(conn.get());  // binding drops the own connection and runs nothing
    EXPECT_EQ(&database->connection(), conn.get());
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(DatabaseTest, AfterConnectErrorsReachTheStatementThatConnected) {
    db::Database::setConnectionFactory([](const std::vector<std::string>&) {
        return std::unique_ptr<db::Connection>(server::openDatabase(":memory:"));
    });
    database->unbind();
    database->afterConnect = [](db::Database&) {
        throw db::DatabaseError("ORA-01924: role not granted", 1924);
    };
    db::Query q;
    q.setSql({"SELECT 1 X FROM DUAL"});
    EXPECT_THROW(q.open(), db::DatabaseError);
    EXPECT_TRUE(database->connected());  // the connection stays
    q.open();
}

TEST_F(DatabaseTest, WithoutFactoryAnUnboundDatabaseCannotConnect) {
    database->unbind();
    EXPECT_THROW(database->connection(), db::DatabaseError);
    EXPECT_FALSE(database->inTransaction());
}

TEST_F(DatabaseTest, CloseDatasetsClosesEveryOpenQuery) {
    addRows(2);
    auto a = openT();
    auto b = openT();
    db::Query closed;
    int closes = 0;
    a->afterClose = [&](db::Query&) { ++closes; };
    b->afterClose = [&](db::Query&) { ++closes; };
    EXPECT_EQ(database->datasets().size(), 2u);
    database->closeDatasets();
    EXPECT_FALSE(a->active());
    EXPECT_FALSE(b->active());
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(database->datasets().empty());
}

TEST_F(DatabaseTest, DestroyedDatabaseLeavesItsQueriesClosed) {
    addRows(1);
    auto q = openT();
    database.reset();
    EXPECT_FALSE(q->active());
}

TEST_F(DatabaseTest, TransactionsOfTheDatabase) {
    database->startTransaction();
    EXPECT_TRUE(database->inTransaction());
    addRow(1, "A");
    database->rollback();
    EXPECT_FALSE(database->inTransaction());
    database->startTransaction();
    addRow(2, "B");
    database->commit();
    EXPECT_EQ(stored(), Strings{"2:B"});
}

TEST_F(DatabaseTest, TransactionGuardCommitsOnlyAtTheOutermostLevel) {
    {
        db::Transaction t(*database);
        EXPECT_TRUE(t.owner());
        addRow(1, "A");
        {
            db::Transaction inner(*database);
            EXPECT_FALSE(inner.owner());
            addRow(2, "B");
            inner.commit();
            EXPECT_TRUE(database->inTransaction());
        }
        t.commit();
    }
    EXPECT_FALSE(database->inTransaction());
    EXPECT_EQ(stored(), (Strings{"1:A", "2:B"}));

    try {
        db::Transaction t(*database);
        addRow(3, "C");
        throw std::runtime_error("falhou");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(database->inTransaction());
    EXPECT_EQ(stored(), (Strings{"1:A", "2:B"}));
}

// A user action holds its transaction: a save inside it that would end an open transaction (the detail
// form's) joins it instead, and what the action ends with decides for all of it.
TEST_F(DatabaseTest, AnActionHoldsTheSavesInsideIt) {
    using Scope = db::Transaction::Scope;
    struct Caso {
        const char* nome;
        bool confirma;       // the action commits at its end
        bool aninhada;       // a second action inside joins the first
        bool servidorRecusa; // the server refuses the commit (a deferred foreign key): the guard rolls back
        const Strings depois;
    } casos[] = {
        {"committed", true, false, false, {"1:A", "2:B"}},
        {"refused at its end", false, false, false, {}},
        {"an inner action that commits still waits for the outer", false, true, false, {}},
        {"its commit refused by the server", true, false, true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        conn->execNative("CREATE TABLE FILHO (ID NUMBER(10) PRIMARY KEY, ID_T NUMBER(10) REFERENCES T (ID))");
        {
            db::Acao acao(*database);
            EXPECT_TRUE(acao.owner());
            addRow(1, "A");
            {
                db::Transaction salva(*database, Scope::EndsOpen);  // the save of a form
                EXPECT_FALSE(salva.owner());
                addRow(2, "B");
                salva.commit();
            }
            if (c.aninhada) {
                db::Acao dentro(*database);
                EXPECT_FALSE(dentro.owner());
                dentro.commit();
            }
            EXPECT_TRUE(database->inTransaction());
            if (c.servidorRecusa) {
                conn->execNative("PRAGMA defer_foreign_keys = ON");
                conn->execNative("INSERT INTO FILHO (ID, ID_T) VALUES (1, 99)");
                EXPECT_THROW(acao.commit(), db::DatabaseError);
            } else if (c.confirma) {
                acao.commit();
            }
        }
        EXPECT_FALSE(database->inTransaction());
        EXPECT_EQ(stored(), c.depois);
    }
    // Outside an action the save still ends whatever was open.
    database->startTransaction();
    addRow(3, "C");
    {
        db::Transaction salva(*database, Scope::EndsOpen);
        EXPECT_TRUE(salva.owner());
        salva.commit();
    }
    EXPECT_FALSE(database->inTransaction());
    EXPECT_EQ(stored(), Strings{"3:C"});
}
