/*
 * Builds the program's global singletons and its main, login and server-host windows against a
 * scratch database, and tears them down again in reverse order. The members are constructed before
 * the constructor body runs, so the database setting and the scratch database exist before
 * anything connects. They are also destroyed after the destructor body, so they outlive the
 * globals.
 */
#pragma once

#include "foundation/LoginUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZDebugUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/ServerHostUnit.h"
#include "tests/foundation/StartupSteps.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QtTest>

// The main program as its start-up leaves it, on a scratch database built by the setup
// tool's own code: the singletons connected to it, the main window and the two dialogs.
class ProgramWorld
{
public:
    ProgramWorld()
    {
        environment.SetSetting("database/name", database.Name());
        // dbg is created only when it is absent, and the destructor leaves it in place, so later
        // worlds reuse it.
        if (!dbg)
            dbg = new QZDebug;
        mainConfig = new QZMainConfig;
        db = new QZDatabase;
        if (!db->MySqlConnect("127.0.0.1") || !db->SelectDatabase(database.Name()))
            qFatal("cannot select the scratch database");
        mainConfig->InitUserConfigArray();
        MainForm = new TMainForm;
        LoginForm = new TLoginForm;
        ServerHostForm = new TServerHostForm;
    }

    ~ProgramWorld()
    {
        delete ServerHostForm;
        delete LoginForm;
        delete MainForm;
        delete db;
        delete mainConfig;
        ServerHostForm = nullptr;
        LoginForm = nullptr;
        MainForm = nullptr;
        db = nullptr;
        mainConfig = nullptr;
    }

    // Copying is disabled because each world deletes the shared globals it created.
    ProgramWorld(const ProgramWorld &) = delete;
    ProgramWorld &operator=(const ProgramWorld &) = delete;

    QString ConfigPath() const { return mainConfig->configFilePath; }

    QByteArray ReadConfig() const { return StartupSteps::ReadFile(ConfigPath()); }
    void WriteConfig(const QByteArray &bytes) const { StartupSteps::WriteFile(ConfigPath(), bytes); }

    TestEnvironment environment;
    SchemaFixture database;
};
