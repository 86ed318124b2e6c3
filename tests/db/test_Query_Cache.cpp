// Cached updates through UpdateSql, and writing through without the cache.
#include <functional>

#include "DbTestSupport.h"
#include "db/DatabaseError.h"

using namespace dbtest;
using db::UpdateStatus;

namespace {

// Compared in full with EXPECT_STREQ, so the wording is part of the contract. applyUpdates() and a
// write-through post() must both raise this same text.
const char* kConflict = "O registro foi alterado ou excluído por outro usuário.";

// Fills only these two fields, so VALOR stays as the new row has it. The query must already be
// inserting or editing, because setting a field while browsing throws.
void setRow(db::Query& q, int id, const std::string& nome) {
    q.field("ID").setAsInteger(id);
    q.field("NOME").setAsString(nome);
}

}  // namespace

class QueryCache : public DbTest {
protected:
    // Every statement that reaches T, in the order it ran.
    void logStatements() {
        // Call this after addRows(), or the seed inserts would be logged too. SEQ grows with each
        // entry and gives statementLog() its order.
        conn->execNative("CREATE TABLE LOG (SEQ INTEGER PRIMARY KEY AUTOINCREMENT, OP TEXT)");
        conn->execNative(
            "CREATE TRIGGER T_I AFTER INSERT ON T BEGIN INSERT INTO LOG (OP) VALUES ('I' || NEW.ID); END");
        // Logs both keys, so a key change can be told from a plain edit: ID 3 set to 30 gives
        // "U3>30", a change of NOME in row 1 gives "U1>1".
        conn->execNative(
            "CREATE TRIGGER T_U AFTER UPDATE ON T BEGIN INSERT INTO LOG (OP) VALUES ('U' || OLD.ID || '>' || "
            "NEW.ID); END");
        // SQLite fires triggers once per affected row, so a statement that matches no row leaves
        // no entry.
        conn->execNative(
            "CREATE TRIGGER T_D AFTER DELETE ON T BEGIN INSERT INTO LOG (OP) VALUES ('D' || OLD.ID); END");
    }
    // Reads through a query of its own, so the cursor and the pending changes of the query under
    // test are not touched.
    Strings statementLog() {
        db::Query q;
        q.setSql({"SELECT OP FROM LOG ORDER BY SEQ"});
        q.open();
        Strings out;
        for (; !q.eof(); q.next())
            out.push_back(q.field("OP").asString());
        return out;
    }
};

// shown() gives the rows as the dataset presents them and stored() the rows in the table. The two
// must differ here, since nothing has been applied yet.
TEST_F(QueryCache, PostAndDeleteOnlyRecordUntilApplied) {
    addRows(3);
    auto q = openT();
    q->edit();
    q->field("NOME").setAsString("mudado");
    q->post();
    EXPECT_EQ(q->updateStatus(), UpdateStatus::Modified);
    q->next();
    q->remove();
    q->append();
    setRow(*q, 9, "novo");
    q->post();
    EXPECT_EQ(q->updateStatus(), UpdateStatus::Inserted);
    EXPECT_TRUE(q->updatesPending());
    EXPECT_EQ(shown(*q), (Strings{"1:mudado", "3:N3", "9:novo"}));
    EXPECT_EQ(stored(), (Strings{"1:N1", "2:N2", "3:N3"}));
}

TEST_F(QueryCache, ApplyRunsTheChangesInTheirOrderWithOldValues) {
    addRows(3);
    logStatements();
    auto q = openT();
    q->next();
    q->remove();  // 2 goes first, so the new row may take its key
    q->first();
    // Inserting from the first row puts the new row ahead of row 1. Its place in the dataset
    // therefore differs from its place among the changes, and the log shows that applying follows
    // the latter: D2, I2, U3>30. With the insert sent first, ID 2 would still exist and the key
    // would clash.
    q->insert();
    setRow(*q, 2, "outro");
    q->post();
    q->last();
    q->edit();
    q->field("ID").setAsInteger(30);  // a key change is found by :OLD_ID
    q->post();

    // The order matters: applyUpdates() sends the changes but keeps them in the cache, the
    // database commit makes them final, and only then does commitUpdates() drop them. Dropping
    // them before the commit would leave nothing to retry after a rollback.
    database->startTransaction();
    q->applyUpdates();
    database->commit();
    q->commitUpdates();

    EXPECT_EQ(statementLog(), (Strings{"D2", "I2", "U3>30"}));
    EXPECT_EQ(stored(), (Strings{"1:N1", "2:outro", "30:N3"}));
    EXPECT_FALSE(q->updatesPending());
}

TEST_F(QueryCache, RoomReservedAheadChangesNoRow) {
    addRows(2);
    auto q = openT();
    q->edit();
    q->field("NOME").setAsString("mudado");
    q->post();
    // Reserving happens while an edit is pending, so both the row's new value and its pending
    // state must survive it.
    q->reserveRows(500);
    EXPECT_EQ(q->recordCount(), 2) << "room, not rows";
    EXPECT_EQ(shown(*q), (Strings{"1:mudado", "2:N2"}));
    // Adds 398 rows to the 2 present, which stays within the 500 reserved.
    for (int i = 3; i <= 400; ++i) {
        q->append();
        setRow(*q, i, "N" + std::to_string(i));
        q->post();
    }
    q->first();
    // This row also carries the pending edit from above. Edited and then deleted, it must end up
    // as a delete, so "2:N2" becomes the first stored row.
    q->remove();
    database->startTransaction();
    q->applyUpdates();
    database->commit();
    q->commitUpdates();
    const Strings linhas = stored();
    // 2 + 398 - 1 = 399. This is an ASSERT because front() and back() below must not run on an
    // empty list.
    ASSERT_EQ(linhas.size(), 399u);
    EXPECT_EQ(linhas.front(), "2:N2");
    EXPECT_EQ(linhas.back(), "400:N400");
    q->close();
    q->reserveRows(10);  // closed: nothing to make room in
    EXPECT_FALSE(q->active());
}

TEST_F(QueryCache, FirstChangeOfARowFixesItsPlaceInTheOrder) {
    addRows(2);
    logStatements();
    auto q = openT();
    q->edit();
    q->field("NOME").setAsString("a");
    q->post();
    q->append();
    setRow(*q, 5, "novo");
    q->post();
    q->first();
    // Second edit of a row that already has a pending change. It joins the first one: a single
    // update is sent, ahead of the insert of 5, and it carries the last value, "b".
    q->edit();
    q->field("NOME").setAsString("b");
    q->post();
    q->applyUpdates();
    EXPECT_EQ(statementLog(), (Strings{"U1>1", "I5"}));
    EXPECT_EQ(stored(), (Strings{"1:b", "2:N2", "5:novo"}));
}

TEST_F(QueryCache, OldValuesAreTheValuesAsReadUntilCommitted) {
    addRows(1);
    auto q = openT();
    q->edit();
    q->field("NOME").setAsString("um");
    EXPECT_EQ(q->field("NOME").oldValue().asString(), "N1");
    q->post();
    // A second edit must not move the baseline. The old value stays "N1", as read, not "um", since
    // the table still holds "N1" and the update statement may look for it.
    q->edit();
    q->field("NOME").setAsString("dois");
    q->post();
    EXPECT_EQ(q->field("NOME").oldValue().asString(), "N1");
    q->applyUpdates();
    EXPECT_EQ(q->field("NOME").oldValue().asString(), "N1");  // applied, not yet committed
    q->commitUpdates();
    EXPECT_EQ(q->field("NOME").oldValue().asString(), "dois");
    EXPECT_EQ(q->updateStatus(), UpdateStatus::Unmodified);
    // A new row was never read from the table, so it has no old value to give.
    q->insert();
    EXPECT_TRUE(q->field("NOME").oldValue().isNull());
}

// Also when the statement starts with comments: the check goes by its first keyword.
TEST_F(QueryCache, ModifyOrDeleteTouchingNoRowIsAConflict) {
    const auto modify = [](db::Query& q) { q.edit(), q.field("NOME").setAsString("x"), q.post(); };
    const auto remove = [](db::Query& q) { q.remove(); };
    const struct {
        const char* name;
        std::function<void(db::Query&)> change;
        std::vector<std::string> comment;  // lines put before the statement
    } cases[] = {
        {"modify", modify, {}},
        {"delete", remove, {}},
        {"modify after a line comment", modify, {"-- grava a linha", "  -- outra"}},
        {"delete after a block comment", remove, {"/* apaga", "   a linha */"}},
        {"modify after both", modify, {"/* bloco */ -- linha", "/**/"}},
    };
    // Each case starts again from this copy; otherwise the comment lines put in front would pile
    // up from case to case.
    const db::UpdateSql original = upd;
    for (const auto& [name, change, comment] : cases) {
        SCOPED_TRACE(name);
        upd = original;
        if (!comment.empty()) {
            std::vector<std::string> mod = comment, del = comment;
            mod.insert(mod.end(), upd.modifySql().begin(), upd.modifySql().end());
            del.insert(del.end(), upd.deleteSql().begin(), upd.deleteSql().end());
            upd.setModifySql(mod);
            upd.setDeleteSql(del);
        }
        // The case before leaves row 2 in the table, and addRows() would clash with its key.
        conn->exec("DELETE FROM T");
        addRows(2);
        auto q = openT();
        change(*q);
        // Runs behind the query's back: the cached change still refers to row 1, so its statement
        // succeeds in SQL terms but touches no row. That count of zero is what must be reported as
        // a conflict.
        conn->exec("DELETE FROM T WHERE ID = 1");  // another user got there first
        try {
            q->applyUpdates();
            // ADD_FAILURE lets the remaining cases run, where FAIL would return from the test.
            ADD_FAILURE() << "applied";
        } catch (const db::DatabaseError& e) {
            EXPECT_STREQ(e.what(), kConflict);
        }
        EXPECT_TRUE(q->updatesPending());
    }
}

TEST_F(QueryCache, DualStatementTouchesItsOneRow) {
    addRows(1);
    auto q = openT();
    const auto saved = upd.modifySql();
    // Set after the query was opened and still used, so the statements are taken from upd when
    // changes are applied. The update touches the one row of DUAL, which satisfies the conflict
    // check although T is never written.
    upd.setModifySql({"UPDATE DUAL SET DUMMY = DUMMY"});
    q->edit();
    q->field("NOME").setAsString("da tela");
    q->applyUpdates();
    q->commitUpdates();
    upd.setModifySql(saved);
    EXPECT_EQ(stored(), Strings{"1:N1"});
    // commitUpdates() takes the cached value as the new baseline without reading the table, which
    // still holds "N1".
    EXPECT_EQ(q->field("NOME").oldValue().asString(), "da tela");
}

TEST_F(QueryCache, FailedApplyRolledBackLeavesNothingAndMayBeRetried) {
    addRows(2);
    auto q = openT();
    q->append();
    setRow(*q, 7, "sete");
    q->post();
    q->append();
    setRow(*q, 1, "repetido");  // the key exists: the second insert fails
    q->post();

    database->startTransaction();
    try {
        q->applyUpdates();
        FAIL() << "applied";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 1);  // the server's error, passed on unchanged
        EXPECT_NE(std::string(e.what()).find("ORA-00001"), std::string::npos);
    }
    // The insert of 7 had succeeded inside the transaction and is undone here. The cache must
    // therefore still count it as pending, or the retry below would send only the corrected row
    // and 7 would be lost.
    database->rollback();
    EXPECT_EQ(stored(), (Strings{"1:N1", "2:N2"}));
    EXPECT_EQ(shown(*q), (Strings{"1:N1", "2:N2", "7:sete", "1:repetido"}));
    EXPECT_TRUE(q->updatesPending());

    // The cursor is still on the refused row. Editing an inserted row keeps it an insert, now with
    // key 8.
    q->edit();
    q->field("ID").setAsInteger(8);
    q->post();
    database->startTransaction();
    q->applyUpdates();
    database->commit();
    q->commitUpdates();
    EXPECT_EQ(stored(), (Strings{"1:N1", "2:N2", "7:sete", "8:repetido"}));
}

TEST_F(QueryCache, CancelUpdatesRestoresEveryRowInItsPlace) {
    struct Case {
        const char* name;
        std::function<void(db::Query&)> changes;
    };
    const std::vector<Case> cases = {
        {"edits",
         [](db::Query& q) {
             q.setRecNo(2), q.edit(), q.field("NOME").setAsString("x"), q.post();
             q.edit(), q.field("NOME").setAsString("y"), q.post();
         }},
        {"neighbours deleted", [](db::Query& q) { q.setRecNo(2), q.remove(), q.remove(); }},
        {"last deleted, then the one before", [](db::Query& q) { q.last(), q.remove(), q.remove(); }},
        {"edited then deleted",
         [](db::Query& q) { q.edit(), q.field("NOME").setAsString("x"), q.post(), q.remove(); }},
        {"inserted rows go",
         [](db::Query& q) {
             q.setRecNo(2), q.insert(), setRow(q, 20, "i"), q.post();
             q.append(), setRow(q, 21, "a"), q.post();
         }},
        {"inserted then deleted, around a delete",
         [](db::Query& q) {
             // Traced: the insert gives 1, 2, 20, 3, 4 with the cursor on 20. next() and remove()
             // take out 3, prior() returns to 20 and the last remove() drops it. Cancelling must
             // put 3 back between 2 and 4 although its neighbour 20 is gone for good.
             q.setRecNo(3), q.insert(), setRow(q, 20, "i"), q.post();
             q.next(), q.remove(), q.prior(), q.remove();
         }},
        {"everything deleted",
         [](db::Query& q) {
             // Ends because deleted rows no longer count for isEmpty(), even though the cache
             // keeps them for cancelUpdates().
             while (!q.isEmpty())
                 q.remove();
         }},
        {"pending edit", [](db::Query& q) { q.edit(), q.field("NOME").setAsString("x"); }},
    };
    // One set of rows serves all cases, since cancelled changes never reach the table.
    addRows(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto q = openT();
        c.changes(*q);
        q->cancelUpdates();
        EXPECT_EQ(shown(*q), (Strings{"1:N1", "2:N2", "3:N3", "4:N4"}));
        EXPECT_FALSE(q->updatesPending());
        EXPECT_EQ(q->state(), db::DatasetState::Browse);
        // Must send nothing after a cancel. A change left behind by any case would show up in the
        // stored() check after the loop.
        q->applyUpdates();
    }
    EXPECT_EQ(stored(), (Strings{"1:N1", "2:N2", "3:N3", "4:N4"}));
}

TEST_F(QueryCache, CommitUpdatesMakesTheAppliedRowsPlainRows) {
    addRows(1);
    auto q = openT();
    q->append();
    setRow(*q, 2, "novo");
    q->post();
    q->applyUpdates();
    q->commitUpdates();
    q->applyUpdates();   // nothing left to insert twice
    q->cancelUpdates();  // and nothing to undo
    EXPECT_EQ(shown(*q), (Strings{"1:N1", "2:novo"}));
    EXPECT_EQ(stored(), (Strings{"1:N1", "2:novo"}));
}

TEST_F(QueryCache, ApplyPostsThePendingEdit) {
    addRows(1);
    auto q = openT();
    q->edit();
    q->field("NOME").setAsString("na tela");
    q->applyUpdates();
    EXPECT_EQ(q->state(), db::DatasetState::Browse);
    EXPECT_EQ(stored(), Strings{"1:na tela"});
}

TEST_F(QueryCache, EmptyStatementsKeepChangesInTheCacheOnly) {
    addRows(1);
    // Declared before the query, so it is destroyed after it and the pointer handed over below
    // stays valid. With no statement text, changes are passed over without an error or a conflict.
    db::UpdateSql none;
    auto q = openT();
    q->setUpdateObject(&none);
    q->edit();
    q->field("NOME").setAsString("marca");
    q->post();
    q->applyUpdates();
    q->commitUpdates();
    EXPECT_EQ(q->field("NOME").asString(), "marca");
    EXPECT_EQ(stored(), Strings{"1:N1"});
}

TEST_F(QueryCache, AParameterThatNamesNoFieldIsAnError) {
    addRows(1);
    // The OLD_ prefix asks for a field's old value, here of a field CHAVE that the query does not
    // have. The error comes when applying, not when the statement is set or the row posted.
    upd.setModifySql({"UPDATE T SET NOME = :NOME WHERE ID = :OLD_CHAVE"});
    auto q = openT();
    q->edit();
    q->field("NOME").setAsString("x");
    q->post();
    EXPECT_THROW(q->applyUpdates(), db::DatabaseError);
    EXPECT_EQ(stored(), Strings{"1:N1"});
}

TEST_F(QueryCache, WithoutTheCacheRowsAreWrittenAtOnce) {
    addRows(2);
    auto q = openT(false);
    q->edit();
    q->field("NOME").setAsString("um");
    q->post();
    EXPECT_EQ(stored(), (Strings{"1:um", "2:N2"}));
    q->append();
    setRow(*q, 3, "tres");
    q->post();
    q->first();
    q->remove();
    EXPECT_EQ(stored(), (Strings{"2:N2", "3:tres"}));
    EXPECT_FALSE(q->updatesPending());

    // Row 2 is now the first row shown but is gone from the table, so the post below finds no row
    // to update.
    conn->exec("DELETE FROM T WHERE ID = 2");
    q->first();
    q->edit();
    q->field("NOME").setAsString("perdido");
    try {
        q->post();
        FAIL() << "posted";
    } catch (const db::DatabaseError& e) {
        EXPECT_STREQ(e.what(), kConflict);
    }
    EXPECT_EQ(q->state(), db::DatasetState::Edit);  // the typed values stay for another try
    EXPECT_EQ(q->field("NOME").asString(), "perdido");
}

TEST_F(QueryCache, WriteThroughErrorOnInsertKeepsTheNewRow) {
    addRows(1);
    auto q = openT(false);
    q->append();
    setRow(*q, 1, "duplicado");
    EXPECT_THROW(q->post(), db::DatabaseError);
    EXPECT_EQ(q->state(), db::DatasetState::Insert);
    // After the refused post the row exists only in the dataset, so cancelling is enough to get
    // rid of it.
    q->cancel();
    EXPECT_EQ(shown(*q), Strings{"1:N1"});
}
