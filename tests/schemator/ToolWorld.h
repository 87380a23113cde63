#pragma once

#include "schemator/MainUnit.h"
#include "schemator/ServerHostUnit.h"
#include "platform/xml/ConfigDocument.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <optional>

// What a run of the setup tool sees in a test: its own settings, registry root and program
// folder, a scratch database (empty, or built with SchemaFixture) under the system's name
// setting, the prompt answered from a script and the launcher recording instead of starting.
template <typename Database = ScratchDatabase>
struct ToolWorld
{
    ToolWorld() { env.SetSetting("database/name", database.Name()); }

    QString ConfigPath() const { return env.ProgramFolder() + "Domusterra.config.XML"; }

    void WriteConfig(const QByteArray &text) const
    {
        QFile file(ConfigPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // The usual file with the given server address.
    void WriteServerHost(const QString &address) const
    {
        WriteConfig("<?xml version=\"1.0\"?>\n<root>\n  <Username attr1=\"\" attr2=\"false\"/>\n"
                    "  <Password attr1=\"\" attr2=\"false\"/>\n  <ServerHost attr1=\""
                    + address.toUtf8() + "\" attr2=\"\"/>\n</root>");
    }

    QByteArray Config() const
    {
        QFile file(ConfigPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The address the programs read back: the last ServerHost element's.
    QString SavedServerHost() const
    {
        return ConfigDocument::Load(ConfigPath()).LastChildFirstAttribute("ServerHost");
    }

    static std::optional<int> FirstStart() { return TestRegistry::FirstStart(); }

    int TableCount() const
    {
        return database.Scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA='"
                               + database.Name() + "'")
            .toInt();
    }

    TestEnvironment env;
    Database database;
    ScriptedPrompt prompt;
    RecordingLauncher launcher;
};

// The step's box shows the done mark.
inline bool Ticked(const QLabel *image, const QLabel *mark)
{
    return image->pixmap().toImage() == mark->pixmap().toImage();
}

// The tool started with the given configuration file (none when null) and no usable address
// in it: its server-address dialog is open.
struct AskingTool
{
    explicit AskingTool(const QByteArray &config = QByteArray())
    {
        if (!config.isNull())
            world.WriteConfig(config);
        form.show();
        QTRY_VERIFY(dialog.isVisible());
    }

    ToolWorld<> world;
    Schemator::TMainForm form{QStringList()};
    Schemator::TServerHostForm dialog{form};
};

// Runs action inside the application's event loop until something ends the loop: 0 when that
// was the tool ending the application, 1 when nothing did within timeoutMs.
inline int RunUntilQuit(const std::function<void()> &action, int timeoutMs = 20000)
{
    QTimer::singleShot(0, action);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(timeoutMs);
    return QApplication::exec();
}
