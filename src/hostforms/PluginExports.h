// The plug-in's exported functions as the host calls them: C linkage, three arguments each
// (first, second, third register on 32-bit x86), unused ones ignored, no result.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#if defined(__i386__)
#define VELTA_EXPORT_CALL __attribute__((regparm(3)))
#else
#define VELTA_EXPORT_CALL
#endif

namespace db {
class Connection;
}
class TF_RemessaCustodiaCheque;
class TF_RetornoCustodiaChequeDetalhe;

namespace plugin {

// DBSync(ignored, DBHandle, ignored)
using DBSyncFn = void VELTA_EXPORT_CALL (*)(void*, db::Connection* DBHandle, void*);
// ex_bordero(ignored, Modal in the low byte, ignored)
using ExBorderoFn = void VELTA_EXPORT_CALL (*)(void*, std::intptr_t Modal, void*);
// ex_remessa_custodia_cheque_bradesco(address of the host's form variable, ignored, ignored)
using ExRemessaFn = void VELTA_EXPORT_CALL (*)(TF_RemessaCustodiaCheque** Form, void*, void*);
// ex_retorno_custodia_cheque_bradesco(address of the host's form variable, ignored, ignored)
using ExRetornoFn = void VELTA_EXPORT_CALL (*)(TF_RetornoCustodiaChequeDetalhe** Form, void*, void*);
// A bordero operation run without windows, through the register's forms and rules: the verb ("list",
// "show", "new", "delete", ...) and its options (name without dashes, value; a flag has an empty value).
struct BorderoPedido {
    std::string verbo;
    std::vector<std::pair<std::string, std::string>> opcoes;
    bool moedaComoTexto = false;  // json: money as JSON texts ("870.40")
};
// What the operation shows: tables of display texts, each under its title; json holds the same rows
// as a JSON array of objects, keys the fields' names, values typed (money with two places, check boxes
// true/false).
struct BorderoTabela {
    std::string titulo;
    std::vector<std::string> colunas;
    std::vector<std::vector<std::string>> linhas;
    std::string json;
};
// estado 0: done; 1: refused or answered No (its message was shown through the message boxes).
struct BorderoResposta {
    int estado = 0;
    std::vector<BorderoTabela> tabelas;
};
// ex_bordero_comando(request, reply, ignored); errors other than a refusal are thrown.
using ExBorderoComandoFn = void VELTA_EXPORT_CALL (*)(const BorderoPedido* Pedido, BorderoResposta* Resposta,
                                                      void*);
// LibExit(ignored, ignored, ignored)
using LibExitFn = void VELTA_EXPORT_CALL (*)(void*, void*, void*);

inline constexpr const char* kDBSync = "DBSync";
inline constexpr const char* kExBordero = "ex_bordero";
inline constexpr const char* kExRemessa = "ex_remessa_custodia_cheque_bradesco";
inline constexpr const char* kExRetorno = "ex_retorno_custodia_cheque_bradesco";
inline constexpr const char* kLibExit = "LibExit";
inline constexpr const char* kExBorderoComando = "ex_bordero_comando";

}  // namespace plugin
