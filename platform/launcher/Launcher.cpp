#include "platform/launcher/Launcher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace
{
Launcher *current = nullptr;

DesktopLauncher &Desktop()
{
    static DesktopLauncher desktop;
    return desktop;
}
}

Launcher::~Launcher() = default;

Launcher &Launcher::Current()
{
    return current ? *current : Desktop();
}

Launcher *Launcher::Replace(Launcher *launcher)
{
    Launcher *previous = current;
    current = launcher;
    return previous;
}

bool DesktopLauncher::StartProgram(const QString &path)
{
    return QProcess::startDetached(path, QStringList());
}

bool DesktopLauncher::OpenDocument(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
