// Statement, parameters, fields and their types.
#include "DbTestSupport.h"
#include "db/DatabaseError.h"

using namespace dbtest;
using db::FieldType;

class QueryBasics : public DbTest {};

TEST_F(QueryBasics, ParametersAreParsedOncePerTextByName) {
    db::Query q;
    q.setSql(
        {"SELECT ID FROM T", "WHERE ID = :Chave OR VALOR = :valor OR ID = :CHAVE", "  AND NOME <> ':nao'"});
    ASSERT_EQ(q.paramCount(), 2);
    EXPECT_EQ(q.paramName(0), "CHAVE");
    EXPECT_EQ(q.paramName(1), "VALOR");
    EXPECT_EQ(&q.param("chave"), &q.paramAt(0));
    EXPECT_EQ(q.findParam("NAO"), nullptr);

    q.setSql({"SELECT ID FROM T WHERE ID = :1"});
    ASSERT_EQ(q.paramCount(), 1);
    EXPECT_EQ(q.paramName(0), "1");
}

TEST_F(QueryBasics, ParameterTypesDecideWhatIsBound) {
    struct Case {
        const char* name;
        std::function<void(db::Param&)> set;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"integer", [](db::Param& p) { p.setAsInteger(41); }, "42"},
        {"float", [](db::Param& p) { p.setAsFloat(1.25); }, "2.25"},
        {"text typed as integer", [](db::Param& p) { p.setDataType(FieldType::Integer), p.setValue("12"); },
         "13"},
        {"empty text is null", [](db::Param& p) { p.setAsString(""); }, ""},
        {"null", [](db::Param& p) { p.setAsInteger(5), p.setNull(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Query q;
        q.setSql({"SELECT :P + 1 R FROM DUAL"});
        c.set(q.param("P"));
        q.open();
        EXPECT_EQ(q.field("R").asString(), c.expected);
    }
}

TEST_F(QueryBasics, TextAndDateParameters) {
    addRow(1, "Ana");
    conn->exec("UPDATE T SET DATA = :1 WHERE ID = 1", {db::DateTime::fromDate(2024, 2, 29)});
    db::Query q;
    q.setSql({"SELECT ID FROM T WHERE NOME = :NOME AND DATA = :DATA"});
    q.param("NOME").setAsString("Ana");
    q.param("DATA").setAsDateTime(db::DateTime::fromDate(2024, 2, 29));
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
}

TEST_F(QueryBasics, ReopeningWithNewValuesDoesNotPrepareAgain) {
    addRows(3);
    db::Query q;
    q.setSql({"SELECT NOME FROM T WHERE ID = :ID"});
    q.param("ID").setAsInteger(1);
    q.open();
    const auto prepared = conn->stats().preparations;
    for (int id = 2; id <= 3; ++id) {
        q.close();
        q.param("ID").setAsInteger(id);
        q.open();
        EXPECT_EQ(q.field("NOME").asString(), "N" + std::to_string(id));
    }
    EXPECT_EQ(conn->stats().preparations, prepared);
}

TEST_F(QueryBasics, ValuesOfSameNamedParametersSurviveANewText) {
    db::Query q;
    q.setSql({"SELECT :A X FROM DUAL"});
    q.param("A").setAsInteger(7);
    q.setSql({"SELECT :B Y, :A X FROM DUAL"});
    EXPECT_EQ(q.param("A").asInteger(), 7);
    EXPECT_TRUE(q.param("B").isNull());
}

TEST_F(QueryBasics, ExecSqlReturnsRowsAffected) {
    addRows(3);
    db::Query q;
    q.setSql({"UPDATE T SET NOME = :NOME WHERE ID > :ID"});
    q.param("NOME").setAsString("x");
    q.param("ID").setAsInteger(1);
    EXPECT_EQ(q.execSql(), 2);
    EXPECT_FALSE(q.active());
    EXPECT_EQ(stored(), (Strings{"1:N1", "2:x", "3:x"}));
}

TEST_F(QueryBasics, StatementErrorsPassThroughUnchanged) {
    db::Query q;
    q.setSql({"SELECT * FROM NAO_EXISTE"});
    try {
        q.open();
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_NE(e.code(), 0);
        EXPECT_EQ(std::string(e.what()).rfind("ORA-", 0), 0u) << e.what();
    }
    EXPECT_FALSE(q.active());
}

TEST_F(QueryBasics, FieldTypesComeFromTheColumnsOrTheHints) {
    addRow(1, "A", 12.5);
    conn->exec("UPDATE T SET DATA = :1", {db::DateTime::fromDateTime(2024, 5, 6, 15, 30, 0)});
    db::Query q;
    q.setSql({"SELECT ID, NOME, VALOR, DATA, TRUNC(DATA) DIA, 0 JUROS, ID CHAVE, NOME NOME FROM T"});
    q.setFieldType("DIA", FieldType::DateTime);
    q.open();
    EXPECT_EQ(q.fieldCount(), 8);
    EXPECT_EQ(q.field("id").type(), FieldType::Integer);
    EXPECT_EQ(q.field("NOME").type(), FieldType::Text);
    EXPECT_EQ(q.field("VALOR").type(), FieldType::Number);
    EXPECT_EQ(q.field("DATA").type(), FieldType::DateTime);
    EXPECT_EQ(q.field("DIA").type(), FieldType::DateTime);
    EXPECT_EQ(q.field("DIA").asDateTime(), db::DateTime::fromDate(2024, 5, 6));
    EXPECT_EQ(q.field("JUROS").type(), FieldType::Number);  // an expression's number may take decimals
    EXPECT_EQ(q.fieldAt(7).name(), "NOME_1");
    EXPECT_EQ(q.field("VALOR").asString(), "12.5");
    EXPECT_EQ(q.field("DATA").displayText(), "06/05/2024 15:30:00");
}

TEST_F(QueryBasics, SettingFieldsConvertsToTheirType) {
    addRow(1, "A", 1);
    auto q = openT();
    q->edit();
    q->field("VALOR").setAsString("12.5");
    EXPECT_DOUBLE_EQ(q->field("VALOR").asFloat(), 12.5);
    q->field("ID").setAsFloat(3.0);
    EXPECT_EQ(q->field("ID").value(), db::Value(3));
    q->field("NOME").setAsInteger(10);
    EXPECT_EQ(q->field("NOME").value(), db::Value("10"));
    q->field("NOME").setAsString("");
    EXPECT_TRUE(q->field("NOME").isNull());
    q->field("DATA").setAsString("31/12/2024");
    EXPECT_EQ(q->field("DATA").asDateTime(), db::DateTime::fromDate(2024, 12, 31));
    EXPECT_THROW(q->field("VALOR").setAsString("doze"), db::DatabaseError);
    q->field("VALOR").setEditText("1.234,50");
    EXPECT_DOUBLE_EQ(q->field("VALOR").asFloat(), 1234.5);
    EXPECT_EQ(q->field("VALOR").editText(), "1234,5");
    EXPECT_THROW(q->field("ID").setEditText("1,5"), db::DatabaseError);
    q->field("VALOR").clear();
    EXPECT_TRUE(q->field("VALOR").isNull());
}

TEST_F(QueryBasics, RequiredFieldsRefuseAPostWithoutValue) {
    auto q = openT();
    q->field("NOME").setRequired(true);
    q->append();
    q->field("ID").setAsInteger(1);
    EXPECT_THROW(q->post(), db::DatabaseError);
    EXPECT_EQ(q->state(), db::DatasetState::Insert);
    q->field("NOME").setAsString("ok");
    q->post();
}

TEST_F(QueryBasics, FieldsOfAClosedQueryReadAsNull) {
    addRow(1, "A");
    auto q = openT();
    db::Field& nome = q->field("NOME");
    q->close();
    EXPECT_TRUE(nome.isNull());
    EXPECT_EQ(q->findField("NOME"), nullptr);
    EXPECT_THROW(nome.setAsString("x"), db::DatabaseError);
    EXPECT_TRUE(q->eof());
}

TEST_F(QueryBasics, OpenOnAStatementWithoutRowsIsAnError) {
    addRows(1);
    db::Query q;
    q.setSql({"UPDATE T SET NOME = 'x'"});
    EXPECT_THROW(q.open(), db::DatabaseError);
    EXPECT_FALSE(q.active());
    q.clearSql();
    EXPECT_THROW(q.open(), db::DatabaseError);
}

// Rows are held in blocks of many rows: rows past the first blocks, a query reopened on wider and
// narrower rows, and rows added across a block's end all read back whole.
TEST_F(QueryBasics, ManyRowsAndOtherWidthsReadBackWhole) {
    conn->execNative(
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 40000) "
        "INSERT INTO T (ID, NOME, VALOR) SELECT I, 'N' || I, I * 10 FROM N");
    // Every column of T five times over: rows wider than a narrow block holds.
    std::string larga = "SELECT ";
    for (int k = 0; k < 5; ++k)
        larga += std::string(k ? ", " : "") + "ID I" + std::to_string(k) + ", NOME N" + std::to_string(k) +
                 ", VALOR V" + std::to_string(k) + ", DATA D" + std::to_string(k);
    larga += " FROM T ORDER BY ID";
    const struct {
        const char* nome;
        std::string sql;
        const char* ultimaColuna;
    } casos[] = {
        {"four columns", "SELECT ID, NOME, VALOR, DATA FROM T ORDER BY ID", "ID"},
        {"twenty columns", larga, "I4"},
        {"one column", "SELECT ID FROM T ORDER BY ID", "ID"},
        {"four columns again", "SELECT ID, NOME, VALOR, DATA FROM T ORDER BY ID", "ID"},
    };
    db::Query q;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        q.close();
        q.setSql({c.sql});
        q.open();
        ASSERT_EQ(q.recordCount(), 40000);
        const int id = q.field(c.ultimaColuna).index();
        long long soma = 0;
        for (int r = 0; r < q.recordCount(); ++r)
            soma += q.valueAt(r, id).asInt();
        EXPECT_EQ(soma, 40000LL * 40001 / 2);
        q.last();
        EXPECT_EQ(q.field(c.ultimaColuna).asInteger(), 40000);
        if (q.fieldCount() > 1) {
            EXPECT_EQ(q.fieldAt(1).asString(), "N40000");
            EXPECT_EQ(q.fieldAt(2).asFloat(), 400000.0);
        }
    }
    // Added rows across the end of a block keep their values, and the read rows theirs.
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    for (int i = 40001; i <= 60000; ++i) {
        q.append();
        q.field("ID").setAsInteger(i);
        q.field("NOME").setAsString("A" + std::to_string(i));
        q.post();
    }
    const int nome = q.field("NOME").index();
    EXPECT_EQ(q.valueAt(0, nome).asString(), "N1");
    EXPECT_EQ(q.valueAt(39999, nome).asString(), "N40000");
    EXPECT_EQ(q.valueAt(40000, nome).asString(), "A40001");
    EXPECT_EQ(q.valueAt(59999, nome).asString(), "A60000");
    EXPECT_TRUE(q.valueAt(59999, q.field("VALOR").index()).isNull()) << "a reused cell keeps no old value";
}
