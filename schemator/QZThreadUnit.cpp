#include "schemator/QZThreadUnit.h"

#include "platform/errors/Exception.h"
#include "platform/launcher/Launcher.h"
#include "platform/settings/Settings.h"
#include "schemator/MainUnit.h"
#include "schemator/QZDomusterraUnit.h"

#include <QWidget>

namespace Schemator
{
QZThread::QZThread(QWidget *form, const QString &serverHost, const QStringList &commandLine)
    : QThread(form), mainForm(form), host(serverHost), arguments(commandLine), lastStep("Connecting to the server")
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
    try {
        // Connections belong to the thread that opened them: the build gets its own.
        QZDomusterra builder(*this, arguments);
        builder.Init(host);
        if (!builder.Database()->connection->Connected())
            throw EOleException("Unable to connect to database.");
        builder.CreateOrUpdateDatabase();
        TMainForm::SetFirstStartFlag();
        Launcher::Current().StartProgram(Settings::ProgramFolder() + "Domusterra");
        succeeded = true;
        Q_EMIT WorkDone();
    } catch (const std::exception &error) {
        Q_EMIT WorkFailed("The database could not be built.\n\nStep: " + lastStep
                          + "\n\nError: " + QString::fromUtf8(error.what()));
    }
}

void QZThread::ShowStatus(QZBuildLine line, const QString &text)
{
    lastStep = text;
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
