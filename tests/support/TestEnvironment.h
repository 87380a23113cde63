#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

// A private world for one test: its own settings file (with the database account of the
// real one), registry root and program folder, all in a temporary folder that goes away.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

    QString Root() const;             // the temporary folder, with a trailing "/"
    QString ProgramFolder() const;    // with a trailing "/"
    QString RegistryRoot() const;
    QString SettingsPath() const;

    void SetSetting(const QString &key, const QVariant &value);
    // Copies a file shipped beside the real programs into the temporary program folder.
    void CopyShippedFile(const QString &name);
    // Folder of the built programs and shipped files.
    static QString BuildProgramFolder();

private:
    QTemporaryDir dir;
    QByteArray savedSettings, savedRegistry, savedProgramDir;
};
