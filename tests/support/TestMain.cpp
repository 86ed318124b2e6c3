#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QTextEdit>

#include "support/ModalEscape.h"
#include "ui/Dialogs.h"

namespace {

// What the window says, for the failure: its kind, title and texts.
std::string descreve(QWidget* w) {
    QString texto;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
        texto = box->text();
    } else if (auto* input = qobject_cast<QInputDialog*>(w)) {
        texto = input->labelText();
    } else {
        for (QLabel* l : w->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                texto += l->text() + QLatin1Char(' ');
        for (QPlainTextEdit* e : w->findChildren<QPlainTextEdit*>())
            texto += e->toPlainText() + QLatin1Char(' ');
        for (QTextEdit* e : w->findChildren<QTextEdit*>())
            texto += e->toPlainText() + QLatin1Char(' ');
    }
    int estado = 0;
    const std::unique_ptr<char, void (*)(void*)> classe(
        abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &estado), std::free);
    return QStringLiteral("%1 %2 '%3': %4")
        .arg(QString::fromUtf8(classe ? classe.get() : typeid(*w).name()), w->objectName(), w->windowTitle(),
             texto.simplified().left(400))
        .toStdString();
}

// Nobody answers a box in a test: a modal window that opens while no ModalEscape lets it fails the
// running test at once and is hidden as soon as its own loop runs (hidden earlier, while its show
// handler still processes events, the loop would start afterwards and wait for ever). The wait box of
// a long statement blocks nothing and goes on.
class CaixaInesperada : public QObject {
public:
    CaixaInesperada() {
        fecha_.setInterval(5);
        connect(&fecha_, &QTimer::timeout, this, [this] { fechaAbertas(); });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || !w->isModal() || w->objectName() == QLatin1String("CaixaEspera") ||
            testsupport::ModalEscape::permite())
            return false;
        for (const Aberta& a : abertas_)
            if (a.janela == w)
                return false;
        ADD_FAILURE() << "a window nobody expected opened: " << descreve(w);
        abertas_.push_back({w, QThread::currentThread()->loopLevel(), 0});
        fecha_.start();
        return false;
    }

private:
    struct Aberta {
        QPointer<QWidget> janela;
        int nivel;      // loops running when it showed: its own runs one level deeper
        int tentativas;
    };
    void fechaAbertas() {
        const int nivel = QThread::currentThread()->loopLevel();
        for (auto i = abertas_.begin(); i != abertas_.end();) {
            // A modal window shown without a loop of its own blocks nothing: hidden after a while.
            if (i->janela && (nivel > i->nivel || ++i->tentativas > 40)) {
                i->janela->hide();
                i->janela = nullptr;
            }
            i = i->janela ? std::next(i) : abertas_.erase(i);
        }
        if (abertas_.empty())
            fecha_.stop();
    }
    std::vector<Aberta> abertas_;
    QTimer fecha_;
};

}  // namespace

int main(int argc, char** argv) {
    // Screens are built and grabbed without a display.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    CaixaInesperada vigia;
    app.installEventFilter(&vigia);
    // A message the script did not expect fails the test even where an event guard swallows the throw.
    ui::ScriptedDialogs::setUnexpectedHandler([](const QString& o_que) { ADD_FAILURE() << o_que.toStdString(); });
    return RUN_ALL_TESTS();
}
