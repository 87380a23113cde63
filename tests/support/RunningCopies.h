#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// Running copies of a small program under an executable file name of the test's choosing:
// the system's "sleep" copied into a temporary folder as fileName and started count times.
// The copies are ended when the object goes.
class RunningCopies
{
public:
    RunningCopies(const QString &fileName, int count);
    ~RunningCopies();
    RunningCopies(const RunningCopies &) = delete;
    RunningCopies &operator=(const RunningCopies &) = delete;

    bool Started() const { return started; }

private:
    QTemporaryDir dir;
    std::vector<std::unique_ptr<QProcess>> processes;
    bool started = true;
};
