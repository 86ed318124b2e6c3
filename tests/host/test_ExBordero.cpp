// ex_bordero: the modal register only when the server's and the computer's clocks agree within 3 hours;
// the modeless one always, and it stays until the library unloads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "LibraryFixture.h"
#include "bordero/U_Bordero.h"
#include "support/ModalEscape.h"

namespace {

using hosttest::DBSyncTest;

class ExBordero : public DBSyncTest {
protected:
    void SetUp() override {
        DBSyncTest::SetUp();
        library::DBSync(host.get());
        servidor = scalar("SELECT SYSDATE FROM DUAL").asDateTime();
    }
    void TearDown() override {
        library::RelogioLocal = [] { return db::DateTime::now(); };
        DBSyncTest::TearDown();
    }
    // The computer's clock this many minutes from the server's as read before the call; a second that
    // ticks in between keeps the cases a minute away from the limit on the right side.
    void relogioLocal(int minutos) {
        const db::DateTime local{servidor.days + minutos / 1440.0};
        library::RelogioLocal = [local] { return local; };
    }

    db::DateTime servidor;
};

TEST_F(ExBordero, ModalRegisterOnlyWhenTheClocksAgree) {
    struct Caso {
        int minutos;
        bool mostra;
    } casos[] = {{179, true}, {-179, true}, {181, false}, {-181, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.minutos);
        relogioLocal(c.minutos);
        ui::ScriptedDialogs dialogs;
        if (!c.mostra)
            dialogs.expect(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                           ui::MsgIcon::Warning);
        // The register's show runs the event loop before it is modal: look until it is.
        TF_Bordero* mostrado = nullptr;
        QTimer procura;
        int tentativas = 0;
        QObject::connect(&procura, &QTimer::timeout, [&] {
            if (auto* f = dynamic_cast<TF_Bordero*>(QApplication::activeModalWidget())) {
                mostrado = f;
                f->close();
            } else if (++tentativas > 500) {
                ADD_FAILURE() << "no modal register";
                if (QWidget* w = QApplication::activeModalWidget())
                    w->hide();
            }
        });
        procura.start(10);
        const testsupport::ModalEscape escape;
        library::ex_bordero(true);
        procura.stop();
        EXPECT_EQ(mostrado != nullptr, c.mostra);
        EXPECT_EQ(F_Bordero, nullptr);  // freed before returning
        EXPECT_EQ(dialogs.pending(), QString());
    }
}

TEST_F(ExBordero, ModelessRegisterWithoutClockCheckStaysOpen) {
    relogioLocal(2 * 1440);
    ui::ScriptedDialogs dialogs;  // nothing expected: no warning
    library::ex_bordero(false);
    ASSERT_NE(F_Bordero, nullptr);
    EXPECT_TRUE(F_Bordero->isVisible());
    TF_Bordero* primeiro = F_Bordero;
    library::ex_bordero(false);
    EXPECT_NE(F_Bordero, primeiro);  // a new instance each call
    EXPECT_TRUE(primeiro->isVisible());
}

}  // namespace
