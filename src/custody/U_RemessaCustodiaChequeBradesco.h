// The bank's check-custody remittance file: a header, one detail per check of the host's batch and a
// trailer, 250 characters a record, CR LF, Windows-1252.
#pragma once

#include <QString>

class TF_RemessaCustodiaCheque;

// Writes Form's batch (Q_MainTable on the batch, DATA_ENVIO set; Q_RemessaChequesCustodia open for it)
// to Form.ArquivoRemessa; leaves the item dataset at its end and the header dataset where it was.
// A file name longer than 21 characters, empty or blank shows the error message and ends in db::Abort
// with nothing written. The file replaces a previous one only once complete: a failure leaves that one
// as it was. I/O failures raise std::runtime_error naming the file; dataset errors propagate.
void GravaRemessaCustodia(TF_RemessaCustodiaCheque& Form);

// Trims characters of code 32 or below; Tipo "A" then fills with blanks on the right, "N" with zeros
// on the left, any other only trims; Corta keeps the first Tamanho characters.
QString FormataCampo(const QString& Valor, char Tipo, int Tamanho, bool Corta);
// N blanks; empty when N is 0 or less.
QString Espacos(int N);
// False when Nome is empty or holds only blanks and control characters; else whether it has at most
// 21 characters (untrimmed).
bool NomeArquivoValido(const QString& Nome);
