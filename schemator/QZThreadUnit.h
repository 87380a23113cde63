#pragma once

#include "schemator/QZBuildObserverUnit.h"

#include <QString>
#include <QStringList>
#include <QThread>

class QWidget;

namespace Schemator
{
// The worker of one run: builds the database on a connection of its own, records the first
// start and starts the main program. It touches no widget: every report travels as a signal,
// which the window receives queued, in order. A child of the window; it deletes itself when it
// has ended.
class QZThread : public QThread, private QZBuildObserver
{
    Q_OBJECT

public:
    // mainForm: the window that closes when the work is done.
    QZThread(QWidget *mainForm, const QString &host, const QStringList &arguments);
    ~QZThread() override;

Q_SIGNALS:
    void StatusShown(QZBuildLine line, const QString &text);
    void LineDone(QZBuildLine line);
    void ProgressStepped();
    // The main program has been started.
    void WorkDone();
    // The message for the user: the build's step that failed and the error, or the first
    // start that could not be recorded.
    void WorkFailed(const QString &message);

protected:
    void run() override;

private:
    void ShowStatus(QZBuildLine line, const QString &text) override;
    void MarkDone(QZBuildLine line) override;
    void StepProgress() override;
    // On the GUI thread, once run has returned.
    void ThreadTerminated();

    QWidget *mainForm;
    QString host;
    QStringList arguments;
    bool succeeded = false;
};
}
