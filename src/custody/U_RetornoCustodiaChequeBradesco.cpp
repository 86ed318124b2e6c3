#include "custody/U_RetornoCustodiaChequeBradesco.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/U_Rotinas.h"
#include "custody/U_RetornoCustodiaChequeBradesco_Arquivo.h"
#include "custody/U_RetornoCustodiaChequeBradesco_Leiaute.h"
#include "db/Abort.h"
#include "db/DisplayFormat.h"
#include "db/Query.h"
#include "hostforms/U_RetornoCustodiaChequeDetalhe.h"
#include "ui/Dialogs.h"

namespace {

using namespace custody::retorno;

const char* const kLayout =
    "O Arquivo que está sendo importado não satisfaz o layout de retorno. Por favor verifique!";
const char* const kOutraAgencia =
    "O Arquivo que está sendo importado pertence a outra Agência. Por favor verifique!";
const char* const kOutraConta =
    "O Arquivo que está sendo importado não pertence a Conta Corrente informada. Por favor verifique a "
    "Conta!";
// A file in another encoding would put the fields at other positions: it is refused before any of them
// is read.
const char* const kUtf8 =
    "O Arquivo que está sendo importado está gravado em UTF-8, e o layout de retorno é texto ANSI "
    "(Windows-1252). Por favor verifique!";
const char* const kUtf16 =
    "O Arquivo que está sendo importado está gravado em UTF-16, e o layout de retorno é texto ANSI "
    "(Windows-1252). Por favor verifique!";
const char* const kNaoTexto =
    "O Arquivo que está sendo importado não é um arquivo texto ANSI (Windows-1252). Por favor verifique!";

const char* const kFalha = "Não foi possível importar os dados do arquivo selecionado! ";
const char* const kItemNaoEncontrado = "Item da custódia não encontrado: ";
const char* const kItemInvalido = "Número do item da custódia inválido: ";
const char* const kChequeNaoEncontrado = "Cheque não encontrado: ";
const char* const kJaImportado = "Existem registros que já foram importados anteriormente";
// "the earlier import" would send the user looking for one that does not exist.
const char* const kRepetido = "O cheque do item %1 já está na linha %2 deste arquivo";

const char* const kSequencia = "VELTA_FIN.SQ_CUSTODIA_RETORNO_ITEM";

const std::vector<std::string> kItemPorNumero = {
    "SELECT /*PRG #8799*/ ID_CUSTODIA_CHEQUE_ITEM FROM VELTA_FIN.CUSTODIA_CHEQUE_ITEM",
    " WHERE ID_CUSTODIA_CHEQUE_ITEM = :ID",
};

const std::vector<std::string> kJaRetornado = {
    "SELECT /*PRG #8799*/ COUNT(1) QUANTIDADE FROM VELTA_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM",
    " WHERE ID_CUSTODIA_CHEQUE_ITEM = :ID",
};

// The latest custody item of the check whose magnetic line the database rebuilds from the detail's
// text, slice by slice as the layout lists them.
const std::vector<std::string>& itemPorBarra() {
    static const std::vector<std::string> sql = [] {
        std::string barra;
        for (const Faixa& f : kBarra)
            barra += (barra.empty() ? "" : " || ") + std::string("SUBSTR(:CODIGO_BARRA_TXT, ") +
                     std::to_string(f.pos) + ", " + std::to_string(f.len) + ")";
        return std::vector<std::string>{
            "SELECT /*PRG #8799*/ (SELECT MAX(CI.ID_CUSTODIA_CHEQUE_ITEM)",
            "          FROM VELTA_FIN.CUSTODIA_CHEQUE_ITEM CI",
            "         WHERE CI.SEQUENCIAL_CHEQUE_PRE IN (SELECT CP.SEQUENCIAL_CHEQUE_PRE",
            "                                              FROM VELTA_FIN.CHEQUE_PRE CP",
            "                                             WHERE CP.CODIGO_BARRA = " + barra + ")",
            "       ) ID_CUSTODIA_CHEQUE_ITEM",
            "  FROM DUAL",
        };
    }();
    return sql;
}

// A lookup on the session's database: made once per import and freed with it, opened for each line
// and closed right after, so a file of many lines parses and describes each statement once.
class Consulta {
public:
    Consulta(const std::vector<std::string>& sql, const char* parametro) {
        q_.setSql(sql);
        parametro_ = &q_.param(parametro);  // stays put while the text does not change
    }
    // The first column of the first row for the parameter bound as text, or null.
    db::Value valor(const std::string& texto) {
        parametro_->setAsString(texto);
        q_.open();
        struct Fecha {
            db::Query& q;
            ~Fecha() { q.close(); }
        } fecha{q_};
        return q_.isEmpty() ? db::Value() : q_.fieldAt(0).value();
    }

private:
    db::Query q_;
    db::Param* parametro_;
};

struct Consultas {
    Consulta porNumero{kItemPorNumero, "ID"};
    Consulta porBarra{itemPorBarra(), "CODIGO_BARRA_TXT"};
    Consulta jaRetornado{kJaRetornado, "ID"};
};

QString texto(const char* s) {
    return QString::fromUtf8(s);
}

[[noreturn]] void recusaArquivo(db::Query& cabecalho, const char* mensagem) {
    ui::Dialogs::instance().message(texto(mensagem), ui::MsgIcon::Warning, ui::MsgButtons::Ok);
    cabecalho.edit();
    throw db::Abort();
}

[[noreturn]] void recusaLinha(TF_RetornoCustodiaChequeDetalhe& Form, const QString& detalhe, int linha) {
    FalhaImportacao(Form, detalhe + QStringLiteral(". Linha: ") + QString::number(linha));
    throw db::Abort();
}

std::string_view semZerosEsquerda(std::string_view s) {
    const std::size_t i = s.find_first_not_of('0');
    return i == std::string_view::npos ? std::string_view() : s.substr(i);
}

std::int64_t numero(std::string_view digitos) {
    std::int64_t n = 0;
    for (char c : digitos)
        n = n * 10 + (c - '0');
    return n;
}

// The header: COMPE service, then the agency and account of the return.
void confereCabecalho(std::string_view linha, db::Query& cabecalho) {
    if (apara(campo(linha, kServico)) != kCompe)
        recusaArquivo(cabecalho, kLayout);
    if (apara(campo(linha, kAgencia)) !=
        db::formatFloat(kFormatoAgencia, cabecalho.field("CODIGO_AGENCIA").asFloat()))
        recusaArquivo(cabecalho, kOutraAgencia);
    if (apara(campo(linha, kConta)) !=
        db::formatFloat(kFormatoConta, cabecalho.field("NUMERO_CONTA").asFloat()))
        recusaArquivo(cabecalho, kOutraConta);
}

// The custody item a detail confirms: by its number, or by the check's magnetic line when it has none.
std::int64_t itemDaLinha(TF_RetornoCustodiaChequeDetalhe& Form, Consultas& consultas, std::string_view linha,
                         int n) {
    const std::string_view numeroItem = apara(campo(linha, kItem));
    const std::string_view semZeros = semZerosEsquerda(numeroItem);
    if (!semZeros.empty()) {
        // Bound as text the server would have to convert: anything but digits is refused here.
        if (!soDigitos(semZeros))
            recusaLinha(Form, texto(kItemInvalido) + textoAnsi(numeroItem), n);
        const std::string N(semZeros);
        if (consultas.porNumero.valor(N).isNull())
            recusaLinha(Form, texto(kItemNaoEncontrado) + QString::fromStdString(N), n);
        return numero(semZeros);
    }
    const std::string_view T = apara(campo(linha, kCheque));
    const db::Value item = consultas.porBarra.valor(utf8DeAnsi(T));
    if (item.isNull())
        recusaLinha(Form, texto(kChequeNaoEncontrado) + textoAnsi(T), n);
    return item.asInt();
}

}  // namespace

QString RemoveZerosEsquerda(const QString& S) {
    qsizetype i = 0;
    while (i < S.size() && S[i] == QLatin1Char('0'))
        ++i;
    return S.mid(i);
}

void FalhaImportacao(TF_RetornoCustodiaChequeDetalhe& Form, const QString& Detalhe) {
    ui::Dialogs::instance().message(texto(kFalha) + Detalhe, ui::MsgIcon::Error, ui::MsgButtons::Ok);
    Form.Q_RetornoCustodia.cancelUpdates();
    Form.MainTable->edit();
}

void LeRetornoCustodia(TF_RetornoCustodiaChequeDetalhe& Form) {
    if (!Form.MainTable)
        throw std::invalid_argument("Retorno de custódia de cheques não informado");
    db::Query& cabecalho = *Form.MainTable;
    db::Query& itens = Form.Q_RetornoCustodia;
    const std::string bytes = leArquivo(QString::fromStdString(cabecalho.field("NOME_ARQUIVO").asString()));
    switch (codificacao(bytes)) {
        case Codificacao::Ansi:
            break;
        case Codificacao::Utf8:
            recusaArquivo(cabecalho, kUtf8);
        case Codificacao::Utf16:
            recusaArquivo(cabecalho, kUtf16);
        case Codificacao::NaoTexto:
            recusaArquivo(cabecalho, kNaoTexto);
    }

    Linhas linhas(bytes);
    std::string_view linha;
    linhas.proxima(linha);  // an empty file reads an empty header, which fails the layout test
    confereCabecalho(linha, cabecalho);

    const db::Value retorno = cabecalho.field("ID_CUSTODIA_CHEQUE_RETORNO").value();
    // The earlier-import test reads the database; items of this file are only in the cache yet.
    std::unordered_map<std::int64_t, int> doArquivo;      // item -> its line
    doArquivo.reserve(bytes.size() / (kItem.fim() + 2));  // a hint: a numbered detail is this long
    Consultas consultas;
    db::Field& idRetornoItem = itens.field("ID_CUSTODIA_RETORNO_ITEM");
    db::Field& idRetorno = itens.field("ID_CUSTODIA_CHEQUE_RETORNO");
    db::Field& idItem = itens.field("ID_CUSTODIA_CHEQUE_ITEM");
    const db::ControlsDisabled suspensos(itens);
    int n = 1;
    while (linhas.proxima(linha)) {
        ++n;
        if (apara(campo(linha, kTrailer)).find_first_not_of('9') == std::string_view::npos)
            continue;  // blank, or the trailer
        const std::int64_t item = itemDaLinha(Form, consultas, linha, n);
        if (const auto antes = doArquivo.find(item); antes != doArquivo.end())
            recusaLinha(Form, texto(kRepetido).arg(item).arg(antes->second), n);
        if (consultas.jaRetornado.valor(std::to_string(item)).asInt() != 0)
            recusaLinha(Form, texto(kJaImportado), n);
        itens.append();
        try {
            idRetornoItem.setAsInteger(static_cast<std::int64_t>(ProximoSequencial(kSequencia)));
            idRetorno.setValue(retorno);
            idItem.setAsInteger(item);
            itens.post();
        } catch (...) {
            itens.cancel();
            throw;
        }
        doArquivo.emplace(item, n);
    }
    itens.applyUpdates();
}
