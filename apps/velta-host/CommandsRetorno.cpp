// The command line's return jobs: a bank return file imported as the return screen imports it, and the
// bank's return files of the demonstration data and of the tour.
#include <QString>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "Commands.h"
#include "ConsoleDialogs.h"
#include "common/NomeArquivo.h"
#include "common/U_DadosParaJSON.h"
#include "db/Query.h"
#include "hostforms/U_RetornoCustodiaCheque.h"
#include "hostforms/U_RetornoCustodiaChequeDetalhe.h"
#include "server/demo/DemoData.h"
#include "server/erp/Schema.h"

namespace fs = std::filesystem;

namespace host {

namespace {

// The register with the plug-in's export installed, listing every company's returns.
struct RetornoScreen {
    explicit RetornoScreen(PluginLoader& plugin) : form(kHostAlias) {
        connectExports(form, &plugin);
        form.setEmpresa(0);
    }
    TF_RetornoCustodiaCheque form;
};

std::string writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("Não foi possível gravar " + path.string());
    return path.string();
}

// What the screen shows after processing: the return and the checks it confirmed (at most limit rows
// when limit is positive); with json, the checks as a JSON document (money as texts when asked). The
// summary is a sentence for people: on stderr for the command, on stdout in the tour's story.
void printImported(TF_RetornoCustodiaCheque& form, long long id, const std::string& file,
                   std::ostream& resumo, int limit = 0, bool json = false, bool moneyAsText = false) {
    TF_RetornoCustodiaChequeDetalhe& d = *form.F_RetornoCustodiaChequeDetalhe;
    resumo << "Retorno " << id << " importado de " << file << ": " << d.ItensConfirmados()
           << " cheque(s) confirmado(s)\n";
    const std::vector<std::string> columns = {
        "CUSTODIA",     "ID_CUSTODIA_CHEQUE_ITEM", "CODIGO_BANCO", "CODIGO_AGENCIA",
        "NUMERO_CONTA", "NUMERO_CHEQUE",           "VALOR",        "VENCIMENTO",
        "SITUACAO"};
    const db::Query& q = d.Q_RetornoCustodia;
    const int item = q.field("ID_CUSTODIA_RETORNO_ITEM").index();
    std::vector<int> rows;
    // Without a return item: a rejected check of the same batch, not confirmed by this file.
    for (int row = 0; row < q.recordCount(); ++row)
        if (q.valueAt(row, item).asInt() != 0)
            rows.push_back(row);
    if (json) {
        TDeDadosParaJSON mapa = TDeDadosParaJSON::DoDataset(q, columns);
        mapa.MoedaComoTexto = moneyAsText;
        std::cout << mapa.TextoLista(q, rows) << "\n";
        return;
    }
    // The table whole, or nothing of it when a value cannot be printed.
    std::string out, line;
    for (const std::string& c : columns)
        line += (line.empty() ? "" : "\t") + c;
    out += line + "\n";
    int shown = 0;
    for (int row : rows) {
        if (limit > 0 && shown == limit) {
            out += "... (" + std::to_string(d.ItensConfirmados() - shown) + " mais)\n";
            break;
        }
        ++shown;
        line.clear();
        for (const std::string& c : columns) {
            const db::Field& f = q.field(c);
            const db::Value& v = q.valueAt(row, f.index());
            ExigeFinito(f.name(), v);
            line += (line.empty() ? "" : "\t") + f.format(v);
        }
        out += line + "\n";
    }
    std::cout << out;
}

}  // namespace

std::string retornosFolder(const std::string& dbPath) {
    return (fs::absolute(dbPath).parent_path() / "retornos").lexically_normal().string();
}

std::string writeDemoReturnFile(const std::string& dbPath) {
    auto conn = server::openExistingDatabase(dbPath);
    const bool waiting =
        conn->scalar(
                "SELECT COUNT(1) FROM VELTA_FIN.CUSTODIA_CHEQUE C WHERE C.ID_CUSTODIA_CHEQUE = 2 AND "
                "C.SITUACAO = 'E' AND NOT EXISTS (SELECT 1 FROM VELTA_FIN.CUSTODIA_CHEQUE_ITEM I "
                "INNER JOIN VELTA_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM R ON R.ID_CUSTODIA_CHEQUE_ITEM = "
                "I.ID_CUSTODIA_CHEQUE_ITEM WHERE I.ID_CUSTODIA_CHEQUE = 2)")
            .asInt() == 1;
    if (!waiting)
        return {};
    return writeFile(fs::path(retornosFolder(dbPath)) / "CUST2.RET", server::demoReturnFile(*conn, 2));
}

int runRetorno(const Options& o) {
    BoundHost host(o);
    RetornoScreen screen(host.plugin);
    // The header keeps the full path, as the screen's file chooser gives it.
    const std::string file = fs::absolute(o.filePath).lexically_normal().string();
    const long long id = screen.form.ImportaArquivo(o.account, nomeDeBytes(file));
    printImported(screen.form, id, file, std::cerr, 0, o.json, o.jsonMoneyAsText);
    return 0;
}

void tourReturn(HostSession& session, PluginLoader& plugin, long long batch, long long account,
                const std::string& dbPath) {
    const std::string file =
        writeFile(fs::path(retornosFolder(dbPath)) / ("CUST" + std::to_string(batch) + ".RET"),
                  server::demoReturnFile(session.connection(), static_cast<int>(batch)));
    std::cout << "\nO banco respondeu: arquivo de retorno do lote " << batch << " gravado em " << file << "\n"
              << "Importando o retorno (Custódia de Cheques > Arquivo de Retorno de Custódia de Cheque)...\n";
    RetornoScreen screen(plugin);
    const long long id = screen.form.ImportaArquivo(account, QString::fromStdString(file));
    printImported(screen.form, id, file, std::cout, 5);
}

}  // namespace host
