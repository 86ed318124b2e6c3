// Dataset rows as JSON objects and back, by a table mapping each column to a key and a kind, on Qt's
// JSON classes. The texts keep the table's key order and write money with exactly two places. A
// number that is not finite (an infinity the database holds) is refused by every printout of rows,
// JSON or table: no JSON number writes it, and a table would show another amount in its place.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace db {
class Query;
class Value;
}  // namespace db
namespace ui {
class DatasetModel;
}

enum class TTipoJSON {
    Texto,     // as stored, not trimmed: a row read back writes the very text it was read with
    Numero,    // a JSON number
    Inteiro,   // a JSON number without fraction
    Moeda,     // a decimal number with exactly two places ("1234.50"), of any size
    Logico,    // true/false, from 0/1, 'S'/'N' or 'T'/'F'
    Data,      // "YYYY-MM-DD"
    DataHora,  // ISO 8601 with the offset of the session's time zone ("2026-12-15T09:30:00-03:00")
};

struct TCampoJSON {
    std::string Campo;  // the dataset's field
    std::string Chave;  // the JSON key
    TTipoJSON Tipo;
    // Logico: what a text field receives for true and false (a numeric field receives 1 and 0).
    char Sim = 'S';
    char Nao = 'N';
};

// A value that does not fit its kind, or a key no field is mapped to; the message names the key.
class EDadosJSON : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TDeDadosParaJSON {
public:
    // Fuso: the session clock's time zone, for date-times both ways.
    explicit TDeDadosParaJSON(std::vector<TCampoJSON> Campos, QTimeZone Fuso = QTimeZone::systemTimeZone());
    // The fields of an open dataset (every one, or those named, in that order) under their own names;
    // kinds from their types and display formats ("0.00" is money, a date format without hours a date).
    static TDeDadosParaJSON DoDataset(const db::Query& Q, const std::vector<std::string>& Nomes = {},
                                      QTimeZone Fuso = QTimeZone::systemTimeZone());
    // The columns of a grid's model (those given, in that order) under their fields' names, kinds as
    // DoDataset gives them, except that a column the grid shows as a check box is a flag.
    static TDeDadosParaJSON DaGrade(const ui::DatasetModel& Modelo, const std::vector<int>& Colunas,
                                    QTimeZone Fuso = QTimeZone::systemTimeZone());

    const std::vector<TCampoJSON>& Campos() const { return campos_; }

    // Money as a JSON text ("1234.50") instead of a number, both ways: for tools that read every number
    // as a double and drop its trailing zeros.
    bool MoedaComoTexto = false;

    // Values: money as the double of its cents (or its text). Throws EDadosJSON when a field's value
    // does not fit.
    QJsonObject Objeto(const db::Query& Q) const;  // the current row, pending edits included
    QJsonArray Lista(const db::Query& Q) const;    // every row, without moving
    // Texts: one object; every row (or the rows given, 0-based) as an array, one object a line.
    std::string Texto(const db::Query& Q) const;
    std::string TextoLinha(const db::Query& Q, int Linha) const;
    std::string TextoLista(const db::Query& Q) const;
    std::string TextoLista(const db::Query& Q, const std::vector<int>& Linhas) const;

    // Writes the object into the current row's fields (the dataset in edit or insert); keys absent
    // leave their fields alone, null clears. Every value is checked first: on EDadosJSON (a value
    // that does not fit, a key without a field) no field was written.
    void ParaLinha(const QJsonObject& O, db::Query& Q) const;

private:
    std::vector<TCampoJSON> campos_;
    QTimeZone fuso_;
};

// Cents of an amount: its 15 significant digits (all a double keeps of a decimal) rounded half away
// from zero, as the screens' display formats round. Throws EDadosJSON from 10^13 up, past what a
// NUMBER(15,2) column holds.
std::int64_t CentavosJSON(double Valor);
// "1234.50", "-0.05", "12000000000000.00": an amount of any size rounded to the cent as the screens
// round it (the display format's digits, on its 15 significant digits). Not finite: ExigeFinito's error.
std::string TextoMoedaJSON(double Valor);
// Throws EDadosJSON, naming the field, when the value is a number that is not finite.
void ExigeFinito(const std::string& Campo, const db::Value& Valor);
// One scalar's JSON text, as Qt writes it ("12", "null", a text quoted and escaped).
std::string ValorJSON(const QJsonValue& Valor);
// JSON texts put together from JSON texts: "[a,\nb]" (an item a line) and {"key":value,...} (keys
// escaped by Qt).
std::string ArrayJSON(const std::vector<std::string>& Itens);
std::string ObjetoJSON(const std::vector<std::pair<std::string, std::string>>& Membros);
