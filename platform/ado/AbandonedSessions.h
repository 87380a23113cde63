#pragma once

#include "platform/ado/SqlStatement.h"

#include <QList>
#include <QMutex>
#include <QString>

class BareConnection;
class ServerWait;

// The server sessions a connection gave up on: a statement's answer was lost, or the network
// dropped the connection under it. Such a session may still run its statement, and keeps its
// table locks until it ends, so each is remembered until it has been seen gone, looked at from a
// connection of its own to the server before anything else runs on a new one. A statement that
// may write is never stopped: on these tables it would keep the rows it had changed. Sessions may
// be remembered on one thread while another one looks at them; one look runs at a time.
class AbandonedSessions
{
public:
    // What became of a session. WaitingForLock: a statement that writes nothing was ended while
    // it waited for another session's lock. Finished: a write has ended, seen gone or idle, or
    // waited for until it had ended.
    enum class Outcome { Gone, WaitingForLock, Finished };

    struct Limits
    {
        int commandTimeout;         // seconds the client waited for the statement's answer
        int runningStatementWait;   // seconds a write that goes on running is waited for
    };

    // thread: the server's id of the session; mark: the name of the user lock that the session
    // holds for as long as it lives (a server started again hands out the same ids, to other
    // sessions).
    void Remember(qulonglong thread, const QString &mark, StatementKind kind);
    bool Any() const;

    // Looks at every session remembered when the look begins on look, a connection to the
    // server that runs nothing else, and returns what became of the one remembered last (Gone
    // when there is none); those remembered meanwhile are left to the next look.
    // A session that is idle, or runs a statement that writes nothing (a read, LOCK TABLES), also
    // while it waits for a lock, is ended (KILL CONNECTION) and waited for until the server has
    // let it go. A write is waited for until it has ended, also while it waits for a lock: between
    // a look and a kill it may get the lock and begin to change rows; the server's own lock-wait
    // limit ends such a wait before long. That wait is bounded by the limits and shown through the
    // StatementWaitNotice. Only a session that the process list shows holding its mark is ever
    // ended. Throws EOleException with the server's message when the process list cannot be read
    // (ENoAnswer when the server gave no answer within wait): nothing is ended then,
    // and the session stays remembered with those after it. Throws one whose ending is
    // StillRunning when a write is still there at the end of its wait: that session is no longer
    // remembered. A session that the server has not let go within the limit after it was told to
    // end stays remembered, and what is thrown says that nothing of it changed the data unless it
    // had run a write. Every statement of the look waits for the server within wait, but for those
    // that look again and again for a write to end or a session to go, which the server answers;
    // when wait is ended, the look ends at once with its stop, and every session not yet seen gone
    // stays remembered.
    Outcome EndAll(BareConnection &look, Limits limits, ServerWait &wait);

private:
    struct Session
    {
        qulonglong thread;
        QString mark;
        StatementKind kind;
    };

    static Outcome End(BareConnection &look, const Session &abandoned, Limits limits, ServerWait &wait);
    qsizetype Count() const;
    Session First() const;
    void Forget();  // the first one

    mutable QMutex mutex;   // of sessions
    QList<Session> sessions;
};
