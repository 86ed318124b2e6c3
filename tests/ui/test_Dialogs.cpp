// The real message boxes: which answer Enter gives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

#include "support/ModalEscape.h"
#include "ui/Dialogs.h"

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
