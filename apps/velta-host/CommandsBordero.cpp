// The command line's bordero jobs: each runs one operation of the bordero register through the
// plug-in's scripting entry, which drives the register's own forms, hidden.
#include <iostream>
#include <stdexcept>

#include "Commands.h"
#include "common/U_DadosParaJSON.h"

namespace host {

namespace {

// Each table under a "# title" line, tab-separated, a blank line between tables.
void printTables(const plugin::BorderoResposta& resposta) {
    bool first = true;
    for (const plugin::BorderoTabela& t : resposta.tabelas) {
        if (!first)
            std::cout << "\n";
        first = false;
        if (resposta.tabelas.size() > 1)
            std::cout << "# " << t.titulo << "\n";
        for (std::size_t i = 0; i < t.colunas.size(); ++i)
            std::cout << (i ? "\t" : "") << t.colunas[i];
        std::cout << "\n";
        for (const auto& linha : t.linhas) {
            for (std::size_t i = 0; i < linha.size(); ++i)
                std::cout << (i ? "\t" : "") << linha[i];
            std::cout << "\n";
        }
    }
}

// One table as its array of objects; several as one object keyed by their titles, an array each.
void printJson(const plugin::BorderoResposta& resposta) {
    if (resposta.tabelas.size() == 1) {
        std::cout << resposta.tabelas[0].json << "\n";
        return;
    }
    std::vector<std::pair<std::string, std::string>> membros;
    for (const plugin::BorderoTabela& t : resposta.tabelas)
        membros.emplace_back(t.titulo, t.json);
    std::cout << (membros.empty() ? ArrayJSON({}) : ObjetoJSON(membros)) << "\n";
}

}  // namespace

int runBordero(const Options& o) {
    BoundHost host(o);
    plugin::BorderoPedido pedido{o.verb, o.borderoOptions, o.jsonMoneyAsText};
    plugin::BorderoResposta resposta;
    try {
        host.plugin.exBorderoComando(pedido, resposta);
    } catch (const std::invalid_argument& e) {
        throw UsageError(e.what());  // an unknown verb or option is a wrong command line
    }
    // A refusal prints no result: not even an empty document a script could take for one.
    if (resposta.estado != 0)
        return resposta.estado;
    if (o.json)
        printJson(resposta);
    else
        printTables(resposta);
    return resposta.estado;
}

}  // namespace host
