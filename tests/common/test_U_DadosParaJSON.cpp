// Dataset rows to JSON and back: each kind read from the values a column may hold, a row's round
// trip, and the values the reverse direction refuses, naming their key.
#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/U_DadosParaJSON.h"
#include "db/Database.h"
#include "db/DisplayFormat.h"
#include "db/Query.h"
#include "server/engine/SqliteConnection.h"
#include "server/erp/Schema.h"
#include "ui/DatasetModel.h"

namespace {

using K = TTipoJSON;
using db::DateTime;
using db::Value;

// Brazil's clock: -03:00 today, -02:00 in the summer time it kept until 2019.
const QTimeZone kFuso("America/Sao_Paulo");

// 1e-9 of a day is 0.0864 ms. Cutting off the fraction would give the day before; rounding to the
// millisecond gives back the midnight that was meant.
DateTime quase(DateTime d) {
    return DateTime{d.days - 1e-9};  // a tenth of a millisecond early, as date arithmetic leaves it
}

class DadosParaJSON : public ::testing::Test {
protected:
    // Every test gets a fresh database in memory. The Database object receives only a raw pointer
    // to the connection, which the fixture owns.
    void SetUp() override {
        ASSERT_TRUE(kFuso.isValid());
        conn = server::openDatabase(":memory:");
        database = std::make_unique<db::Database>("Data_Base");
        database->bindHandle(conn.get());
    }
    // The Database goes first, because it was bound to the connection by raw pointer and must not
    // outlive it.
    void TearDown() override {
        database.reset();
        conn.reset();
    }
    // A new table of one column V of the declared type holding one value, open. (A table of its own:
    // the connection keeps a statement's columns as first described.)
    std::unique_ptr<db::Query> umValor(const std::string& tipo, const Value& v) {
        const std::string tabela = "K" + std::to_string(++tabelas);
        // The declared type is part of the case: the same number in a NUMBER(10) and in a
        // NUMBER(15,2) reaches the converter through differently declared columns.
        conn->execNative("CREATE TABLE " + tabela + " (V " + tipo + ")");
        // The value is bound, not written into the SQL, so doubles such as 0.1 + 0.2 and strings
        // with quotes arrive unchanged.
        conn->exec("INSERT INTO " + tabela + " (V) VALUES (:1)", {v});
        auto q = std::make_unique<db::Query>();
        q->setSqlText("SELECT V FROM " + tabela);
        q->open();
        return q;
    }
    int tabelas = 0;

    std::unique_ptr<server::SqliteConnection> conn;
    std::unique_ptr<db::Database> database;
};

struct Caso {
    const char* tipo;  // declared column type
    Value valor;
    K kind;
    const char* json;  // the value's JSON text
};

TEST_F(DadosParaJSON, EachKindFromWhatColumnsHold) {
    const Caso casos[] = {
        {"VARCHAR2(30)", Value("  Açaí \"bom\"\\ "), K::Texto, R"("  Açaí \"bom\"\\ ")"},
        {"VARCHAR2(30)", Value(), K::Texto, "null"},
        // Controls escaped, NUL included; U+2028 and the emoji as their UTF-8.
        {"VARCHAR2(40)", Value(std::string("\t\r\n\0\x1f\"\\/ \u2028\U0001F600", 16)), K::Texto,
         "\"\\t\\r\\n\\u0000\\u001f\\\"\\\\/ \u2028\U0001F600\""},
        {"NUMBER", Value(0.1 + 0.2), K::Numero, "0.30000000000000004"},
        {"NUMBER(16)", Value(std::int64_t{9007199254740993}), K::Numero, "9007199254740993"},
        {"NUMBER(19)", Value(std::int64_t{9007199254740993}), K::Inteiro, "9007199254740993"},
        {"NUMBER", Value(12.0), K::Inteiro, "12"},
        // Money: cents a double or llround(v * 100) would damage, signs, limits.
        {"NUMBER(15,2)", Value(0.1 + 0.2), K::Moeda, "0.30"},
        {"NUMBER(15,2)", Value(1234.565), K::Moeda, "1234.57"},
        {"NUMBER(15,2)", Value(1.005), K::Moeda, "1.01"},
        {"NUMBER(15,2)", Value(2.675), K::Moeda, "2.68"},
        {"NUMBER(15,2)", Value(-1.005), K::Moeda, "-1.01"},
        {"NUMBER(15,2)", Value(99999999999.99), K::Moeda, "99999999999.99"},
        // The column's largest amount, and sums past it (a batch's checks): money all the same.
        {"NUMBER(15,2)", Value(9999999999999.99), K::Moeda, "9999999999999.99"},
        {"NUMBER", Value(1e13), K::Moeda, "10000000000000.00"},
        {"NUMBER", Value(-12000000000000.0), K::Moeda, "-12000000000000.00"},
        {"NUMBER", Value(1e20), K::Moeda, "100000000000000000000.00"},
        {"NUMBER(15,2)", Value(1234.5), K::Moeda, "1234.50"},
        {"NUMBER(15,2)", Value(-0.004), K::Moeda, "0.00"},
        {"NUMBER(15,2)", Value(0.005), K::Moeda, "0.01"},
        {"NUMBER(10)", Value(10), K::Moeda, "10.00"},
        {"NUMBER(15,2)", Value(), K::Moeda, "null"},
        {"CHAR(1)", Value("S"), K::Logico, "true"},
        {"CHAR(1)", Value("N"), K::Logico, "false"},
        {"CHAR(2)", Value("t "), K::Logico, "true"},
        {"CHAR(1)", Value("F"), K::Logico, "false"},
        {"NUMBER(1)", Value(1), K::Logico, "true"},
        {"NUMBER(1)", Value(0), K::Logico, "false"},
        {"CHAR(1)", Value(), K::Logico, "null"},
        // Around midnight: the day of the time rounded to the millisecond, as the screens show it.
        {"DATE", Value(DateTime::fromDateTime(2026, 12, 15, 23, 59, 59)), K::Data, R"("2026-12-15")"},
        {"DATE", Value(quase(DateTime::fromDate(2026, 12, 16))), K::Data, R"("2026-12-16")"},
        {"DATE", Value(), K::Data, "null"},
        {"DATE", Value(DateTime::fromDateTime(2026, 12, 15, 23, 59, 59)), K::DataHora,
         R"("2026-12-15T23:59:59-03:00")"},
        {"DATE", Value(quase(DateTime::fromDate(2026, 12, 16))), K::DataHora,
         R"("2026-12-16T00:00:00-03:00")"},
        {"DATE", Value(DateTime::fromDate(2026, 12, 16)), K::DataHora, R"("2026-12-16T00:00:00-03:00")"},
        {"DATE", Value(DateTime::fromDateTime(2026, 12, 15, 12, 0, 0, 250)), K::DataHora,
         R"("2026-12-15T12:00:00.250-03:00")"},
        {"DATE", Value(DateTime::fromDateTime(2018, 1, 15, 23, 30, 0)), K::DataHora,
         R"("2018-01-15T23:30:00-02:00")"},
        // Clocks went from 00:00 to 01:00 that day: the stored midnight keeps its digits.
        {"DATE", Value(DateTime::fromDate(2018, 11, 4)), K::DataHora, R"("2018-11-04T00:00:00-03:00")"},
        // Before standard time (1914) the clock was the city's own, -03:06:28: the instant in UTC.
        {"DATE", Value(DateTime::fromDateTime(1900, 1, 1, 12, 0, 0)), K::DataHora,
         R"("1900-01-01T15:06:28Z")"},
        {"DATE", Value(DateTime::fromDateTime(1914, 1, 1, 12, 0, 0)), K::DataHora,
         R"("1914-01-01T12:00:00-03:00")"},
        {"DATE", Value(), K::DataHora, "null"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.json);
        auto q = umValor(c.tipo, c.valor);
        const TDeDadosParaJSON m({{"V", "v", c.kind}}, kFuso);
        const std::string texto = m.Texto(*q);
        EXPECT_EQ(texto, std::string(R"({"v":)") + c.json + "}");
        // The object holds what the text says.
        const QJsonDocument lido = QJsonDocument::fromJson(QByteArray::fromStdString(texto));
        EXPECT_EQ(lido.object(), m.Objeto(*q));
        EXPECT_EQ(m.TextoLista(*q), "[" + texto + "]");
    }
}

TEST_F(DadosParaJSON, ValuesThatDoNotFitTheirKindNameFieldAndKey) {
    struct Recusa {
        const char* tipo;
        Value valor;
        K kind;
    };
    const Recusa casos[] = {
        {"CHAR(1)", Value("X"), K::Logico},              // neither S/N nor T/F
        {"NUMBER(1)", Value(2), K::Logico},              // neither 0 nor 1
        {"NUMBER", Value(12.5), K::Inteiro},             // a fraction
        {"VARCHAR2(10)", Value("abc"), K::Numero},       // not a number
        {"VARCHAR2(10)", Value("abc"), K::Moeda},        // not an amount
        {"VARCHAR2(10)", Value("31/02/2026"), K::Data},  // no such day
    };
    for (const Recusa& c : casos) {
        auto q = umValor(c.tipo, c.valor);
        const TDeDadosParaJSON m({{"V", "v", c.kind}}, kFuso);
        try {
            m.Texto(*q);
            ADD_FAILURE() << c.valor.asString() << " aceito";
        } catch (const EDadosJSON& e) {
            EXPECT_NE(std::string(e.what()).find(R"(O campo V (chave "v") não é )"), std::string::npos)
                << e.what();
        }
    }
}

// Money prints the digits the screens show for it ("##,###,##0.00" without its grouping), whatever its
// size: the same rounding on the amount's 15 significant digits, so a table and its JSON agree.
TEST(MoedaJSON, TheDigitsTheScreensShow) {
    const double valores[] = {0.1 + 0.2,
                              1.005,
                              -2.675,
                              1234.565,
                              0.004,
                              -0.005,
                              17806.25,
                              870.4,
                              9999999999999.99,
                              1e13,
                              12345678901234.56,
                              -98765432109876.5,
                              1e18,
                              123456789.125};
    for (double v : valores) {
        std::string tela = db::formatFloat("##,###,##0.00", v);
        std::string esperado;
        for (char c : tela)
            if (c != '.')
                esperado += c == ',' ? '.' : c;
        EXPECT_EQ(TextoMoedaJSON(v), esperado) << tela;
    }
    // Past 10^13 (only a sum gets there) the 15 digits end before the cents, on screen and here.
    EXPECT_EQ(TextoMoedaJSON(12345678901234.56), "12345678901234.60");
}

// An infinity the database holds is no number: every kind refuses it, naming the field, and so does
// the check the tables use; JSON null or a table's 0,00 would pass it off as no amount or another.
TEST_F(DadosParaJSON, AnInfinityIsRefusedByEveryKind) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::string mensagem =
        "O campo V tem um valor infinito, que não é um número válido; corrija o valor gravado no banco de "
        "dados.";
    for (double v : {inf, -inf}) {
        auto q = umValor("NUMBER", Value(v));
        ASSERT_EQ(q->field("V").type(), db::FieldType::Number);
        ASSERT_TRUE(std::isinf(q->field("V").asFloat()));
        for (K kind : {K::Texto, K::Numero, K::Inteiro, K::Moeda, K::Logico, K::Data, K::DataHora}) {
            const TDeDadosParaJSON m({{"V", "v", kind}}, kFuso);
            for (const auto& ler : std::initializer_list<std::function<void()>>{
                     [&] { m.Texto(*q); }, [&] { m.Objeto(*q); }, [&] { m.TextoLista(*q); }}) {
                try {
                    ler();
                    ADD_FAILURE() << v << " aceito como " << static_cast<int>(kind);
                } catch (const EDadosJSON& e) {
                    EXPECT_EQ(e.what(), mensagem);
                }
            }
        }
        try {
            ExigeFinito("V", q->field("V").value());
            ADD_FAILURE() << v << " aceito";
        } catch (const EDadosJSON& e) {
            EXPECT_EQ(e.what(), mensagem);
        }
    }
    EXPECT_NO_THROW(ExigeFinito("V", Value(std::numeric_limits<double>::max())));
    EXPECT_NO_THROW(ExigeFinito("V", Value()));
}

// A row of every kind, read to JSON text, parsed back by Qt and written into a new row.
class LinhaEmJSON : public DadosParaJSON {
protected:
    // Row 7 fills every column and row 8 has nothing but its ID, so values and nulls both make the
    // trip. ORDER BY ID fixes them as records 1 and 2, which the tests rely on when they position
    // the dataset.
    void SetUp() override {
        DadosParaJSON::SetUp();
        conn->execNative(
            "CREATE TABLE T (ID NUMBER(10), NOME VARCHAR2(40), PESO NUMBER, VALOR NUMBER(15,2), "
            "ATIVO CHAR(1), PAGO CHAR(1), BAIXADO NUMBER(1), VENCIMENTO DATE, ALTERADO DATE)");
        conn->exec("INSERT INTO T VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9)",
                   {Value(7), Value(" Ana  d'Ávila \"AA\" "), Value(0.1 + 0.2), Value(-1234.5), Value("S"),
                    Value("F"), Value(1), Value(DateTime::fromDate(2026, 12, 31)),
                    Value(DateTime::fromDateTime(2018, 1, 15, 23, 59, 59))});
        conn->exec("INSERT INTO T (ID) VALUES (8)");
        q.setSqlText("SELECT * FROM T ORDER BY ID");
        q.setCachedUpdates(true);
        q.open();
    }
    db::Query q;
    // The letters given for PAGO decide what is written back: true becomes 'T' there, but 'S' in
    // ATIVO, which has none given, and 1 in the numeric BAIXADO. Without them PAGO's 'F' would
    // return as 'N'.
    const TDeDadosParaJSON mapa{{
                                    {"ID", "id", K::Inteiro},
                                    {"NOME", "nome", K::Texto},
                                    {"PESO", "peso", K::Numero},
                                    {"VALOR", "valor", K::Moeda},
                                    {"ATIVO", "ativo", K::Logico},
                                    {"PAGO", "pago", K::Logico, 'T', 'F'},
                                    {"BAIXADO", "baixado", K::Logico},
                                    {"VENCIMENTO", "vencimento", K::Data},
                                    {"ALTERADO", "alterado", K::DataHora},
                                },
                                kFuso};
};

// Reads both rows to one text, checks it literally, then writes each parsed object into an
// appended row and compares it field by field with the source row.
TEST_F(LinhaEmJSON, EveryRowBackIntoNewRows) {
    const std::string texto = mapa.TextoLista(q);
    EXPECT_EQ(texto,
              R"([{"id":7,"nome":" Ana  d'Ávila \"AA\" ","peso":0.30000000000000004,"valor":-1234.50,)"
              R"("ativo":true,"pago":false,"baixado":true,"vencimento":"2026-12-31",)"
              R"("alterado":"2018-01-15T23:59:59-02:00"},)"
              "\n"
              R"({"id":8,"nome":null,"peso":null,"valor":null,"ativo":null,"pago":null,"baixado":null,)"
              R"("vencimento":null,"alterado":null}])");
    QJsonParseError erro{};
    const QJsonArray linhas = QJsonDocument::fromJson(QByteArray::fromStdString(texto), &erro).array();
    ASSERT_EQ(erro.error, QJsonParseError::NoError);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(QJsonArray(linhas), mapa.Lista(q));
    for (int i = 0; i < 2; ++i) {
        std::vector<Value> original;
        // Record numbers start at 1, while the JSON array and TextoLinha count from 0.
        q.setRecNo(i + 1);
        // The values are copied before the append, which moves the dataset off the source row.
        for (int f = 0; f < q.fieldCount(); ++f)
            original.push_back(q.fieldAt(f).value());
        q.append();
        mapa.ParaLinha(linhas[i].toObject(), q);
        // Every field holds what was read, in its own representation ('T'/'F', 1/0).
        for (int f = 0; f < q.fieldCount(); ++f)
            EXPECT_EQ(q.fieldAt(f).value(), original[static_cast<std::size_t>(f)]) << q.fieldAt(f).name();
        // Texto reads the current, new row and TextoLinha the source row by its index, so equal
        // texts also show that a row can be read while another is being edited.
        EXPECT_EQ(mapa.Texto(q), mapa.TextoLinha(q, i));
        // Drops the new row, so the dataset is back to two records before the next turn.
        q.cancel();
    }
}

TEST_F(LinhaEmJSON, EachKindFromJson) {
    struct Entrada {
        const char* chave;
        const char* json;
        Value esperado;  // null and refused: refused when recusado
        bool recusado = false;
    };
    const Entrada casos[] = {
        {"valor", "1234.50", Value(1234.5)},
        {"valor", "0.3", Value(0.3)},
        {"valor", "12.345", {}, true},
        {"valor", "0.30000000000000004", {}, true},
        {"valor", R"("12.34")", {}, true},
        {"valor", "1e13", {}, true},
        {"valor", "null", Value()},
        {"id", "12", Value(12)},
        {"id", "12.5", {}, true},
        {"id", "true", {}, true},
        {"peso", "0.30000000000000004", Value(0.1 + 0.2)},
        {"peso", R"("1")", {}, true},
        {"nome", R"("  x  ")", Value("  x  ")},
        {"nome", "12", {}, true},
        {"ativo", "false", Value("N")},
        {"ativo", R"("S")", {}, true},
        {"pago", "true", Value("T")},
        {"baixado", "false", Value(0)},
        {"baixado", "1", {}, true},
        {"vencimento", R"("2026-02-28")", Value(DateTime::fromDate(2026, 2, 28))},
        {"vencimento", R"("2026-02-30")", {}, true},
        {"vencimento", R"("28/02/2026")", {}, true},
        {"vencimento", R"("2026-02-28T10:00:00")", {}, true},
        // Another offset is moved to the session's clock; none means the session's clock.
        {"alterado", R"("2026-12-15T12:00:00Z")", Value(DateTime::fromDateTime(2026, 12, 15, 9, 0, 0))},
        {"alterado", R"("2026-12-16T01:30:00.500+01:00")",
         Value(DateTime::fromDateTime(2026, 12, 15, 21, 30, 0, 500))},
        {"alterado", R"("2026-12-15T12:00:00")", Value(DateTime::fromDateTime(2026, 12, 15, 12, 0, 0))},
        {"alterado", R"("2018-11-04T00:00:00-03:00")", Value(DateTime::fromDate(2018, 11, 4))},
        {"alterado", R"("2018-11-04T03:00:00Z")", Value(DateTime::fromDateTime(2018, 11, 4, 1, 0, 0))},
        {"alterado", R"("1900-01-01T15:06:28Z")", Value(DateTime::fromDateTime(1900, 1, 1, 12, 0, 0))},
        {"alterado", R"("2026-12-15T24:30:00")", {}, true},
        {"alterado", "45000", {}, true},
    };
    q.first();
    q.edit();
    for (const Entrada& c : casos) {
        SCOPED_TRACE(std::string(c.chave) + ": " + c.json);
        const std::string texto = std::string(R"({")") + c.chave + R"(":)" + c.json + "}";
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(texto)).object();
        ASSERT_EQ(o.size(), 1);
        std::string campo;
        for (const TCampoJSON& m : mapa.Campos())
            if (m.Chave == c.chave)
                campo = m.Campo;
        const Value antes = q.field(campo).value();
        try {
            mapa.ParaLinha(o, q);
            EXPECT_FALSE(c.recusado) << "aceito";
            EXPECT_EQ(q.field(campo).value(), c.esperado);
        } catch (const EDadosJSON& e) {
            EXPECT_TRUE(c.recusado) << e.what();
            const std::string prefixo = std::string("O valor da chave \"") + c.chave + "\" não é ";
            EXPECT_EQ(std::string(e.what()).rfind(prefixo, 0), 0u) << e.what();
            EXPECT_EQ(q.field(campo).value(), antes);
        }
    }
}

// An object is taken whole or not at all: a valid nome must not be written when another key is
// refused, whether for its value or because no field has that key.
TEST_F(LinhaEmJSON, ARefusedObjectWritesNoField) {
    q.first();
    q.edit();
    const auto objeto = [](const char* texto) { return QJsonDocument::fromJson(texto).object(); };
    // The good key comes first in the table; the bad one still stops it.
    try {
        mapa.ParaLinha(objeto(R"({"nome": "Novo", "valor": 12.345})"), q);
        // FAIL leaves the test at once, so the checks at the end run only after both objects were
        // refused.
        FAIL() << "aceito";
    } catch (const EDadosJSON& e) {
        EXPECT_STREQ(
            e.what(),
            "O valor da chave \"valor\" não é um valor monetário com até duas casas decimais: 12.345");
    }
    try {
        mapa.ParaLinha(objeto(R"({"nome": "Novo", "nmoe": "x"})"), q);
        FAIL() << "aceito";
    } catch (const EDadosJSON& e) {
        EXPECT_STREQ(e.what(), "A chave \"nmoe\" não corresponde a nenhum campo.");
    }
    // The old name and an unmodified row, checked after both attempts, show that neither of them
    // wrote even the valid key.
    EXPECT_EQ(q.field("NOME").asString(), " Ana  d'Ávila \"AA\" ");
    EXPECT_FALSE(q.modified());
}

// P and V have the same type and value, but only V has a money format, so 2.5 stays 2.5 in one and
// becomes 2.50 in the other. A date format without hours gives a plain date; one with hours, or
// none at all, gives date and time.
TEST_F(DadosParaJSON, KindsOfADatasetFromItsTypesAndFormats) {
    conn->execNative(
        "CREATE TABLE D (N NUMBER(10), P NUMBER(15,2), V NUMBER(15,2), D DATE, H DATE, X DATE, T "
        "VARCHAR2(5))");
    conn->exec("INSERT INTO D VALUES (1, 2.5, 2.5, :1, :1, :1, 'a')",
               {Value(DateTime::fromDateTime(2026, 12, 15, 8, 0, 0))});
    db::Query q;
    // The formats are declared before the query opens, so DoDataset finds them on the open
    // dataset's fields when it picks the kinds.
    q.declareField("V").setDisplayFormat("##,###,##0.00");
    q.declareField("D").setDisplayFormat("dd/mm/yyyy");
    q.declareField("H").setDisplayFormat("dd/mm/yyyy hh:nn");
    q.setSqlText("SELECT * FROM D");
    q.open();
    // An empty list takes all the columns in the query's order, with the column names as keys.
    EXPECT_EQ(TDeDadosParaJSON::DoDataset(q, {}, kFuso).Texto(q),
              R"({"N":1,"P":2.5,"V":2.50,"D":"2026-12-15","H":"2026-12-15T08:00:00-03:00",)"
              R"("X":"2026-12-15T08:00:00-03:00","T":"a"})");
    // A given list both selects the columns and sets their order in the object.
    EXPECT_EQ(TDeDadosParaJSON::DoDataset(q, {"T", "N"}, kFuso).Texto(q), R"({"T":"a","N":1})");
}

// The titles' grid shows its selection, a number 0/1, as a check box: that column is a flag. The same
// number in a column shown as text stays a number; the columns are the ones given, in their order.
TEST_F(DadosParaJSON, ACheckBoxColumnOfAGridIsAFlag) {
    conn->execNative("CREATE TABLE G (ID NUMBER(10), VALOR NUMBER(15,2))");
    conn->execNative("INSERT INTO G VALUES (1, 10.5), (2, 3), (3, NULL)");
    db::Query q;
    q.declareField("VALOR").setDisplayFormat("##,###,##0.00");
    q.setSqlText(
        "SELECT DECODE(ID, 2, 1, 3, NULL, 0) SELECAO, DECODE(ID, 2, 1, 3, NULL, 0) MARCA, G.* FROM G "
        "ORDER BY ID");
    q.open();
    ui::DatasetModel modelo;
    ui::DatasetModel::Column selecao{"SELECAO"};
    selecao.check = true;
    modelo.setColumns({selecao, {"MARCA"}, {"ID"}, {"VALOR"}});
    modelo.setDataset(&q);
    modelo.fetchAll();
    EXPECT_EQ(TDeDadosParaJSON::DaGrade(modelo, {0, 1, 3}, kFuso).TextoLista(q),
              "[{\"SELECAO\":false,\"MARCA\":0,\"VALOR\":10.50},\n"
              "{\"SELECAO\":true,\"MARCA\":1,\"VALOR\":3.00},\n"
              "{\"SELECAO\":null,\"MARCA\":null,\"VALOR\":null}]");
    EXPECT_EQ(TDeDadosParaJSON::DaGrade(modelo, {2, 0}, kFuso).TextoLinha(q, 1),
              R"({"ID":2,"SELECAO":true})");
}

// Money as JSON text, for tools that read numbers as doubles: written with its two places, read back
// only in that form (a number, or another shape of the amount, is refused).
TEST_F(LinhaEmJSON, MoneyAsTextBothWays) {
    TDeDadosParaJSON texto = mapa;
    texto.MoedaComoTexto = true;
    q.first();
    EXPECT_NE(texto.Texto(q).find(R"("valor":"-1234.50","ativo":true)"), std::string::npos) << texto.Texto(q);
    EXPECT_EQ(texto.Objeto(q).value("valor"), QJsonValue(QStringLiteral("-1234.50")));
    EXPECT_EQ(texto.Objeto(q).value("peso"), QJsonValue(0.1 + 0.2));  // a plain number stays one
    EXPECT_NE(texto.TextoLinha(q, 1).find(R"("valor":null)"), std::string::npos);
    q.edit();
    texto.ParaLinha(QJsonDocument::fromJson(R"({"valor":"12.50"})").object(), q);
    EXPECT_EQ(q.field("VALOR").value(), Value(12.5));
    texto.ParaLinha(QJsonDocument::fromJson(R"({"valor":"-0.05"})").object(), q);
    EXPECT_EQ(q.field("VALOR").value(), Value(-0.05));
    for (const char* recusado : {R"({"valor":12.5})", R"({"valor":"12.5"})", R"({"valor":"12,50"})",
                                 R"({"valor":"1.234.50"})", R"({"valor":"-.50"})", R"({"valor":" 1.50"})",
                                 R"({"valor":"10000000000000.00"})", R"({"valor":"1e2.00"})"}) {
        EXPECT_THROW(texto.ParaLinha(QJsonDocument::fromJson(recusado).object(), q), EDadosJSON) << recusado;
        EXPECT_EQ(q.field("VALOR").value(), Value(-0.05)) << recusado;
    }
    q.cancel();
}

TEST(TextosJSON, ComposedOfJsonTexts) {
    EXPECT_EQ(ArrayJSON({}), "[]");
    EXPECT_EQ(ArrayJSON({"1", "{}"}), "[1,\n{}]");
    EXPECT_EQ(ObjetoJSON({{"Títulos", "[]"}, {"a\"b", "1.50"}}), "{\"Títulos\":[],\"a\\\"b\":1.50}");
    EXPECT_EQ(TextoMoedaJSON(-0.05), "-0.05");
    EXPECT_EQ(TextoMoedaJSON(-1e20), "-100000000000000000000.00");
}

}  // namespace
