// The library's life in the host's process: what loading runs, the work behind the exports,
// and what unloading frees. States: not loaded, loaded (not bound), bound, shut down.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/Value.h"
#include "hostforms/PluginExports.h"

namespace db {
class Connection;
}
namespace ui {
class LibraryApplication;
}
class TF_RemessaCustodiaCheque;
class TF_RetornoCustodiaChequeDetalhe;

namespace library {

enum class State { NotLoaded, Loaded, Bound, ShutDown };
State state();

extern ui::LibraryApplication* Application;

// Loading: the application object, the process-wide forms and DataModule_Library, the date format,
// and how Database1 opens a connection of its own. No database work.
void StartUp();
// Binds the session to the host's connection (nullptr: the library connects by itself), reads and
// consumes the session parameters and sets the language. Errors propagate.
void DBSync(db::Connection* DBHandle);
// The bordero register, modal (after checking that the server's and the computer's clocks are within
// 3 hours of each other) or modeless.
void ex_bordero(bool Modal);
// The computer's date and time as ex_bordero reads it (tests set another clock).
extern std::function<db::DateTime()> RelogioLocal;
// A bordero operation without windows (the scripting entry); see BorderoComando.h.
void ex_bordero_comando(const plugin::BorderoPedido* Pedido, plugin::BorderoResposta* Resposta);
void ex_remessa_custodia_cheque_bradesco(TF_RemessaCustodiaCheque** Form);
void ex_retorno_custodia_cheque_bradesco(TF_RetornoCustodiaChequeDetalhe** Form);
// Frees the process-wide forms and DataModule_Library; no export may be called afterwards.
void LibExit();
// Unloading: frees the application object with whatever it still owns.
void Unload();

// Database1's own connection: the embedded database at SERVER NAME, as USER NAME.
std::unique_ptr<db::Connection> OpenOwnConnection(const std::vector<std::string>& params);

}  // namespace library
