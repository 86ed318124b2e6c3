/*
 * Opens the host's main window and either runs it until the user leaves or walks it through a
 * fixed series of screens, saving each as an image. The runner prepares the database, the session
 * and the plug-in in that order, and a plug-in that fails to load leaves the window with a null
 * loader. The image run drives the real forms by clicking their buttons. A modal form blocks the
 * click that opened it, so a timer is armed first: its callback runs inside the modal's own event
 * loop, saves the image and closes the form so that the click can return.
 */
#include "Gui.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTabWidget>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

#include "Commands.h"
#include "HostSession.h"
#include "MainWindow.h"
#include "PluginLoader.h"
#include "framework/C_FiltroGlobal.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "hostforms/U_RemessaCustodiaCheque.h"
#include "hostforms/U_RetornoCustodiaCheque.h"
#include "hostforms/U_RetornoCustodiaChequeDetalhe.h"
#include "ui/Dialogs.h"
#include "ui/EsperaConsulta.h"
#include "ui/ReportPreview.h"

namespace host {

namespace {

// Runs a nested event loop for ms milliseconds, so that pending paint and layout events are
// handled before a grab. A plain sleep would hold those events back. Other timers that fall due in
// the meantime also fire here.
void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Renders the widget into a pixmap and writes it in the format given by the suffix of name, here
// .png. A failed write throws, so a caller inside a timer callback has to catch it there.
void save(QWidget* w, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    if (!w->grab().save(path))
        throw std::runtime_error("Não foi possível gravar " + path.toStdString());
    std::cout << "Imagem gravada em " << path.toStdString() << "\n";
}

// Grabs the modal form a click opens, after prepare ran on it, then closes it.
void grabModal(QAbstractButton* button, const QDir& folder, const QString& name,
               const std::function<void()>& prepare = {}, const std::function<void()>& before_close = {}) {
    // Armed before the click, because click() does not return while the modal form runs. The
    // folder is held by reference and must outlive the timer; the name and both callbacks are
    // copied.
    QTimer::singleShot(600, button, [&folder, name, prepare, before_close] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // An exception must not travel out through Qt's event loop. Catching it here also lets
            // the close below run, without which the click would stay blocked.
            try {
                if (prepare)
                    prepare();
                settle(200);
                save(modal, folder, name);
                if (before_close)
                    before_close();
            } catch (const std::exception& e) {
                std::cerr << "velta-host: " << e.what() << "\n";
            }
            modal->close();
        }
    });
    button->click();
}

// The first page of the listing a print button previews, as printed; then the preview closes.
void grabListing(QAbstractButton* print, const QDir& folder, const QString& name) {
    // Same order as in grabModal: timer first, then the blocking click. The page image comes from
    // the preview itself, not from a grab of its window, and a failed write is only reported so
    // that the preview still closes.
    QTimer::singleShot(600, print, [&folder, name] {
        auto* preview = dynamic_cast<ui::ReportPreview*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        const QString path = folder.filePath(name);
        if (preview->currentImage().save(path))
            std::cout << "Imagem gravada em " << path.toStdString() << "\n";
        else
            std::cerr << "velta-host: Não foi possível gravar " << path.toStdString() << "\n";
        preview->close();
    });
    print->click();
}

// The return register, a stored return's checks, and a new return ready to be processed (not
// processed: the images change nothing in the database).
void retornoShots(MainWindow& w, const QDir& folder, const std::string& dbPath) {
    TF_RetornoCustodiaCheque* r = w.retornoScreen();
    r->setEmpresa(0);
    r->show();
    settle(400);
    save(r, folder, QStringLiteral("retorno.png"));
    TF_RetornoCustodiaChequeDetalhe* d = r->F_RetornoCustodiaChequeDetalhe;
    // The detail image is taken only when return 1 could be selected in the register.
    if (r->selectReturn(1))
        grabModal(r->B_Consultar, folder, QStringLiteral("retorno-consulta.png"));
    // The same folder and name that writeDemoReturnFile uses. The path is only typed into the new
    // return's field here; the file is not read.
    const std::string file = retornosFolder(dbPath) + "/CUST2.RET";
    grabModal(
        r->B_Novo, folder, QStringLiteral("retorno-novo.png"),
        [d, file] {
            d->MainTable->field("SEQUENCIAL_CONTA_CORRENTE").setAsInteger(1);
            d->MainTable->field("NOME_ARQUIVO").setAsString(file);
        },
        [d] { d->MainTable->cancel(); });  // the new return goes without the question
    r->close();
}

// The filter dialog's two pages over the sent batches, then the list filtered and ordered by it.
void filtroShots(TF_RemessaCustodiaCheque* f, const QDir& folder) {
    // The first callback fills the criterion page before its image; the second runs after that
    // image and turns to the order page for its own. Neither is handed the dialog, so each looks
    // up the active modal widget again.
    grabModal(
        f->B_Filtro, folder, QStringLiteral("filtro-criterio.png"),
        [] {
            auto* d = dynamic_cast<TF_FiltroGlobal*>(QApplication::activeModalWidget());
            if (!d)
                return;
            const auto itens = d->ListFieldWhere->findItems(QStringLiteral("VALOR_TOTAL"), Qt::MatchExactly);
            if (!itens.isEmpty())
                d->ListFieldWhere->setCurrentItem(itens.first());
            d->MemoWhere->setPlainText(QStringLiteral(" \"VALOR_TOTAL\" > 100"));
        },
        [&folder] {
            auto* d = dynamic_cast<TF_FiltroGlobal*>(QApplication::activeModalWidget());
            if (!d)
                return;
            d->PageControl1->setCurrentIndex(1);
            d->setOrdemTexto(QStringLiteral("\"DATA desc\""));
            settle(200);
            save(d, folder, QStringLiteral("filtro-classificacao.png"));
        });
    // The dialog was closed, not confirmed, so the same criterion and order are set on the form
    // directly before the list is filtered.
    f->ULTIMO_CRITERIO_Filtro = QStringLiteral("\"VALOR_TOTAL\" > 100");
    f->ULTIMO_ORDER_BY_Filtro = QStringLiteral("\"DATA desc\"");
    f->AplicaFiltro(QString());
    settle(400);
    save(f, folder, QStringLiteral("remessa-filtrada.png"));
}

// The four lookup dialogs the library created at load, over demo rows, as a lookup shows them.
void pesquisaShots(const QDir& folder) {
    // These dialogs are shown without a modal loop, so show() returns at once and the image can be
    // taken in a straight line, with no timer.
    auto mostra = [&folder](QWidget* d, const QString& nome) {
        d->show();
        settle(300);
        save(d, folder, nome);
        d->hide();
    };
    const std::string bancos = "SELECT CODIGO_BANCO \"Código\", NOME \"Nome\" FROM VELTA_FIN.BANCO";
    // Each global lookup is tested for null, and its image is skipped when the dialog does not
    // exist. Each query is closed after its image.
    if (F_PesquisaGlobal) {
        F_PesquisaGlobal->Query.setSql({bancos, " WHERE UPPER(NOME) like :wordsearch "});
        F_PesquisaGlobal->WordSearch = true;
        F_PesquisaGlobal->Prepara();
        mostra(F_PesquisaGlobal, QStringLiteral("pesquisa-1.png"));
        F_PesquisaGlobal->Query.close();
    }
    if (F_PesquisaGlobal2) {
        F_PesquisaGlobal2->Prepara(bancos, 2, 1, pgWordSearch);
        mostra(F_PesquisaGlobal2, QStringLiteral("pesquisa-2.png"));
        F_PesquisaGlobal2->Query.close();
    }
    if (F_PesquisaGlobal5) {
        F_PesquisaGlobal5->Prepara(
            "SELECT T.SEQUENCIAL_TITULO_RECEBER \"Título\", T.NUMERO_TITULO \"Número\", T.VALOR \"Valor\" "
            "FROM VELTA_FIN.TITULO_RECEBER T",
            2, 1, pgWordSearch, QStringLiteral("Título"));
        mostra(F_PesquisaGlobal5, QStringLiteral("pesquisa-5.png"));
        F_PesquisaGlobal5->Query.close();
    }
    if (F_PesquisaGlobal5Report) {
        TF_PesquisaGlobal5Report& r = *F_PesquisaGlobal5Report;
        // The DECODE yields ATIVO 0 for bank 1 and 1 for the others, so the demo rows include an
        // inactive one for the checkbox set below.
        r.parametrosPesquisa.Sql =
            "SELECT 0 SEL, CODIGO_BANCO \"Código\", NOME \"Nome\", "
            "DECODE(CODIGO_BANCO, 1, 0, 1) ATIVO FROM VELTA_FIN.BANCO";
        r.parametrosPesquisa.utilizaMultiplasSelecao = true;
        r.Word_Search->clear();
        r.Prepara();
        r.chkInativos->setChecked(true);
        r.Marca(1);
        mostra(&r, QStringLiteral("pesquisa-5report.png"));
        r.LimpaParametros();
        r.Query.close();
    }
}

// The screens a user meets first, as images: main window, remittance screen with each list.
int screenshots(MainWindow& w, const std::string& dir, const std::string& dbPath) {
    QDir folder(QString::fromStdString(dir));
    // mkpath(".") creates the folder itself with its missing parents, and succeeds when it already
    // exists.
    if (!folder.mkpath(QStringLiteral(".")))
        throw std::runtime_error("Não foi possível criar a pasta " + dir);
    settle(400);
    save(&w, folder, QStringLiteral("main.png"));
    TF_RemessaCustodiaCheque* f = w.remessaScreen();
    f->AbreLotes();
    f->show();
    settle(400);
    save(f, folder, QStringLiteral("remessa-pendentes.png"));
    // The demo's batch 4 carries checks the bank would refuse.
    if (f->selectBatch(4)) {
        settle(400);
        save(f, folder, QStringLiteral("remessa-problemas.png"));
    }
    f->RB_Enviados->click();
    settle(400);
    save(f, folder, QStringLiteral("remessa-enviados.png"));
    grabListing(f->B_Print, folder, QStringLiteral("listagem-remessa.png"));
    filtroShots(f, folder);
    f->close();
    retornoShots(w, folder, dbPath);
    pesquisaShots(folder);
    // Skipped when the menu item is disabled. Otherwise three levels of modal windows follow, each
    // handled by a timer armed before the call that opens it, and closed from the innermost
    // outwards.
    if (w.Borderos1->isEnabled()) {
        // The modal register (or the box that refuses it) runs its own loop: grab it from there.
        QTimer::singleShot(600, &w, [&folder] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            try {
                save(modal, folder, QStringLiteral("bordero-modal.png"));
            } catch (const std::exception& e) {
                std::cerr << "velta-host: " << e.what() << "\n";
            }
            // The listing's preview has closed by the time this call returns, so the register is
            // the active modal again when the detail is opened below.
            if (auto* imprime = modal->findChild<QAbstractButton*>(QStringLiteral("B_Print")))
                grabListing(imprime, folder, QStringLiteral("listagem-bordero.png"));
            // The first bordero's detail: opened from the register, grabbed from its own loop.
            if (auto* altera = modal->findChild<QAbstractButton*>(QStringLiteral("B_Altera"))) {
                QTimer::singleShot(600, modal, [&folder, modal] {
                    QWidget* detalhe = QApplication::activeModalWidget();
                    // When no detail opened, the active modal is still the register itself, which
                    // must not be saved or hidden as the detail.
                    if (!detalhe || detalhe == modal)
                        return;
                    try {
                        save(detalhe, folder, QStringLiteral("bordero-detalhe.png"));
                        // Its other pages, as a user turns to them.
                        if (auto* paginas = detalhe->findChild<QTabWidget*>(QStringLiteral("PageControl1"))) {
                            // Page 0 was already saved as bordero-detalhe.png, so its name is
                            // empty and the loop starts at 1. The bound of 3 is the length of this
                            // array, even if the form has more pages.
                            const QString nomes[] = {QString(), QStringLiteral("bordero-detalhe-titulos.png"),
                                                     QStringLiteral("bordero-detalhe-liberacao.png")};
                            for (int i = 1; i < paginas->count() && i < 3; ++i) {
                                paginas->setCurrentIndex(i);
                                settle(200);
                                save(detalhe, folder, nomes[i]);
                            }
                        }
                    } catch (const std::exception& e) {
                        std::cerr << "velta-host: " << e.what() << "\n";
                    }
                    detalhe->hide();  // leaves without the question about changes
                });
                altera->click();
            }
            modal->close();
        });
        // Blocks until the callback above closes the register.
        w.Borderos1->trigger();
    }
    return 0;
}

}  // namespace

// Locals are destroyed in reverse order: the window goes first, then the plug-in, then the
// session, so the window never outlives what it points to. Keep this order of declaration.
int runGui(const Options& o) {
    const ui::EsperaDasTelas espera;  // the host's own screens too, with or without the plug-in
    // Must come before the session, which opens this database. The bank's return file is written
    // only when the demo database was created in this run.
    if (o.server.empty() && HostSession::ensureDemoDatabase(o.dbPath, o.scale)) {
        std::cout << "Banco de demonstração criado em " << std::filesystem::absolute(o.dbPath).string()
                  << "\n";
        writeDemoReturnFile(o.dbPath);
    }
    HostSession session(sessionSettings(o));
    std::unique_ptr<PluginLoader> plugin;
    QString loadError;
    try {
        // Loading and binding share one try block: if binding fails after a successful load, the
        // loader is dropped too and the window gets a null pointer.
        plugin = std::make_unique<PluginLoader>(PluginLoader::defaultPath());
        bindPlugin(session, *plugin);
    } catch (const std::exception& e) {
        // The host's own screens still work; the library's items are disabled.
        plugin.reset();
        loadError = QString::fromUtf8(e.what());
    }
    MainWindow w(session, plugin.get());
    w.show();
    if (!loadError.isEmpty()) {
        // The zero timer delays the message box until the event loop runs, over a visible window.
        // In an image run a box would wait for a user, so the text goes to stderr.
        if (o.screenshotDir.empty())
            QTimer::singleShot(0, &w, [loadError] { ui::Dialogs::instance().error(loadError); });
        else
            std::cerr << "velta-host: " << loadError.toStdString() << "\n";
    }
    if (!o.screenshotDir.empty())
        return screenshots(w, o.screenshotDir, o.dbPath);
    return QApplication::exec();
}

}  // namespace host
