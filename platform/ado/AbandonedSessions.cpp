#include "platform/ado/AbandonedSessions.h"

#include "platform/ado/BareConnection.h"
#include "platform/ado/ServerWait.h"
#include "platform/ado/SilentServers.h"
#include "platform/ado/StatementWaitNotice.h"

#include "platform/errors/Exception.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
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

    // A session of that id without the mark is another one, of a server started again; the
    // server hands out no id twice while it runs.
    bool Ours() const { return listed && marked; }
    // Between statements: nothing of it runs.
    bool Idle() const { return command == "Sleep"; }
};

// The process list's row of one session. What cannot be read is never taken for anything.
class ProcessLook
{
public:
    ProcessLook(BareConnection &look_, qulonglong thread, const QString &mark, ServerWait &wait_)
        : look(look_),
          sql(QString("SELECT COMMAND, STATE, IS_USED_LOCK(%1) = ID FROM information_schema.PROCESSLIST WHERE ID = %2")
                  .arg(look_.Quoted(mark))
                  .arg(thread)),
          wait(wait_)
    {
    }

    // Throws EOleException with the server's message when the list cannot be read, ENoAnswer
    // when the server gave no answer.
    ProcessRow Row()
    {
        const QList<QVariantList> rows = look.Run(sql, wait);
        if (rows.isEmpty())
            return {};
        const QVariantList &row = rows.first();
        return {true, row.at(0).toString(), row.at(1).toString(), row.at(2).toInt() == 1};
    }

private:
    BareConnection &look;
    const QString sql;
    ServerWait &wait;
};

// What is told when the server has not let go a session it was told to end: one that was idle,
// or ran a statement that writes nothing.
EOleException NotEndedYet(StatementKind kind, int commandTimeout)
{
    const QString told = QString("The database was told to end the session of a statement that did not answer within "
                                 "%1 seconds, and has not ended it yet, so tables it locked may stay locked a little "
                                 "longer. ")
                             .arg(commandTimeout);
    if (kind == StatementKind::Other)
        return EOleException(told + "The change had ended before, but its answer was lost, so whether it was saved is "
                                    "not known. Wait a minute and look at the data before you try again.",
                             2013, EOleException::Ending::Unknown);
    return EOleException(told + "That statement only read or waited for table locks: nothing of it changed the data. "
                                "Please try again in a minute.",
                         2013);
}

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
    const QMutexLocker lock(&mutex);
    sessions.append({thread, mark, kind});
}

bool AbandonedSessions::Any() const
{
    return Count() > 0;
}

qsizetype AbandonedSessions::Count() const
{
    const QMutexLocker lock(&mutex);
    return sessions.size();
}

AbandonedSessions::Session AbandonedSessions::First() const
{
    const QMutexLocker lock(&mutex);
    return sessions.first();
}

void AbandonedSessions::Forget()
{
    const QMutexLocker lock(&mutex);
    sessions.removeFirst();
}

AbandonedSessions::Outcome AbandonedSessions::EndAll(BareConnection &look, Limits limits, ServerWait &wait)
{
    // Only this look takes sessions away: the first ones are those it began with.
    Outcome last = Outcome::Gone;
    for (qsizetype left = Count(); left > 0; --left) {
        wait.Check();
        try {
            last = End(look, First(), limits, wait);
        } catch (const EOleException &failure) {
            // A write that went on past its wait is not waited for again; any other session stays
            // until it is seen gone.
            if (failure.StatementEnding == EOleException::Ending::StillRunning)
                Forget();
            throw;
        }
        Forget();
    }
    return last;
}

AbandonedSessions::Outcome AbandonedSessions::End(BareConnection &connection, const Session &abandoned, Limits limits,
                                                  ServerWait &wait)
{
    ProcessLook look(connection, abandoned.thread, abandoned.mark, wait);
    // Ends the session, with its statement, if any, and its table locks, and waits until the
    // server has let it go; an id that has gone meanwhile is no error.
    const auto end = [&] {
        try {
            connection.Run(QString("KILL CONNECTION %1").arg(abandoned.thread), wait);
        } catch (const EOleException &refused) {
            // The server's own refusals (1000 and up) only; the client's (2000 and up) tell of
            // the connection.
            if (refused.NativeError < 1000 || refused.NativeError >= 2000)
                throw;
        }
        // The server answers each look meanwhile: a session that takes its time to go is no silence.
        const ServerWait::Paused letGo(wait);
        const QDeadlineTimer deadline(std::chrono::seconds(std::max(limits.commandTimeout, 5)));
        while (look.Row().listed) {
            if (deadline.hasExpired())
                throw NotEndedYet(abandoned.kind, limits.commandTimeout);
            QThread::msleep(50);
        }
    };

    // A write that is gone or idle has ended as surely as one waited for to its end: however the
    // look and the write's end fall on a busy machine, it is told the same way.
    const Outcome over = abandoned.kind == StatementKind::Other ? Outcome::Finished : Outcome::Gone;
    ProcessRow session = look.Row();
    if (!session.Ours())
        return over;
    if (session.Idle()) {
        end();
        return over;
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
    {
        // Waited for on purpose, its end looked for again and again: no silence of the server.
        const ServerWait::Paused running(wait);
        QElapsedTimer waited;
        waited.start();
        const QDeadlineTimer deadline{std::chrono::seconds(limits.runningStatementWait)};
        while ((session = look.Row()).Ours() && !session.Idle()) {
            if (deadline.hasExpired())
                throw EOleException(QString("The database has not finished the change within %1 seconds and may still "
                                            "be working on it, so nothing of it was taken back. Wait a few minutes and "
                                            "look at the data before you try again.")
                                        .arg(limits.commandTimeout + limits.runningStatementWait),
                                    2013, EOleException::Ending::StillRunning);
            notice.Waited(int(waited.elapsed() / 1000));
            QThread::msleep(100);
        }
    }
    if (session.Ours())
        end();
    return Outcome::Finished;
}
