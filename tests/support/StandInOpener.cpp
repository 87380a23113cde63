/*
 * Writes an executable xdg-open script into its temporary folder. The script appends each call's
 * argument count and first argument to a targets file, then runs the given lines. Targets reads
 * that file back.
 */
#include "tests/support/StandInOpener.h"

#include <QFile>

StandInOpener::StandInOpener(const QByteArray &then)
{
    QFile script(dir.filePath("xdg-open"));
    const QByteArray note = "echo \"$#:$1\" >> '" + dir.filePath("targets").toLocal8Bit() + "'\n";
    ready = script.open(QIODevice::WriteOnly) && script.write("#!/bin/sh\n" + note + then) > 0;
    script.close();
    ready = ready && script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    path = std::make_unique<ScopedEnv>("PATH", (dir.path() + ":/usr/bin:/bin").toLocal8Bit());
}

QStringList StandInOpener::Targets() const
{
    QFile targets(dir.filePath("targets"));
    // With no call yet there is no file, and the list comes back empty.
    if (!targets.open(QIODevice::ReadOnly))
        return QStringList();
    return QString::fromLocal8Bit(targets.readAll()).split('\n', Qt::SkipEmptyParts);
}
