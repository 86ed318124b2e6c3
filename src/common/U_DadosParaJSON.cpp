#include "common/U_DadosParaJSON.h"

#include <QDate>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "db/DatabaseError.h"
#include "db/DisplayFormat.h"
#include "db/Query.h"
#include "ui/DatasetModel.h"

namespace {

const char* descricao(TTipoJSON t) {
    switch (t) {
        case TTipoJSON::Texto:
            return "um texto";
        case TTipoJSON::Numero:
            return "um número";
        case TTipoJSON::Inteiro:
            return "um número inteiro";
        case TTipoJSON::Moeda:
            return "um valor monetário com até duas casas decimais";
        case TTipoJSON::Logico:
            return "um valor lógico (true/false; no campo 0/1, S/N ou T/F)";
        case TTipoJSON::Data:
            return "uma data AAAA-MM-DD";
        case TTipoJSON::DataHora:
            return "uma data e hora ISO 8601 (AAAA-MM-DDThh:mm:ss±hh:mm)";
    }
    return "";
}

std::string textoChave(const std::string& chave) {
    return ValorJSON(QString::fromStdString(chave));
}

// A cell read for JSON: money keeps its digits, for the text.
struct Celula {
    QJsonValue valor;
    std::optional<std::string> moeda;
};

bool logico(const db::Value& v) {
    if (v.type() == db::FieldType::Integer || v.type() == db::FieldType::Number) {
        const double d = v.asDouble();
        if (d == 0 || d == 1)
            return d == 1;
    } else if (v.type() == db::FieldType::Text) {
        // Blank-padded CHAR columns and either case read the same.
        QString t = QString::fromStdString(v.asString()).trimmed().toUpper();
        if (t == "S" || t == "T" || t == "1")
            return true;
        if (t == "N" || t == "F" || t == "0")
            return false;
    }
    throw db::DatabaseError("valor lógico desconhecido");
}

// The offset of a wall time of the session's clock; for a time skipped when clocks went forward
// (Brazil's summer time began at midnight), the offset in force the day before.
int deslocamento(const QDate& d, const QTime& t, const QTimeZone& fuso) {
    const QDateTime local(d, t, fuso);
    if (local.isValid())
        return local.offsetFromUtc();
    return fuso.offsetFromUtc(QDateTime(d, t, QTimeZone::utc()).addDays(-1));
}

Celula le(const TCampoJSON& c, const db::Value& v, const QTimeZone& fuso, bool moedaComoTexto) {
    if (v.isNull())
        return {QJsonValue(QJsonValue::Null), std::nullopt};
    ExigeFinito(c.Campo, v);
    try {
        switch (c.Tipo) {
            case TTipoJSON::Texto:
                return {QString::fromStdString(v.asString()), std::nullopt};
            case TTipoJSON::Numero:
                if (v.type() == db::FieldType::Integer)
                    return {QJsonValue(static_cast<qint64>(v.asInt())), std::nullopt};
                return {v.asDouble(), std::nullopt};
            case TTipoJSON::Inteiro: {
                if (v.type() == db::FieldType::Integer)
                    return {QJsonValue(static_cast<qint64>(v.asInt())), std::nullopt};
                const double d = v.asDouble();
                if (std::trunc(d) != d || !(std::fabs(d) < 9.2e18))
                    break;
                return {QJsonValue(static_cast<qint64>(d)), std::nullopt};
            }
            case TTipoJSON::Moeda: {
                std::string moeda = TextoMoedaJSON(v.asDouble());
                const QJsonValue valor = moedaComoTexto ? QJsonValue(QString::fromStdString(moeda))
                                                        : QJsonValue(std::strtod(moeda.c_str(), nullptr));
                if (moedaComoTexto)
                    moeda = ValorJSON(valor);
                return {valor, std::move(moeda)};
            }
            case TTipoJSON::Logico:
                return {logico(v), std::nullopt};
            case TTipoJSON::Data: {
                int y, m, d;
                v.asDateTime().toDate(y, m, d);
                return {QDate(y, m, d).toString(Qt::ISODate), std::nullopt};
            }
            case TTipoJSON::DataHora: {
                // Date and time from one rounding to the millisecond, so 23:59:59.9996 is the next midnight.
                const db::DateTime dt = v.asDateTime();
                int y, mo, d, h, mi, s, ms;
                dt.toDate(y, mo, d);
                dt.toTime(h, mi, s, ms);
                // The wall time as stored, under its offset: never moved, even where the clock skipped it.
                const QDate dia(y, mo, d);
                const QTime hora(h, mi, s, ms);
                const int offset = deslocamento(dia, hora, fuso);
                const QDateTime local(dia, hora, QTimeZone(offset));
                // Before standard time a zone's offset has seconds (-03:06:28), which ±hh:mm cannot
                // show: that instant is written in UTC.
                const QDateTime texto = offset % 60 == 0 ? local : local.toUTC();
                return {texto.toString(ms ? Qt::ISODateWithMs : Qt::ISODate), std::nullopt};
            }
        }
    } catch (const std::exception&) {
    }
    throw EDadosJSON("O campo " + c.Campo + " (chave \"" + c.Chave + "\") não é " + descricao(c.Tipo) + ": " +
                     v.asString());
}

db::Field& campo(const db::Query& q, const TCampoJSON& c) {
    return q.field(c.Campo);
}

std::string texto(const std::vector<TCampoJSON>& campos, const std::vector<Celula>& celulas) {
    std::string out = "{";
    for (std::size_t i = 0; i < campos.size(); ++i) {
        if (i)
            out += ',';
        out += textoChave(campos[i].Chave);
        out += ':';
        const Celula& c = celulas[i];
        out += c.moeda ? *c.moeda : ValorJSON(c.valor);
    }
    return out + "}";
}

QJsonObject objeto(const std::vector<TCampoJSON>& campos, const std::vector<Celula>& celulas) {
    QJsonObject o;
    for (std::size_t i = 0; i < campos.size(); ++i)
        o.insert(QString::fromStdString(campos[i].Chave), celulas[i].valor);
    return o;
}

// The value a JSON value gives a field of the kind; nothing when it does not fit.
std::optional<db::Value> escreve(const TCampoJSON& c, const db::Field& f, const QJsonValue& j,
                                 const QTimeZone& fuso, bool moedaComoTexto) {
    if (j.isNull())
        return db::Value();
    switch (c.Tipo) {
        case TTipoJSON::Texto:
            if (j.isString())
                return db::Value(j.toString().toStdString());
            break;
        case TTipoJSON::Numero:
            if (j.isDouble())
                return db::Value(j.toDouble());
            break;
        case TTipoJSON::Inteiro:
            if (j.isDouble()) {
                const qint64 i = j.toInteger();
                if (static_cast<double>(i) == j.toDouble())
                    return db::Value(static_cast<std::int64_t>(i));
            }
            break;
        case TTipoJSON::Moeda: {
            // As it is written: a number, or with MoedaComoTexto its text with two places ("12.50").
            double v = 0;
            if (moedaComoTexto && j.isString()) {
                const std::string t = j.toString().toStdString();
                const std::size_t ponto = t.find('.');
                const std::size_t inicio = !t.empty() && t[0] == '-' ? 1 : 0;
                if (ponto == std::string::npos || ponto == inicio || t.size() - ponto != 3 ||
                    t.find_first_not_of("0123456789", inicio) != ponto ||
                    t.find_first_not_of("0123456789", ponto + 1) != std::string::npos)
                    break;
                v = std::strtod(t.c_str(), nullptr);
            } else if (!moedaComoTexto && j.isDouble()) {
                v = j.toDouble();
            } else {
                break;
            }
            if (std::isfinite(v) && std::fabs(v) < 1e13 && static_cast<double>(CentavosJSON(v)) / 100.0 == v)
                return db::Value(v);
            break;
        }
        case TTipoJSON::Logico:
            if (j.isBool()) {
                const bool b = j.toBool();
                if (f.type() == db::FieldType::Integer || f.type() == db::FieldType::Number)
                    return db::Value(b ? 1 : 0);
                return db::Value(std::string(1, b ? c.Sim : c.Nao));
            }
            break;
        case TTipoJSON::Data:
            if (j.isString()) {
                const QString s = j.toString();
                const QDate d = QDate::fromString(s, Qt::ISODate);
                if (s.size() == 10 && d.isValid())
                    return db::Value(db::DateTime::fromDate(d.year(), d.month(), d.day()));
            }
            break;
        case TTipoJSON::DataHora:
            if (j.isString()) {
                const QDateTime dt = QDateTime::fromString(j.toString(), Qt::ISODateWithMs);
                if (!dt.isValid())
                    break;
                // Without an offset, or with the one the session's clock gives it, the text is the wall
                // time itself; with another, the instant is moved to the session's clock.
                QDate d = dt.date();
                QTime t = dt.time();
                if (dt.timeSpec() != Qt::LocalTime && dt.offsetFromUtc() != deslocamento(d, t, fuso)) {
                    const QDateTime local = dt.toTimeZone(fuso);
                    d = local.date();
                    t = local.time();
                }
                return db::Value(db::DateTime::fromDateTime(d.year(), d.month(), d.day(), t.hour(),
                                                            t.minute(), t.second(), t.msec()));
            }
            break;
    }
    return std::nullopt;
}

}  // namespace

TDeDadosParaJSON::TDeDadosParaJSON(std::vector<TCampoJSON> Campos, QTimeZone Fuso)
    : campos_(std::move(Campos)), fuso_(std::move(Fuso)) {}

TDeDadosParaJSON TDeDadosParaJSON::DoDataset(const db::Query& Q, const std::vector<std::string>& Nomes,
                                             QTimeZone Fuso) {
    std::vector<TCampoJSON> campos;
    auto mapeia = [&campos](const db::Field& f) {
        const std::string& formato = f.displayFormat();
        TTipoJSON tipo = TTipoJSON::Texto;
        switch (f.type()) {
            case db::FieldType::Integer:
                tipo = TTipoJSON::Inteiro;
                break;
            case db::FieldType::Number: {
                const std::size_t ponto = formato.rfind('.');
                const bool moeda =
                    ponto != std::string::npos && formato.compare(ponto, std::string::npos, ".00") == 0;
                tipo = moeda ? TTipoJSON::Moeda : TTipoJSON::Numero;
                break;
            }
            case db::FieldType::DateTime: {
                const bool semHora = !formato.empty() && formato.find_first_of("hH") == std::string::npos;
                tipo = semHora ? TTipoJSON::Data : TTipoJSON::DataHora;
                break;
            }
            default:
                break;
        }
        campos.push_back({f.name(), f.name(), tipo});
    };
    if (Nomes.empty())
        for (int i = 0; i < Q.fieldCount(); ++i)
            mapeia(Q.fieldAt(i));
    else
        for (const std::string& nome : Nomes)
            mapeia(Q.field(nome));
    return TDeDadosParaJSON(std::move(campos), std::move(Fuso));
}

TDeDadosParaJSON TDeDadosParaJSON::DaGrade(const ui::DatasetModel& Modelo, const std::vector<int>& Colunas,
                                           QTimeZone Fuso) {
    const db::Query* q = Modelo.dataset();
    if (!q)
        throw std::logic_error("DaGrade: a grade não tem conjunto de dados");
    std::vector<std::string> nomes;
    for (int c : Colunas)
        nomes.push_back(Modelo.columnField(c));
    TDeDadosParaJSON mapa = DoDataset(*q, nomes, std::move(Fuso));
    // The check box shows a flag (checked for 1), whatever the type of the field behind it.
    for (std::size_t i = 0; i < Colunas.size(); ++i)
        if (Modelo.columnIsCheck(Colunas[i]))
            mapa.campos_[i].Tipo = TTipoJSON::Logico;
    return mapa;
}

QJsonObject TDeDadosParaJSON::Objeto(const db::Query& Q) const {
    std::vector<Celula> celulas;
    for (const TCampoJSON& c : campos_)
        celulas.push_back(le(c, campo(Q, c).value(), fuso_, MoedaComoTexto));
    return objeto(campos_, celulas);
}

QJsonArray TDeDadosParaJSON::Lista(const db::Query& Q) const {
    std::vector<int> indices;
    for (const TCampoJSON& c : campos_)
        indices.push_back(campo(Q, c).index());
    QJsonArray lista;
    std::vector<Celula> celulas(campos_.size());
    for (int linha = 0; linha < Q.recordCount(); ++linha) {
        for (std::size_t i = 0; i < campos_.size(); ++i)
            celulas[i] = le(campos_[i], Q.valueAt(linha, indices[i]), fuso_, MoedaComoTexto);
        lista.append(objeto(campos_, celulas));
    }
    return lista;
}

std::string TDeDadosParaJSON::Texto(const db::Query& Q) const {
    std::vector<Celula> celulas;
    for (const TCampoJSON& c : campos_)
        celulas.push_back(le(c, campo(Q, c).value(), fuso_, MoedaComoTexto));
    return texto(campos_, celulas);
}

std::string TDeDadosParaJSON::TextoLinha(const db::Query& Q, int Linha) const {
    std::vector<Celula> celulas;
    for (const TCampoJSON& c : campos_)
        celulas.push_back(le(c, Q.valueAt(Linha, campo(Q, c).index()), fuso_, MoedaComoTexto));
    return texto(campos_, celulas);
}

std::string TDeDadosParaJSON::TextoLista(const db::Query& Q) const {
    std::vector<int> linhas;
    for (int i = 0; i < Q.recordCount(); ++i)
        linhas.push_back(i);
    return TextoLista(Q, linhas);
}

std::string TDeDadosParaJSON::TextoLista(const db::Query& Q, const std::vector<int>& Linhas) const {
    std::vector<std::string> itens;
    itens.reserve(Linhas.size());
    for (int linha : Linhas)
        itens.push_back(TextoLinha(Q, linha));
    return ArrayJSON(itens);
}

void TDeDadosParaJSON::ParaLinha(const QJsonObject& O, db::Query& Q) const {
    for (auto it = O.begin(); it != O.end(); ++it) {
        bool mapeada = false;
        for (const TCampoJSON& c : campos_)
            mapeada = mapeada || QString::fromStdString(c.Chave) == it.key();
        if (!mapeada)
            throw EDadosJSON("A chave \"" + it.key().toStdString() + "\" não corresponde a nenhum campo.");
    }
    std::vector<std::pair<db::Field*, db::Value>> valores;
    for (const TCampoJSON& c : campos_) {
        const auto it = O.find(QString::fromStdString(c.Chave));
        if (it == O.end())
            continue;
        db::Field& f = campo(Q, c);
        std::optional<db::Value> v = escreve(c, f, it.value(), fuso_, MoedaComoTexto);
        if (!v)
            throw EDadosJSON("O valor da chave \"" + c.Chave + "\" não é " + descricao(c.Tipo) + ": " +
                             ValorJSON(it.value()));
        valores.emplace_back(&f, std::move(*v));
    }
    for (auto& [f, v] : valores)
        f->setValue(v);
}

std::int64_t CentavosJSON(double Valor) {
    if (!std::isfinite(Valor) || std::fabs(Valor) >= 1e13)
        throw EDadosJSON("Valor monetário fora do limite: " + db::formatNumber(Valor));
    if (Valor == 0)
        return 0;
    // Not llround(Valor * 100): 1.005 is 1.00499999999999989... in binary and would lose its cent.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(Valor));
    std::int64_t m = 0;  // the 15 digits: |Valor| = m * 10^(e - 14)
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            m = m * 10 + (*p - '0');
    const int e = std::atoi(p + 1);
    const int k = 12 - e;  // cents = m / 10^k
    std::int64_t centavos = 0;
    if (k <= 0) {
        centavos = m;
        for (int i = 0; i < -k; ++i)
            centavos *= 10;
    } else if (k <= 15) {
        std::int64_t d = 1;
        for (int i = 0; i < k; ++i)
            d *= 10;
        centavos = (m + d / 2) / d;
    }
    return Valor < 0 ? -centavos : centavos;
}

std::string TextoMoedaJSON(double Valor) {
    ExigeFinito("", db::Value(Valor));
    // The screens' own rounding and digits, with a point: what a table shows, to the last cent.
    std::string out = db::formatFloat("0.00", Valor);
    for (char& c : out)
        if (c == ',')
            c = '.';
    return out;
}

void ExigeFinito(const std::string& Campo, const db::Value& Valor) {
    if (Valor.type() != db::FieldType::Number || std::isfinite(Valor.asDouble()))
        return;
    throw EDadosJSON(
        (Campo.empty() ? std::string("Um campo") : "O campo " + Campo) +
        " tem um valor infinito, que não é um número válido; corrija o valor gravado no banco de dados.");
}

std::string ValorJSON(const QJsonValue& Valor) {
    // The element of a one-element array, as Qt writes it.
    const QByteArray b = QJsonDocument(QJsonArray{Valor}).toJson(QJsonDocument::Compact);
    return std::string(b.constData() + 1, static_cast<std::size_t>(b.size()) - 2);
}

std::string ArrayJSON(const std::vector<std::string>& Itens) {
    std::string out = "[";
    for (std::size_t i = 0; i < Itens.size(); ++i) {
        if (i)
            out += ",\n";
        out += Itens[i];
    }
    return out + "]";
}

std::string ObjetoJSON(const std::vector<std::pair<std::string, std::string>>& Membros) {
    std::string out = "{";
    for (std::size_t i = 0; i < Membros.size(); ++i) {
        if (i)
            out += ',';
        out += textoChave(Membros[i].first);
        out += ':';
        out += Membros[i].second;
    }
    return out + "}";
}
