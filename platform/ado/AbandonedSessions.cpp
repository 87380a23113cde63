#include "platform/ado/AbandonedSessions.h"

#include "platform/ado/StatementWaitNotice.h"

#include "platform/errors/Exception.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>

namespace
{
// The server's states of a statement that waits for a lock another session holds, before it has
// touched a row.
bool IsLockWait(const QString &state)
{
    static const QStringList waits{"Waiting for table metadata lock", "Waiting for table level lock",
                                   "Waiting for schema metadata lock", "Waiting for global read lock",
                                   "Waiting for backup lock",          "Waiting for table flush"};
    return waits.contains(state);
}

// A server session as the process list shows it; not listed once the server has let it go.
struct ProcessRow
{
    bool listed = false;
    QString command;
    QString state;
    bool marked = false;    // it holds the user lock of the session looked for

    // Between statements: nothing of it runs.
    bool Idle() const { return command == "Sleep"; }
};

// The shown wait for a running statement, on the threads that have a notice.
class NoticeShown
{
public:
    explicit NoticeShown(int limitSeconds) : notice(StatementWaitNotice::ForThisThread())
    {
        if (notice)
            notice->Begin(limitSeconds);
    }
    ~NoticeShown()
    {
        if (notice)
            notice->End();
    }
    NoticeShown(const NoticeShown &) = delete;
    NoticeShown &operator=(const NoticeShown &) = delete;

    void Waited(int seconds) const
    {
        if (notice)
            notice->Waited(seconds);
    }

private:
    StatementWaitNotice *notice;
};
}

void AbandonedSessions::Remember(qulonglong thread, const QString &mark, StatementKind kind)
{
    sessions.append({thread, mark, kind});
}

AbandonedSessions::Outcome AbandonedSessions::EndAll(const QSqlDatabase &database, Limits limits)
{
    Outcome last = Outcome::Gone;
    while (!sessions.isEmpty())
        last = End(database, sessions.takeFirst(), limits);
    return last;
}

AbandonedSessions::Outcome AbandonedSessions::End(const QSqlDatabase &database, const Session &abandoned, Limits limits)
{
    // The session while the server holds it; a look-up that fails counts as a statement running.
    QSqlQuery process(database);
    process.prepare("SELECT COMMAND, STATE, IS_USED_LOCK(?) = ID FROM information_schema.PROCESSLIST WHERE ID = ?");
    process.addBindValue(abandoned.mark);
    process.addBindValue(abandoned.thread);
    const auto sessionOf = [&process] {
        if (!process.exec())
            return ProcessRow{true, "Query", QString(), true};
        if (!process.next())
            return ProcessRow{};
        return ProcessRow{true, process.value(0).toString(), process.value(1).toString(), process.value(2).toBool()};
    };
    // Ends the session, with its statement, if any, and its table locks, and waits until the
    // server has let it go; an id that has gone meanwhile is no error.
    const auto end = [&] {
        QSqlQuery(database).exec(QString("KILL CONNECTION %1").arg(abandoned.thread));
        const QDeadlineTimer deadline(std::chrono::seconds(std::max(limits.commandTimeout, 5)));
        while (sessionOf().listed) {
            if (deadline.hasExpired())
                throw EOleException(QString("The database was told to stop a statement that did not answer within %1 "
                                            "seconds, and has not stopped it yet: it may still change the data. Wait "
                                            "a minute and look at the data before you try again.")
                                        .arg(limits.commandTimeout),
                                    2013, EOleException::Ending::StillRunning);
            QThread::msleep(50);
        }
    };

    // A session of that id without the mark is another one, of a server started again; the
    // server hands out no id twice while it runs.
    ProcessRow session = sessionOf();
    if (!session.listed || !session.marked)
        return Outcome::Gone;
    if (session.Idle()) {
        end();
        return Outcome::Gone;
    }
    // Only a statement that writes nothing is ended while it runs or waits.
    if (abandoned.kind != StatementKind::Other) {
        const bool lockWait = IsLockWait(session.state);
        end();
        return lockWait && abandoned.kind != StatementKind::Read ? Outcome::WaitingForLock : Outcome::Gone;
    }
    // A write goes on to its end, also one that waits for a lock: it may get the lock between a
    // look and a kill, and stopped, it would keep the rows it had changed.
    const NoticeShown notice(limits.runningStatementWait);
    QElapsedTimer waited;
    waited.start();
    const QDeadlineTimer deadline{std::chrono::seconds(limits.runningStatementWait)};
    while ((session = sessionOf()).listed && !session.Idle()) {
        if (deadline.hasExpired())
            throw EOleException(QString("The database has not finished the change within %1 seconds and may still be "
                                        "working on it, so nothing of it was taken back. Wait a few minutes and look "
                                        "at the data before you try again.")
                                    .arg(limits.commandTimeout + limits.runningStatementWait),
                                2013, EOleException::Ending::StillRunning);
        notice.Waited(int(waited.elapsed() / 1000));
        QThread::msleep(100);
    }
    if (session.listed)
        end();
    return Outcome::Finished;
}
