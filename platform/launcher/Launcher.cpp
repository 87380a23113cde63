#include "platform/launcher/Launcher.h"

#include "platform/launcher/ContractKinds.h"

#include "platform/office/OfficeHelper.h"
#include "platform/settings/Settings.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace
{
// A long document on a slow printer queue still ends in this time.
constexpr int printMilliseconds = 300000;

// DocumentCode::done when the file is of a contract kind, there and can be read.
int Check(const QString &path)
{
    if (!ContractKinds::IsKnown(path))
        return DocumentCode::unknownKind;
    const QFileInfo file(path);
    if (!file.absoluteDir().exists())
        return DocumentCode::noFolder;
    if (!file.exists())
        return DocumentCode::noFile;
    QFile probe(path);
    if (!file.isFile() || !probe.open(QIODevice::ReadOnly))
        return DocumentCode::unreadable;
    return DocumentCode::done;
}
}

Launcher::~Launcher() = default;

Launcher &Launcher::Default()
{
    static DesktopLauncher desktop;
    return desktop;
}

int Launcher::EditDocument(const QString &path)
{
    const int code = Check(path);
    if (code != DocumentCode::done)
        return code;
    return OpenDocument(path) ? DocumentCode::done : DocumentCode::noProgram;
}

int Launcher::PrintDocument(const QString &path)
{
    const int code = Check(path);
    if (code != DocumentCode::done)
        return code;
    return PrintFile(path) ? DocumentCode::done : DocumentCode::noProgram;
}

QString Launcher::TextEditor()
{
    const QString configured = Settings::TextEditor();
    if (!configured.isEmpty())
        return configured;
    for (const char *editor : {"gnome-text-editor", "gedit", "mousepad"}) {
        const QString found = QStandardPaths::findExecutable(editor);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

bool DesktopLauncher::StartProgram(const QString &path, const QStringList &arguments)
{
    return QProcess::startDetached(path, arguments);
}

bool DesktopLauncher::OpenDocument(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopLauncher::PrintFile(const QString &path)
{
    QStringList command = QProcess::splitCommand(Settings::PrintCommand());
    if (command.isEmpty()) {
        const QString office = OfficeHelper::OfficeProgram();
        if (office.isEmpty())
            return false;
        command = QStringList{office, "--headless", "-p"};
    }
    const QString program = command.takeFirst();
    // Absolute, so that no name is ever read as an option.
    command << QFileInfo(path).absoluteFilePath();
    QProcess print;
    print.start(program, command);
    if (!print.waitForFinished(printMilliseconds)) {
        print.kill();
        print.waitForFinished();
        return false;
    }
    return print.exitStatus() == QProcess::NormalExit && print.exitCode() == 0;
}
