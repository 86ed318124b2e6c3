#include "host/Library.h"

#include <utility>

#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "bordero/U_Bordero.h"
#include "common/U_Erro.h"
#include "common/U_Rotinas.h"
#include "custody/U_RemessaCustodiaChequeBradesco.h"
#include "custody/U_RetornoCustodiaChequeBradesco.h"
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "host/BorderoComando.h"
#include "host/LibrarySettings.h"
#include "host/U_Datamodule_Library.h"
#include "server/erp/Schema.h"
#include "server/erp/postgres/ServerDatabase.h"
#include "ui/Dialogs.h"
#include "ui/LibraryApplication.h"

namespace library {

ui::LibraryApplication* Application = nullptr;

namespace {

State g_state = State::NotLoaded;

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The error form needs the window system; without one yet it waits for DBSync, which makes it.
// The four search dialogs, reused by every lookup; the last one belongs to the application object.
void criaPesquisas() {
    if (F_PesquisaGlobal || !ui::LibraryApplication::hasWindowHandle())
        return;
    F_PesquisaGlobal = new TF_PesquisaGlobal();
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2();
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
    F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report();
    Application->own(F_PesquisaGlobal5Report);
}

void criaFormErro() {
    if (F_Erro || !ui::LibraryApplication::hasWindowHandle())
        return;
    F_Erro = new TF_Erro();
    Application->own(F_Erro);
}

void requireLoaded() {
    if (g_state == State::ShutDown)
        throw std::logic_error("A biblioteca já foi finalizada (LibExit)");
    if (g_state == State::NotLoaded || !DataModule_Library)
        throw std::logic_error("A biblioteca não foi inicializada");
}

}  // namespace

State state() {
    return g_state;
}

std::unique_ptr<db::Connection> OpenOwnConnection(const std::vector<std::string>& params) {
    const std::string server = db::paramValue(params, "SERVER NAME");
    const std::string user = db::paramValue(params, "USER NAME");
    // A server's address; its login and password are libpq's own (never in the parameter rows).
    if (db::paramValue(params, "DRIVER NAME") == "POSTGRESQL")
        return server::openServerDatabase(server);
    if (server.empty()) {
        // A refused settings file left the name empty: its reason is what the user must hear.
        host::readSettings();
        throw db::DatabaseError("ORA-12162: TNS:net service name is incorrectly specified", 12162);
    }
    // An unknown name must not create a new, empty database.
    std::error_code ec;
    if (server != ":memory:" && !std::filesystem::is_regular_file(server, ec))
        throw db::DatabaseError("ORA-12154: TNS:could not resolve the connect identifier specified", 12154);
    if (user.empty())
        throw db::DatabaseError("ORA-01017: invalid username/password; logon denied", 1017);
    return server == ":memory:" ? server::openDatabase(server, user)
                                : server::openExistingDatabase(server, user);
}

void StartUp() {
    if (g_state != State::NotLoaded)
        return;
    Application = new ui::LibraryApplication();
    db::Database::setConnectionFactory(&OpenOwnConnection);
    // The grid layer needs no start-up call of its own; the forms come first, the data module last.
    criaPesquisas();
    criaFormErro();
    DataModule_Library = new TDataModule_Library(Application);
    Application->setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    g_state = State::Loaded;
}

void DBSync(db::Connection* DBHandle) {
    requireLoaded();
    // The host may have had no window system at load: the error form needs one.
    Application->ensureWindowHandle();
    criaPesquisas();
    criaFormErro();
    Application->setExceptionHook([](std::exception_ptr error, QObject* sender) {
        if (!F_Erro)
            std::rethrow_exception(error);  // shown by the default box
        F_Erro->Translate(sender, error);
    });
    // Bound to the host's handle first, so that the session rows can be read on it.
    db::Database& database = DataModule_Library->Database1;
    database.closeDatasets();
    database.unbind();
    database.bindHandle(DBHandle);
    // A failure leaves Database1 bound to the handle with its previous parameters.
    const std::string session = DataModule_Library->LeParametrosSessao();
    // The rows become the parameter list; rebinding keeps the handle.
    database.unbind();
    database.setParams(splitLines(session));
    database.bindHandle(DBHandle);
    // The session's language from the rows (Portuguese when missing).
    DataModule_Library->siLangDispatcher_Main.setActiveLanguage(
        host::toIntDef(database.param("LANGUAGE"), 1));
    g_state = State::Bound;
}

std::function<db::DateTime()> RelogioLocal = [] { return db::DateTime::now(); };

void ex_bordero(bool Modal) {
    requireLoaded();
    auto* form = new TF_Bordero();
    Application->own(form);
    F_Bordero = form;
    // Freed on every way out of a modal call; a modeless register lives until unload.
    struct Libera {
        TF_Bordero* form;
        ~Libera() {
            if (!form)
                return;
            if (F_Bordero == form)
                F_Bordero = nullptr;
            delete form;
        }
    } libera{Modal ? form : nullptr};
    const db::DateTime servidor = DataHoraServidor();
    const db::DateTime local = RelogioLocal();
    if (!Modal) {
        form->Show();
        return;
    }
    if (bordero::RelogiosDiferentes(servidor.days, local.days)) {
        ui::Dialogs::instance().warning(QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    form->ShowModal();
}

void ex_bordero_comando(const plugin::BorderoPedido* Pedido, plugin::BorderoResposta* Resposta) {
    requireLoaded();
    if (!Pedido || !Resposta)
        throw std::invalid_argument("Pedido ou resposta da operação de borderô não informado");
    ExecutaComandoBordero(*Pedido, *Resposta);
}

void ex_remessa_custodia_cheque_bradesco(TF_RemessaCustodiaCheque** Form) {
    requireLoaded();
    if (!Form || !*Form)
        throw std::invalid_argument("Formulário de remessa de custódia de cheques não informado");
    GravaRemessaCustodia(**Form);
}

void ex_retorno_custodia_cheque_bradesco(TF_RetornoCustodiaChequeDetalhe** Form) {
    requireLoaded();
    if (!Form || !*Form)
        throw std::invalid_argument("Formulário de retorno de custódia de cheques não informado");
    LeRetornoCustodia(**Form);
}

void LibExit() {
    if (g_state == State::NotLoaded || g_state == State::ShutDown)
        return;
    // Each variable is cleared before its object goes, so nothing reaches a half-freed form.
    for (QWidget* pesquisa : std::initializer_list<QWidget*>{std::exchange(F_PesquisaGlobal, nullptr),
                                                             std::exchange(F_PesquisaGlobal2, nullptr),
                                                             std::exchange(F_PesquisaGlobal5, nullptr)})
        delete pesquisa;
    Application->setExceptionHook(nullptr);
    TF_Erro* erro = F_Erro;
    F_Erro = nullptr;
    delete erro;
    TDataModule_Library* module = DataModule_Library;
    DataModule_Library = nullptr;
    delete module;
    // The grid layer needs no shut-down call of its own.
    g_state = State::ShutDown;
}

void Unload() {
    if (g_state == State::NotLoaded)
        return;
    // The factory's code leaves with the library.
    db::Database::setConnectionFactory(nullptr);
    ui::LibraryApplication* app = Application;
    Application = nullptr;
    delete app;  // also DataModule_Library when LibExit was not called
    g_state = State::NotLoaded;
}

}  // namespace library
