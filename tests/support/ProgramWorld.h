#pragma once

#include "tests/support/SchemaFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The main program as its start-up leaves it, on a scratch database built by the setup tool's
// own code: the subsystems registered, the singletons connected to the database, the main
// window wired, the login and server-address dialogs and the subsystems' windows.
class ProgramWorld
{
public:
    ProgramWorld();
    ~ProgramWorld();
    ProgramWorld(const ProgramWorld &) = delete;
    ProgramWorld &operator=(const ProgramWorld &) = delete;

    QString ConfigPath() const;
    QByteArray ReadConfig() const;
    void WriteConfig(const QByteArray &bytes) const;

    // The agent logged in as the login dialog does it: the login state from his row, then
    // the main window prepared for him.
    void LogInAs(int userId);

    // Those of the positions given at which a window is registered, in the start-up order.
    static QList<int> RegisteredAmong(const QList<int> &positions);

    TestEnvironment environment;
    SchemaFixture database;

private:
    // The subsystems' windows, latest first.
    QList<std::function<void()>> formDestroyers;
};
