#include "MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QEvent>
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
    buildMenus();
    buildCentral();

    lblBanco_ = new QLabel;
    lblUsuario_ = new QLabel;
    statusBar()->addWidget(lblBanco_, 1);
    statusBar()->addPermanentWidget(lblUsuario_);
    resize(900, 560);
    Traduz();
}

void MainWindow::legenda(std::function<void(const QString&)> aplica, const char* texto) {
    legendas_.push_back({std::move(aplica), texto});
}

void MainWindow::Traduz() {
    const auto& banco = session_.settings();
    // Which database a clerk works on shows in the title, where every window lists it.
    setWindowTitle(banco.server.empty() ? tr("Velta — Financeiro")
                                        : tr("Velta — Financeiro — servidor %1")
                                              .arg(QString::fromStdString(session_.serverDatabase())));
    for (const auto& [aplica, texto] : legendas_)
        aplica(tr(texto));
    const auto& s = session_.settings();
    const QString nomeBanco = s.server.empty()
                                  ? QDir::toNativeSeparators(QString::fromStdString(session_.databaseLabel()))
                                  : QString::fromStdString(session_.databaseLabel());
    lblBanco_->setText(tr("Banco de dados: %1").arg(nomeBanco));
    lblUsuario_->setText(tr("Usuário: %1").arg(QString::fromStdString(s.user)));
    lblPlugin_->setText(plugin_ ? QDir::toNativeSeparators(QString::fromStdString(plugin_->path()))
                                : tr("não carregado"));
    mostraPendentes();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && lblBanco_)
        Traduz();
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
    auto menu = [this](QMenu* pai, const char* texto) {
        QMenu* m = pai ? pai->addMenu(QString()) : menuBar()->addMenu(QString());
        legenda([m](const QString& t) { m->setTitle(t); }, texto);
        return m;
    };
    auto item = [this](QMenu* pai, const char* texto) {
        QAction* a = pai->addAction(QString());
        legenda([a](const QString& t) { a->setText(t); }, texto);
        return a;
    };
    QMenu* financeiro = menu(nullptr, QT_TR_NOOP("&Financeiro"));
    Borderos1 = item(financeiro, QT_TR_NOOP("Borderôs"));
    BorderosNaoModal1 = item(financeiro, QT_TR_NOOP("Borderôs (janela independente)"));
    financeiro->addSeparator();
    QMenu* custodia = menu(financeiro, QT_TR_NOOP("Custódia de Cheques"));
    EnviarArquivoChequesCustodia1 = item(custodia, QT_TR_NOOP("Enviar Arquivo Cheques em Custódia"));
    ArquivoRetornoCustodiaCheque1 = item(custodia, QT_TR_NOOP("Arquivo de Retorno de Custódia de Cheque"));
    financeiro->addSeparator();
    Sair1 = item(financeiro, QT_TR_NOOP("Sair"));
    Sair1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));

    QMenu* opcoes = menu(nullptr, QT_TR_NOOP("&Opções"));
    Idioma1 = menu(opcoes, QT_TR_NOOP("Idioma"));
    QMenu* idioma = Idioma1;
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
    auto* subtitulo = new QLabel;
    legenda([subtitulo](const QString& t) { subtitulo->setText(t); },
            QT_TR_NOOP("Borderôs de títulos a receber e arquivos de custódia de cheques"));
    layout->addWidget(subtitulo);

    auto* linha = new QFrame;
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    layout->addWidget(linha);

    const auto& s = session_.settings();
    auto* dados = new QFormLayout;
    dados->setLabelAlignment(Qt::AlignRight);
    auto campo = [this, dados](const char* rotulo, QWidget* valor) {
        auto* l = new QLabel;
        legenda([l](const QString& t) { l->setText(t); }, rotulo);
        dados->addRow(l, valor);
    };
    const QString empresa = QString::fromStdString(session_.companyName());
    campo(QT_TR_NOOP("Empresa:"), valueLabel(QStringLiteral("%1 — %2").arg(s.company).arg(empresa)));
    campo(QT_TR_NOOP("Usuário:"), valueLabel(QString::fromStdString(s.user)));
    campo(QT_TR_NOOP("Banco de dados:"),
          valueLabel(s.server.empty() ? QDir::toNativeSeparators(QString::fromStdString(session_.databaseLabel()))
                                      : QString::fromStdString(session_.databaseLabel())));
    lblPlugin_ = valueLabel(QString());
    campo(QT_TR_NOOP("Plug-in:"), lblPlugin_);
    lblIdioma_ = valueLabel(languageName(s.language));
    campo(QT_TR_NOOP("Idioma:"), lblIdioma_);
    lblPendentes_ = valueLabel(QString());
    campo(QT_TR_NOOP("Custódia de cheques:"), lblPendentes_);
    layout->addLayout(dados);

    auto botao = [this](const char* texto) {
        auto* b = new QPushButton;
        legenda([b](const QString& t) { b->setText(t); }, texto);
        return b;
    };
    auto* atalhos = new QHBoxLayout;
    auto* bBordero = botao(QT_TR_NOOP("Borderôs"));
    auto* bRemessa = botao(QT_TR_NOOP("Enviar Arquivo Cheques em Custódia"));
    auto* bRetorno = botao(QT_TR_NOOP("Arquivo de Retorno de Custódia de Cheque"));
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
        pendentes_ = q.field("PENDENTES").asInteger();
        enviados_ = q.field("ENVIADOS").asInteger();
        mostraPendentes();
    });
}

void MainWindow::mostraPendentes() {
    if (pendentes_ >= 0)
        lblPendentes_->setText(tr("%1 lote(s) pendente(s), %2 enviado(s)").arg(pendentes_).arg(enviados_));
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
        if (language == previous)
            return;
        // The library reads the language at DBSync, so the rows are written again and it rebinds.
        session_.setLanguage(language);
        try {
            if (plugin_)
                bindPlugin(session_, *plugin_);
        } catch (...) {
            session_.setLanguage(previous);
            throw;
        }
        applyHostLanguage(language);
    });
    const int now = session_.settings().language;
    idiomas_->actions().at(now - 1)->setChecked(true);
    lblIdioma_->setText(languageName(now));
}

}  // namespace host
