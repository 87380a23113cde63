#include "schemator/QZThreadUnit.h"

#include "platform/errors/Exception.h"
#include "platform/launcher/Launcher.h"
#include "platform/registry/RegistryKey.h"
#include "platform/settings/Settings.h"
#include "schemator/MainUnit.h"
#include "schemator/QZDomusterraUnit.h"

#include <QWidget>

namespace Schemator
{
QZThread::QZThread(QWidget *form, const QString &serverHost, const QStringList &commandLine)
    : QThread(form), mainForm(form), host(serverHost), arguments(commandLine)
{
    connect(this, &QThread::finished, this, &QZThread::ThreadTerminated);
}

// A window that goes while the worker is still ending waits for it.
QZThread::~QZThread()
{
    wait();
}

void QZThread::run()
{
    // Connections belong to the thread that opened them: the build gets its own.
    QZDomusterra builder(*this, arguments);
    try {
        builder.Init(host);
        if (!builder.Database()->connection->Connected())
            throw EOleException("Unable to connect to database.");
        builder.CreateOrUpdateDatabase();
    } catch (const std::exception &error) {
        Q_EMIT WorkFailed("The database could not be built.\n\nStep: " + builder.CurrentStep() + "\n\nError: "
                          + QString::fromUtf8(error.what()));
        return;
    }
    // Unrecorded, the main program would hand back to the tool, and the tool to it, for ever.
    if (!TMainForm::SetFirstStartFlag()) {
        Q_EMIT WorkFailed("The first start could not be recorded in the registry key \"" + QString(ProgramKey::Path)
                          + "\" (" + RegistryKey::FolderOf(ProgramKey::Path)
                          + ").\n\nThe database is ready, but Domusterra has not been started.");
        return;
    }
    Launcher::Current().StartProgram(Settings::ProgramFolder() + "Domusterra");
    succeeded = true;
    Q_EMIT WorkDone();
}

void QZThread::ShowStatus(QZBuildLine line, const QString &text)
{
    Q_EMIT StatusShown(line, text);
}

void QZThread::MarkDone(QZBuildLine line)
{
    Q_EMIT LineDone(line);
}

void QZThread::StepProgress()
{
    Q_EMIT ProgressStepped();
}

void QZThread::ThreadTerminated()
{
    // A failed build leaves the window open with its message, until the user finishes.
    if (succeeded)
        mainForm->close();
    deleteLater();
}
}
