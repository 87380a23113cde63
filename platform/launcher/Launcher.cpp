#include "platform/launcher/Launcher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

Launcher::~Launcher() = default;

Launcher &Launcher::Default()
{
    static DesktopLauncher desktop;
    return desktop;
}

bool DesktopLauncher::StartProgram(const QString &path, const QStringList &arguments)
{
    return QProcess::startDetached(path, arguments);
}

bool DesktopLauncher::OpenDocument(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
