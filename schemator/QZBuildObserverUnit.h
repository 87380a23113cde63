#pragma once

#include <QString>

namespace Schemator
{
// The three lines of the progress window that a build writes: the database test, the
// database selection and the tables.
enum class QZBuildLine { Database, Selection, Tables };

// Receives the progress of a build. It reports to nobody by default; the progress window
// shows each report, in order, on the GUI thread.
class QZBuildObserver
{
public:
    virtual ~QZBuildObserver() = default;

    virtual void ShowStatus(QZBuildLine line, const QString &text);
    // The line's stage is finished: its box gets the tick.
    virtual void MarkDone(QZBuildLine line);
    // One step of the progress bar.
    virtual void StepProgress();
};
}
