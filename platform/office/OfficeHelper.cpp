/*
 * Drives a long-lived helper script, run by the configured Python, that controls the office
 * program. Start launches it and waits for its first answer line. Ask then writes one JSON request
 * per line and reads one answer line back, so calls take strict turns on one process. An answer
 * without a true "ok" throws, and a helper that ends or runs out of time is stopped first.
 */
#include "platform/office/OfficeHelper.h"

#include "platform/errors/Exception.h"
#include "platform/settings/Settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

namespace
{
const char *const helperFile = "DomusterraOffice.py";
// A fresh profile takes a while on its first start.
constexpr int startMilliseconds = 120000;
constexpr int answerMilliseconds = 60000;
constexpr int checkMilliseconds = 15000;
constexpr int stopMilliseconds = 20000;

void StopShared()
{
    OfficeHelper::Shared().Stop();
}
}

OfficeHelper::OfficeHelper()
{
    // Tracebacks of the helper reach the program's own error output.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

OfficeHelper::~OfficeHelper()
{
    Stop();
}

QString OfficeHelper::OfficeProgram()
{
    const QString configured = Settings::OfficeProgram();
    if (configured.isEmpty())
        return QStandardPaths::findExecutable("soffice");
    const QFileInfo program(configured);
    // A configured program that is not an executable file gives empty rather than falling back to
    // soffice on PATH.
    return program.isFile() && program.isExecutable() ? program.absoluteFilePath() : QString();
}

bool OfficeHelper::Installed()
{
    if (OfficeProgram().isEmpty())
        return false;
    QProcess check;
    // Checks, within checkMilliseconds, that the configured Python can import the uno module.
    check.start(Settings::OfficePython(), {"-c", "import uno"});
    if (!check.waitForFinished(checkMilliseconds)) {
        check.kill();
        check.waitForFinished();
        return false;
    }
    return check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
}

OfficeHelper &OfficeHelper::Shared()
{
    // Made on first use; qAddPostRoutine runs StopShared when the application object is destroyed.
    static OfficeHelper *const shared = [] {
        // Ended while the application object still exists, in the programs and in the tests alike.
        qAddPostRoutine(StopShared);
        return new OfficeHelper;
    }();
    return *shared;
}

void OfficeHelper::Start(const QString &profileParent)
{
    if (process.state() == QProcess::Running)
        return;
    const QString program = OfficeProgram();
    if (program.isEmpty())
        throw Exception("The office program is not installed.");
    // The helper gets the office program and the profile's parent folder as its arguments.
    process.start(Settings::OfficePython(), {Settings::ProgramFolder() + helperFile, program, profileParent});
    if (!process.waitForStarted(checkMilliseconds))
        throw Exception("Unable to start the office helper: " + process.errorString());
    try {
        ReadAnswer(startMilliseconds);
    } catch (const Exception &) {
        Stop();   // a helper whose office did not come up is not kept
        throw;
    }
}

QJsonObject OfficeHelper::Ask(const QJsonObject &request)
{
    if (process.state() != QProcess::Running)
        throw Exception("The office helper is not running.");
    // Compact JSON holds no line breaks of its own, so each request is exactly one line for the
    // helper to split on.
    process.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + "\n");
    return ReadAnswer(answerMilliseconds);
}

QJsonObject OfficeHelper::ReadAnswer(int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    // Waits until a whole line is buffered. Even after the helper ended or the deadline ran out, a
    // line already received is still read, such as an answer written just before exiting.
    while (!process.canReadLine()) {
        if (process.state() != QProcess::Running || deadline.hasExpired()
            || !process.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            if (process.canReadLine())
                break;
            const bool ended = process.state() != QProcess::Running;
            Stop();
            throw Exception(ended ? "The office helper ended." : "The office helper did not answer in time.");
        }
    }
    const QJsonObject answer = QJsonDocument::fromJson(process.readLine()).object();
    if (!answer.value("ok").toBool())
        throw Exception(answer.value("error").toString("The office helper gave no answer."));
    return answer;
}

void OfficeHelper::Stop()
{
    if (process.state() == QProcess::NotRunning)
        return;
    // Asks the helper to quit, then closes its input so that a helper reading requests sees the
    // end.
    process.write("{\"do\":\"quit\"}\n");
    process.closeWriteChannel();
    if (!process.waitForFinished(stopMilliseconds)) {
        // SIGTERM still lets the helper end the office it started.
        process.terminate();
        if (!process.waitForFinished(stopMilliseconds)) {
            process.kill();
            process.waitForFinished();
        }
    }
}
