/*
 * Gives a test its own settings file, registry root and program folder inside a temporary folder
 * by pointing three environment variables there. The destructor restores those variables as they
 * were. The database account and port are read through Settings before the variables change, so
 * they come from the real settings file, and are then written into the private one.
 */
#include "tests/support/TestEnvironment.h"

#include "platform/settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

namespace
{
const char *const settingsVar = "DOMUSTERRA_SETTINGS";
const char *const registryVar = "DOMUSTERRA_REGISTRY_ROOT";
const char *const programVar = "DOMUSTERRA_PROGRAM_DIR";

void Restore(const char *name, const QByteArray &saved)
{
    if (saved.isNull())
        qunsetenv(name);
    else
        qputenv(name, saved);
}
}

TestEnvironment::TestEnvironment()
    : savedSettings(qgetenv(settingsVar)), savedRegistry(qgetenv(registryVar)), savedProgramDir(qgetenv(programVar))
{
    // A null saved value marks a variable that was unset, so Restore unsets it again instead of
    // setting it empty.
    if (!qEnvironmentVariableIsSet(settingsVar))
        savedSettings = QByteArray();
    if (!qEnvironmentVariableIsSet(registryVar))
        savedRegistry = QByteArray();
    if (!qEnvironmentVariableIsSet(programVar))
        savedProgramDir = QByteArray();
    // On failure QVERIFY2 returns from the constructor before any variable changes, and the test
    // is marked failed.
    QVERIFY2(dir.isValid(), "cannot create a temporary folder");

    // The account the database script wrote stays reachable from the private settings file.
    const QString user = Settings::DatabaseUser();
    const QString password = Settings::DatabasePassword();
    const int port = Settings::DatabasePort();

    QDir().mkpath(ProgramFolder());
    QDir().mkpath(RegistryRoot());
    qputenv(settingsVar, SettingsPath().toLocal8Bit());
    qputenv(registryVar, RegistryRoot().toLocal8Bit());
    qputenv(programVar, ProgramFolder().toLocal8Bit());
    SetSetting("database/user", user);
    SetSetting("database/password", password);
    SetSetting("database/port", port);
}

TestEnvironment::~TestEnvironment()
{
    Restore(settingsVar, savedSettings);
    Restore(registryVar, savedRegistry);
    Restore(programVar, savedProgramDir);
}

QString TestEnvironment::Root() const { return dir.path() + "/"; }
QString TestEnvironment::ProgramFolder() const { return Root() + "program/"; }
QString TestEnvironment::RegistryRoot() const { return Root() + "registry"; }
QString TestEnvironment::SettingsPath() const { return Root() + "settings.ini"; }

void TestEnvironment::SetSetting(const QString &key, const QVariant &value)
{
    // Each call opens the file anew and syncs it, so a program started right afterwards reads the
    // new value.
    QSettings settings(SettingsPath(), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

void TestEnvironment::CopyShippedFile(const QString &name)
{
    const QString target = ProgramFolder() + name;
    // QFile::copy does not overwrite an existing file, hence the removal first.
    QFile::remove(target);
    QVERIFY2(QFile::copy(BuildProgramFolder() + name, target), qPrintable("cannot copy " + name));
}

QString TestEnvironment::BuildProgramFolder()
{
    return QCoreApplication::applicationDirPath() + "/";
}
