// Dataset rows as JSON objects and back, by a table mapping each column to a key and a kind, on Qt's
// JSON classes. The texts keep the table's key order and write money with exactly two places.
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
}

enum class TTipoJSON {
    Texto,     // as stored, not trimmed: a row read back writes the very text it was read with
    Numero,    // a JSON number
    Inteiro,   // a JSON number without fraction
    Moeda,     // a decimal number with exactly two places ("1234.50")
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

    const std::vector<TCampoJSON>& Campos() const { return campos_; }

    // Values: money as the double of its cents. Throws EDadosJSON when a field's value does not fit.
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
// from zero, as the screens' display formats round. Throws EDadosJSON from 10^13 up.
std::int64_t CentavosJSON(double Valor);
// "1234.50", "-0.05": built from the cents by integer arithmetic.
std::string TextoMoedaJSON(std::int64_t Centavos);
// One scalar's JSON text, as Qt writes it ("12", "null", a text quoted and escaped).
std::string ValorJSON(const QJsonValue& Valor);
// JSON texts put together from JSON texts: "[a,\nb]" (an item a line) and {"key":value,...} (keys
// escaped by Qt).
std::string ArrayJSON(const std::vector<std::string>& Itens);
std::string ObjetoJSON(const std::vector<std::pair<std::string, std::string>>& Membros);
