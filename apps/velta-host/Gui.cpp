#include "Gui.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <iostream>
#include <memory>

#include "Commands.h"
#include "HostSession.h"
#include "MainWindow.h"
#include "PluginLoader.h"
#include "host/forms/U_RemessaCustodiaCheque.h"
#include "ui/Dialogs.h"

namespace host {

namespace {

void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void save(QWidget* w, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    if (!w->grab().save(path))
        throw std::runtime_error("Não foi possível gravar " + path.toStdString());
    std::cout << "Imagem gravada em " << path.toStdString() << "\n";
}

// The screens a user meets first, as images: main window, remittance screen with each list.
int screenshots(MainWindow& w, const std::string& dir) {
    QDir folder(QString::fromStdString(dir));
    if (!folder.mkpath(QStringLiteral(".")))
        throw std::runtime_error("Não foi possível criar a pasta " + dir);
    settle(400);
    save(&w, folder, QStringLiteral("main.png"));
    TF_RemessaCustodiaCheque* f = w.remessaScreen();
    f->AbreLotes();
    f->show();
    settle(400);
    save(f, folder, QStringLiteral("remessa-pendentes.png"));
    f->RB_Enviados->click();
    settle(400);
    save(f, folder, QStringLiteral("remessa-enviados.png"));
    f->close();
    if (w.Borderos1->isEnabled()) {
        // The modal register (or the box that refuses it) runs its own loop: grab it from there.
        QTimer::singleShot(600, &w, [&folder] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                try {
                    save(modal, folder, QStringLiteral("bordero-modal.png"));
                } catch (const std::exception& e) {
                    std::cerr << "velta-host: " << e.what() << "\n";
                }
                modal->close();
            }
        });
        w.Borderos1->trigger();
    }
    return 0;
}

}  // namespace

int runGui(const Options& o) {
    if (HostSession::ensureDemoDatabase(o.dbPath, o.scale))
        std::cout << "Banco de demonstração criado em " << std::filesystem::absolute(o.dbPath).string()
                  << "\n";
    HostSession session(sessionSettings(o));
    std::unique_ptr<PluginLoader> plugin;
    QString loadError;
    try {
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
        if (o.screenshotDir.empty())
            QTimer::singleShot(0, &w, [loadError] { ui::Dialogs::instance().error(loadError); });
        else
            std::cerr << "velta-host: " << loadError.toStdString() << "\n";
    }
    if (!o.screenshotDir.empty())
        return screenshots(w, o.screenshotDir);
    return QApplication::exec();
}

}  // namespace host
