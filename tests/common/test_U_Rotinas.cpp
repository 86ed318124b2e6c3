// The shared routines: session reads on fixture rows, the unsaved-changes test, the edit-enabling
// rules per control kind and the text helpers.
#include <QBuffer>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QWidget>
#include <cmath>
#include <functional>

#include "common/U_Rotinas.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "support/SessionDb.h"
#include "ui/Controls.h"

namespace {

// Gives the tests two companies and two banks, and makes company 2 the session's current one.
// Tests that take the connection away do so as their last database step, since nothing here binds
// it again.
class Rotinas : public testsupport::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        exec("INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Comércio açaí ltda')");
        exec("INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'Filial Sul')");
        exec("INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'Bradesco')");
        exec("INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (341, 'Itaú')");
        exec("BEGIN VELTA.PKG_VELTA.SET_EMPRESA(:1); END;", {db::Value(2)});
    }

    // Builds a real picture in memory, so the logo test can store bytes that decode and then check
    // the size that comes back.
    static db::Blob png(int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // The buffer has to be open for writing before save, which otherwise has nowhere to put
        // the bytes.
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return db::Blob(bytes.begin(), bytes.end());
    }
};

TEST_F(Rotinas, SessionReads) {
    EXPECT_EQ(EmpresaAtual(), db::Value(2));
    EXPECT_EQ(UsuarioAtual(), QStringLiteral("VELTA"));
    // The server's clock with its time of day: between two readings of this machine's, to the second.
    const double antes = db::DateTime::now().days;
    // days is a count of days, so 1.0 / 86400 is one second. That slack allows for a server clock
    // without fractions: read at 12:00:00.7 here, it may answer 12:00:00, which is 0.7 s before
    // antes and still accepted.
    const double servidor = DataHoraServidor().days;
    const double depois = db::DateTime::now().days;
    EXPECT_GE(servidor, antes - 1.0 / 86400);
    EXPECT_LE(servidor, depois + 1.0 / 86400);
}

TEST_F(Rotinas, NomeEmpresa) {
    // Only a to z change case: accented letters stay as stored.
    EXPECT_EQ(NomeEmpresa(1), QStringLiteral("COMéRCIO AçAí LTDA"));
    // The key may come as a double: 2.0 finds the row stored with the integer 2.
    EXPECT_EQ(NomeEmpresa(2.0), QStringLiteral("FILIAL SUL"));
    EXPECT_EQ(NomeEmpresa(99), QString());
    // 0 and below need no database at all.
    database->unbind();
    // The database is already unbound here, so an answer proves that no read took place. The call
    // with 1 below shows the contrast: it does need the connection and fails with the connection
    // message.
    EXPECT_EQ(NomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(NomeEmpresa(-1), QStringLiteral("<Todas>"));
    try {
        NomeEmpresa(1);
        ADD_FAILURE() << "read a company without a database";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Não há como abrir uma conexão para o banco de dados 'Data_Base'");
    }
}

TEST_F(Rotinas, BuscaValor) {
    // One lookup in the bank table: condicao is an extra filter added to the key test, and valor
    // is the key searched for. A null expected value means that no row passed both.
    struct Case {
        const char* condicao;
        db::Value valor;
        db::Value expected;
    };
    // Keys match by value and not by type, so 237, 237.0 and the text 341 all find their rows.
    // With the filter CODIGO_BANCO > 300, key 237 has a row but is rejected and gives null, while
    // 341 passes and gives Itaú.
    const Case cases[] = {
        {"", db::Value(237), db::Value("Bradesco")},
        {"", db::Value(237.0), db::Value("Bradesco")},
        {"", db::Value("341"), db::Value("Itaú")},
        {"", db::Value(1), db::Value()},  // no row
        {"", db::Value(), db::Value()},   // null key: an empty text matches nothing
        {"CODIGO_BANCO > 300", db::Value(237), db::Value()},
        {"CODIGO_BANCO > 300", db::Value(341), db::Value("Itaú")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuscaValor("VELTA_FIN.Banco", "Nome", "Codigo_Banco", c.condicao, c.valor), c.expected)
            << c.condicao << " " << c.valor.asString();
    // Typed as the column.
    EXPECT_EQ(BuscaValor("VELTA_FIN.BANCO", "CODIGO_BANCO", "NOME", "", db::Value("Itaú")).type(),
              db::FieldType::Integer);
}

TEST_F(Rotinas, LeConfiguracao) {
    EXPECT_TRUE(LeConfiguracao("DIAS_FLOAT_PADRAO").isNull());  // empty table
    exec(
        "INSERT INTO VELTA.CONFIG_VELTA (ID_CONFIG, NOME_INSTALACAO, DIAS_FLOAT_PADRAO) VALUES (1, 'Matriz', "
        "2)");
    EXPECT_EQ(LeConfiguracao("DIAS_FLOAT_PADRAO").asInt(), 2);
    EXPECT_EQ(LeConfiguracao("NOME_INSTALACAO"), db::Value("Matriz"));
    // A null column in an existing row reads the same as an empty table, so a caller cannot tell
    // the two apart. A column that does not exist is an error instead.
    EXPECT_TRUE(LeConfiguracao("CODIGO_INDICE_PADRAO").isNull());
    EXPECT_THROW(LeConfiguracao("COLUNA_INEXISTENTE"), db::DatabaseError);
}

TEST_F(Rotinas, ProximoSequencial) {
    const double a = ProximoSequencial("VELTA_FIN.SQ_CUSTODIA_RETORNO_ITEM");
    // The blanks and the tab around the name are trimmed, so both calls draw from the same
    // sequence and the second number follows the first. The error text below holds the trimmed
    // name too.
    const double b = ProximoSequencial("  VELTA_FIN.SQ_CUSTODIA_RETORNO_ITEM \t");
    EXPECT_EQ(b, a + 1);
    try {
        ProximoSequencial("  VELTA_FIN.SQ_NAO_EXISTE ");
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Sequence VELTA_FIN.SQ_NAO_EXISTE não existe!");
    }
    // A lost connection reads the same.
    database->unbind();
    database->setParams({});
    EXPECT_THROW(ProximoSequencial("VELTA_FIN.SQ_BORDERO"), std::runtime_error);
}

TEST_F(Rotinas, LogotipoEmpresaNeverFails) {
    EXPECT_FALSE(LogotipoEmpresa().has_value());  // company 2 has no logo
    conn->exec("UPDATE VELTA_FIS.EMPRESA SET LOGOTIPO = :1 WHERE CODIGO_EMPRESA = 2",
               {db::Value(png(40, 20))});
    // Copied out as an optional and asserted before it is read, because dereferencing an empty one
    // is undefined.
    auto logo = LogotipoEmpresa();
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->size(), QSize(40, 20));
    conn->exec("UPDATE VELTA_FIS.EMPRESA SET LOGOTIPO = :1 WHERE CODIGO_EMPRESA = 2",
               {db::Value(db::Blob{1, 2, 3, 4})});
    EXPECT_FALSE(LogotipoEmpresa().has_value());  // not a picture
    // The session accepts a company number that has no row, so the logo lookup has to cope with
    // finding nothing.
    exec("BEGIN VELTA.PKG_VELTA.SET_EMPRESA(:1); END;", {db::Value(77)});
    EXPECT_FALSE(LogotipoEmpresa().has_value());  // no such company
    database->unbind();
    database->setParams({});
    EXPECT_FALSE(LogotipoEmpresa().has_value());  // no connection at all
}

// ---- RegistroAlterado

class RegistroAlteradoTest : public testsupport::SessionTest {
protected:
    // Sets up an editable query on one bank row with cached updates: a post changes the local
    // copy, and nothing is written to the table until the updates are applied.
    void SetUp() override {
        SessionTest::SetUp();
        exec("INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'Bradesco')");
        upd.setInsertSql({"INSERT INTO VELTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (:CODIGO_BANCO, :NOME)"});
        // The OLD_ parameter carries the key as it was read, so the statement still finds its row
        // after the key field has been edited.
        upd.setModifySql({"UPDATE VELTA_FIN.BANCO SET NOME = :NOME WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO"});
        q.setSql({"SELECT CODIGO_BANCO, NOME FROM VELTA_FIN.BANCO ORDER BY CODIGO_BANCO"});
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
    }
    // Declared before q, which holds a pointer to it. Members are destroyed in reverse order, so
    // the query goes first and its pointer stays valid for its whole life.
    db::UpdateSql upd;
    db::Query q;
};

TEST_F(RegistroAlteradoTest, ByState) {
    EXPECT_FALSE(RegistroAlterado(nullptr));
    EXPECT_FALSE(RegistroAlterado(&q));  // closed
    q.open();
    EXPECT_FALSE(RegistroAlterado(&q));  // browsing
    q.edit();
    EXPECT_FALSE(RegistroAlterado(&q));
    q.field("NOME").setAsString("Outro");
    EXPECT_TRUE(RegistroAlterado(&q));
    // The answer comes from comparing values, not from a flag set on writing: going from Bradesco
    // to Outro and back counts as unchanged. In the same way, 237.0 written over 237 is no change.
    q.field("NOME").setAsString("Bradesco");  // typed back
    EXPECT_FALSE(RegistroAlterado(&q));
    q.field("CODIGO_BANCO").setAsFloat(237.0);  // same value, other type
    EXPECT_FALSE(RegistroAlterado(&q));
    // Leaves the edit before the insert starts, so the new record is judged by itself. An insert
    // has no earlier values, and a single filled field makes it count as changed.
    q.cancel();
    q.insert();
    EXPECT_FALSE(RegistroAlterado(&q));  // every field null
    q.field("NOME").setAsString("Novo");
    EXPECT_TRUE(RegistroAlterado(&q));
    q.cancel();

    // Open but without a row, so there is no current record to compare, and the answer is still
    // false.
    db::Query empty;
    empty.setSql({"SELECT CODIGO_BANCO, NOME FROM VELTA_FIN.BANCO WHERE 1 = 0"});
    empty.open();
    EXPECT_FALSE(RegistroAlterado(&empty));
}

TEST_F(RegistroAlteradoTest, ABlobCountsInAnyStateOnceChanged) {
    exec("INSERT INTO VELTA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'A')");
    db::UpdateSql u;
    u.setModifySql(
        {"UPDATE VELTA_FIS.EMPRESA SET LOGOTIPO = :LOGOTIPO WHERE CODIGO_EMPRESA = :OLD_CODIGO_EMPRESA"});
    db::Query e;
    e.setSql({"SELECT CODIGO_EMPRESA, LOGOTIPO FROM VELTA_FIS.EMPRESA"});
    // Declares the column's type to the query, so that LOGOTIPO is treated as a blob field by the
    // test for changes.
    e.setFieldType("LOGOTIPO", db::FieldType::Blob);
    e.setCachedUpdates(true);
    e.setUpdateObject(&u);
    e.open();
    e.edit();
    e.field("LOGOTIPO").setValue(db::Value(db::Blob{1, 2}));
    // Ends the edit and returns to browsing, the state in which the query of the previous test
    // reported no change. No updates are applied, so the new bytes sit in the cache alone.
    e.post();
    EXPECT_EQ(e.state(), db::DatasetState::Browse);
    EXPECT_TRUE(RegistroAlterado(&e));  // posted to the cache, not saved
}

// ---- edit-enabling rules

struct Look {
    // The four properties the rules can touch, taken together so that one comparison also catches
    // a property changed by mistake.
    bool enabled, readOnly, tabStop;
    QColor color;
};

// Qt has no read-only property common to these widgets, so the known bases are tried in turn. A
// widget of another class answers false, and a new kind without a branch here would fail wherever
// its table row expects read-only.
bool readOnlyOf(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->isReadOnly();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->isReadOnly();
    if (auto* c = dynamic_cast<ui::ReadOnlyCombo*>(w))
        return c->isReadOnly();
    return false;
}

Look lookOf(QWidget* w) {
    return {w->isEnabled(), readOnlyOf(w), ui::tabStop(w), ui::controlColor(w)};
}

// Makes a control in a starting state opposite to every value either mode sets.
QWidget* prepared(std::function<QWidget*()> make, bool towardsEditable) {
    // The caller owns the control. Yellow is neither mode's colour, and the flags start opposite
    // to the mode being tested, so a property the rule skips keeps a value that shows in the
    // comparison.
    QWidget* w = make();
    w->setEnabled(!towardsEditable);
    ui::setTabStop(w, !towardsEditable);
    ui::setControlColor(w, Qt::yellow);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(towardsEditable);
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setReadOnly(towardsEditable);
    if (auto* c = dynamic_cast<ui::ReadOnlyCombo*>(w))
        c->setReadOnly(towardsEditable);
    return w;
}

// One table row. It keeps a factory instead of a control because the tests need a fresh one for
// each mode, with nothing left over from the mode before.
struct KindCase {
    const char* kind;
    std::function<QWidget*()> make;
    Look editable;  // from a read-only, disabled, no-tab, yellow start
    Look readOnly;  // from an editable, enabled, tab, yellow start
};

// Every kind the edit-enabling rules know, with the look each mode gives it.
std::vector<KindCase> editKinds() {
    // Memos differ from the other kinds in read-only mode: they keep their tab stop. In read-only
    // mode Enabled stays true throughout, as the start state had it.
    const QColor white = ui::clWhite(), menu = ui::clMenu();
    return {
        {"TEdit", [] { return new ui::TEdit; }, {true, false, true, white}, {true, true, false, menu}},
        {"TDBEdit", [] { return new ui::TDBEdit; }, {true, false, true, white}, {true, true, false, menu}},
        {"TMemo", [] { return new ui::TMemo; }, {true, false, true, white}, {true, true, true, menu}},
        {"TDBMemo", [] { return new ui::TDBMemo; }, {true, false, true, white}, {true, true, true, menu}},
        {"TcxDateEdit",
         [] { return new ui::TcxDateEdit; },
         {true, false, true, white},
         {true, true, false, menu}},
        {"TcxDBDateEdit",
         [] { return new ui::TcxDBDateEdit; },
         {true, false, true, white},
         {true, true, false, menu}},
        {"TDBLookupComboBox",
         [] { return new ui::TDBLookupComboBox; },
         {true, false, true, white},
         {true, true, false, menu}},
        {"TDBDateEdit",
         [] { return new ui::TDBDateEdit; },
         {true, false, true, white},
         {true, true, false, menu}},
        {"TcxDBCalcEdit",
         [] { return new ui::TcxDBCalcEdit; },
         {true, false, true, white},
         {true, true, false, menu}},
        {"TDBComboBox",
         [] { return new ui::TDBComboBox; },
         {true, false, true, white},
         {true, true, false, menu}},
        // Enabled and tab stop are left as they were.
        {"TcxDBMemo",
         [] { return new ui::TcxDBMemo; },
         {false, false, false, white},
         {true, true, true, menu}},
    };
}

void expectLook(const Look& got, const Look& want, const std::string& what) {
    // what names the kind and situation in a failure, since a loop over the table would otherwise
    // not tell which row broke.
    EXPECT_EQ(got.enabled, want.enabled) << what << " (read-only never changes Enabled)";
    EXPECT_EQ(got.readOnly, want.readOnly) << what;
    EXPECT_EQ(got.tabStop, want.tabStop) << what;
    EXPECT_EQ(got.color, want.color) << what;
}

TEST(HabilitaCampo, EachKindInBothModes) {
    for (const KindCase& c : editKinds()) {
        // The flag passed to prepared has to agree with the mode that follows: true before a
        // nonzero mode, false before 0. Swapped, the control would start where it should end and
        // the test would prove little.
        std::unique_ptr<QWidget> a(prepared(c.make, true));
        HabilitaCampo(a.get(), 7);  // any value but 0
        expectLook(lookOf(a.get()), c.editable, c.kind);

        std::unique_ptr<QWidget> b(prepared(c.make, false));
        HabilitaCampo(b.get(), 0);
        expectLook(lookOf(b.get()), c.readOnly, c.kind);
    }
}

// Every kind reaches HabilitaCampo through the container walk, directly and inside a panel.
TEST(HabilitaControles, SwitchesEveryKindOfTheTable) {
    for (const KindCase& c : editKinds()) {
        // Eleven kinds, two placements and two modes make 44 runs. The form is built inside the
        // innermost loop and deletes its children, so no run sees the controls of another.
        for (const bool nested : {false, true}) {
            for (const int modo : {1, 0}) {
                QWidget form;
                QWidget* parent = &form;
                if (nested) {
                    parent = new ui::TPanel(&form);
                    new ui::TLabel(QStringLiteral("L"), parent);  // two children: the panel is walked
                }
                QWidget* w = prepared(c.make, modo == 1);
                // Qt also reports a widget as disabled when its parent is. The form and the panel
                // stay enabled, so isEnabled still gives the control's own setting.
                w->setParent(parent);
                HabilitaControles(&form, modo);
                expectLook(
                    lookOf(w), modo == 1 ? c.editable : c.readOnly,
                    std::string(c.kind) + (nested ? " in a panel" : "") + " modo " + std::to_string(modo));
            }
        }
    }
}

// Adds nothing to TEdit and differs in run-time type alone, which is enough to tell an exact type
// test from one that accepts derived classes.
class MyEdit : public ui::TEdit {};

TEST(HabilitaCampo, ADerivedKindAndOtherControlsStayAsTheyAre) {
    MyEdit derived;
    derived.setReadOnly(true);
    // The edit starts read-only and mode 1 would make a plain TEdit editable, so staying read-only
    // shows that the exact type is compared. HabilitaEdicao behaves the same way below.
    HabilitaCampo(&derived, 1);
    EXPECT_TRUE(derived.isReadOnly());
    ui::TButton button;
    button.setEnabled(false);
    HabilitaCampo(&button, 1);
    EXPECT_FALSE(button.isEnabled());
    HabilitaEdicao(&derived, true);
    EXPECT_TRUE(derived.isReadOnly());
    ui::TEdit plain;
    HabilitaEdicao(&plain, false);
    EXPECT_TRUE(plain.isReadOnly());
    HabilitaEdicao(&plain, true);
    EXPECT_FALSE(plain.isReadOnly());
}

TEST(HabilitaControles, WalksContainersAndAcceptsDerivedKinds) {
    QWidget form;
    auto* edit = new ui::TEdit(&form);
    // Built without a parent and attached afterwards, because MyEdit does not inherit TEdit's
    // constructors that take one.
    auto* derived = new MyEdit;  // derived: handled as an edit, then HabilitaCampo ignores it
    derived->setParent(&form);
    auto* button = new ui::TButton(QStringLiteral("B"), &form);
    auto* speed = new ui::TSpeedButton(QStringLiteral("S"), &form);
    auto* check = new ui::TCheckBox(QStringLiteral("C"), &form);
    auto* radio = new ui::TRadioGroup(QStringLiteral("R"), &form);
    radio->setItems({QStringLiteral("a"), QStringLiteral("b")});
    auto* lookup = new ui::TDBLookupComboBox(&form);
    auto* label = new ui::TLabel(QStringLiteral("L"), &form);
    auto* panel = new ui::TPanel(&form);  // two children: walked
    auto* inner1 = new ui::TDBEdit(panel);
    auto* inner2 = new ui::TcxDBCalcEdit(panel);
    auto* innerCombo = new ui::TDBComboBox(panel);
    auto* innerDate = new ui::TcxDateEdit(panel);
    auto* lonely = new ui::TPanel(&form);  // one child: neither walked nor changed
    auto* alone = new ui::TEdit(lonely);

    HabilitaControles(&form, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{edit, inner1, inner2, innerCombo, innerDate, lookup}) {
        EXPECT_TRUE(readOnlyOf(w)) << typeid(*w).name();
        EXPECT_TRUE(w->isEnabled()) << typeid(*w).name();
        EXPECT_EQ(ui::controlColor(w), ui::clMenu()) << typeid(*w).name();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{button, speed, check, radio})
        EXPECT_FALSE(w->isEnabled()) << typeid(*w).name();
    // Both began editable, so they would have become read-only had mode 0 reached them: derived is
    // passed over for its type, and alone because its panel has a single child.
    EXPECT_FALSE(derived->isReadOnly());
    EXPECT_FALSE(alone->isReadOnly());
    EXPECT_TRUE(label->isEnabled());

    HabilitaControles(&form, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{edit, inner1, inner2, innerCombo, innerDate, lookup}) {
        EXPECT_FALSE(readOnlyOf(w)) << typeid(*w).name();
        EXPECT_EQ(ui::controlColor(w), ui::clWhite()) << typeid(*w).name();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{button, speed, check, radio})
        EXPECT_TRUE(w->isEnabled());

    // Buttons and edits read the mode differently. For 2, the buttons fail the test for 1 and are
    // disabled, while the edits pass the test for not 0 and remain editable.
    HabilitaControles(&form, 2);  // only 1 enables buttons
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(edit->isReadOnly());  // but HabilitaCampo sees "not 0"
}

// ---- text helpers

TEST(TextHelpers, JuntaLinhas) {
    // Lines are trimmed and joined with one blank. For a, an empty line and b, the parts are "a",
    // "" and "b", hence two blanks between the letters. A carriage return with its line feed is
    // one break, and breaks at the end leave no blank behind.
    const std::pair<const char*, const char*> cases[] = {
        {" a \nb", "a b"},  {"", ""},     {"uma", "uma"}, {"  linha 1  \r\n\tlinha 2\r\n", "linha 1 linha 2"},
        {"a\n\nb", "a  b"},  // an empty line still adds its blank
        {"a\rb", "a b"},    {"\n\n", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(JuntaLinhas(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(TextHelpers, PastaTemporaria) {
    const QString p = PastaTemporaria();
    // The trailing separator lets a caller append a file name directly.
    EXPECT_TRUE(p.endsWith(QDir::separator()));
    EXPECT_TRUE(QDir(p).exists());
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, and the trailing separator would also make the plain texts differ.
    EXPECT_EQ(QDir(p).canonicalPath(), QDir(QDir::tempPath()).canonicalPath());
}

}  // namespace
