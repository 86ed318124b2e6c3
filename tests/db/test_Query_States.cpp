// Dataset states and events: the order of events, Before events that refuse, misuse, links.
#include <functional>

#include "DbTestSupport.h"
#include "db/Abort.h"
#include "db/DataLink.h"
#include "db/DatabaseError.h"

using namespace dbtest;
using db::DatasetState;

namespace {

// Records every event of a query in order.
void record(db::Query& q, Strings& log) {
    // Builds one handler per event. The name is kept as a bare pointer, which works because the
    // callers pass string literals, and those live as long as the program.
    auto on = [&log](const char* name) { return [&log, name](db::Query&) { log.push_back(name); }; };
    q.beforeOpen = on("beforeOpen");
    q.afterOpen = on("afterOpen");
    q.beforeClose = on("beforeClose");
    q.afterClose = on("afterClose");
    q.beforeInsert = on("beforeInsert");
    q.afterInsert = on("afterInsert");
    q.onNewRecord = on("onNewRecord");
    q.beforeEdit = on("beforeEdit");
    q.afterEdit = on("afterEdit");
    q.beforePost = on("beforePost");
    q.afterPost = on("afterPost");
    q.beforeDelete = on("beforeDelete");
    q.afterDelete = on("afterDelete");
    q.beforeCancel = on("beforeCancel");
    q.afterCancel = on("afterCancel");
    q.beforeScroll = on("beforeScroll");
    q.afterScroll = on("afterScroll");
}

struct LinkRecorder : db::DataLink {
    Strings log;
    std::function<void()> onUpdateData;
    void activeChanged() override { log.push_back("active"); }
    void datasetChanged() override { log.push_back("dataset"); }
    // A null field means that the record as a whole changed, as on a move; otherwise the one
    // changed field is named, as in "record:NOME".
    void recordChanged(db::Field* f) override { log.push_back(f ? "record:" + f->name() : "record"); }
    void stateChanged() override { log.push_back("state"); }
    void updateData() override {
        log.push_back("updateData");
        // Optional hook that runs in the middle of a post, so a test can write a field at the
        // moment a control would hand over its text. What it sets off is logged after
        // "updateData".
        if (onUpdateData)
            onUpdateData();
    }
};

// One row of the event table. setup may be null and its events are not recorded; events lists just
// what action sets off, and state is the state expected afterwards.
struct EventCase {
    const char* name;
    std::function<void(db::Query&)> setup;
    std::function<void(db::Query&)> action;
    Strings events;
    DatasetState state;
};

void setNome(db::Query& q) {
    q.field("NOME").setAsString("X");
}

}  // namespace

class QueryStates : public DbTest {};

TEST_F(QueryStates, EventsRunInThePlatformOrder) {
    // Points that are easy to break: beforeScroll comes between beforeInsert and onNewRecord; open
    // ends in afterScroll with no beforeScroll; next() on the last row asks with beforeScroll but
    // has no afterScroll, because the cursor did not move. Leaving an edited row posts it if a
    // field was set and cancels it if not.
    const std::vector<EventCase> cases = {
        {"insert",
         nullptr,
         [](db::Query& q) { q.insert(); },
         {"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll"},
         DatasetState::Insert},
        {"append",
         nullptr,
         [](db::Query& q) { q.append(); },
         {"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll"},
         DatasetState::Insert},
        {"edit", nullptr, [](db::Query& q) { q.edit(); }, {"beforeEdit", "afterEdit"}, DatasetState::Edit},
        {"edit while editing does nothing",
         [](db::Query& q) { q.edit(); },
         [](db::Query& q) { q.edit(); },
         {},
         DatasetState::Edit},
        {"post",
         [](db::Query& q) { q.edit(), setNome(q); },
         [](db::Query& q) { q.post(); },
         {"beforePost", "afterPost"},
         DatasetState::Browse},
        {"cancel",
         [](db::Query& q) { q.edit(), setNome(q); },
         [](db::Query& q) { q.cancel(); },
         {"beforeCancel", "afterCancel"},
         DatasetState::Browse},
        {"cancel while browsing does nothing",
         nullptr,
         [](db::Query& q) { q.cancel(); },
         {},
         DatasetState::Browse},
        {"delete",
         nullptr,
         [](db::Query& q) { q.remove(); },
         {"beforeDelete", "beforeScroll", "afterDelete", "afterScroll"},
         DatasetState::Browse},
        {"delete while inserting cancels",
         [](db::Query& q) { q.insert(); },
         [](db::Query& q) { q.remove(); },
         {"beforeCancel", "afterCancel"},
         DatasetState::Browse},
        {"next posts a changed row first",
         [](db::Query& q) { q.edit(), setNome(q); },
         [](db::Query& q) { q.next(); },
         {"beforePost", "afterPost", "beforeScroll", "afterScroll"},
         DatasetState::Browse},
        {"next cancels an untouched row first",
         [](db::Query& q) { q.edit(); },
         [](db::Query& q) { q.next(); },
         {"beforeCancel", "afterCancel", "beforeScroll", "afterScroll"},
         DatasetState::Browse},
        {"next at the end only asks",
         [](db::Query& q) { q.last(); },
         [](db::Query& q) { q.next(); },
         {"beforeScroll"},
         DatasetState::Browse},
        {"close",
         nullptr,
         [](db::Query& q) { q.close(); },
         {"beforeClose", "afterClose"},
         DatasetState::Inactive},
        {"open",
         [](db::Query& q) { q.close(); },
         [](db::Query& q) { q.open(); },
         {"beforeOpen", "afterOpen", "afterScroll"},
         DatasetState::Browse},
    };
    addRows(3);
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh query on the same three rows. Changes stay in that query's cache,
        // so one case does not disturb the next.
        auto q = openT();
        if (c.setup)
            c.setup(*q);
        Strings log;
        // Hooked up after setup, so that opening the query and preparing the state leave no
        // entries in the log.
        record(*q, log);
        c.action(*q);
        EXPECT_EQ(log, c.events);
        EXPECT_EQ(q->state(), c.state);
    }
}

TEST_F(QueryStates, BeforeEventThatThrowsLeavesEverythingAsItWas) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop put the throwing handler into whichever event slot the
        // case names.
        db::Query::Event db::Query::*event;
        std::function<void(db::Query&)> setup;
        std::function<void(db::Query&)> action;
    };
    const std::vector<Case> cases = {
        {"beforeInsert", &db::Query::beforeInsert, nullptr, [](db::Query& q) { q.insert(); }},
        {"onNewRecord", &db::Query::onNewRecord, nullptr, [](db::Query& q) { q.append(); }},
        {"beforeEdit", &db::Query::beforeEdit, nullptr, [](db::Query& q) { q.edit(); }},
        {"beforePost", &db::Query::beforePost, [](db::Query& q) { q.edit(), setNome(q); },
         [](db::Query& q) { q.post(); }},
        {"beforeCancel", &db::Query::beforeCancel, [](db::Query& q) { q.edit(), setNome(q); },
         [](db::Query& q) { q.cancel(); }},
        {"beforeDelete", &db::Query::beforeDelete, nullptr, [](db::Query& q) { q.remove(); }},
        {"beforeScroll", &db::Query::beforeScroll, nullptr, [](db::Query& q) { q.next(); }},
        {"beforeClose", &db::Query::beforeClose, nullptr, [](db::Query& q) { q.close(); }},
    };
    addRows(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto q = openT();
        // Starts from row 2, so a cursor wrongly reset to the first row would be noticed.
        q->next();
        if (c.setup)
            c.setup(*q);
        // Taken after setup and before the handler is installed, so for beforePost and
        // beforeCancel the state to be kept is Edit with the typed value in place. The onNewRecord
        // case is the hardest: the insert is already under way and has to be withdrawn completely.
        const DatasetState state = q->state();
        const Strings rows = shown(*q);
        const int recNo = q->recNo();
        (*q).*(c.event) = [](db::Query&) { throw db::Abort(); };
        EXPECT_THROW(c.action(*q), db::Abort);
        EXPECT_EQ(q->state(), state);
        EXPECT_EQ(shown(*q), rows);
        EXPECT_EQ(q->recNo(), recNo);
        // Holds even where an edit is still open, since a change counts as pending only once it is
        // posted.
        EXPECT_FALSE(q->updatesPending());
    }
}

TEST_F(QueryStates, BeforeOpenThatThrowsLeavesTheQueryClosed) {
    addRows(1);
    db::Query q;
    q.setSql({"SELECT * FROM T"});
    q.beforeOpen = [](db::Query&) { throw db::Abort(); };
    EXPECT_THROW(q.open(), db::Abort);
    EXPECT_FALSE(q.active());
}

TEST_F(QueryStates, MisuseIsAnError) {
    // The whole lambda sits inside EXPECT_THROW, so an earlier call that throws would also pass.
    // Keep the preparing calls in a case to ones that succeed.
    const std::vector<std::pair<const char*, std::function<void(db::Query&)>>> openCases = {
        {"post while browsing", [](db::Query& q) { q.post(); }},
        {"set a field while browsing", [](db::Query& q) { q.field("NOME").setAsString("x"); }},
        {"unknown field", [](db::Query& q) { q.field("NAO_EXISTE"); }},
        {"unknown parameter", [](db::Query& q) { q.param("NAO_EXISTE"); }},
        {"apply without cached updates", [](db::Query& q) { q.setCachedUpdates(false), q.applyUpdates(); }},
        {"edit a read-only dataset", [](db::Query& q) { q.setReadOnly(true), q.edit(); }},
        {"edit without update statements or cache",
         [](db::Query& q) { q.setUpdateObject(nullptr), q.setCachedUpdates(false), q.edit(); }},
        {"set a read-only field",
         [](db::Query& q) { q.field("NOME").setReadOnly(true), q.edit(), q.field("NOME").setAsString("x"); }},
        {"delete on an empty dataset",
         [](db::Query& q) { q.setSql({"SELECT * FROM T WHERE 1 = 0"}), q.open(), q.remove(); }},
    };
    const std::vector<std::pair<const char*, std::function<void(db::Query&)>>> closedCases = {
        {"edit on an inactive dataset", [](db::Query& q) { q.edit(); }},
        {"next on an inactive dataset", [](db::Query& q) { q.next(); }},
        {"insert on an inactive dataset", [](db::Query& q) { q.insert(); }},
        {"post on an inactive dataset", [](db::Query& q) { q.post(); }},
        {"locate on an inactive dataset", [](db::Query& q) { q.locate("ID", 1); }},
    };
    addRows(2);
    for (auto& [name, action] : openCases) {
        SCOPED_TRACE(name);
        auto q = openT();
        EXPECT_THROW(action(*q), db::DatabaseError);
    }
    for (auto& [name, action] : closedCases) {
        SCOPED_TRACE(name);
        // Opened first and then closed, so these cases test a query that has had rows and fields,
        // not one that was never opened.
        auto q = openT();
        q->close();
        EXPECT_THROW(action(*q), db::DatabaseError);
    }
}

TEST_F(QueryStates, ErrorsNameTheQueryAndTheField) {
    addRows(1);
    auto q = openT();
    try {
        q->field("CAMPO_X");
        FAIL();
    } catch (const db::DatabaseError& e) {
        // Compares the full text: the prefix before the colon, then the field name as it was asked
        // for.
        EXPECT_STREQ(e.what(), "Q_T: Campo 'CAMPO_X' não encontrado");
    }
}

TEST_F(QueryStates, InsertPlacesTheRowBeforeTheCurrentAndAppendAtTheEnd) {
    addRows(3);
    auto q = openT();
    q->next();
    // The cursor is on row 2, so the new row takes position 2 and the old row 2 moves to 3.
    // append() below ignores the cursor: called from row 1, it still lands at position 5.
    q->insert();
    q->field("ID").setAsInteger(10);
    q->post();
    EXPECT_EQ(shown(*q), (Strings{"1:N1", "10:", "2:N2", "3:N3"}));
    EXPECT_EQ(q->recNo(), 2);
    q->first();
    q->append();
    q->field("ID").setAsInteger(11);
    q->post();
    EXPECT_EQ(shown(*q), (Strings{"1:N1", "10:", "2:N2", "3:N3", "11:"}));
    EXPECT_EQ(q->recNo(), 5);
}

TEST_F(QueryStates, CancelRestoresTheEditAndDropsTheNewRow) {
    addRows(3);
    auto q = openT();
    q->next();
    q->edit();
    q->field("NOME").setAsString("mudado");
    q->cancel();
    EXPECT_EQ(q->field("NOME").asString(), "N2");
    q->insert();
    q->cancel();
    EXPECT_EQ(shown(*q), (Strings{"1:N1", "2:N2", "3:N3"}));
    EXPECT_EQ(q->field("ID").asInteger(), 2);  // back on the row that was current
}

TEST_F(QueryStates, EditOnAnEmptyDatasetInserts) {
    // No rows were added, so the table is empty and there is no record that edit() could open.
    auto q = openT();
    ASSERT_TRUE(q->isEmpty());
    q->edit();
    EXPECT_EQ(q->state(), DatasetState::Insert);
}

TEST_F(QueryStates, DefaultsSetOnNewRecordAreNoUserChange) {
    addRows(1);
    auto q = openT();
    q->onNewRecord = [](db::Query& d) { d.field("VALOR").setAsFloat(0); };
    q->append();
    // The default was written through the same setter a user's change goes through, yet must not
    // set the flag. If it did, next() below would post a row nobody had filled in.
    EXPECT_FALSE(q->modified());
    q->next();  // an untouched new row is cancelled, not posted
    EXPECT_EQ(q->recordCount(), 1);
    EXPECT_FALSE(q->updatesPending());
}

TEST_F(QueryStates, NavigationFlags) {
    addRows(3);
    auto q = openT();
    EXPECT_TRUE(q->bof());
    EXPECT_FALSE(q->eof());
    Strings ids;
    // eof() turns true only when next() fails to move off the last row. So the body sees all three
    // rows, and the cursor is still on row 3 afterwards.
    for (q->first(); !q->eof(); q->next())
        ids.push_back(q->field("ID").asString());
    EXPECT_EQ(ids, (Strings{"1", "2", "3"}));
    EXPECT_EQ(q->recNo(), 3);
    q->prior();
    EXPECT_FALSE(q->eof());
    EXPECT_EQ(q->recNo(), 2);
    // moveBy() stops at the ends and returns the distance really moved: from row 2, -5 gives -1
    // and sets bof(); from row 1, 10 gives 2 and sets eof().
    EXPECT_EQ(q->moveBy(-5), -1);
    EXPECT_TRUE(q->bof());
    EXPECT_EQ(q->moveBy(10), 2);
    EXPECT_TRUE(q->eof());
    q->setRecNo(2);
    EXPECT_EQ(q->field("ID").asInteger(), 2);

    auto empty = openT();
    empty->close();
    empty->setSql({"SELECT * FROM T WHERE ID < 0"});
    empty->open();
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_TRUE(empty->eof());
    EXPECT_TRUE(empty->bof());
    // With no current record, a field reads as null instead of throwing.
    EXPECT_TRUE(empty->field("ID").isNull());
}

TEST_F(QueryStates, LocateMovesToTheFirstMatch) {
    addRow(1, "A");
    addRow(2, "B");
    addRow(3, "B");
    // The empty text counts as null from here on: the search for a null value below finds this
    // row.
    addRow(4, "");
    auto q = openT();
    EXPECT_TRUE(q->locate("NOME", "B"));
    EXPECT_EQ(q->recNo(), 2);
    // Field names are matched without regard to case, unlike the text values searched for below.
    EXPECT_TRUE(q->locate("id", "3"));  // text key on a number field
    EXPECT_EQ(q->recNo(), 3);
    EXPECT_TRUE(q->locate("NOME", db::Value()));
    EXPECT_EQ(q->recNo(), 4);
    EXPECT_FALSE(q->locate("NOME", "b"));  // case counts
    // A key that cannot be read as a number is a plain miss on a number field, not an error.
    EXPECT_FALSE(q->locate("ID", "x"));
    EXPECT_EQ(q->recNo(), 4);  // a miss does not move
    q->edit();
    q->field("NOME").setAsString("Z");
    EXPECT_TRUE(q->locate("ID", 1));  // the edit is posted before searching
    EXPECT_EQ(shown(*q)[3], "4:Z");
}

TEST_F(QueryStates, LinksHearStateRecordAndData) {
    addRows(2);
    auto q = openT();
    LinkRecorder link;
    q->addLink(&link);
    q->edit();
    q->field("NOME").setAsString("X");
    link.onUpdateData = [&] { q->field("VALOR").setAsFloat(7); };  // a control's pending text
    q->post();
    // Traced: edit() gives "state" and setting NOME "record:NOME". post() first asks the links for
    // unsaved input with "updateData", whose hook sets VALOR and so gives "record:VALOR". Then
    // come "state" for the return to Browse and "dataset". The link has to be asked before the row
    // is stored, or the 7 would miss the post.
    EXPECT_EQ(link.log, (Strings{"state", "record:NOME", "updateData", "record:VALOR", "state", "dataset"}));
    EXPECT_DOUBLE_EQ(q->field("VALOR").asFloat(), 7);
    link.log.clear();
    q->next();
    q->close();
    EXPECT_EQ(link.log, (Strings{"record", "active", "state"}));
}

TEST_F(QueryStates, DisabledControlsHearOneRefreshAtTheEnd) {
    addRows(3);
    auto q = openT();
    LinkRecorder link;
    q->addLink(&link);
    q->disableControls();
    // Calls nest: after two disables the first enableControls() still leaves the links silent, and
    // only the second ends the quiet time.
    q->disableControls();
    for (q->first(); !q->eof(); q->next()) {
        q->edit();
        q->field("VALOR").setAsFloat(1);
        q->post();
    }
    q->enableControls();
    EXPECT_TRUE(q->controlsDisabled());
    EXPECT_TRUE(link.log.empty());
    q->enableControls();
    EXPECT_FALSE(q->controlsDisabled());
    // Three edits, three posts and the moves between them collapse into one "state" and one
    // "dataset".
    EXPECT_EQ(link.log, (Strings{"state", "dataset"}));
}

TEST_F(QueryStates, LinksAndQueriesMayDieInEitherOrder) {
    addRows(1);
    auto q = openT();
    auto early = std::make_unique<LinkRecorder>();
    LinkRecorder late;
    q->addLink(early.get());
    q->addLink(&late);
    // The link must take itself off the query's list as it dies, or next() below would call into a
    // destroyed object.
    early.reset();  // leaves the query
    q->next();
    // The other order: the dying query tells the link that is left and clears its pointer, so that
    // the link's own destruction does not reach back to it.
    q.reset();
    EXPECT_EQ(late.dataset(), nullptr);
    EXPECT_EQ(late.log.back(), "active");
}

TEST_F(QueryStates, SettingTheStatementClosesAndKeepsFieldSettings) {
    addRows(2);
    auto q = openT();
    q->field("VALOR").setDisplayFormat("##,###,##0.00");
    // Kept across the change of statement to check that the same Field object is reused when the
    // new result has a column of that name. Code holding such a pointer relies on this.
    db::Field* valor = &q->field("VALOR");
    Strings log;
    q->afterClose = [&](db::Query&) { log.push_back("afterClose"); };
    q->setSql({"SELECT ID, VALOR FROM T ORDER BY ID DESC"});
    EXPECT_FALSE(q->active());
    EXPECT_EQ(log, Strings{"afterClose"});
    q->open();
    EXPECT_EQ(&q->field("valor"), valor);
    // The rows come in descending ID, so the first is row 2 with VALOR 20. The format is written
    // with a point for the decimals, but the text shows a comma.
    EXPECT_EQ(valor->displayText(), "20,00");
    // findField() answers null for a column that the new statement lacks, where field() would
    // throw.
    EXPECT_EQ(q->findField("NOME"), nullptr);
}
