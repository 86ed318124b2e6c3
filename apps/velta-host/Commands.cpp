#include "Commands.h"

#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "ConsoleDialogs.h"
#include "common/NomeArquivo.h"
#include "common/U_DadosParaJSON.h"
#include "db/Abort.h"
#include "db/Database.h"
#include "db/Query.h"
#include "framework/C_FiltroGlobal.h"
#include "hostforms/U_RemessaCustodiaCheque.h"
#include "server/erp/Schema.h"
#include "ui/LangDispatcher.h"

namespace fs = std::filesystem;

namespace host {

namespace {

// Prints a result set tab-separated under a header line (display texts when asked), or as JSON. Whole
// or not at all: a value no printout takes stops it before its first line.
void printRows(db::Query& q, bool display, const Options& o) {
    if (o.json) {
        TDeDadosParaJSON mapa = TDeDadosParaJSON::DoDataset(q);
        mapa.MoedaComoTexto = o.jsonMoneyAsText;
        std::cout << mapa.TextoLista(q) << "\n";
        return;
    }
    std::string out;
    for (int i = 0; i < q.fieldCount(); ++i)
        out += (i ? "\t" : "") + q.fieldAt(i).name();
    out += "\n";
    for (int row = 0; row < q.recordCount(); ++row) {
        for (int i = 0; i < q.fieldCount(); ++i) {
            const db::Value& v = q.valueAt(row, i);
            ExigeFinito(q.fieldAt(i).name(), v);
            out += (i ? "\t" : "") + (display ? q.fieldAt(i).format(v) : v.asString());
        }
        out += "\n";
    }
    std::cout << out;
}

bool isQuery(const std::string& sql) {
    std::size_t p = sql.find_first_not_of(" \t\r\n(");
    if (p == std::string::npos)
        return false;
    std::string head = sql.substr(p, 6);
    for (char& c : head)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return head == "SELECT" || head.rfind("WITH", 0) == 0;
}

// The host form with the plug-in's export installed, listing one status.
struct RemessaScreen {
    explicit RemessaScreen(PluginLoader* plugin) : form(kHostAlias) { connectExports(form, plugin); }
    TF_RemessaCustodiaCheque form;
};

// The remittance screen on the host's session, without the plug-in: for the jobs that only read.
struct LocalScreen {
    explicit LocalScreen(const Options& o)
        : dialogs(o.yes), session((requireDatabase(o.dbPath), sessionSettings(o))), screen(nullptr) {}
    ConsoleDialogs dialogs;
    HostSession session;
    RemessaScreen screen;
};

// A column of the batch list as people read it: its caption, and the cell's text.
struct BatchColumn {
    const char* field;
    const char* title;
    bool right = false;
};

std::string statusWord(const std::string& situacao) {
    return situacao == "E" ? "Enviado" : situacao == "P" ? "Pendente" : situacao;
}

// The batch list as aligned columns under readable captions, each as wide as its longest text.
void printBatchTable(db::Query& q, const std::vector<BatchColumn>& cols) {
    std::vector<std::vector<QString>> rows(1);
    for (const BatchColumn& c : cols)
        rows[0].push_back(QString::fromUtf8(c.title));
    for (int row = 0; row < q.recordCount(); ++row) {
        std::vector<QString>& line = rows.emplace_back();
        for (const BatchColumn& c : cols) {
            db::Field& f = q.field(c.field);
            const db::Value& v = q.valueAt(row, f.index());
            ExigeFinito(f.name(), v);
            line.push_back(QString::fromStdString(std::string(c.field) == "SITUACAO" ? statusWord(v.asString())
                                                                                    : f.format(v)));
        }
    }
    std::vector<qsizetype> widths(cols.size(), 0);
    for (const auto& line : rows)
        for (std::size_t i = 0; i < cols.size(); ++i)
            widths[i] = std::max(widths[i], line[i].size());
    for (const auto& line : rows) {
        QString out;
        for (std::size_t i = 0; i < cols.size(); ++i)
            out += (cols[i].right ? line[i].rightJustified(widths[i]) : line[i].leftJustified(widths[i])) +
                   QStringLiteral("  ");
        while (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        std::cout << "  " << out.toStdString() << "\n";
    }
}

const std::vector<BatchColumn> kTourColumns = {{"ID_CUSTODIA_CHEQUE", "Lote", true},
                                               {"DATA", "Data"},
                                               {"EMPRESA", "Empresa"},
                                               {"CONTA", "Conta"},
                                               {"VALOR_TOTAL", "Valor total", true}};

std::vector<BatchColumn> batchColumns(bool sent) {
    std::vector<BatchColumn> cols = {{"ID_CUSTODIA_CHEQUE", "Lote", true},
                                     {"DATA", "Data"},
                                     {"SITUACAO", "Situação"},
                                     {"EMPRESA", "Empresa"},
                                     {"CODIGO_BANCO", "Banco", true},
                                     {"CODIGO_AGENCIA", "Agência", true},
                                     {"NUMERO_CONTA", "Conta", true},
                                     {"CONTA", "Nome da conta"},
                                     {"VALOR_TOTAL", "Valor total", true}};
    if (sent)
        cols.insert(cols.end(), {{"DATA_ENVIO", "Envio"}, {"USUARIO_ENVIO", "Usuário"}, {"ARQUIVO", "Arquivo"}});
    return cols;
}

// The batch chosen on the screen: among the pending ones first, then the sent ones.
void chooseBatch(TF_RemessaCustodiaCheque& form, long long id) {
    form.setOpcao(TF_RemessaCustodiaCheque::Pendentes);
    if (!form.selectBatch(static_cast<int>(id))) {
        form.setOpcao(TF_RemessaCustodiaCheque::Enviados);
        if (!form.selectBatch(static_cast<int>(id)))
            throw std::runtime_error("Lote de cheques em custódia " + std::to_string(id) +
                                     " não encontrado.");
    }
}

int checksOf(const TF_RemessaCustodiaCheque& form) {
    return form.Q_RemessaChequesCustodia.active() ? form.Q_RemessaChequesCustodia.recordCount() : 0;
}

// The screen's steps for one batch: select it (a sent one is refused by the form with its own
// message), then send it to path.
TF_RemessaCustodiaCheque::Envio sendBatch(TF_RemessaCustodiaCheque& form, long long id, const std::string& path) {
    chooseBatch(form, id);
    fs::path target = fs::absolute(path).lexically_normal();
    if (target.has_parent_path() && !fs::is_directory(target.parent_path()))
        throw std::runtime_error("A pasta do arquivo de remessa não existe: " +
                                 target.parent_path().string());
    if (fs::is_directory(target))
        throw std::runtime_error("O caminho do arquivo de remessa é uma pasta: " + target.string());
    return form.Enviar(nomeDeBytes(target.string()));
}

void printSent(const TF_RemessaCustodiaCheque::Envio& s) {
    std::cout << TF_RemessaCustodiaCheque::TextoEnviado(s).toStdString() << "\n";
}

}  // namespace

SessionSettings sessionSettings(const Options& o) {
    SessionSettings s;
    s.dbPath = o.dbPath;
    s.user = o.user;
    s.language = o.language;
    s.company = o.company;
    return s;
}

void applyHostLanguage(int language) {
    // The plug-in applies the same language at DBSync on its side; this one serves the host also
    // without it, and leaves with the process.
    static ui::ProcessLanguage idioma;
    idioma.apply(language);
}

void bindPlugin(HostSession& session, PluginLoader& plugin) {
    session.writeSessionRows();
    plugin.dbSync(session.handle());
}

BoundHost::BoundHost(const Options& o)
    : dialogs(o.yes),
      session((requireDatabase(o.dbPath), sessionSettings(o))),
      plugin(PluginLoader::defaultPath()) {
    bindPlugin(session, plugin);
}

void requireDatabase(const std::string& path) {
    // A name the system cannot even look up is for openExistingDatabase to explain.
    std::error_code erro;
    if (!fs::exists(path, erro) && !erro)
        throw std::runtime_error("O banco de dados não existe: " + path +
                                 " (crie-o com: velta-host init --db " + path + " --demo)");
}

std::string remessasFolder(const std::string& dbPath) {
    return (fs::absolute(dbPath).parent_path() / "remessas").lexically_normal().string();
}

int runSql(const Options& o) {
    requireDatabase(o.dbPath);
    auto conn = server::openExistingDatabase(o.dbPath, o.user);
    db::Database database(kHostAlias);
    database.bindHandle(conn.get());
    // A raw tool needs no company (a database just created has none); one named is checked as
    // every command checks it.
    if (o.companyGiven)
        setSessionCompany(kHostAlias, o.user, o.company, o.dbPath);
    db::Query q(kHostAlias);
    q.setSqlText(o.statement);
    if (isQuery(o.statement)) {
        q.open();
        printRows(q, false, o);
    } else {
        long long n = q.execSql();
        if (o.json)
            std::cout << ArrayJSON({ObjetoJSON({{"LINHAS_AFETADAS", std::to_string(n)}})}) << "\n";
        else
            std::cout << n << " linha(s) afetada(s)\n";
    }
    return 0;
}

int runBatches(const Options& o) {
    LocalScreen local(o);
    TF_RemessaCustodiaCheque& f = local.screen.form;
    f.setOpcao(o.sent ? TF_RemessaCustodiaCheque::Enviados : TF_RemessaCustodiaCheque::Pendentes);
    if (!o.where.empty() || !o.order.empty()) {
        // The list's own filter, as its dialog applies it: the statement remembered at show, the
        // criterion tested on the database before the list is reopened.
        f.FormShow(&f);
        f.ULTIMO_CRITERIO_Filtro = QString::fromStdString(o.where);
        QStringList ordem;
        for (const QString& item :
             QString::fromStdString(o.order).split(QLatin1Char(','), Qt::SkipEmptyParts))
            ordem << item.trimmed();
        f.ULTIMO_ORDER_BY_Filtro = filtro::textoVirgulas(ordem);
        f.AplicaFiltro(QString());
    }
    if (o.json)
        printRows(f.Q_MainTable, true, o);
    else if (f.Q_MainTable.isEmpty())
        std::cout << (o.sent ? "Nenhum lote enviado.\n" : "Nenhum lote pendente.\n");
    else
        printBatchTable(f.Q_MainTable, batchColumns(o.sent));
    return 0;
}

int runRemessa(const Options& o) {
    BoundHost host(o);
    RemessaScreen screen(&host.plugin);
    TF_RemessaCustodiaCheque& f = screen.form;
    try {
        printSent(sendBatch(f, o.batch, o.outPath));
    } catch (const db::Abort&) {
        // A pending batch with checks is stopped this way only by the question, answered No.
        if (!o.yes && !f.ChequesComProblema().empty() && f.Q_MainTable.field("SITUACAO").asString() == "P")
            std::cerr << "velta-host: lote " << o.batch << " não enviado. Veja os cheques com: velta-host "
                      << "verificar --db " << o.dbPath << " --batch " << o.batch
                      << "; para enviar assim mesmo, use --yes.\n";
        throw;
    }
    return 0;
}

int runVerificar(const Options& o) {
    LocalScreen local(o);
    TF_RemessaCustodiaCheque& f = local.screen.form;
    chooseBatch(f, o.batch);
    const int cheques = checksOf(f);
    const auto& problemas = f.ChequesComProblema();
    if (problemas.empty()) {
        // The document or table holds the rows (none); the sentence goes to people on stderr.
        std::ostream& out = std::cerr;
        if (o.json)
            std::cout << ArrayJSON({}) << "\n";
        if (cheques == 0)
            out << "Lote " << o.batch << ": nenhum cheque a conferir.\n";
        else
            out << "Lote " << o.batch << ": todos os " << cheques << " cheque(s) são válidos.\n";
        return 0;
    }
    // The table alone on stdout, for scripts; the summary for people on stderr.
    if (o.json) {
        std::vector<std::string> linhas;
        for (const TF_RemessaCustodiaCheque::ChequeComProblema& p : problemas) {
            const QString motivo = QString::fromUtf8(p.motivo.data(), static_cast<qsizetype>(p.motivo.size()));
            // Text as stored; none (the engine keeps no empty text) is null.
            const auto texto = [](const std::string& t) {
                return ValorJSON(t.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(t)));
            };
            linhas.push_back(ObjetoJSON({{"ITEM", ValorJSON(static_cast<qint64>(p.item))},
                                         {"CMC7", texto(p.barra)},
                                         {"DOCUMENTO", texto(p.documento)},
                                         {"MOTIVO", ValorJSON(motivo)}}));
        }
        std::cout << ArrayJSON(linhas) << "\n";
    } else {
        std::cout << "ITEM\tCMC7\tDOCUMENTO\tMOTIVO\n";
        for (const TF_RemessaCustodiaCheque::ChequeComProblema& p : problemas)
            std::cout << p.item << '\t' << p.barra << '\t' << p.documento << '\t' << p.motivo << '\n';
    }
    std::cerr << "Lote " << o.batch << ": " << problemas.size() << " de " << cheques
              << " cheque(s) com problema.\n";
    return 1;
}

int runTour(const Options& o) {
    std::cout << "== Velta Financeiro: roteiro sem tela ==\n\n";
    if (HostSession::ensureDemoDatabase(o.dbPath, o.scale)) {
        std::cout << "Banco de demonstração criado em " << fs::absolute(o.dbPath).string() << "\n";
        writeDemoReturnFile(o.dbPath);
    } else {
        std::cout << "Banco de dados: " << fs::absolute(o.dbPath).string() << "\n";
    }
    std::cout << "O roteiro envia de verdade o primeiro lote pendente deste banco: cada execução deixa um "
                 "lote pendente a menos (apague o arquivo do banco para recomeçar).\n";

    BoundHost host(o);
    HostSession& session = host.session;
    PluginLoader& plugin = host.plugin;
    std::cout << "Plug-in carregado: " << plugin.path() << "\n"
              << "Usuário " << session.settings().user << ", empresa " << session.settings().company << " ("
              << session.companyName() << ")\n\n";

    RemessaScreen screen(&plugin);
    TF_RemessaCustodiaCheque& form = screen.form;
    form.setOpcao(TF_RemessaCustodiaCheque::Pendentes);
    std::cout << "Lotes de cheques em custódia pendentes:\n";
    if (form.Q_MainTable.isEmpty()) {
        std::cout << "  nenhum. Todos os lotes já foram enviados; para recomeçar, apague " << o.dbPath
                  << "\n";
        return 0;
    }
    printBatchTable(form.Q_MainTable, kTourColumns);

    // The first batch the bank would take as it is: one with checks that have problems would stop
    // at the question whether to send it anyway, run after run.
    // Batches of the session's company only: its return is imported on its own account.
    std::vector<long long> pendentes, comProblema;
    db::Query daEmpresa(kHostAlias);
    daEmpresa.setSqlText("SELECT ID_CUSTODIA_CHEQUE FROM VELTA_FIN.CUSTODIA_CHEQUE WHERE CODIGO_EMPRESA = :empresa");
    daEmpresa.param("empresa").setAsInteger(session.settings().company);
    daEmpresa.open();
    for (form.Q_MainTable.first(); !form.Q_MainTable.eof(); form.Q_MainTable.next()) {
        const db::Value lote = form.Q_MainTable.field("ID_CUSTODIA_CHEQUE").value();
        if (daEmpresa.locate("ID_CUSTODIA_CHEQUE", lote))
            pendentes.push_back(lote.asInt());
    }
    long long id = 0;
    for (long long candidato : pendentes) {
        if (!form.selectBatch(static_cast<int>(candidato)) || checksOf(form) == 0)
            continue;
        if (!form.ChequesComProblema().empty()) {
            comProblema.push_back(candidato);
            continue;
        }
        id = candidato;
        break;
    }
    for (long long l : comProblema)
        std::cout << "\nO lote " << l << " tem cheques que o banco recusaria e fica para depois (velta-host "
                  << "verificar --db " << o.dbPath << " --batch " << l << ").\n";
    if (id == 0) {
        std::cout << "\nNenhum lote pendente que o banco aceite como está. Para recomeçar com o banco de "
                     "demonstração, apague "
                  << o.dbPath << "\n";
        return 0;
    }
    form.selectBatch(static_cast<int>(id));
    const long long account = form.Q_MainTable.field("SEQUENCIAL_CONTA_CORRENTE").asInteger();
    const fs::path folder = remessasFolder(o.dbPath);
    fs::create_directories(folder);
    const std::string file = (folder / ("CUST" + std::to_string(id) + ".REM")).string();
    std::cout << "\nEnviando o lote " << id
              << " (Custódia de Cheques > Enviar Arquivo Cheques em Custódia)...\n";
    const TF_RemessaCustodiaCheque::Envio s = sendBatch(form, id, file);
    printSent(s);

    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    std::cout << lines.size() << " registro(s) de 250 caracteres (cabeçalho, " << s.cheques
              << " detalhe(s), trailer). Primeiras linhas, sem os brancos finais:\n";
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 3); ++i) {
        // The file is Windows-1252; the letters a remittance may hold read the same as Latin-1.
        QString text = QString::fromLatin1(lines[i].data(), static_cast<int>(lines[i].size()));
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        std::cout << "  " << text.toStdString() << "\n";
    }

    tourReturn(session, plugin, id, account, o.dbPath);

    std::cout << "\nPróximos passos:\n"
              << "  lotes enviados:     velta-host batches --db " << o.dbPath << " --sent\n"
              << "  enviar outro lote:  velta-host remessa --db " << o.dbPath << " --batch ID --out ARQUIVO\n"
              << "  conferir um lote:   velta-host verificar --db " << o.dbPath << " --batch ID\n"
              << "                      (o lote 4 do banco de demonstração tem cheques com problema)\n"
              << "  importar retorno:   velta-host retorno --db " << o.dbPath
              << " --account CONTA --file ARQUIVO\n"
              << "                      (o banco de demonstração traz " << retornosFolder(o.dbPath)
              << "/CUST2.RET,\n                      retorno do lote 2 na conta 1)\n"
              << "  janela principal:   velta-host gui --db " << o.dbPath << " (com tela)\n";
    return 0;
}

}  // namespace host
