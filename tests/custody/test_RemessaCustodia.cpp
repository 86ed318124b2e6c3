// The remittance writer: the file against a golden file written by hand from the record tables,
// the field rule, file names, the code page, and the file left as it was when a write fails.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

#include <QFileInfo>

#include "custody/Ansi.h"
#include "custody/ArquivoSeguro.h"
#include "custody/RemessaFixture.h"
#include "custody/U_RemessaCustodiaChequeBradesco.h"
#include "db/Abort.h"
#include "server/erp/Routines.h"
#include "ui/Dialogs.h"

namespace remessa_test {
namespace {

const QString kNomeLongo = QStringLiteral("O nome do arquivo não pode exceder 21 caracteres");

class Remessa : public RemessaTest {
protected:
    // The form on batch 3 as the host hands it over: DATA_ENVIO stamped 12/03/2024 09:15:07.
    TF_RemessaCustodiaCheque& ready(const QString& file) {
        TF_RemessaCustodiaCheque& f = formOn(3);
        f.Q_MainTable.edit();
        f.Q_MainTable.field("DATA_ENVIO").setAsDateTime(db::DateTime::fromDateTime(2024, 3, 12, 9, 15, 7));
        f.ArquivoRemessa = file;
        return f;
    }
    static std::string golden() {
        return read(QStringLiteral(VELTA_FIXTURES "/remessa_custodia_golden.txt"));
    }
};

TEST_F(Remessa, WritesTheGoldenFile) {
    TF_RemessaCustodiaCheque& f = ready(path("CC120301.REM"));
    std::vector<std::string> order;
    for (f.Q_RemessaChequesCustodia.first(); !f.Q_RemessaChequesCustodia.eof();
         f.Q_RemessaChequesCustodia.next())
        order.push_back(f.Q_RemessaChequesCustodia.field("ID_CUSTODIA_CHEQUE_ITEM").asString());
    ASSERT_EQ(order, (std::vector<std::string>{"11", "12", "13"}))
        << "the golden file assumes this fetch order";

    GravaRemessaCustodia(f);

    const std::string written = read(path("CC120301.REM"));
    EXPECT_EQ(written, golden());
    for (const std::string& line : lines(written))
        EXPECT_EQ(line.size(), 250u) << line;
    EXPECT_TRUE(f.Q_RemessaChequesCustodia.eof()) << "the item dataset is left at its end";
    EXPECT_EQ(f.Q_RemessaChequesCustodia.recNo(), 3);
    EXPECT_EQ(f.Q_MainTable.field("ID_CUSTODIA_CHEQUE").asInteger(), 3) << "the header dataset did not move";
    EXPECT_EQ(f.Q_MainTable.state(), db::DatasetState::Edit) << "the routine changes no data";
    EXPECT_EQ(entries(), std::vector<std::string>{"CC120301.REM"});
}

// A batch large enough to be written in more than one block (a block holds about 1,040 records), with
// issue and due dates spread over years, so no two dates share a text kept for another: every check
// once, in fetch order and numbered by its line, each with its own dates.
TEST_F(Remessa, AVolumeBatchWritesEachCheckOnceWithItsOwnDates) {
    constexpr int kCheques = 1100;
    const int inicio = static_cast<int>(db::DateTime::fromDate(2023, 1, 1).days);
    conn->begin();
    for (int i = 0; i < kCheques; ++i) {
        // Issue dates one day apart, due dates 37 days apart: each column spans years.
        const db::Value emissao(db::DateTime{static_cast<double>(inicio + i)});
        const db::Value vencimento(db::DateTime{static_cast<double>(inicio + 30 + (i * 37) % 1500)});
        conn->exec(
            "INSERT INTO VELTA_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, CODIGO_EMPRESA, CODIGO_CLIENTE, "
            "CODIGO_CLIENTE_EMITENTE, NOME_EMITENTE, CODIGO_BANCO, CODIGO_AGENCIA, NUMERO_CONTA, "
            "NUMERO_CHEQUE, "
            "CODIGO_BARRA, VALOR, DATA, VENCIMENTO) VALUES (:1, 1, 10, 10, 'Delta', 341, 1500, '12345', :2, "
            ":3, "
            ":4, :5, :6)",
            {db::Value(1000 + i), db::Value(i + 1), db::Value(kBarra1), db::Value(1.0 + i), emissao,
             vencimento});
        conn->exec(
            "INSERT INTO VELTA_FIN.CUSTODIA_CHEQUE_ITEM (ID_CUSTODIA_CHEQUE_ITEM, ID_CUSTODIA_CHEQUE, "
            "SEQUENCIAL_CHEQUE_PRE) VALUES (:1, 6, :2)",
            {db::Value(10000 + i), db::Value(1000 + i)});
    }
    conn->commit();
    // Each item's dates as stored, YYYYMMDD.
    std::map<std::string, std::pair<std::string, std::string>> datas;
    for (const auto& row : server::queryRows(
             *conn,
             "SELECT I.ID_CUSTODIA_CHEQUE_ITEM, TO_CHAR(C.DATA, 'YYYYMMDD'), TO_CHAR(C.VENCIMENTO, "
             "'YYYYMMDD') "
             "FROM VELTA_FIN.CUSTODIA_CHEQUE_ITEM I JOIN VELTA_FIN.CHEQUE_PRE C "
             "ON C.SEQUENCIAL_CHEQUE_PRE = I.SEQUENCIAL_CHEQUE_PRE WHERE I.ID_CUSTODIA_CHEQUE = 6"))
        datas[row[0].asString()] = {row[1].asString(), row[2].asString()};
    ASSERT_EQ(datas.size(), static_cast<std::size_t>(kCheques));

    TF_RemessaCustodiaCheque& f = formOn(6);
    f.Q_MainTable.edit();
    f.Q_MainTable.field("DATA_ENVIO").setAsDateTime(db::DateTime::fromDateTime(2024, 3, 12, 9, 15, 7));
    f.ArquivoRemessa = path("VOLUME.REM");
    std::vector<std::string> ordem;
    for (f.Q_RemessaChequesCustodia.first(); !f.Q_RemessaChequesCustodia.eof();
         f.Q_RemessaChequesCustodia.next())
        ordem.push_back(f.Q_RemessaChequesCustodia.field("ID_CUSTODIA_CHEQUE_ITEM").asString());
    ASSERT_EQ(ordem.size(), static_cast<std::size_t>(kCheques));

    GravaRemessaCustodia(f);

    const std::string bytes = read(path("VOLUME.REM"));
    ASSERT_GT(bytes.size(), 256u * 1024u) << "more than one block";
    const std::vector<std::string> l = lines(bytes);
    ASSERT_EQ(l.size(), static_cast<std::size_t>(kCheques + 2)) << "header, one detail per check, trailer";
    EXPECT_EQ(l.front().substr(0, 9), "020240312");
    EXPECT_EQ(l.back().substr(0, 9), "920240312");
    EXPECT_EQ(l.back().substr(17, 9), "000001100") << "QTDE_REGISTROS";
    EXPECT_EQ(l.back().substr(180, 10), "0000001102") << "TOTAL_LINHAS";
    // What differs, line by line, reported together.
    std::vector<std::string> erros;
    std::set<std::string> vistos;
    for (std::size_t n = 1; n + 1 < l.size(); ++n) {
        const std::string& linha = l[n];
        const std::string onde = "line " + std::to_string(n + 1) + ": ";
        if (linha.size() != 250u || linha[0] != '1') {
            erros.push_back(onde + "not a detail record of 250 characters");
            continue;
        }
        char numero[24];  // room for any size_t, though a line number has ten digits
        std::snprintf(numero, sizeof numero, "%010zu", n + 1);
        if (linha.substr(180, 10) != numero)
            erros.push_back(onde + "SEQUENCIAL_LINHA " + linha.substr(180, 10));
        const std::string item = std::to_string(std::stoll(linha.substr(131, 13)));
        if (item != ordem[n - 1])
            erros.push_back(onde + "item " + item + " out of fetch order, expected " + ordem[n - 1]);
        if (!vistos.insert(item).second)
            erros.push_back(onde + "item " + item + " written again");
        const auto it = datas.find(item);
        if (it == datas.end()) {
            erros.push_back(onde + "item " + item + " is not in the batch");
            continue;
        }
        if (linha.substr(50, 8) != it->second.first)
            erros.push_back(onde + "DATA " + linha.substr(50, 8) + ", stored " + it->second.first);
        if (linha.substr(58, 8) != it->second.second)
            erros.push_back(onde + "VENCIMENTO " + linha.substr(58, 8) + ", stored " + it->second.second);
    }
    std::string primeiros;
    for (std::size_t i = 0; i < erros.size() && i < 10; ++i)
        primeiros += "\n  " + erros[i];
    EXPECT_TRUE(erros.empty()) << erros.size() << " differences, the first:" << primeiros;
    EXPECT_EQ(vistos.size(), static_cast<std::size_t>(kCheques));
}

TEST_F(Remessa, ReplacesALongerPreviousFileWhole) {
    write(path("CC120301.REM"), std::string(5000, 'Z'));
    GravaRemessaCustodia(ready(path("CC120301.REM")));
    EXPECT_EQ(read(path("CC120301.REM")), golden());
}

// Text goes out in Windows-1252; what it cannot hold becomes '?'.
TEST_F(Remessa, WritesWindows1252) {
    conn->exec("UPDATE VELTA_FIN.CONTA_CORRENTE SET DIGITO = 'é'");
    conn->exec("UPDATE VELTA_FIN.CHEQUE_PRE SET CODIGO_BARRA = :1 WHERE SEQUENCIAL_CHEQUE_PRE = 2",
               {db::Value("€Ωç" + kBarra2.substr(3))});
    GravaRemessaCustodia(ready(path("ANSI.REM")));
    const std::vector<std::string> l = inGoldenOrder(lines(read(path("ANSI.REM"))));
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0].substr(55, 1), "\xE9") << "DIGITO at 56";
    EXPECT_EQ(l[2].substr(4, 3), "\x80?\xE7") << "bank of the bar code at 5-7";
    for (const std::string& line : l)
        EXPECT_EQ(line.size(), 250u);
}

// Values beyond their fields keep their leftmost characters; short or padded values are trimmed,
// sliced and filled by the field rule; a short bar code still gives full records.
TEST_F(Remessa, MalformedValuesFollowTheFieldRule) {
    conn->exec("UPDATE VELTA_FIN.CONTA_CORRENTE SET NUMERO_CONTA = 12345678901234");
    conn->exec("UPDATE VELTA_FIN.CHEQUE_PRE SET CODIGO_BARRA = '3411500' WHERE SEQUENCIAL_CHEQUE_PRE = 3");
    conn->exec("UPDATE VELTA_FIN.CLIENTE SET CGC = ' 2345678000195' WHERE CODIGO_CLIENTE = 10");
    conn->exec("UPDATE VELTA_FIN.CLIENTE SET CGC = '123' WHERE CODIGO_CLIENTE = 11");
    GravaRemessaCustodia(ready(path("CORTE.REM")));
    const std::vector<std::string> l = inGoldenOrder(lines(read(path("CORTE.REM"))));
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0].substr(42, 13), "1234567890123");
    EXPECT_EQ(l[1].substr(66, 16),
              "002345678"
              "00001"
              "95")
        << "company: each slice trimmed, then filled";
    EXPECT_EQ(l[2].substr(66, 16),
              "000000123"
              "00000"
              "00")
        << "person with a short tax number";
    EXPECT_EQ(l[3].substr(1, 31), "   3411500 000000000000        ")
        << "clearing blank, bank, agency, rest empty";
    EXPECT_EQ(l[3].substr(49, 1), " ") << "no check type in the bar code";
    for (const std::string& line : l)
        EXPECT_EQ(line.size(), 250u);
}

// Odd values in the columns the writer reads per check: the whole file must be the golden file with
// only the listed fields changed, as the field rule gives them. Item 11 is line 1 (a company), item 12
// line 2 (a person, bar code kBarra2), item 13 line 3 (not a client).
struct Campo {
    int linha;  // 0: header
    int pos;    // 1-based, as in the layout
    std::string texto;
};
struct ValorEstranho {
    const char* nome;
    std::vector<std::string> sql;
    std::vector<Campo> esperado;  // changes against the golden file
};

std::string barra2Com(std::size_t i, const std::string& c) {
    std::string b = kBarra2;
    return b.replace(i - 1, 1, c);
}
std::string barra2Sql(const std::string& b) {
    return "UPDATE VELTA_FIN.CHEQUE_PRE SET CODIGO_BARRA = '" + b + "' WHERE SEQUENCIAL_CHEQUE_PRE = 2";
}
const std::string kCgc10 = "UPDATE VELTA_FIN.CLIENTE SET CGC = ";

const ValorEstranho kValoresEstranhos[] = {
    {"TabOpeningASlice", {barra2Sql(barra2Com(4, "\t"))}, {{2, 8, "EFG "}}},
    {"TabInsideASlice", {barra2Sql(barra2Com(5, "\t"))}, {{2, 8, "D\tFG"}}},
    {"BlankOpeningTheAccount", {barra2Sql(barra2Com(20, " "))}, {{2, 13, "000UVWXYZabc"}}},
    {"BlankClosingTheAccount", {barra2Sql(barra2Com(29, " "))}, {{2, 13, "000TUVWXYZab"}}},
    {"ControlCharacterClosingTheNumber", {barra2Sql(barra2Com(17, "\x01"))}, {{2, 26, "LMNOP "}}},
    {"DelIsCopied", {barra2Sql(barra2Com(12, "\x7F"))}, {{2, 26, "\x7FMNOPQ"}}},
    {"MagneticLineOneShort", {barra2Sql(kBarra2.substr(0, 29))}, {{2, 32, " "}}},
    {"MagneticLineWithoutTheType", {barra2Sql(kBarra2.substr(0, 17))},
     {{2, 12, " "}, {2, 13, "000000000000"}, {2, 32, " "}, {2, 50, " "}}},
    {"NoMagneticLine",
     {"UPDATE VELTA_FIN.CHEQUE_PRE SET CODIGO_BARRA = NULL WHERE SEQUENCIAL_CHEQUE_PRE = 2"},
     {{2, 2, "           000000000000        "}, {2, 50, " "}}},
    {"NonAsciiMagneticLine", {barra2Sql(barra2Com(1, "ç"))}, {{2, 5, "\xE7" "BC"}}},
    {"CompanyWithoutTaxNumber", {kCgc10 + "NULL WHERE CODIGO_CLIENTE = 10"}, {{1, 67, "0000000000000000"}}},
    {"CompanyTaxNumberWithABlank", {kCgc10 + "'1234567 000195' WHERE CODIGO_CLIENTE = 10"},
     {{1, 67, "001234567"}}},
    {"CompanyTaxNumberTooShort", {kCgc10 + "'1234567800019' WHERE CODIGO_CLIENTE = 10"},
     {{1, 81, "09"}}},
    {"NonAsciiTaxNumber", {kCgc10 + "'ç2345678000195' WHERE CODIGO_CLIENTE = 10"}, {{1, 67, "0\xE7" "2345678"}}},
    {"PersonTaxNumberWithAControlCharacter", {kCgc10 + "'98765432\t00' WHERE CODIGO_CLIENTE = 11"},
     {{2, 67, "098765432"}}},
    {"PersonWithACompanyLongTaxNumber", {kCgc10 + "'12345678901234' WHERE CODIGO_CLIENTE = 11"},
     {{2, 67, "123456789"}, {2, 81, "01"}}},
    {"NumberLongerThanItsField",
     {"UPDATE VELTA_FIN.CONTA_CORRENTE SET NUMERO_CONTA = 123456789012345"}, {{0, 43, "1234567890123"}}},
    {"NegativeNumber", {"UPDATE VELTA_FIN.CONTA_CORRENTE SET CODIGO_EMPRESA_CUSTODIA = -5"}, {{0, 23, "0000-5"}}},
    {"NullNumber", {"UPDATE VELTA_FIN.CONTA_CORRENTE SET CODIGO_FILIAL_CUSTODIA = NULL"}, {{0, 58, "00000"}}},
    {"NullText", {"UPDATE VELTA_FIN.CONTA_CORRENTE SET DIGITO = NULL"}, {{0, 56, " "}}},
    {"NumberOfTheFieldsWidth", {"UPDATE VELTA_FIN.CONTA_CORRENTE SET CODIGO_EMPRESA_CUSTODIA = 987654"},
     {{0, 23, "987654"}}},
};

class RemessaValores : public Remessa, public ::testing::WithParamInterface<ValorEstranho> {};

TEST_P(RemessaValores, GiveTheGoldenFileWithTheirFieldsByTheFieldRule) {
    const ValorEstranho& c = GetParam();
    for (const std::string& sql : c.sql)
        conn->exec(sql);
    std::vector<std::string> esperado = lines(golden());
    for (const Campo& campo : c.esperado)
        esperado.at(static_cast<std::size_t>(campo.linha)).replace(static_cast<std::size_t>(campo.pos - 1),
                                                                    campo.texto.size(), campo.texto);
    std::string bytes;
    for (const std::string& l : esperado)
        bytes += l + "\r\n";

    GravaRemessaCustodia(ready(path("CC120301.REM")));

    const std::vector<std::string> l = inGoldenOrder(lines(read(path("CC120301.REM"))));
    for (std::size_t i = 0; i < l.size() && i < esperado.size(); ++i)
        EXPECT_EQ(l[i], esperado[i]) << "line " << i + 1;
    EXPECT_EQ(joined(l), bytes);
}

INSTANTIATE_TEST_SUITE_P(Remessa, RemessaValores, ::testing::ValuesIn(kValoresEstranhos),
                         [](const auto& info) { return std::string(info.param.nome); });

struct Formato {
    const char* valor;
    char tipo;
    int tamanho;
    bool corta;
    const char* esperado;
};

TEST(FormataCampo, FollowsTheFieldRule) {
    const Formato casos[] = {
        {"123", 'N', 5, true, "00123"},
        {"abc", 'A', 5, true, "abc  "},
        {" \t 12 \r\n", 'N', 4, true, "0012"},
        {"  ab  ", 'A', 3, true, "ab "},
        {"1 2", 'N', 5, true, "001 2"},
        {"123456", 'N', 4, true, "1234"},
        {"abcdef", 'A', 4, true, "abcd"},
        {"123456", 'N', 4, false, "123456"},
        {"12", 'N', 4, false, "0012"},
        {"", 'N', 3, true, "000"},
        {"   ", 'A', 2, true, "  "},
        {"ab", 'X', 5, true, "ab"},
        {" abcdef ", 'X', 3, true, "abc"},
        {"ab", 'n', 4, true, "ab"},
        {"abc", 'A', 0, true, ""},
        {"abc", 'N', -2, true, ""},
        {"ção", 'A', 5, true, "ção  "},
        {"\u00A0x", 'A', 3, true, "\u00A0x "},
    };
    for (const Formato& c : casos)
        EXPECT_EQ(FormataCampo(QString::fromUtf8(c.valor), c.tipo, c.tamanho, c.corta),
                  QString::fromUtf8(c.esperado))
            << "'" << c.valor << "' " << c.tipo << " " << c.tamanho << (c.corta ? " cut" : "");
}

// The writer copies such text as it stands, so one wrong byte anywhere must be seen: every byte value at
// every position of short and word-sized texts, next to the edge characters '!' and DEL.
TEST(EhAsciiVisivel, SeesEveryBlankControlAndNonAsciiByte) {
    for (const char vizinho : {'!', 'A', '\x7F'})
        for (std::size_t tamanho = 0; tamanho <= 19; ++tamanho) {
            const std::string limpo(tamanho, vizinho);
            ASSERT_TRUE(custody::ehAsciiVisivel(limpo)) << tamanho;
            for (std::size_t i = 0; i < tamanho; ++i)
                for (int b = 0; b < 256; ++b) {
                    std::string t = limpo;
                    t[i] = static_cast<char>(b);
                    ASSERT_EQ(custody::ehAsciiVisivel(t), b > 32 && b < 128)
                        << "byte " << b << " at " << i << " of " << tamanho << " beside " << int(vizinho);
                }
        }
}

TEST(Espacos, GivesNBlanks) {
    EXPECT_EQ(Espacos(5), QStringLiteral("     "));
    EXPECT_EQ(Espacos(1), QStringLiteral(" "));
    EXPECT_TRUE(Espacos(0).isEmpty());
    EXPECT_TRUE(Espacos(-3).isEmpty());
}

TEST(NomeArquivoValido, AcceptsUpTo21Characters) {
    const struct {
        const char* nome;
        bool valido;
    } casos[] = {
        {"CC120301.REM", true},
        {"ABCDEFGHIJKLMNOPQ.REM", true},    // 21
        {"ABCDEFGHIJKLMNOPQR.REM", false},  // 22
        {" ABCDEFGHIJKLMNOPQ.REM", false},  // 22 with the blank: the name is not trimmed
        {"A", true},
        {" A ", true},
        {"", false},
        {"   ", false},
        {"\t\r\n ", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NomeArquivoValido(QString::fromUtf8(c.nome)), c.valido) << "'" << c.nome << "'";
}

// The name is what follows the last "\", "/" or ":"; the folder does not count.
TEST_F(Remessa, ChecksTheFileNameBeforeWriting) {
    const struct {
        QString arquivo;  // relative to the test folder
        bool aceito;
    } casos[] = {
        {QStringLiteral("ABCDEFGHIJKLMNOPQ.REM"), true},
        {QStringLiteral("ABCDEFGHIJKLMNOPQR.REM"), false},
        {QStringLiteral("uma pasta de nome bem comprido/CC.REM"), true},
        {QStringLiteral("pasta/"), false},
        {QStringLiteral("pasta\\"), false},
        {QStringLiteral("pasta\\ABCDEFGHIJKLMNOPQ.REM"), true},
        {QStringLiteral("pasta\\ABCDEFGHIJKLMNOPQR.REM"), false},
        {QStringLiteral("C:"), false},
        {QStringLiteral("   "), false},
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("uma pasta de nome bem comprido")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pasta")));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        ui::ScriptedDialogs dialogs;
        if (!c.aceito)
            dialogs.expect(kNomeLongo, ui::MsgIcon::Error);
        const std::vector<std::string> antes = entries();
        TF_RemessaCustodiaCheque& f = ready(path(c.arquivo));
        if (c.aceito) {
            GravaRemessaCustodia(f);
            EXPECT_EQ(read(path(c.arquivo)), golden());
            QFile::remove(path(c.arquivo));
        } else {
            EXPECT_THROW(GravaRemessaCustodia(f), db::Abort);
        }
        EXPECT_EQ(entries(), antes);
        EXPECT_EQ(dialogs.pending(), QString());
    }
}

// ---------------------------------------------------------------- a failed write

class RemessaFalha : public Remessa {
protected:
    void SetUp() override {
        Remessa::SetUp();
        write(path("CC120301.REM"), kAnterior);
    }
    void expectPreviousFileKept() {
        EXPECT_EQ(read(path("CC120301.REM")), kAnterior);
        EXPECT_EQ(entries(), std::vector<std::string>{"CC120301.REM"}) << "no temporary file is left";
    }
    const std::string kAnterior = "remessa anterior\r\n";
};

TEST_F(RemessaFalha, DatasetErrorMidwayKeepsThePreviousFile) {
    TF_RemessaCustodiaCheque& f = ready(path("CC120301.REM"));
    f.Q_RemessaChequesCustodia.afterScroll = [](db::Query& q) {
        if (q.recNo() == 2)
            throw std::runtime_error("falha na leitura do cheque");
    };
    EXPECT_THROW(GravaRemessaCustodia(f), std::runtime_error);
    expectPreviousFileKept();
}

// The file system refuses to let the file grow past 600 bytes: the write fails halfway through.
TEST_F(RemessaFalha, WriteErrorMidwayKeepsThePreviousFileAndNamesIt) {
    TF_RemessaCustodiaCheque& f = ready(path("CC120301.REM"));
    rlimit antes{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    rlimit limite = antes;
    limite.rlim_cur = 600;
    auto sinal = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    std::string erro;
    try {
        GravaRemessaCustodia(f);
    } catch (const std::runtime_error& e) {
        erro = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &antes);
    signal(SIGXFSZ, sinal);
    EXPECT_NE(erro.find("Erro ao gravar o arquivo"), std::string::npos) << erro;
    EXPECT_NE(erro.find(path("CC120301.REM").toStdString()), std::string::npos) << erro;
    expectPreviousFileKept();
}

// A target that is a link: the file it points to is replaced, in its own folder, and the link stays.
TEST_F(RemessaFalha, ALinkIsWrittenThroughToItsFile) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString real = path(QStringLiteral("real/ALVO.REM"));
    write(real, kAnterior);
    QFile::remove(path("CC120301.REM"));
    ASSERT_TRUE(QFile::link(real, path("CC120301.REM")));
    GravaRemessaCustodia(ready(path("CC120301.REM")));
    EXPECT_TRUE(QFileInfo(path("CC120301.REM")).isSymLink());
    EXPECT_EQ(read(real), golden());
    EXPECT_EQ(QDir(path("real")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("ALVO.REM")})
        << "no temporary file is left beside the file";
    EXPECT_EQ(entries(), std::vector<std::string>({"CC120301.REM", "real"}));
}

// The target can be written but its folder takes no new file: the user is told that the folder
// refuses, and the target keeps its bytes. Permissions bind only a user other than root, so as root
// the attempt runs in a child process that drops to the unprivileged user.
TEST_F(RemessaFalha, AFolderRefusingTheTemporaryFileLeavesTheTargetUntouched) {
    constexpr uid_t kNobody = 65534;
    const bool root = geteuid() == 0;
    const QString pasta = path(QStringLiteral("trancada"));
    ASSERT_TRUE(QDir().mkdir(pasta));
    const QString alvo = pasta + QStringLiteral("/CC120301.REM");
    write(alvo, kAnterior);
    QFile::setPermissions(alvo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                    QFileDevice::WriteOther | QFileDevice::ReadGroup |
                                    QFileDevice::WriteGroup);
    QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                     QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    QFile::setPermissions(dir.path(),
                          QFile::permissions(dir.path()) | QFileDevice::ExeOther | QFileDevice::ReadOther);

    // 0: refused with the folder named; 1: accepted; 2: another message; 3: could not drop root.
    auto tenta = [&]() -> int {
        try {
            custody::ArquivoSeguro arquivo(alvo.toStdString());
            return 1;
        } catch (const std::runtime_error& e) {
            const std::string erro = e.what();
            const bool nomeia = erro.find("Não foi possível criar o arquivo temporário na pasta \"" +
                                          pasta.toStdString() + "\" para gravar") != std::string::npos &&
                                erro.find(alvo.toStdString()) != std::string::npos;
            return nomeia ? 0 : 2;
        }
    };
    int resultado = -1;
    if (!root) {
        resultado = tenta();
    } else {
        const pid_t filho = fork();
        ASSERT_GE(filho, 0);
        if (filho == 0)
            _exit(setgid(kNobody) == 0 && setuid(kNobody) == 0 ? tenta() : 3);
        int status = 0;
        ASSERT_EQ(waitpid(filho, &status, 0), filho);
        ASSERT_TRUE(WIFEXITED(status));
        resultado = WEXITSTATUS(status);
        if (resultado == 3)
            GTEST_SKIP() << "running as root and the unprivileged user could not be taken";
    }
    QFile::setPermissions(pasta, QFile::permissions(pasta) | QFileDevice::WriteOwner);
    EXPECT_EQ(resultado, 0)
        << "1: the folder took the file; 2: the message does not name the folder and the file";
    EXPECT_EQ(read(alvo), kAnterior);
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("CC120301.REM")});
}

TEST_F(Remessa, MissingFolderIsAnErrorNamingTheFile) {
    const QString arquivo = path(QStringLiteral("nao-existe/CC120301.REM"));
    try {
        GravaRemessaCustodia(ready(arquivo));
        FAIL() << "the file was written";
    } catch (const std::runtime_error& e) {
        const std::string erro = e.what();
        EXPECT_NE(erro.find("Não foi possível criar o arquivo"), std::string::npos) << erro;
        EXPECT_NE(erro.find(arquivo.toStdString()), std::string::npos) << erro;
    }
    EXPECT_TRUE(entries().empty());
}

// A write killed before its end leaves the previous file whole and its temporary file behind; the next
// write of the same target removes that one, and only that one.
TEST_F(RemessaFalha, AKilledWriteLeavesThePreviousFileAndTheNextRemovesItsLeftover) {
    const std::string alvo = path("CC120301.REM").toStdString();
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        custody::ArquivoSeguro arquivo(alvo);
        arquivo.grava(std::string(4096, 'x'));
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(filho, &status, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(read(path("CC120301.REM")), kAnterior);
    std::vector<std::string> antes = entries();
    ASSERT_EQ(antes.size(), 2u) << "the killed run's temporary file";
    const std::string sobra = antes[0];
    EXPECT_TRUE(custody::temporarioDe("CC120301.REM", sobra)) << sobra;
    write(path("OUTRO.REM"), "outro");
    write(path(".OUTRO.REM.abc123.tmp"), "de outro alvo");
    {
        custody::ArquivoSeguro arquivo(alvo);
        // A write still running holds its file: it stays.
        custody::ArquivoSeguro corrente(alvo);
        arquivo.grava("novo");
        arquivo.conclui();
        EXPECT_EQ(read(path("CC120301.REM")), "novo");
        std::vector<std::string> depois = entries();
        EXPECT_EQ(std::count(depois.begin(), depois.end(), sobra), 0) << "the leftover went";
        EXPECT_EQ(depois.size(), 4u) << "the target, the running write's file and the other target's two";
    }
}

}  // namespace
}  // namespace remessa_test
