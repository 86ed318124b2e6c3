// The library's session: Database1 (alias "Data_Base") bound to the host's connection, the
// language dispatcher the translatable forms follow, and the grid texts localizer.
#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <vector>

#include "db/Database.h"
#include "ui/GridLocalizer.h"
#include "ui/LangDispatcher.h"

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    // Creates the components, then runs DataModuleCreate. hostFolder: where the grid texts file is
    // looked for; the host executable's folder when empty.
    explicit TDataModule_Library(QObject* Owner = nullptr, QString hostFolder = {});
    ~TDataModule_Library() override;  // clears DataModule_Library when it is this module

    ui::LangDispatcher siLangDispatcher_Main;
    db::Database Database1{"Data_Base"};
    ui::GridLocalizer cxLocalizer;

    // The "*BDE*" rows of velta.velta_session as key=value lines (each ended by a line break),
    // which are then deleted.
    std::string LeParametrosSessao();
    // After Database1 connected by itself: the role, the national settings, the company.
    void Database1AfterConnect(db::Database& Sender);
    // Loads the grid texts file from the host's folder when it exists.
    void DataModuleCreate(QObject* Sender);
    void SetEmpresa(double Codigo);

    // The driver settings Database1 holds until DBSync, with the connection values from the
    // library settings (empty when they are unset or unreadable).
    static std::vector<std::string> InitialParams();
    static QString hostExecutableFolder();
    static constexpr const char* kGridTextsFile = "traducaodevexpress.ini";

    // The statements of the session, so that tests run these very texts; defined here because the
    // engine's tests do not link the plug-in.
    static constexpr const char* kSqlLeSessao =
        "select * from velta.velta_session where name like '*BDE*%' order by n_value";
    static constexpr const char* kSqlApagaSessao = "delete velta.velta_session where name like '*BDE*%'";
    static constexpr const char* kSqlNls = "BEGIN VELTA.SET_NLS_PARAMETERS; END;";
    static constexpr const char* kSqlSetEmpresa = "BEGIN VELTA.PKG_VELTA.SET_EMPRESA(:empresa); END;";

private:
    QString hostFolder_;
};

extern TDataModule_Library* DataModule_Library;

namespace host {
// Text to integer as the library reads its settings; fallback when it is not an integer.
int toIntDef(const std::string& text, int fallback);
// Decimal number in the library's (Brazilian) number format, decimal comma; fallback when it is
// not one.
double toFloatDef(const std::string& text, double fallback);
}  // namespace host
