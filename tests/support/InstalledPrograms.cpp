/*
 * Keeps copies of programs in one folder and remembers their names: Prepare sets up a QProcess for
 * a copy, Run and Start launch it, and Running finds its processes through /proc by the
 * executable's path, so End, and the destructor for every remembered name, can end even detached
 * starts.
 */
#include "tests/support/InstalledPrograms.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>

namespace
{
const int endWaitMs = 10000;

// Signal 0 sends nothing: kill only checks that the process exists and may be signalled.
bool Alive(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0;
}
}

InstalledPrograms::InstalledPrograms(const QString &programFolder) : folder(programFolder)
{
    QDir().mkpath(folder);
}

InstalledPrograms::~InstalledPrograms()
{
    for (const QString &name : std::as_const(installed))
        End(name);
}

bool InstalledPrograms::Install(const QString &name)
{
    installed << name;
    const QString target = folder + name;
    // QFile::copy does not overwrite an existing file, so an older copy is removed first.
    QFile::remove(target);
    return QFile::copy(TestEnvironment::BuildProgramFolder() + name, target);
}

bool InstalledPrograms::InstallScript(const QString &name, const QByteArray &body)
{
    installed << name;
    QFile script(folder + name);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate) || script.write("#!/bin/sh\n" + body) < 0)
        return false;
    script.close();
    return script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

void InstalledPrograms::Prepare(QProcess &program, const QString &name) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program folder is the copy's own; settings and registry are the test's.
    environment.remove("DOMUSTERRA_PROGRAM_DIR");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.setProgram(folder + name);
}

int InstalledPrograms::Run(const QString &name, int timeoutMs)
{
    QProcess program;
    Prepare(program, name);
    program.start();
    // A copy that does not end within timeoutMs is killed and reaped before -1 is returned; a
    // crash also gives -1 rather than an exit code.
    if (!program.waitForStarted() || !program.waitForFinished(timeoutMs)) {
        program.kill();
        program.waitForFinished();
        return -1;
    }
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

bool InstalledPrograms::Start(const QString &name)
{
    QProcess program;
    Prepare(program, name);
    return program.startDetached();
}

QList<qint64> InstalledPrograms::Running(const QString &name) const
{
    const QString path = QFileInfo(folder + name).absoluteFilePath();
    QList<qint64> ids;
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        // Entries that are not numbers are skipped; an exe link that cannot be read gives an empty
        // target and matches nothing.
        if (number && QFile::symLinkTarget("/proc/" + entry + "/exe") == path)
            ids << pid;
    }
    return ids;
}

void InstalledPrograms::End(const QString &name)
{
    const QList<qint64> ids = Running(name);
    for (qint64 pid : ids)
        ::kill(pid_t(pid), SIGTERM);
    // Every process is asked to end before any wait, then each gets up to 10 s in 50 ms steps
    // before SIGKILL; two that ignore SIGTERM take up to 20 s.
    for (qint64 pid : ids) {
        for (int waited = 0; Alive(pid) && waited < endWaitMs; waited += 50)
            QThread::msleep(50);
        if (Alive(pid))
            ::kill(pid_t(pid), SIGKILL);
    }
}
