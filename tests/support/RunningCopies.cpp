/*
 * Copies the system's sleep executable into a temporary folder under the test's chosen name and
 * starts it count times for 300 seconds each, so the processes show under that name. The
 * destructor kills and reaps every one.
 */
#include "tests/support/RunningCopies.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

RunningCopies::RunningCopies(const QString &fileName, int count)
{
    const QString sleep = QFileInfo(QStandardPaths::findExecutable("sleep")).canonicalFilePath();
    const QString program = dir.filePath(fileName);
    // No sleep found on the PATH, or a failed copy, leaves started false and no processes running.
    if (sleep.isEmpty() || !QFile::copy(sleep, program)) {
        started = false;
        return;
    }
    for (int i = 0; i < count; ++i) {
        auto process = std::make_unique<QProcess>();
        process->start(program, {"300"});
        // One copy failing to start makes Started false, but later copies are still started and
        // kept, so the destructor ends them all.
        started = started && process->waitForStarted();
        processes.push_back(std::move(process));
    }
}

RunningCopies::~RunningCopies()
{
    for (const auto &process : processes) {
        process->kill();
        process->waitForFinished();
    }
}
