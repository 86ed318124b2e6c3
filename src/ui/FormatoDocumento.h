// How a screen shows the numbers people read on paper: CPF, CNPJ and a check's magnetic line (CMC-7).
// Display only: what is stored, written to files or bound to statements stays bare digits.
#pragma once

#include <QString>
#include <string>

namespace db {
class Value;
}

namespace ui {

// 000.000.000-00 for a CPF's 11 digits, 00.000.000/0000-00 for a CNPJ's 14 (bare or already
// punctuated with '.', '/', '-'); any other text as stored.
QString formataDocumento(const QString& texto);

// <00000000<0000000000>000000000000: for the line's 30 digits (bare or already split by '<', '>',
// ':', ' '); any other text as stored.
QString formataCmc7(const QString& texto);

// The same for a column's value; NULL shows nothing.
QString textoDocumento(const db::Value& v);
QString textoCmc7(const db::Value& v);

// True for the field names that hold a person's or company's document (CGC, CNPJ, CPF, ...), so a
// grid that lists a statement's columns shows them masked.
bool campoDeDocumento(const std::string& nome);

}  // namespace ui
