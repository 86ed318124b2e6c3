#include "MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <filesystem>

#include "Commands.h"
#include "db/Abort.h"
#include "db/Query.h"
#include "hostforms/U_RemessaCustodiaCheque.h"
#include "hostforms/U_RetornoCustodiaCheque.h"
#include "hostforms/U_RetornoCustodiaChequeDetalhe.h"
#include "ui/Dialogs.h"

namespace host {

namespace {

QString languageName(int language) {
    switch (language) {
        case 2:
            return QStringLiteral("Español");
        case 3:
            return QStringLiteral("English");
        default:
            return QStringLiteral("Português");
    }
}

QLabel* valueLabel(const QString& text) {
    auto* l = new QLabel(text);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setWordWrap(true);
    return l;
}

}  // namespace

MainWindow::MainWindow(HostSession& session, PluginLoader* plugin, QWidget* parent)
    : QMainWindow(parent), session_(session), plugin_(plugin) {
    setObjectName(QStringLiteral("F_Principal"));
    setWindowTitle(QStringLiteral("Velta — Financeiro"));
    buildMenus();
    buildCentral();

    const auto& s = session_.settings();
    auto* banco = new QLabel(QStringLiteral("Banco de dados: %1")
                                 .arg(QDir::toNativeSeparators(
                                     QString::fromStdString(std::filesystem::absolute(s.dbPath).string()))));
    auto* usuario = new QLabel(QStringLiteral("Usuário: %1").arg(QString::fromStdString(s.user)));
    statusBar()->addWidget(banco, 1);
    statusBar()->addPermanentWidget(usuario);
    resize(900, 560);
}

MainWindow::~MainWindow() {
    delete remessa_;  // its queries go before the session's database does
    delete retorno_;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    QApplication::quit();
}

void MainWindow::buildMenus() {
    QMenu* financeiro = menuBar()->addMenu(QStringLiteral("&Financeiro"));
    Borderos1 = financeiro->addAction(QStringLiteral("Borderôs"));
    BorderosNaoModal1 = financeiro->addAction(QStringLiteral("Borderôs (janela independente)"));
    financeiro->addSeparator();
    QMenu* custodia = financeiro->addMenu(QStringLiteral("Custódia de Cheques"));
    EnviarArquivoChequesCustodia1 = custodia->addAction(QStringLiteral("Enviar Arquivo Cheques em Custódia"));
    ArquivoRetornoCustodiaCheque1 =
        custodia->addAction(QStringLiteral("Arquivo de Retorno de Custódia de Cheque"));
    financeiro->addSeparator();
    Sair1 = financeiro->addAction(QStringLiteral("Sair"));
    Sair1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));

    QMenu* opcoes = menuBar()->addMenu(QStringLiteral("&Opções"));
    QMenu* idioma = opcoes->addMenu(QStringLiteral("Idioma do plug-in"));
    idiomas_ = new QActionGroup(this);
    for (int language = 1; language <= 3; ++language) {
        QAction* a = idioma->addAction(languageName(language));
        a->setCheckable(true);
        a->setChecked(language == session_.settings().language);
        idiomas_->addAction(a);
        connect(a, &QAction::triggered, this, [this, language] { IdiomaClick(language); });
    }

    connect(Borderos1, &QAction::triggered, this, [this] { Borderos1Click(true); });
    connect(BorderosNaoModal1, &QAction::triggered, this, [this] { Borderos1Click(false); });
    connect(EnviarArquivoChequesCustodia1, &QAction::triggered, this,
            [this] { EnviarArquivoChequesCustodia1Click(); });
    connect(ArquivoRetornoCustodiaCheque1, &QAction::triggered, this,
            [this] { ArquivoRetornoCustodiaCheque1Click(); });
    connect(Sair1, &QAction::triggered, this, &QWidget::close);

    if (!plugin_) {
        // Without the library only the host's own lists are of use.
        for (QAction* a : {Borderos1, BorderosNaoModal1})
            a->setEnabled(false);
        idioma->setEnabled(false);
    }
}

void MainWindow::buildCentral() {
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(32, 24, 32, 24);

    auto* titulo = new QLabel(QStringLiteral("Velta Financeiro"));
    QFont f = titulo->font();
    f.setPointSizeF(f.pointSizeF() * 1.8);
    f.setBold(true);
    titulo->setFont(f);
    layout->addWidget(titulo);
    layout->addWidget(
        new QLabel(QStringLiteral("Borderôs de títulos a receber e arquivos de custódia de cheques")));

    auto* linha = new QFrame;
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    layout->addWidget(linha);

    const auto& s = session_.settings();
    auto* dados = new QFormLayout;
    dados->setLabelAlignment(Qt::AlignRight);
    const QString empresa = QString::fromStdString(session_.companyName());
    dados->addRow(QStringLiteral("Empresa:"),
                  valueLabel(QStringLiteral("%1 — %2").arg(s.company).arg(empresa)));
    dados->addRow(QStringLiteral("Usuário:"), valueLabel(QString::fromStdString(s.user)));
    dados->addRow(QStringLiteral("Banco de dados:"),
                  valueLabel(QDir::toNativeSeparators(
                      QString::fromStdString(std::filesystem::absolute(s.dbPath).string()))));
    dados->addRow(QStringLiteral("Plug-in:"),
                  valueLabel(plugin_ ? QDir::toNativeSeparators(QString::fromStdString(plugin_->path()))
                                     : QStringLiteral("não carregado")));
    lblIdioma_ = valueLabel(languageName(s.language));
    dados->addRow(QStringLiteral("Idioma do plug-in:"), lblIdioma_);
    lblPendentes_ = valueLabel(QString());
    dados->addRow(QStringLiteral("Custódia de cheques:"), lblPendentes_);
    layout->addLayout(dados);

    auto* atalhos = new QHBoxLayout;
    auto* bBordero = new QPushButton(QStringLiteral("Borderôs"));
    auto* bRemessa = new QPushButton(QStringLiteral("Enviar Arquivo Cheques em Custódia"));
    auto* bRetorno = new QPushButton(QStringLiteral("Arquivo de Retorno de Custódia de Cheque"));
    bBordero->setEnabled(plugin_ != nullptr);
    connect(bBordero, &QPushButton::clicked, this, [this] { Borderos1Click(false); });
    connect(bRemessa, &QPushButton::clicked, this, [this] { EnviarArquivoChequesCustodia1Click(); });
    connect(bRetorno, &QPushButton::clicked, this, [this] { ArquivoRetornoCustodiaCheque1Click(); });
    atalhos->addWidget(bBordero);
    atalhos->addWidget(bRemessa);
    atalhos->addWidget(bRetorno);
    atalhos->addStretch();
    layout->addSpacing(12);
    layout->addLayout(atalhos);
    layout->addStretch();
    setCentralWidget(central);
    refreshSummary();
}

void MainWindow::refreshSummary() {
    handled([this] {
        db::Query q(kHostAlias);
        q.setSqlText(
            "SELECT SUM(CASE WHEN SITUACAO = 'P' THEN 1 ELSE 0 END) PENDENTES, "
            "SUM(CASE WHEN SITUACAO = 'E' THEN 1 ELSE 0 END) ENVIADOS FROM VELTA_FIN.CUSTODIA_CHEQUE");
        q.open();
        lblPendentes_->setText(QStringLiteral("%1 lote(s) pendente(s), %2 enviado(s)")
                                   .arg(q.field("PENDENTES").asInteger())
                                   .arg(q.field("ENVIADOS").asInteger()));
    });
}

void MainWindow::handled(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const db::Abort&) {
    } catch (const std::exception& e) {
        ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
    } catch (...) {
        ui::Dialogs::instance().error(QStringLiteral("Erro desconhecido."));
    }
}

void MainWindow::Borderos1Click(bool modal) {
    handled([this, modal] {
        if (!plugin_)
            throw PluginError("O plug-in não foi carregado.");
        plugin_->exBordero(modal);
    });
}

TF_RemessaCustodiaCheque* MainWindow::remessaScreen() {
    if (!remessa_) {
        remessa_ = new TF_RemessaCustodiaCheque(kHostAlias, this);
        connectExports(*remessa_, plugin_);
        // The save dialog starts in remessas/ beside the database.
        const std::string pasta = remessasFolder(session_.settings().dbPath);
        std::error_code ec;
        std::filesystem::create_directories(pasta, ec);
        remessa_->SaveDialog1.setFileName(
            QDir(QString::fromStdString(pasta)).filePath(QStringLiteral("CC.REM")));
        connect(remessa_, &QDialog::finished, this, [this] { refreshSummary(); });
    }
    return remessa_;
}

void MainWindow::EnviarArquivoChequesCustodia1Click() {
    handled([this] {
        TF_RemessaCustodiaCheque* f = remessaScreen();
        f->AbreLotes();
        f->show();
        f->raise();
        f->activateWindow();
    });
}

TF_RetornoCustodiaCheque* MainWindow::retornoScreen() {
    if (!retorno_) {
        retorno_ = new TF_RetornoCustodiaCheque(kHostAlias, this);
        connectExports(*retorno_, plugin_);
        retorno_->setEmpresa(session_.settings().company);
        // The open dialog starts in retornos/ beside the database, where the bank's files are put.
        retorno_->F_RetornoCustodiaChequeDetalhe->PastaRetornos =
            QString::fromStdString(retornosFolder(session_.settings().dbPath));
        connect(retorno_, &QDialog::finished, this, [this] { refreshSummary(); });
    }
    return retorno_;
}

void MainWindow::ArquivoRetornoCustodiaCheque1Click() {
    handled([this] {
        TF_RetornoCustodiaCheque* f = retornoScreen();
        f->AbreRetornos();
        f->show();
        f->raise();
        f->activateWindow();
    });
}

void MainWindow::IdiomaClick(int language) {
    const int previous = session_.settings().language;
    handled([this, language, previous] {
        if (!plugin_ || language == previous)
            return;
        // The library reads the language at DBSync, so the rows are written again and it rebinds.
        session_.setLanguage(language);
        try {
            bindPlugin(session_, *plugin_);
        } catch (...) {
            session_.setLanguage(previous);
            throw;
        }
    });
    const int now = session_.settings().language;
    idiomas_->actions().at(now - 1)->setChecked(true);
    lblIdioma_->setText(languageName(now));
}

}  // namespace host
