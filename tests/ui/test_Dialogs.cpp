// The real message boxes: which answer Enter gives; and a box nobody scripted failing a test at once.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

#include "support/ModalEscape.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include "ui/Guard.h"

namespace {

// Presses Enter on the box as soon as it is up; the test fails unless Enter closed it.
ui::MsgResult enterOn(ui::MsgButtons buttons) {
    QTimer enter;
    bool fechou = false;
    QObject::connect(&enter, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            QTest::keyClick(box, Qt::Key_Return);
            fechou = fechou || !box->isVisible();
        }
    });
    enter.start(10);
    const testsupport::ModalEscape escape;  // a box Enter does not close fails the test instead of hanging it
    ui::WidgetDialogs real;
    const ui::MsgResult resposta =
        real.message(QStringLiteral("Enviar assim mesmo?"), ui::MsgIcon::Confirmation, buttons, {});
    EXPECT_TRUE(fechou) << "Enter closed the box";
    return resposta;
}

TEST(WidgetDialogs, EnterGivesTheDefaultAnswer) {
    const struct {
        ui::MsgButtons buttons;
        ui::MsgResult enter;
    } cases[] = {
        {ui::MsgButtons::YesNo, ui::MsgResult::Yes},
        {ui::MsgButtons::YesNoDefaultNo, ui::MsgResult::No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons));
        EXPECT_EQ(enterOn(c.buttons), c.enter);
    }
}

}  // namespace

namespace {

// The failures a step records, caught instead of failing this test.
QStringList falhasDe(const std::function<void()>& passo) {
    ::testing::TestPartResultArray resultados;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &resultados);
        passo();
    }
    QStringList falhas;
    for (int i = 0; i < resultados.size(); ++i)
        falhas << QString::fromStdString(resultados.GetTestPartResult(i).message());
    return falhas;
}

// In a test process nobody answers a box: whatever the test forgot to script fails it at once, and the
// box never waits (a box that waited would hang this test until its time limit).
TEST(CaixaInesperada, FailsTheTestAtOnceAndNeverWaits) {
    const struct {
        const char* nome;
        std::function<void()> abre;
        const char* falha;  // what the failure says
    } casos[] = {
        {"a real message box",
         [] { ui::WidgetDialogs().message(QStringLiteral("Lote enviado."), ui::MsgIcon::Information, ui::MsgButtons::Ok, {}); },
         "Lote enviado."},
        {"a real question: not answered Yes",
         [] {
             EXPECT_EQ(ui::Dialogs::instance().message(QStringLiteral("Enviar assim mesmo?"), ui::MsgIcon::Confirmation,
                                                       ui::MsgButtons::YesNo),
                       ui::MsgResult::No);
         },
         "Enviar assim mesmo?"},
        {"a real input box: cancelled",
         [] {
             QString valor = QStringLiteral("x");
             EXPECT_FALSE(ui::WidgetDialogs().input(QStringLiteral("Maior que"), QStringLiteral("Valor"), valor));
         },
         "Valor"},
        {"a modal form whose show handler lets events through",
         [] {
             ui::TForm form;
             form.setWindowTitle(QStringLiteral("Pesquisa"));
             // Events handled for a while before the form's own loop starts, as a register's opening does.
             form.OnShow = [](QObject*) { QTest::qWait(50); };
             form.ShowModal();
         },
         "Pesquisa"},
        {"a scripted message nobody expected, inside an event guard",
         [] {
             ui::ScriptedDialogs dialogs;
             ui::guard([] { ui::Dialogs::instance().warning(QStringLiteral("Conta inativa.")); })();
         },
         "Conta inativa."},
        {"an input box with another title",
         [] {
             ui::ScriptedDialogs dialogs;
             dialogs.expectInput(QStringLiteral("Maior que"), QString(), QStringLiteral("1"));
             QString valor;
             EXPECT_THROW(ui::Dialogs::instance().input(QStringLiteral("Menor que"), QString(), valor),
                          ui::UnexpectedDialog);
         },
         "Menor que"},
        {"an expected message never shown",
         [] {
             ui::ScriptedDialogs dialogs;
             dialogs.expect(QStringLiteral("Borderô gravado."), ui::MsgIcon::Information);
         },
         "Borderô gravado."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QStringList falhas = falhasDe(c.abre);
        EXPECT_FALSE(falhas.isEmpty());
        EXPECT_TRUE(falhas.join(QStringLiteral(" | ")).contains(QString::fromUtf8(c.falha)))
            << falhas.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// The wait box of a long statement blocks nothing: it is no failure.
TEST(CaixaInesperada, TheWaitBoxIsNone) {
    const QStringList falhas = falhasDe([] {
        const auto espera = ui::Dialogs::instance().espera(QStringLiteral("Consultando..."));
        EXPECT_FALSE(espera->cancelada());
    });
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QStringLiteral(" | ")).toStdString();
}

}  // namespace
