// The library's application object: ownership, the exception hook behind guard(), the date format.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>

#include "db/DatabaseError.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"
#include "ui/LibraryApplication.h"

namespace {

// Checks where an exception thrown inside a ui::guard() callback ends up, and what the library's
// application object owns. The fixture installs a hook that records each caught error's text and
// sender in this struct, and tests replace or remove that hook to reach the default error box.
// ScriptedDialogs stands in for the message boxes: a test queues the messages it expects, and an
// empty pending() afterwards means that they appeared.
struct Caught {
    std::string text;
    QObject* sender = nullptr;
};

class LibraryApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<ui::LibraryApplication>();
        app->setExceptionHook([this](std::exception_ptr e, QObject* sender) {
            // An exception_ptr can only be examined by throwing it again. The db::DatabaseError of
            // the first test is caught here through its std::exception base.
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                caught.push_back({x.what(), sender});
            }
        });
    }
    std::unique_ptr<ui::LibraryApplication> app;
    std::vector<Caught> caught;
};

TEST_F(LibraryApplicationTest, GuardHandsErrorsToTheHookAndDropsTheSilentAbort) {
    ui::ScriptedDialogs dialogs;  // no message may appear
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, ui::guard([&] {
        ++clicks;
        throw db::Abort();
    }));
    button.click();
    // This handler takes the signal's bool, so guard() has to pass arguments through. The second
    // argument of guard() names the sender that the hook receives.
    QObject::connect(&button, &QPushButton::clicked,
                     ui::guard(
                         [&](bool checked) {
                             ++clicks;
                             throw db::DatabaseError("ORA-00001: unique constraint violated", 1);
                         },
                         &button));
    button.click();
    EXPECT_EQ(clicks, 3);  // the first handler ran twice
    // Three handler runs leave one record, because the two aborts are dropped before they reach
    // the hook.
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(caught[0].text, "ORA-00001: unique constraint violated");
    EXPECT_EQ(caught[0].sender, &button);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(LibraryApplicationTest, WithoutAHookErrorsGoToTheDefaultErrorBox) {
    // A null hook is a valid setting and brings back the default box.
    app->setExceptionHook(nullptr);
    ui::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Falhou"), ui::MsgIcon::Error);
    ui::guard([] { throw std::runtime_error("Falhou"); })();
    // The abort is silent here too, which is why a single box is counted below.
    ui::guard([] { throw db::Abort(); })();
    EXPECT_TRUE(dialogs.pending().isEmpty()) << dialogs.pending().toStdString();
    EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST_F(LibraryApplicationTest, AFailingHookShowsItsOwnErrorInTheDefaultBoxAndNothingEscapes) {
    // The handler's failure (say its translation query) is the error the platform shows.
    app->setExceptionHook([](std::exception_ptr, QObject*) { throw std::logic_error("hook"); });
    ui::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("hook"), ui::MsgIcon::Error);
    EXPECT_NO_THROW(ui::guard([] { throw std::runtime_error("Falhou"); })());
    EXPECT_TRUE(dialogs.pending().isEmpty());
}

TEST(LibraryApplicationAbsent, GuardStillShowsTheErrorWithoutAnApplicationObject) {
    // A precondition: this test does without the fixture, so no application object may be left
    // over from another test.
    ASSERT_EQ(ui::LibraryApplication::instance(), nullptr);
    ui::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("Sem aplicação"), ui::MsgIcon::Error);
    ui::guard([] { throw std::runtime_error("Sem aplicação"); })();
    EXPECT_TRUE(dialogs.pending().isEmpty());
}

TEST_F(LibraryApplicationTest, OwnsFormsAndComponentsUntilItGoes) {
    // A QPointer turns null when its object is destroyed, which lets the test see the deletions
    // made by the application object.
    QPointer<QWidget> kept = new QWidget;
    QPointer<QWidget> closedEarly = new QWidget;
    QPointer<QObject> component = new QObject;
    app->own(kept);
    app->own(closedEarly);
    app->own(component);
    app->own(kept);  // once only
    // A plain component becomes a Qt child of the application. A widget can only have a widget as
    // parent, so the forms are followed through forms() instead.
    EXPECT_EQ(component->parent(), app.get());
    EXPECT_EQ(app->forms().size(), 2u);
    // A form deleted by someone else must leave the list, or the application would later delete it
    // a second time.
    delete closedEarly.data();
    EXPECT_EQ(app->forms(), std::vector<QWidget*>{kept.data()});
    app.reset();
    EXPECT_TRUE(kept.isNull());
    EXPECT_TRUE(component.isNull());
}

TEST_F(LibraryApplicationTest, KeepsTheDateFormatAndUsesTheHostsApplication) {
    EXPECT_EQ(app->shortDateFormat(), QStringLiteral("dd/mm/yyyy"));
    // Day and month differ, so swapping them would show: 5 March gives 05/03.
    EXPECT_EQ(app->formatDate(db::DateTime::fromDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    QCoreApplication* before = QCoreApplication::instance();
    EXPECT_TRUE(app->ensureWindowHandle());
    // The host already runs a QApplication, and asking for a window handle must not replace it.
    EXPECT_EQ(QCoreApplication::instance(), before);
    EXPECT_EQ(ui::LibraryApplication::instance(), app.get());
}

}  // namespace
