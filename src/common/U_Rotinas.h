// The shared routines of the forms: small reads on the session's database (one query object per
// call, on the alias "Data_Base"), the unsaved-changes test, the edit-enabling rules and two text
// helpers. No state between calls.
#pragma once

#include <QImage>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "db/Value.h"

class QWidget;
namespace db {
class Query;
}

// The current company of the session (VELTA.PKG_VELTA).
db::Value EmpresaAtual();
// Company name in upper case (a to z only); "<Todas>" for 0 or below; empty when there is no such
// company.
QString NomeEmpresa(double Codigo);
// The current company's logo; nothing when it has none or on any error.
std::optional<QImage> LogotipoEmpresa();
QString UsuarioAtual();
db::DateTime DataHoraServidor();
// One column of the row whose Chave equals Valor (sent as text), optionally narrowed by Condicao;
// null when there is no row. Tabela, Campo, Chave and Condicao come from code, never from input.
db::Value BuscaValor(const std::string& Tabela, const std::string& Campo, const std::string& Chave,
                     const std::string& Condicao, const db::Value& Valor);
// A column of the configuration table's first row; null when the table is empty.
db::Value LeConfiguracao(const std::string& Campo);
// The next value of a sequence; any failure becomes "Sequence <name> não existe!".
double ProximoSequencial(const std::string& NomeSequencia);

// The statements the reads above send, so that tests run these very texts.
extern const std::vector<std::string> kSqlEmpresaAtual;
extern const std::vector<std::string> kSqlNomeEmpresa;
extern const std::vector<std::string> kSqlLogotipoEmpresa;
extern const std::vector<std::string> kSqlUsuarioAtual;
extern const std::vector<std::string> kSqlDataHoraServidor;
std::vector<std::string> SqlBuscaValor(const std::string& Tabela, const std::string& Campo,
                                       const std::string& Chave, const std::string& Condicao);
std::string SqlLeConfiguracao(const std::string& Campo);
std::string SqlProximoSequencial(const std::string& NomeSequencia);

// True when the current record of Query holds changes not saved yet.
bool RegistroAlterado(const db::Query* Query);

// Makes the data-entry controls inside Container editable (Modo 1) or read-only (other values);
// kinds are matched with derived classes accepted.
void HabilitaControles(QWidget* Container, int Modo);
// One control, matched by its exact class: editable when Modo is not 0, read-only when it is.
void HabilitaCampo(QWidget* Control, int Modo);
void HabilitaEdicao(QWidget* Edit, bool Habilita);

// The lines of Texto trimmed and joined by one blank.
QString JuntaLinhas(const QString& Texto);
// The user's temporary folder, ending with a separator.
QString PastaTemporaria();
