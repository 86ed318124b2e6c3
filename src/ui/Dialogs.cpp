#include "ui/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace ui {

namespace {

Dialogs* g_active = nullptr;
std::function<void(const QString&)> g_inesperada;

void avisaInesperada(const QString& o_que) {
    if (g_inesperada)
        g_inesperada(o_que);
}

const char* iconName(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Warning:
            return "aviso";
        case MsgIcon::Error:
            return "erro";
        case MsgIcon::Information:
            return "informação";
        case MsgIcon::Confirmation:
            return "confirmação";
    }
    return "";
}

}  // namespace

Dialogs& Dialogs::instance() {
    static WidgetDialogs real;
    return g_active ? *g_active : real;
}

Dialogs* Dialogs::install(Dialogs* d) {
    Dialogs* previous = g_active;
    g_active = d;
    return previous;
}

QString Dialogs::linhas(const QString& text) {
    QString t = text;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The platform's captions (box titles, buttons) follow the active language; the texts shown are the
// system's own and stay as given.
MsgResult WidgetDialogs::message(const QString& text, MsgIcon icon, MsgButtons buttons,
                                 const QString& caption) {
    QMessageBox box;
    switch (icon) {
        case MsgIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            box.setWindowTitle(caption.isEmpty() ? QCoreApplication::translate("Dialogs", "Aviso") : caption);
            break;
        case MsgIcon::Error:
            box.setIcon(QMessageBox::Critical);
            box.setWindowTitle(caption.isEmpty() ? QCoreApplication::translate("Dialogs", "Erro") : caption);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            box.setWindowTitle(caption.isEmpty() ? QCoreApplication::translate("Dialogs", "Informação")
                                                 : caption);
            break;
        case MsgIcon::Confirmation:
            box.setIcon(QMessageBox::Question);
            box.setWindowTitle(caption.isEmpty() ? QCoreApplication::translate("Dialogs", "Confirmação")
                                                 : caption);
            break;
    }
    box.setText(linhas(text));
    QAbstractButton* ok = nullptr;
    QAbstractButton* yes = nullptr;
    QAbstractButton* no = nullptr;
    QAbstractButton* cancel = nullptr;
    if (buttons == MsgButtons::Ok) {
        ok = box.addButton(QCoreApplication::translate("Dialogs", "OK"), QMessageBox::AcceptRole);
    } else {
        yes = box.addButton(QCoreApplication::translate("Dialogs", "&Sim"), QMessageBox::YesRole);
        no = box.addButton(QCoreApplication::translate("Dialogs", "&Não"), QMessageBox::NoRole);
        if (buttons == MsgButtons::YesNoCancel)
            cancel =
                box.addButton(QCoreApplication::translate("Dialogs", "Cancelar"), QMessageBox::RejectRole);
        if (buttons == MsgButtons::YesNoDefaultNo)
            box.setDefaultButton(static_cast<QPushButton*>(no));
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == yes)
        return MsgResult::Yes;
    if (clicked && clicked == no)
        return MsgResult::No;
    if (clicked && clicked == ok)
        return MsgResult::Ok;
    if (cancel)
        return MsgResult::Cancel;
    // Esc on a Yes/No box answers No; on an OK box, OK.
    return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::No;
}

namespace {

// Application-modal, so that nothing else of the program can be clicked while the work goes on.
class CaixaEspera : public Dialogs::Espera {
public:
    explicit CaixaEspera(const QString& text) {
        caixa_.setObjectName(QStringLiteral("CaixaEspera"));
        caixa_.setWindowTitle(QCoreApplication::translate("Dialogs", "Aguarde"));
        caixa_.setWindowModality(Qt::ApplicationModal);
        caixa_.setWindowFlags(caixa_.windowFlags() & ~Qt::WindowCloseButtonHint);
        auto* layout = new QVBoxLayout(&caixa_);
        layout->addWidget(new QLabel(text));
        auto* cancelar = new QPushButton(QCoreApplication::translate("Dialogs", "Cancelar"));
        layout->addWidget(cancelar, 0, Qt::AlignRight);
        QObject::connect(cancelar, &QPushButton::clicked, [this] { cancelada_ = true; });
        caixa_.show();
    }
    bool cancelada() override {
        QCoreApplication::processEvents();
        return cancelada_;
    }

private:
    QDialog caixa_;
    bool cancelada_ = false;
};

class SemCaixa : public Dialogs::Espera {
public:
    bool cancelada() override { return false; }
};

}  // namespace

std::unique_ptr<Dialogs::Espera> Dialogs::espera(const QString& text) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return std::make_unique<SemCaixa>();
    return std::make_unique<CaixaEspera>(text);
}

bool WidgetDialogs::input(const QString& caption, const QString& prompt, QString& value) {
    QInputDialog dialog;
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    // Wide enough for its title ("Maior ou igual a"), which the window bar would otherwise cut.
    dialog.setMinimumWidth(dialog.fontMetrics().horizontalAdvance(caption) + 160);
    dialog.setTextValue(value);
    dialog.setOkButtonText(QCoreApplication::translate("Dialogs", "OK"));
    dialog.setCancelButtonText(QCoreApplication::translate("Dialogs", "Cancelar"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

ScriptedDialogs::ScriptedDialogs() : previous_(Dialogs::install(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    Dialogs::install(previous_);
    if (!expected_.empty())
        avisaInesperada(QStringLiteral("mensagens esperadas e não mostradas: %1").arg(pending()));
}

void ScriptedDialogs::setUnexpectedHandler(std::function<void(const QString&)> handler) {
    g_inesperada = std::move(handler);
}

ScriptedDialogs& ScriptedDialogs::expect(const QString& text, MsgIcon icon, MsgResult answer) {
    expected_.push_back({false, false, {}, text, icon, answer, {}, true, false});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectStart(const QString& start, MsgIcon icon, MsgResult answer) {
    expected_.push_back({false, false, {}, start, icon, answer, {}, true, true});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectInput(const QString& caption, const QString& prompt, const QString& answer,
                                              bool accepted) {
    expected_.push_back({true, false, caption, prompt, MsgIcon::Information, MsgResult::Ok, answer, accepted, false});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectEspera(const QString& text, bool cancelar) {
    expected_.push_back({false, true, {}, text, MsgIcon::Information, cancelar ? MsgResult::Cancel : MsgResult::Ok,
                         {}, true, false});
    return *this;
}

namespace {

class EsperaRoteirizada : public Dialogs::Espera {
public:
    explicit EsperaRoteirizada(bool cancelar) : cancelar_(cancelar) {}
    bool cancelada() override { return cancelar_; }

private:
    bool cancelar_;
};

}  // namespace

std::unique_ptr<Dialogs::Espera> ScriptedDialogs::espera(const QString& text) {
    shown_ << QStringLiteral("espera: %1").arg(text);
    bool cancelar = false;
    if (!expected_.empty() && expected_.front().isEspera && expected_.front().text == text) {
        cancelar = expected_.front().answer == MsgResult::Cancel;
        expected_.pop_front();
    }
    return std::make_unique<EsperaRoteirizada>(cancelar);
}

MsgResult ScriptedDialogs::message(const QString& text, MsgIcon icon, MsgButtons buttons, const QString&) {
    shown_ << QStringLiteral("%1: %2").arg(QString::fromUtf8(iconName(icon)), text);
    shownButtons_ << buttons;
    const bool confere = !expected_.empty() && !expected_.front().isInput && !expected_.front().isEspera &&
                         expected_.front().icon == icon &&
                         (expected_.front().inicio ? text.startsWith(expected_.front().text)
                                                   : expected_.front().text == text);
    if (!confere) {
        QString wanted = expected_.empty() ? QStringLiteral("nenhuma mensagem")
                                           : QStringLiteral("'%1'").arg(expected_.front().text);
        const QString o_que = QStringLiteral("mensagem inesperada (%1): '%2'; esperada: %3")
                                  .arg(QString::fromUtf8(iconName(icon)), text, wanted);
        avisaInesperada(o_que);
        throw UnexpectedDialog(o_que.toStdString());
    }
    MsgResult answer = expected_.front().answer;
    expected_.pop_front();
    return answer;
}

bool ScriptedDialogs::input(const QString& caption, const QString& prompt, QString& value) {
    shown_ << QStringLiteral("entrada: %1 | %2").arg(caption, prompt);
    if (expected_.empty() || !expected_.front().isInput || expected_.front().caption != caption ||
        expected_.front().text != prompt) {
        const QString wanted = expected_.empty() ? QStringLiteral("nenhuma")
                               : expected_.front().isInput
                                   ? QStringLiteral("'%1 | %2'").arg(expected_.front().caption, expected_.front().text)
                                   : QStringLiteral("'%1'").arg(expected_.front().text);
        const QString o_que =
            QStringLiteral("caixa de entrada inesperada: '%1 | %2'; esperada: %3").arg(caption, prompt, wanted);
        avisaInesperada(o_que);
        throw UnexpectedDialog(o_que.toStdString());
    }
    Expected e = expected_.front();
    expected_.pop_front();
    if (e.accepted)
        value = e.inputAnswer;
    return e.accepted;
}

QString ScriptedDialogs::pending() const {
    QStringList left;
    for (const Expected& e : expected_)
        left << e.text;
    return left.join(QStringLiteral("; "));
}

}  // namespace ui
