// The library started as loading starts it, around a host database, with the library settings
// isolated from the user's; OwnConnectionTest points the settings at a database file.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <filesystem>

#include "ConnectionLog.h"
#include "HostTestSupport.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "host/Library.h"
#include "host/LibrarySettings.h"
#include "host/U_Datamodule_Library.h"
#include "server/erp/Routines.h"
#include "server/erp/RoutinesRole.h"
#include "server/erp/Schema.h"
#include "ui/Dialogs.h"
#include "ui/LibraryApplication.h"

namespace hosttest {

using Strings = std::vector<std::string>;

inline constexpr const char* kSelect =
    "select * from velta.velta_session where name like '*BDE*%' order by n_value";
inline constexpr const char* kDelete = "delete velta.velta_session where name like '*BDE*%'";
inline constexpr const char* kNls = "BEGIN VELTA.SET_NLS_PARAMETERS; END;";
inline constexpr const char* kEmpresa = "BEGIN VELTA.PKG_VELTA.SET_EMPRESA(:empresa); END;";
inline constexpr const char* kSecret = "Rl-9x!pw";

struct Row {
    std::string name;
    db::Value value;
    int order;
};

class DBSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.isolate(configDir.path().toStdString());
        configure();
        host = openHost();
        library::StartUp();
        ASSERT_EQ(library::state(), library::State::Loaded);
        ASSERT_NE(DataModule_Library, nullptr);
    }
    void TearDown() override {
        library::LibExit();
        library::Unload();
    }
    virtual void configure() {}
    virtual std::unique_ptr<server::SqliteConnection> openHost() { return server::openDatabase(":memory:"); }

    void writeRows(const std::vector<Row>& rows) {
        host->exec("DELETE FROM VELTA.VELTA_SESSION");
        for (const Row& r : rows)
            host->exec("INSERT INTO VELTA.VELTA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:1, :2, :3)",
                       {r.name, r.value, r.order});
    }
    Strings sessionNames() {
        Strings out;
        for (const auto& row : server::queryRows(*host, "SELECT NAME FROM VELTA.VELTA_SESSION ORDER BY NAME"))
            out.push_back(row[0].asString());
        return out;
    }
    db::Database& database() { return DataModule_Library->Database1; }
    int language() { return DataModule_Library->siLangDispatcher_Main.activeLanguage(); }
    static db::Value scalar(const std::string& sql) {
        db::Query q;
        q.setSqlText(sql);
        q.open();
        return q.fieldAt(0).value();
    }

    QTemporaryDir configDir;
    ScopedEnv env;
    std::unique_ptr<server::SqliteConnection> host;
};

// The library connecting by itself to a database file.
class OwnConnectionTest : public DBSyncTest {
protected:
    void configure() override {
        path = QDir(dataDir.path()).filePath("velta.db").toStdString();
        env.set("VELTA_SERVER_NAME", path.c_str()).set("VELTA_USER_NAME", "LIBUSER");
    }
    std::unique_ptr<server::SqliteConnection> openHost() override {
        return server::openDatabase(path, "HOSTUSER");
    }
    void unboundWith(const Strings& params) {
        database().unbind();
        database().setParams(params);
    }

    QTemporaryDir dataDir;
    std::string path;
};

}  // namespace hosttest
