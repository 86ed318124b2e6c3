// The real message boxes: which answer Enter gives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

#include "ui/Dialogs.h"

namespace {

// Presses Enter on the box as soon as it is up.
ui::MsgResult enterOn(ui::MsgButtons buttons) {
    QTimer enter;
    QObject::connect(&enter, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            QTest::keyClick(box, Qt::Key_Return);
    });
    enter.start(10);
    ui::WidgetDialogs real;
    return real.message(QStringLiteral("Enviar assim mesmo?"), ui::MsgIcon::Confirmation, buttons, {});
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
