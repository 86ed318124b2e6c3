// Data-aware controls: what they show (display format, typing form), when typed text reaches the
// field (leaving the control, posting), lookup and fixed lists, read-only combos.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "server/engine/SqliteConnection.h"
#include "ui/Controls.h"
#include "ui/DataSource.h"
#include "ui/Dialogs.h"

namespace {

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = server::SqliteConnection::open(":memory:");
        conn->execNative(
            "CREATE TABLE T (ID NUMBER(10), VALOR NUMBER(15,2), DATA DATE, UF VARCHAR2(2), BANCO NUMBER(3))");
        conn->execNative("CREATE TABLE B (CODIGO NUMBER(3), NOME VARCHAR2(20))");
        conn->exec("INSERT INTO T (ID, VALOR, DATA, UF, BANCO) VALUES (1, 1234.5, :1, 'SP', 237)",
                   {db::Value(db::DateTime::fromDate(2026, 12, 9))});
        conn->exec("INSERT INTO B VALUES (237, 'Bradesco')");
        conn->exec("INSERT INTO B VALUES (341, 'Itaú')");
        database = std::make_unique<db::Database>("Data_Base");
        database->bindHandle(conn.get());
        q.setSql({"SELECT ID, VALOR, DATA, UF, BANCO FROM T"});
        q.setFieldType("DATA", db::FieldType::DateTime);
        q.declareField("VALOR").setDisplayFormat("##,###,##0.00");
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
        q.open();
        bancos.setSql({"SELECT CODIGO, NOME FROM B ORDER BY CODIGO"});
        bancos.open();
        form.setLayout(new QVBoxLayout);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 2000));
    }

    template <class C>
    C* add(const char* field = nullptr) {
        auto* c = new C(&form);
        form.layout()->addWidget(c);
        c->show();
        if constexpr (std::is_base_of_v<ui::DataAware, C>) {
            c->setDataSource(&ds);
            c->setDataField(field);
        }
        return c;
    }

    std::unique_ptr<server::SqliteConnection> conn;
    std::unique_ptr<db::Database> database;
    db::UpdateSql upd;  // never applied here; it makes the dataset editable
    db::Query q, bancos;
    ui::DataSource ds{&q};
    QWidget form;
};

TEST_F(ControlsTest, AnEditShowsTheDisplayFormatAndTypesInThePlainForm) {
    auto* valor = add<ui::TDBEdit>("VALOR");
    auto* data = add<ui::TcxDBDateEdit>("DATA");
    auto* other = add<ui::TEdit>();
    EXPECT_EQ(valor->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(data->text(), QStringLiteral("09/12/2026"));
    valor->setFocus();
    EXPECT_EQ(valor->text(), QStringLiteral("1234,5"));
    valor->selectAll();
    QTest::keyClicks(valor, "99,9");
    EXPECT_EQ(q.state(), db::DatasetState::Edit);   // typing puts the dataset in edit
    EXPECT_EQ(q.field("VALOR").asFloat(), 1234.5);  // not yet in the field
    other->setFocus();
    EXPECT_EQ(q.field("VALOR").asFloat(), 99.9);
    EXPECT_EQ(valor->text(), QStringLiteral("99,90"));

    // Posting takes the text still being typed.
    data->setFocus();
    data->selectAll();
    QTest::keyClicks(data, "31/01/2027");
    q.post();
    EXPECT_EQ(q.field("DATA").asDateTime(), db::DateTime::fromDate(2027, 1, 31));
}

TEST_F(ControlsTest, BadTypedTextIsRefusedAndTheExitHandlerDoesNotRun) {
    auto* valor = add<ui::TDBEdit>("VALOR");
    auto* other = add<ui::TEdit>();
    int exits = 0;
    valor->OnExit = [&](QObject*) { ++exits; };
    ui::ScriptedDialogs dialogs;  // no error form here: the default box
    dialogs.expect(QStringLiteral("'abc' não é um valor numérico válido"), ui::MsgIcon::Error);
    valor->setFocus();
    valor->selectAll();
    QTest::keyClicks(valor, "abc");
    other->setFocus();  // the error goes to the error handling, the value stays
    EXPECT_TRUE(dialogs.pending().isEmpty()) << dialogs.pending().toStdString();
    EXPECT_EQ(q.field("VALOR").asFloat(), 1234.5);
    EXPECT_EQ(exits, 0);
    valor->setFocus();
    valor->selectAll();
    QTest::keyClicks(valor, "7");
    other->setFocus();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(q.field("VALOR").asFloat(), 7.0);
}

TEST_F(ControlsTest, ListsWriteTheirKeyOrText) {
    auto* banco = add<ui::TDBLookupComboBox>("BANCO");
    banco->setList(&bancos, "CODIGO", "NOME");
    auto* uf = add<ui::TDBComboBox>("UF");
    uf->addItems({QStringLiteral("RJ"), QStringLiteral("SP")});
    uf->link().refresh();
    EXPECT_EQ(banco->currentText(), QStringLiteral("Bradesco"));
    EXPECT_EQ(uf->currentText(), QStringLiteral("SP"));

    banco->setCurrentIndex(1);
    emit banco->activated(1);
    EXPECT_EQ(q.field("BANCO").asInteger(), 341);
    uf->setCurrentIndex(0);
    emit uf->activated(0);
    EXPECT_EQ(q.field("UF").asString(), "RJ");

    // Read-only: clicks and keys change nothing.
    banco->setReadOnly(true);
    banco->setFocus();
    QTest::keyClick(banco, Qt::Key_Up);
    EXPECT_EQ(banco->currentIndex(), 1);
}

TEST_F(ControlsTest, MovingToAnotherRowShowsIt) {
    conn->exec("INSERT INTO T (ID, VALOR) VALUES (2, 5)");
    q.close();
    q.open();
    auto* valor = add<ui::TDBEdit>("VALOR");
    q.next();
    EXPECT_EQ(valor->text(), QStringLiteral("5,00"));
    q.close();
    EXPECT_EQ(valor->text(), QString());
}

}  // namespace
