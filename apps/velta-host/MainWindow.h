// The host's main window "Velta — Financeiro": menus that call the plug-in's exports and open the
// host's custody screens, and a status bar naming the database and the user.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "HostSession.h"
#include "PluginLoader.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class TF_RemessaCustodiaCheque;
class TF_RetornoCustodiaCheque;

namespace host {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // plugin may be null when it failed to load: its menu items are then disabled.
    MainWindow(HostSession& session, PluginLoader* plugin, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Menu actions, reachable for scripted runs.
    QAction* Borderos1;
    QAction* BorderosNaoModal1;
    QAction* EnviarArquivoChequesCustodia1;
    QAction* ArquivoRetornoCustodiaCheque1;
    QAction* Sair1;
    QMenu* Idioma1;  // the three languages, for the host and the plug-in alike

    // The remittance screen, created on first use.
    TF_RemessaCustodiaCheque* remessaScreen();
    // The return register, created on first use, listing the session company's returns.
    TF_RetornoCustodiaCheque* retornoScreen();

    // Chooses the session's language (1 to 3) as the language menu does.
    void IdiomaClick(int language);

protected:
    // Closing the main window ends the program, also with modeless library windows still open.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void buildCentral();
    void Borderos1Click(bool modal);
    void EnviarArquivoChequesCustodia1Click();
    void ArquivoRetornoCustodiaCheque1Click();
    void refreshSummary();
    void mostraPendentes();
    // Captions in the active language: the registered ones and those with values in them.
    void Traduz();
    void legenda(std::function<void(const QString&)> aplica, const char* texto);
    // Runs a menu handler: errors go to a message box, the silent abort is dropped.
    void handled(const std::function<void()>& fn);

    HostSession& session_;
    PluginLoader* plugin_;
    QPointer<TF_RemessaCustodiaCheque> remessa_;
    QPointer<TF_RetornoCustodiaCheque> retorno_;
    QLabel* lblPendentes_ = nullptr;
    QLabel* lblPlugin_ = nullptr;
    QLabel* lblBanco_ = nullptr;
    QLabel* lblUsuario_ = nullptr;
    long long pendentes_ = -1;
    long long enviados_ = 0;
    std::vector<std::pair<std::function<void(const QString&)>, const char*>> legendas_;
    QLabel* lblIdioma_ = nullptr;
    QActionGroup* idiomas_ = nullptr;
};

}  // namespace host
