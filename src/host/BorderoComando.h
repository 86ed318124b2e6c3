// The bordero operations a script runs without windows: the register and its detail form are created
// hidden and driven as a user drives them, so the same datasets, rules and messages apply.
#pragma once

#include "hostforms/PluginExports.h"

namespace library {

// Verbs: list [all], show id, new (header fields), delete id. Message boxes go through the installed
// Dialogs; a refusal (db::Abort, a No) sets estado 1. Other errors are thrown.
void ExecutaComandoBordero(const plugin::BorderoPedido& Pedido, plugin::BorderoResposta& Resposta);

}  // namespace library
