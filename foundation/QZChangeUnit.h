#pragma once

#include "foundation/QZSqlUnit.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

class TADOConnection;

// A change of several statements, on db's connection. On these tables a statement that stops
// keeps the rows it had changed and nothing rolls back, so each such change is written to be
// completed (or undone) from any state a stop can leave it in, and takes its table locks first.
namespace QZChange
{
// Runs a change that completes from any state a stop left it in and keeps the work done: when a
// statement's answer was lost after it had ended (it may have changed rows or not), the change
// runs again from what the database holds now, told so by again. It runs again as long as runs
// make progress, so that a statement lost every time does not run for ever: the lost answer is
// raised after two runs in a row in which no write answered, and after five runs in all (a change
// that writes again what its earlier runs wrote answers writes in every run). When a run again
// fails before it wrote anything (its locks were busy, the database could not be reached), the
// lost answer is what fails.
void RunToEnd(const std::function<void(bool again)> &change);

// Deletes the rows of table that meet condition (over values) one statement each, by id, so that
// no delete grows with the bytes the rows hold; a stop leaves the rest for a run again. The ids
// are read once, by one statement. The table and the condition are the code's own, never input.
void DeleteOneByOne(const QString &table, const QString &condition, const QZValues &values);

// Runs "UPDATE table SET assignments WHERE condition" (over values) on slices of the table's ids,
// a statement each, so that no statement grows with the table: each reads its slice by the
// primary key. For an update that gives a row the same values however often it runs, so that a
// stop leaves the rest for a run again. The table, assignments and condition are the code's own.
void UpdateInSlices(const QString &table, const QString &assignments, const QString &condition,
                    const QZValues &values);

// The failure came from a statement whose answer was lost after it had ended.
bool EndedUnknown(const std::exception &error);
// The failure came from a statement that may still be running: nothing may be undone after it.
bool MayStillRun(const std::exception &error);

// Runs a change; when it fails, the failure is logged under scope and the user is told one
// message: "The change could not be saved.\n\n<the error's message>\n\nPlease try again.", or,
// when one of its writes had reached the database, partly (which says what may have been saved
// and what to do) followed by the message; a write whose answer was lost says that the change
// may not have been saved, and one that may still run says so, and that nothing of it was taken
// back. A wait for a lock that ran out after some of its writes is not told as one that left
// everything as it was. A change refused under its locks (EQZRefused) is told by its own message
// alone. After an answer that was lost, also one that a run again went on from, the tabs read
// again what they show once the action is over (QZSubsystems::ReadTabsAgain).
bool Write(const QString &scope, const QString &partly, const std::function<void()> &change);

// How a change run by Attempt ended: Refused when it was refused under its locks (EQZRefused),
// Failed when it failed otherwise; either was told.
enum class Outcome { Written, Failed, Refused };
// Write, telling how the change ended.
Outcome Attempt(const QString &scope, const QString &partly, const std::function<void()> &change);
}

// Write locks on every table a change reads or writes, taken before its first write: a wait for
// another client then comes before anything is written, and no statement of the change waits for
// one. Released on every way out. Meanwhile a statement may name only these tables, and each of
// them once (a second name of a table needs a lock of its own).
class QZTableLocks
{
public:
    explicit QZTableLocks(const QStringList &tables);
    ~QZTableLocks();
    QZTableLocks(const QZTableLocks &) = delete;
    QZTableLocks &operator=(const QZTableLocks &) = delete;

    // Takes the locks again when the connection lost them with its server session.
    void Retake() const;

private:
    void Take() const;

    QStringList tables;
    TADOConnection *connection;     // db's when the locks were taken
};
