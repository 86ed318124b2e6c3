// The bank's check-custody return file read back: every detail line becomes a return item of the
// host's return, or, when any line is refused, none does.
#pragma once

#include <QString>

class TF_RetornoCustodiaChequeDetalhe;

// Reads the file named by Form.MainTable's NOME_ARQUIVO (the return header, in browse state, with
// CODIGO_AGENCIA, NUMERO_CONTA and ID_CUSTODIA_CHEQUE_RETORNO) as Windows-1252 text, appends one row per
// detail line to Form.Q_RetornoCustodia (open, cached updates) and applies them in the caller's
// transaction; committing and clearing the cache are the host's. A file in another encoding, of another
// layout, agency or account, or a line whose item is unknown, malformed, imported before or already
// listed in the file shows its message, leaves the cache empty and the header in edit state, and ends
// in db::Abort. A missing or unreadable file raises std::runtime_error naming it; database errors
// propagate.
void LeRetornoCustodia(TF_RetornoCustodiaChequeDetalhe& Form);

// S from its first character that is not "0"; empty when S is empty or all zeros.
QString RemoveZerosEsquerda(const QString& S);

// Shows "Não foi possível importar os dados do arquivo selecionado! " + Detalhe (error), discards the
// cached rows of Form.Q_RetornoCustodia and puts Form.MainTable into edit state. The caller aborts.
void FalhaImportacao(TF_RetornoCustodiaChequeDetalhe& Form, const QString& Detalhe);
