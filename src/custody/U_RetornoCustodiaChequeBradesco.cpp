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
// A return confirms only what was sent on its own account.
const char* const kOutroLote =
    "O item da custódia %1 não pertence a um lote enviado da conta corrente do retorno";
// A transfer cut short loses its last lines, the trailer first.
const char* const kIncompleto = "O arquivo de retorno está incompleto: falta o registro final.";

const char* const kSequencia = "VELTA_FIN.SQ_CUSTODIA_RETORNO_ITEM";

// The batches a return may confirm: sent, on the return's account and company.
const char* const kLoteDoRetorno =
    "SELECT 1 FROM VELTA_FIN.CUSTODIA_CHEQUE CC WHERE CC.ID_CUSTODIA_CHEQUE = CI.ID_CUSTODIA_CHEQUE"
    " AND CC.SITUACAO = 'E' AND CC.SEQUENCIAL_CONTA_CORRENTE = :CONTA AND CC.CODIGO_EMPRESA = :EMPRESA";

// The item, and 1 when it belongs to a batch of the return.
const std::vector<std::string> kItemPorNumero = {
    "SELECT /*PRG #8799*/ CI.ID_CUSTODIA_CHEQUE_ITEM,",
    "       CASE WHEN EXISTS (" + std::string(kLoteDoRetorno) + ") THEN 1 ELSE 0 END DO_RETORNO",
    "  FROM VELTA_FIN.CUSTODIA_CHEQUE_ITEM CI",
    " WHERE CI.ID_CUSTODIA_CHEQUE_ITEM = :ID",
};

const std::vector<std::string> kJaRetornado = {
    "SELECT /*PRG #8799*/ COUNT(1) QUANTIDADE FROM VELTA_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM",
    " WHERE ID_CUSTODIA_CHEQUE_ITEM = :ID",
};

// The latest custody item of the check whose magnetic line the database rebuilds from the detail's
// text, slice by slice as the layout lists them: among the return's batches, and among all (the one a
// refusal names).
const std::vector<std::string>& itemPorBarra() {
    static const std::vector<std::string> sql = [] {
        std::string barra;
        for (const Faixa& f : kBarra)
            barra += (barra.empty() ? "" : " || ") + std::string("SUBSTR(:CODIGO_BARRA_TXT, ") +
                     std::to_string(f.pos) + ", " + std::to_string(f.len) + ")";
        const std::string doCheque =
            "         WHERE CI.SEQUENCIAL_CHEQUE_PRE IN (SELECT CP.SEQUENCIAL_CHEQUE_PRE"
            " FROM VELTA_FIN.CHEQUE_PRE CP WHERE CP.CODIGO_BARRA = " +
            barra + ")";
        return std::vector<std::string>{
            "SELECT /*PRG #8799*/ (SELECT MAX(CI.ID_CUSTODIA_CHEQUE_ITEM)",
            "          FROM VELTA_FIN.CUSTODIA_CHEQUE_ITEM CI",
            doCheque,
            "           AND EXISTS (" + std::string(kLoteDoRetorno) + ")",
            "       ) ID_CUSTODIA_CHEQUE_ITEM,",
            "       (SELECT MAX(CI.ID_CUSTODIA_CHEQUE_ITEM)",
            "          FROM VELTA_FIN.CUSTODIA_CHEQUE_ITEM CI",
            doCheque,
            "       ) QUALQUER_ITEM",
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
    // The return's account and company, for the statements that test them.
    void doRetorno(const db::Value& conta, const db::Value& empresa) {
        q_.param("CONTA").setValue(conta);
        q_.param("EMPRESA").setValue(empresa);
    }
    // The first column of the first row for the parameter bound as text, or null.
    db::Value valor(const std::string& texto) { return valores(texto).first; }
    // The first two columns of the first row, or nulls.
    std::pair<db::Value, db::Value> valores(const std::string& texto) {
        parametro_->setAsString(texto);
        q_.open();
        struct Fecha {
            db::Query& q;
            ~Fecha() { q.close(); }
        } fecha{q_};
        if (q_.isEmpty())
            return {};
        return {q_.fieldAt(0).value(), q_.fieldCount() > 1 ? q_.fieldAt(1).value() : db::Value()};
    }

private:
    db::Query q_;
    db::Param* parametro_;
};

struct Consultas {
    Consultas(const db::Value& conta, const db::Value& empresa) {
        porNumero.doRetorno(conta, empresa);
        porBarra.doRetorno(conta, empresa);
    }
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
        const auto [item, doRetorno] = consultas.porNumero.valores(N);
        if (item.isNull())
            recusaLinha(Form, texto(kItemNaoEncontrado) + QString::fromStdString(N), n);
        if (doRetorno.asInt() != 1)
            recusaLinha(Form, texto(kOutroLote).arg(QString::fromStdString(N)), n);
        return numero(semZeros);
    }
    const std::string_view T = apara(campo(linha, kCheque));
    const auto [item, qualquer] = consultas.porBarra.valores(utf8DeAnsi(T));
    if (item.isNull()) {
        if (qualquer.isNull())
            recusaLinha(Form, texto(kChequeNaoEncontrado) + textoAnsi(T), n);
        recusaLinha(Form, texto(kOutroLote).arg(qualquer.asInt()), n);
    }
    return item.asInt();
}

bool ehTrailer(std::string_view linha) {
    const std::string_view inicio = apara(campo(linha, kTrailer));
    return !inicio.empty() && inicio.find_first_not_of('9') == std::string_view::npos;
}

// A line after the header that is the trailer; blank lines may follow it.
bool temTrailer(std::string_view bytes) {
    Linhas linhas(bytes);
    std::string_view linha;
    linhas.proxima(linha);
    while (linhas.proxima(linha))
        if (ehTrailer(linha))
            return true;
    return false;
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
    std::string bytes;
    try {
        bytes = leArquivo(cabecalho.field("NOME_ARQUIVO").asString());
    } catch (const ArquivoRecusado& e) {
        recusaArquivo(cabecalho, e.what());
    }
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
    if (!temTrailer(bytes))
        recusaArquivo(cabecalho, kIncompleto);

    const db::Value retorno = cabecalho.field("ID_CUSTODIA_CHEQUE_RETORNO").value();
    // The earlier-import test reads the database; items of this file are only in the cache yet.
    // A hint of the lines to come: a numbered detail is this long.
    const std::size_t previstas = bytes.size() / (kItem.fim() + 2);
    std::unordered_map<std::int64_t, int> doArquivo;  // item -> its line
    doArquivo.reserve(previstas);
    Consultas consultas(cabecalho.field("SEQUENCIAL_CONTA_CORRENTE").value(),
                        cabecalho.field("CODIGO_EMPRESA").value());
    db::Field& idRetornoItem = itens.field("ID_CUSTODIA_RETORNO_ITEM");
    db::Field& idRetorno = itens.field("ID_CUSTODIA_CHEQUE_RETORNO");
    db::Field& idItem = itens.field("ID_CUSTODIA_CHEQUE_ITEM");
    itens.reserveRows(previstas);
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
