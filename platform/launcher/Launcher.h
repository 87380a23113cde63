#pragma once

#include "platform/replaceable/Replaceable.h"

#include <QString>
#include <QStringList>

// Starts programs and opens documents on the desktop. The programs reach it through
// Launcher::Current(), so that a test can put a recording one in its place.
class Launcher : public Replaceable<Launcher>
{
public:
    virtual ~Launcher();

    // Starts the program file detached with the arguments as they are, one vector element each
    // (never through a shell); false when it could not be started.
    virtual bool StartProgram(const QString &path, const QStringList &arguments = QStringList()) = 0;
    // Opens the file with the program the desktop associates with it; false when that failed.
    virtual bool OpenDocument(const QString &path) = 0;

    // The desktop's own.
    static Launcher &Default();
};

// The real one: QProcess::startDetached and QDesktopServices.
class DesktopLauncher : public Launcher
{
public:
    bool StartProgram(const QString &path, const QStringList &arguments = QStringList()) override;
    bool OpenDocument(const QString &path) override;
};
