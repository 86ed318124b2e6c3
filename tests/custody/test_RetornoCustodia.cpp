// The return reader over small return files: what each file stores, the message it gets, and that a
// refused file leaves no row of it and an empty cache.
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "custody/RetornoFixture.h"
#include "custody/U_RetornoCustodiaChequeBradesco_Arquivo.h"
#include "db/Abort.h"
#include "ui/Dialogs.h"

namespace retorno_test {
namespace {

const char* const kLayout =
    "O Arquivo que está sendo importado não satisfaz o layout de retorno. Por favor verifique!";
const char* const kOutraAgencia =
    "O Arquivo que está sendo importado pertence a outra Agência. Por favor verifique!";
const char* const kOutraConta =
    "O Arquivo que está sendo importado não pertence a Conta Corrente informada. Por favor verifique a "
    "Conta!";
const char* const kUtf8 =
    "O Arquivo que está sendo importado está gravado em UTF-8, e o layout de retorno é texto ANSI "
    "(Windows-1252). Por favor verifique!";
const char* const kUtf16 =
    "O Arquivo que está sendo importado está gravado em UTF-16, e o layout de retorno é texto ANSI "
    "(Windows-1252). Por favor verifique!";
const char* const kNaoTexto =
    "O Arquivo que está sendo importado não é um arquivo texto ANSI (Windows-1252). Por favor verifique!";
const char* const kIncompleto = "O arquivo de retorno está incompleto: falta o registro final.";
const QString kFalha = QStringLiteral("Não foi possível importar os dados do arquivo selecionado! ");

struct Caso {
    const char* arquivo;
    Ids itens;                    // items of return 8 afterwards
    const char* aviso = nullptr;  // warning about the whole file
    const char* erro = nullptr;   // what FalhaImportacao adds to its prefix
    const char* falha = nullptr;  // part of the message of a raised error
    const char* antes = nullptr;  // SQL run on the fixture first
};

TEST(LeRetornoCustodia, StoresEveryDetailOrNothing) {
    const Caso casos[] = {
        // By number (zeros on the left dropped) and by magnetic line: check 3 went into custody twice,
        // its latest item is 23. The header's company name is Windows-1252.
        {"retorno_bom.txt", {11, 12, 23}},
        {"retorno_outra_agencia.txt", {}, kOutraAgencia},
        {"retorno_bom.txt",
         {},
         kOutraAgencia,
         nullptr,
         nullptr,
         "UPDATE VELTA_FIN.AGENCIA SET CODIGO_AGENCIA = 33910 WHERE SEQUENCIAL_AGENCIA = 1"},
        // An agency below 1000: the header carries it with its zeros ("0512").
        {"retorno_agencia_0512.txt",
         {11, 12, 23},
         nullptr,
         nullptr,
         nullptr,
         "UPDATE VELTA_FIN.CONTA_CORRENTE SET SEQUENCIAL_AGENCIA = 2 WHERE SEQUENCIAL_CONTA_CORRENTE = 1"},
        {"retorno_outra_conta.txt", {}, kOutraConta},
        {"retorno_nao_compe.txt", {}, kLayout},
        {"retorno_cabecalho_curto.txt", {}, kLayout},
        {"retorno_vazio.txt", {}, kLayout},
        // Blank, empty and trailer lines are skipped but counted; the detail on line 2 goes too.
        {"retorno_brancos_e_trailer.txt", {}, nullptr, "Item da custódia não encontrado: 99. Linha: 6"},
        // LF endings, no end on the last line (the trailer).
        {"retorno_por_numero.txt", {12, 13}},
        // Cut short in the middle of its second detail: refused before the cut line is read.
        {"retorno_cortado.txt", {}, kIncompleto},
        // A blank item number and one of zeros both go by the magnetic line.
        {"retorno_por_barra.txt", {12, 23}},
        {"retorno_cheque_inexistente.txt",
         {},
         nullptr,
         "Cheque não encontrado: 018399000110'0000077777100099910000000000000077700520. Linha: 2"},
        {"retorno_importado.txt",
         {},
         nullptr,
         "Existem registros que já foram importados anteriormente. Linha: 3"},
        // Listed twice in one file (by number, then by magnetic line): both lines are named.
        {"retorno_repetido.txt",
         {},
         nullptr,
         "O cheque do item 11 já está na linha 2 deste arquivo. Linha: 3"},
        {"retorno_so_cabecalho.txt", {}},
        // Only items of the return's account and company, in batches sent, are confirmed.
        {"retorno_bom.txt",
         {},
         nullptr,
         "O item da custódia 11 não pertence a um lote enviado da conta corrente do retorno. Linha: 2",
         nullptr,
         "UPDATE VELTA_FIN.CUSTODIA_CHEQUE SET SITUACAO = 'P' WHERE ID_CUSTODIA_CHEQUE = 1"},
        {"retorno_bom.txt",
         {},
         nullptr,
         "O item da custódia 11 não pertence a um lote enviado da conta corrente do retorno. Linha: 2",
         nullptr,
         "UPDATE VELTA_FIN.CUSTODIA_CHEQUE SET SEQUENCIAL_CONTA_CORRENTE = 2 WHERE ID_CUSTODIA_CHEQUE = 1"},
        {"retorno_bom.txt",
         {},
         nullptr,
         "O item da custódia 11 não pertence a um lote enviado da conta corrente do retorno. Linha: 2",
         nullptr,
         "UPDATE VELTA_FIN.CUSTODIA_CHEQUE SET CODIGO_EMPRESA = 2 WHERE ID_CUSTODIA_CHEQUE = 1"},
        // By magnetic line: the latest item among the return's batches; with none, the latest names it.
        {"retorno_por_barra.txt",
         {12, 13},
         nullptr,
         nullptr,
         nullptr,
         "UPDATE VELTA_FIN.CUSTODIA_CHEQUE SET SITUACAO = 'P' WHERE ID_CUSTODIA_CHEQUE = 2"},
        {"retorno_por_barra.txt",
         {},
         nullptr,
         "O item da custódia 23 não pertence a um lote enviado da conta corrente do retorno. Linha: 2",
         nullptr,
         "UPDATE VELTA_FIN.CUSTODIA_CHEQUE SET SEQUENCIAL_CONTA_CORRENTE = 3"},
        {"retorno_item_invalido.txt",
         {},
         nullptr,
         "Número do item da custódia inválido: 00000000012A4. Linha: 2"},
        // Cut at 60 characters: no item number, the magnetic line is whole.
        {"retorno_linha_curta.txt", {12}},
        {"retorno_utf8.txt", {}, kUtf8},
        {"retorno_utf8_bom.txt", {}, kUtf8},
        {"retorno_utf16.txt", {}, kUtf16},
        {"retorno_nao_texto.txt", {}, kNaoTexto},
        {"retorno_que_nao_existe.txt", {}, nullptr, nullptr, "não foi encontrado"},
        {"", {}, nullptr, nullptr, "é uma pasta"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.arquivo) + (c.antes ? " after " + std::string(c.antes) : ""));
        Ambiente a;
        if (c.antes) {
            a.conn->exec(c.antes);
            a.registro->AbreRetornos();
        }
        ui::ScriptedDialogs dialogs;
        if (c.aviso)
            dialogs.expect(QString::fromUtf8(c.aviso), ui::MsgIcon::Warning);
        if (c.erro)
            dialogs.expect(kFalha + QString::fromUtf8(c.erro), ui::MsgIcon::Error);
        const QString arquivo = *c.arquivo ? fixture(c.arquivo) : QStringLiteral(VELTA_FIXTURES);
        const bool recusado = c.aviso || c.erro;
        if (recusado) {
            EXPECT_THROW(a.importa(arquivo), db::Abort);
        } else if (c.falha) {
            try {
                a.importa(arquivo);
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(c.falha), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(QDir::toNativeSeparators(arquivo).toStdString()),
                          std::string::npos)
                    << "names the file";
            }
        } else {
            EXPECT_NO_THROW(a.importa(arquivo));
        }
        EXPECT_EQ(dialogs.pending().toStdString(), "");
        EXPECT_EQ(a.itensDoRetorno(), c.itens);
        EXPECT_EQ(a.contagem("SELECT COUNT(1) FROM VELTA_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM"),
                  1 + static_cast<long long>(c.itens.size()))
            << "return 7's item and this file's, nothing else";
        const db::Query& itens = a.detalhe().Q_RetornoCustodia;
        EXPECT_EQ(itens.recordCount(), static_cast<int>(c.itens.size())) << "one cached row per detail";
        EXPECT_EQ(itens.updatesPending(), !c.itens.empty()) << "the host clears the applied cache";
        EXPECT_EQ(a.cabecalho().state(), recusado ? db::DatasetState::Edit : db::DatasetState::Browse);
    }
}

// Files that are no return file are refused as soon as that shows, with a message naming them; the same
// records with lone CRs for line ends import as with CR LF.
TEST(LeRetornoCustodia, RefusesWhatCannotBeAReturnFile) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QFile bom(fixture("retorno_bom.txt"));
    ASSERT_TRUE(bom.open(QIODevice::ReadOnly));
    const QByteArray registros = bom.readAll();
    auto grava = [&](const char* nome, const QByteArray& bytes) {
        const QString caminho = pasta.filePath(QString::fromUtf8(nome));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return caminho;
    };
    const QByteArray cabecalho = registros.left(registros.indexOf('\r'));
    const QString fifo = pasta.filePath(QStringLiteral("fifo.ret"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    QString grande = grava("grande.ret", cabecalho);
    {
        QFile f(grande);
        ASSERT_TRUE(f.resize(qint64(10) << 30)) << "a sparse 10 GB file";
    }
    const struct {
        QString arquivo;
        std::string aviso;  // after "O arquivo <name> "
        Ids itens;
    } casos[] = {
        {QStringLiteral("/dev/zero"), "não é um arquivo de retorno: não é um arquivo comum.", {}},
        {fifo, "não é um arquivo de retorno: não é um arquivo comum.", {}},
        {grande, "não é um arquivo de retorno: tem mais de 256 MB.", {}},
        {grava("linha_longa.ret", cabecalho + QByteArray(3 << 20, 'A')),
         "não é um arquivo de retorno: a linha 1 tem mais de 1024 caracteres.",
         {}},
        {grava("linha_longa_cr.ret", cabecalho + "\r" + QByteArray(1025, ' ') + "\r"),
         "não é um arquivo de retorno: a linha 2 tem mais de 1024 caracteres.",
         {}},
        {grava("so_cr.ret", QByteArray(registros).replace("\r\n", "\r")), "", {11, 12, 23}},
        {grava("linha_de_1024.ret",
               QByteArray(registros).replace("\r\n", QByteArray(1024 - 250, ' ') + "\r\n")),
         "",
         {11, 12, 23}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        Ambiente a;
        ui::ScriptedDialogs dialogs;
        if (!c.aviso.empty()) {
            dialogs.expect(
                QStringLiteral("O arquivo ") + c.arquivo + QLatin1Char(' ') + QString::fromStdString(c.aviso),
                ui::MsgIcon::Warning);
            EXPECT_THROW(a.importa(c.arquivo), db::Abort);
        } else {
            EXPECT_NO_THROW(a.importa(c.arquivo));
        }
        EXPECT_EQ(dialogs.pending().toStdString(), "");
        EXPECT_EQ(a.itensDoRetorno(), c.itens);
    }
}

// Each appended row: the next sequence value, the header's return, the item; applied in file order.
TEST(LeRetornoCustodia, FillsTheReturnItemColumns) {
    Ambiente a;
    a.importa(fixture("retorno_bom.txt"));
    const auto rows = server::queryRows(*a.conn,
                                        "SELECT ID_CUSTODIA_RETORNO_ITEM, ID_CUSTODIA_CHEQUE_RETORNO, "
                                        "ID_CUSTODIA_CHEQUE_ITEM FROM VELTA_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM "
                                        "WHERE ID_CUSTODIA_CHEQUE_RETORNO = 8 ORDER BY 1");
    ASSERT_EQ(rows.size(), 3u);
    const long long esperado[3][3] = {{101, 8, 11}, {102, 8, 12}, {103, 8, 23}};
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_EQ(rows[r][c].asInt(), esperado[r][c]) << "row " << r << " column " << c;
    EXPECT_EQ(a.contagem("SELECT COUNT(1) FROM VELTA_FIN.CUSTODIA_CHEQUE_ITEM WHERE RETORNO = 'O'"), 1)
        << "the routine sets no status";

    // The same file again: its first detail was imported by the first run.
    ui::ScriptedDialogs dialogs;
    dialogs.expect(
        kFalha + QStringLiteral("Existem registros que já foram importados anteriormente. Linha: 2"),
        ui::MsgIcon::Error);
    a.detalhe().Q_RetornoCustodia.commitUpdates();
    EXPECT_THROW(a.importa(fixture("retorno_bom.txt")), db::Abort);
    EXPECT_EQ(a.itensDoRetorno(), (Ids{11, 12, 23}));
    EXPECT_EQ(dialogs.pending().toStdString(), "");
}

// A failing database statement reaches the caller unchanged, without the import message, and the row
// being appended does not stay half-made.
TEST(LeRetornoCustodia, DatabaseErrorsPropagate) {
    Ambiente a;
    testsupport::embedded(*a.conn)->execNative("DELETE FROM SEQUENCE_VALUES WHERE NAME = 'SQ_CUSTODIA_RETORNO_ITEM'");
    ui::ScriptedDialogs dialogs;
    try {
        a.importa(fixture("retorno_bom.txt"));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Sequence VELTA_FIN.SQ_CUSTODIA_RETORNO_ITEM não existe!");
    }
    EXPECT_EQ(a.detalhe().Q_RetornoCustodia.state(), db::DatasetState::Browse);
    EXPECT_EQ(a.itensDoRetorno(), Ids{});
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A file read in several blocks comes back whole, whatever its size against the 1 MB block, and a
// long line past the first block is still refused with its number.
TEST(LeArquivoDoRetorno, ReadsEveryByteAcrossBlocks) {
    QTemporaryDir dir;
    const std::string linha = std::string(240, '7') + "\r\n";  // 242 bytes: lines straddle the blocks
    const std::size_t bloco = 1u << 20;
    for (std::size_t tamanho : {std::size_t{0}, std::size_t{1}, bloco - 1, bloco, bloco + 1, 3 * bloco + 5}) {
        std::string bytes;
        while (bytes.size() < tamanho)
            bytes += linha;
        bytes.resize(tamanho);
        const std::string caminho = dir.filePath(QStringLiteral("blocos.ret")).toStdString();
        {
            QFile f(QString::fromStdString(caminho));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        }
        const std::string lido = custody::retorno::leArquivo(caminho);
        EXPECT_EQ(lido.size(), bytes.size()) << tamanho;
        EXPECT_TRUE(lido == bytes) << tamanho;
    }
    std::string longa;
    for (int i = 0; i < 5000; ++i)
        longa += linha;
    longa += std::string(custody::retorno::kMaximoLinha + 1, 'x');
    const std::string caminho = dir.filePath(QStringLiteral("longa.ret")).toStdString();
    {
        QFile f(QString::fromStdString(caminho));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(longa.data(), static_cast<qint64>(longa.size()));
    }
    try {
        custody::retorno::leArquivo(caminho);
        ADD_FAILURE() << "a line too long was read";
    } catch (const custody::retorno::ArquivoRecusado& e) {
        EXPECT_NE(std::string(e.what()).find("a linha 5001 tem mais de"), std::string::npos) << e.what();
    }
}

// A text file's lines as the reader counts them: CR LF, LF or a lone CR ends one.
TEST(LinhasDoRetorno, EndAtCrLfLfOrCr) {
    const struct {
        std::string_view bytes;
        std::vector<std::string> linhas;
    } casos[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r\n\r\nc", {"a", "b", "", "c"}},
        {"\r\n", {""}},
        {"", {}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"  \n\n9", {"  ", "", "9"}},
        {"a\rb\rc", {"a", "b", "c"}},
        {"\r\r\n\r", {"", "", ""}},
        {"a\nb\r\nc\rd\n\n", {"a", "b", "c", "d", ""}},
    };
    for (const auto& c : casos) {
        custody::retorno::Linhas linhas(c.bytes);
        std::vector<std::string> lidas;
        for (std::string_view l; linhas.proxima(l);)
            lidas.emplace_back(l);
        EXPECT_EQ(lidas, c.linhas) << "'" << c.bytes << "'";
    }
}

TEST(RemoveZerosEsquerda, DropsLeadingZerosOnly) {
    const struct {
        const char* s;
        const char* esperado;
    } casos[] = {
        {"0000000000123", "123"},
        {"123", "123"},
        {"1230", "1230"},
        {"0000000000000", ""},
        {"", ""},
        {"0", ""},
        {"0 1", " 1"},
        {"0A0", "A0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RemoveZerosEsquerda(QString::fromUtf8(c.s)), QString::fromUtf8(c.esperado))
            << "'" << c.s << "'";
}

}  // namespace
}  // namespace retorno_test
