// Setting the active language retranslates the forms linked to it, at once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QWidget>

#include "ui/LangDispatcher.h"
#include "ui/LibraryApplication.h"

namespace {

// A form with a translation component, captions from the host's remittance screen.
struct LinkedForm {
    LinkedForm() {
        close = new QPushButton(&form);
        new ui::LangLink(&form, [this] {
            ++retranslations;
            form.setWindowTitle(QCoreApplication::translate("TF_RemessaCustodiaCheque",
                                                            "Enviar Arquivo Cheques em Custódia"));
            close->setText(QCoreApplication::translate("TF_RemessaCustodiaCheque", "Data"));
        });
    }
    QWidget form;
    QPushButton* close;
    int retranslations = 0;
};

TEST(LangDispatcher, StartsInPortugueseWithThreeLanguages) {
    ui::LangDispatcher d;
    EXPECT_EQ(d.langNames(), (QStringList{"Portuguese", "Spanish", "English"}));
    EXPECT_EQ(d.activeLanguage(), 1);
}

TEST(LangDispatcher, ActiveLanguageSwitchesTheCaptionsOfLinkedForms) {
    ui::LibraryApplication app;
    ui::LangDispatcher d;
    LinkedForm f;
    EXPECT_EQ(f.retranslations, 1);  // captions set when linked
    struct Case {
        int language;
        int active;
        const char* title;
        const char* close;
    } cases[] = {
        {3, 3, "Send Custody Checks File", "Date"},
        {2, 2, "Enviar Archivo de Cheques en Custodia", "Fecha"},
        {1, 1, "Enviar Arquivo Cheques em Custódia", "Data"},
        {3, 3, "Send Custody Checks File", "Date"},
        {0, 1, "Enviar Arquivo Cheques em Custódia", "Data"},  // not a language: Portuguese
        {2, 2, "Enviar Archivo de Cheques en Custodia", "Fecha"},
        {7, 1, "Enviar Arquivo Cheques em Custódia", "Data"},
    };
    for (const Case& c : cases) {
        d.setActiveLanguage(c.language);
        EXPECT_EQ(d.activeLanguage(), c.active) << c.language;
        EXPECT_EQ(app.language(), c.active) << c.language;
        EXPECT_EQ(f.form.windowTitle().toStdString(), c.title) << c.language;
        EXPECT_EQ(f.close->text().toStdString(), c.close) << c.language;
    }
}

TEST(LangDispatcher, ItsTranslatorGoesWithIt) {
    {
        ui::LangDispatcher d;
        d.setActiveLanguage(3);
        EXPECT_EQ(QCoreApplication::translate("TF_RemessaCustodiaCheque", "Data"), QStringLiteral("Date"));
    }
    EXPECT_EQ(QCoreApplication::translate("TF_RemessaCustodiaCheque", "Data"), QStringLiteral("Data"));
}

}  // namespace
