#include "platform/launcher/Launcher.h"

#include "platform/launcher/ContractKinds.h"
#include "platform/launcher/OpenerOutput.h"

#include "platform/office/OfficeHelper.h"
#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace
{
// A long document on a slow printer queue still ends in this time.
constexpr int printMilliseconds = 300000;
// An opener without a program for the target says so at once; one that hands over to a
// program it keeps running in the foreground is still busy after this time.
constexpr std::chrono::milliseconds openerWait(3000);

// Hands the target to the desktop's opener. The opener is waited for on a thread of its own,
// which outlives a wait that ran out and ends with the opener; what the opener wrote reaches
// the debug log each time the wait runs out, and when it ends.
bool RunOpener(const QString &target)
{
    const QString opener = QStandardPaths::findExecutable("xdg-open");
    if (opener.isEmpty())
        return false;
    auto told = std::make_shared<std::promise<bool>>();
    std::future<bool> answer = told->get_future();
    std::thread([opener, target, told] {
        OpenerOutput output(QFileInfo(opener).fileName());
        QProcess process;
        output.Attach(process);
        process.start(opener, {target});
        bool ended = false;
        while (process.state() != QProcess::NotRunning && !(ended = process.waitForFinished(int(openerWait.count()))))
            output.Log(false);
        output.Log(true);
        told->set_value(ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0);
    }).detach();
    return answer.wait_for(openerWait) == std::future_status::timeout || answer.get();
}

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
    // Absolute, so that no name is ever read as an option.
    return RunOpener(QFileInfo(path).absoluteFilePath());
}

bool DesktopLauncher::OpenAddress(const QUrl &address)
{
    return RunOpener(address.toString(QUrl::FullyEncoded));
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
