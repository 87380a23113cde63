#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// Copies of the built programs in a clean program folder of their own, started as a user
// starts them: offscreen, with the test's settings file and registry root, and their own
// folder as program folder. Whatever still runs from the folder when the object goes is ended.
class InstalledPrograms
{
public:
    explicit InstalledPrograms(const QString &folder);
    ~InstalledPrograms();
    InstalledPrograms(const InstalledPrograms &) = delete;
    InstalledPrograms &operator=(const InstalledPrograms &) = delete;

    // Copies a file of the build's program folder (a program or a shipped file) into the folder.
    bool Install(const QString &name);
    // Puts a shell script under that name into the folder, for a program the test stands in for.
    bool InstallScript(const QString &name, const QByteArray &body);
    // Runs the folder's copy until it ends: its exit code, or -1 when it did not end in time.
    int Run(const QString &name, int timeoutMs);
    // Starts the folder's copy and leaves it running.
    bool Start(const QString &name);
    // The ids of the running processes of the folder's copy of the program.
    QList<qint64> Running(const QString &name) const;
    // Ends the running processes of the folder's copy, by their ids.
    void End(const QString &name);

private:
    void Prepare(QProcess &program, const QString &name) const;

    QString folder;
    QStringList installed;
};
