// The plug-in driven as the host drives it: dlopen, the five exports by name, LibExit, dlclose.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "db/Database.h"
#include "db/DatabaseError.h"
#include "hostforms/PluginExports.h"
#include "hostforms/U_RemessaCustodiaCheque.h"
#include "hostforms/U_RetornoCustodiaCheque.h"
#include "hostforms/U_RetornoCustodiaChequeDetalhe.h"
#include "server/demo/DemoData.h"
#include "server/erp/Schema.h"
#include "ui/LibraryApplication.h"

namespace {

std::string errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

TEST(Exports, HostLoadsBindsCallsAndUnloadsThePlugin) {
    ASSERT_EQ(db::Database::find("Data_Base"), nullptr);
    void* module = dlopen(VELTA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto dbSync = reinterpret_cast<plugin::DBSyncFn>(dlsym(module, plugin::kDBSync));
    auto exBordero = reinterpret_cast<plugin::ExBorderoFn>(dlsym(module, plugin::kExBordero));
    auto exRemessa = reinterpret_cast<plugin::ExRemessaFn>(dlsym(module, plugin::kExRemessa));
    auto exRetorno = reinterpret_cast<plugin::ExRetornoFn>(dlsym(module, plugin::kExRetorno));
    auto libExit = reinterpret_cast<plugin::LibExitFn>(dlsym(module, plugin::kLibExit));
    auto exComando = reinterpret_cast<plugin::ExBorderoComandoFn>(dlsym(module, plugin::kExBorderoComando));
    ASSERT_TRUE(dbSync && exBordero && exRemessa && exRetorno && libExit && exComando);

    // Loading started the library without touching any database.
    db::Database* session = db::Database::find("Data_Base");
    ASSERT_NE(session, nullptr);
    EXPECT_FALSE(session->connected());
    EXPECT_NE(ui::LibraryApplication::instance(), nullptr);

    auto conn = server::openDatabase(":memory:");
    server::fillDemoData(*conn);
    db::Database hostDatabase("Velta_Host");
    hostDatabase.bindHandle(conn.get());
    conn->exec("INSERT INTO VELTA.VELTA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANGUAGE', '3', 1)");

    dbSync(nullptr, conn.get(), nullptr);
    EXPECT_EQ(&session->connection(), conn.get());
    EXPECT_EQ(session->params(), std::vector<std::string>{"LANGUAGE=3"});
    EXPECT_EQ(conn->scalar("SELECT COUNT(1) FROM VELTA.VELTA_SESSION").asInt(), 0);
    EXPECT_EQ(QCoreApplication::translate("TF_RemessaCustodiaCheque", "Data"), QStringLiteral("Date"));

    // Only the low byte says modal: 0x100 opens the register modeless, and the call returns.
    exBordero(nullptr, 0x100, nullptr);
    bool registro = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        registro = registro || (w->objectName() == QLatin1String("F_Bordero") && w->isVisible());
    EXPECT_TRUE(registro);

    // The scripting export drives the register hidden and answers with what it shows.
    plugin::BorderoPedido pedido{"list", {{"all", ""}}};
    plugin::BorderoResposta resposta;
    exComando(&pedido, &resposta, nullptr);
    EXPECT_EQ(resposta.estado, 0);
    ASSERT_EQ(resposta.tabelas.size(), 1u);
    EXPECT_EQ(resposta.tabelas[0].linhas.size(), 7u);

    // Errors cross back to the host as exceptions.
    EXPECT_EQ(errorOf([&] { exComando(nullptr, nullptr, nullptr); }),
              "Pedido ou resposta da operação de borderô não informado");
    EXPECT_EQ(errorOf([&] { exRetorno(nullptr, nullptr, nullptr); }),
              "Formulário de retorno de custódia de cheques não informado");

    // The remittance screen sends a pending batch through the export.
    const db::Value batch = conn->scalar(
        "SELECT MIN(C.ID_CUSTODIA_CHEQUE) FROM VELTA_FIN.CUSTODIA_CHEQUE C WHERE C.SITUACAO = 'P' AND EXISTS "
        "(SELECT 1 FROM VELTA_FIN.CUSTODIA_CHEQUE_ITEM I WHERE I.ID_CUSTODIA_CHEQUE = C.ID_CUSTODIA_CHEQUE)");
    ASSERT_FALSE(batch.isNull());
    const long long checks = conn->scalar(
                                     "SELECT COUNT(1) FROM VELTA_FIN.CUSTODIA_CHEQUE_ITEM WHERE "
                                     "ID_CUSTODIA_CHEQUE = :1",
                                     {batch})
                                 .asInt();
    QTemporaryDir dir;
    {
        TF_RemessaCustodiaCheque form;
        form.exportRemessa = [&](TF_RemessaCustodiaCheque** f) { exRemessa(f, nullptr, nullptr); };
        ASSERT_TRUE(form.selectBatch(static_cast<int>(batch.asInt())));
        form.Enviar(dir.filePath(QStringLiteral("CC010101.REM")));
    }
    QFile file(dir.filePath(QStringLiteral("CC010101.REM")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.size(), (checks + 2) * 252) << "header, one detail per check, trailer";
    EXPECT_TRUE(bytes.startsWith('0'));
    EXPECT_EQ(
        conn->scalar("SELECT SITUACAO FROM VELTA_FIN.CUSTODIA_CHEQUE WHERE ID_CUSTODIA_CHEQUE = :1", {batch})
            .asString(),
        "E");

    // The return screen imports the bank's answer to sent batch 2 through the other export.
    const QString retornoPath = dir.filePath(QStringLiteral("CR111201.RET"));
    {
        QFile ret(retornoPath);
        ASSERT_TRUE(ret.open(QIODevice::WriteOnly));
        const std::string bytes = server::demoReturnFile(*conn, 2);
        ret.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    std::int64_t retorno = 0;
    {
        TF_RetornoCustodiaCheque form;
        form.setExportRetorno([&](TF_RetornoCustodiaChequeDetalhe** f) { exRetorno(f, nullptr, nullptr); });
        retorno = form.ImportaArquivo(1, retornoPath);
        EXPECT_EQ(form.F_RetornoCustodiaChequeDetalhe->ItensConfirmados(), 6);
    }
    EXPECT_EQ(conn->scalar("SELECT COUNT(1) FROM VELTA_FIN.CUSTODIA_CHEQUE_RETORNO_ITEM RI INNER JOIN "
                           "VELTA_FIN.CUSTODIA_CHEQUE_ITEM CI ON CI.ID_CUSTODIA_CHEQUE_ITEM = "
                           "RI.ID_CUSTODIA_CHEQUE_ITEM WHERE RI.ID_CUSTODIA_CHEQUE_RETORNO = :1 AND "
                           "CI.ID_CUSTODIA_CHEQUE = 2 AND CI.RETORNO = 'O'",
                           {retorno})
                  .asInt(),
              6)
        << "every check of batch 2 confirmed";

    libExit(nullptr, nullptr, nullptr);
    EXPECT_EQ(db::Database::find("Data_Base"), nullptr);
    EXPECT_EQ(QCoreApplication::translate("TF_RemessaCustodiaCheque", "Data"), QStringLiteral("Data"));
    EXPECT_NE(errorOf([&] { dbSync(nullptr, conn.get(), nullptr); }), "");

    ASSERT_EQ(dlclose(module), 0);
    EXPECT_EQ(dlopen(VELTA_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module stayed loaded";
    EXPECT_EQ(ui::LibraryApplication::instance(), nullptr);
    // Nothing of the module's code is left to call: opening a connection fails cleanly.
    db::Database orphan("Orfao");
    EXPECT_THROW(orphan.connection(), db::DatabaseError);
    // The host's connection is still its own.
    EXPECT_EQ(conn->scalar("SELECT COUNT(1) FROM DUAL").asInt(), 1);
}

// A host with no application object of its own: the plug-in makes one, and loading, binding, LibExit
// and unloading end cleanly, whether the host unloads the plug-in or leaves it to the process's end.
TEST(Exports, AHostWithoutAnApplicationEndsCleanly) {
    for (const QStringList& args : {QStringList{QStringLiteral(VELTA_PLUGIN_PATH)},
                                    QStringList{QStringLiteral(VELTA_PLUGIN_PATH), QStringLiteral("fica")}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess host;
        host.start(QStringLiteral(VELTA_SEM_APLICACAO_PATH), args);
        ASSERT_TRUE(host.waitForFinished(120000));
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << "crashed";
        EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    }
}

}  // namespace
