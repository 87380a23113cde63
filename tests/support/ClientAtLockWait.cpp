/*
 * Runs helper database clients for tests of table-lock waits. Each client works on its own
 * uniquely named server connection through OnConnection. The waits poll the server's process list
 * every 20 ms until a count meets a condition or a deadline passes. A ClientAtLockWait runs on its
 * own thread: it selects the database, waits until some session there is in a lock wait, then runs
 * its statements or its action and reports through a future. During and Ahead add a HeldTableLock
 * and decide when it is let go relative to act.
 */
#include "tests/support/ClientAtLockWait.h"

#include "tests/support/HeldTableLock.h"
#include "tests/support/ScratchDatabase.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace
{
// Numbers the connection names, so that clients on different threads do not take the same named
// connection.
QAtomicInt clients;

QString Act(QSqlDatabase connection, const QString &database, const std::function<QString(QSqlQuery &)> &act)
{
    QSqlQuery query(connection);
    // If the database cannot be selected, its error is the answer and act never runs.
    if (!query.exec("USE `" + database + "`"))
        return query.lastError().text();
    const QString failure = ClientAtLockWait::AwaitLockWait(connection, database);
    return failure.isEmpty() ? act(query) : failure;
}
}

QString ClientAtLockWait::AwaitSessions(QSqlDatabase connection, const QString &condition, const QVariantList &values,
                                        const std::function<bool(int)> &done, const QString &missed,
                                        std::chrono::seconds within)
{
    QSqlQuery listed(connection);
    // condition becomes part of the query text, while values are bound to its placeholders in
    // order.
    listed.prepare("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE " + condition);
    for (const QVariant &value : values)
        listed.addBindValue(value);
    const QDeadlineTimer deadline(within);
    for (;;) {
        // The prepared count runs again each round; a failed query ends the wait with the driver's
        // error.
        if (!listed.exec() || !listed.next())
            return listed.lastError().text();
        if (done(listed.value(0).toInt()))
            return QString();
        // The deadline is checked after a count, so at least one count is always taken.
        if (deadline.hasExpired())
            return missed + QString(" within %1 s").arg(within.count());
        QThread::msleep(20);
    }
}

QString ClientAtLockWait::AwaitLockWait(QSqlDatabase connection, const QString &database, int sessions)
{
    return AwaitSessions(connection,
                         "DB = ? AND STATE IN ('Waiting for table metadata lock', 'Waiting for table level lock')",
                         {database}, [sessions](int waiting) { return waiting >= sessions; },
                         QString("fewer than %1 sessions waited for a table lock").arg(sessions));
}

QString ClientAtLockWait::AwaitStatementsEnded(QSqlDatabase connection, const QString &database)
{
    // The session doing the counting is left out, and idle sessions showing "Sleep" do not count.
    return AwaitSessions(connection, "DB = ? AND ID <> CONNECTION_ID() AND COMMAND <> 'Sleep'", {database},
                         [](int running) { return running == 0; }, "another session's statement did not end");
}

QString ClientAtLockWait::OnConnection(const std::function<QString(QSqlDatabase)> &use)
{
    const QString name = QString("lock_wait_client_%1").arg(clients.fetchAndAddRelaxed(1));
    QString answer;
    {
        // The handle lives in an inner block so that no copy of it remains when removeDatabase
        // runs.
        QSqlDatabase connection = ScratchDatabase::ServerConnection(name);
        answer = use(connection);
        connection.close();
    }
    QSqlDatabase::removeDatabase(name);
    return answer;
}

ClientAtLockWait::ClientAtLockWait(const QString &database, const QStringList &statements,
                                   const std::function<void()> &then)
{
    Start(
        database,
        [statements](QSqlQuery &query) {
            for (const QString &statement : statements)
                if (!query.exec(statement))
                    return statement + ": " + query.lastError().text();
            return QString();
        },
        then);
}

ClientAtLockWait::ClientAtLockWait(const QString &database, const std::function<void()> &act)
{
    Start(database, [act](QSqlQuery &) {
        act();
        return QString();
    });
}

void ClientAtLockWait::Start(const QString &database, const std::function<QString(QSqlQuery &)> &act,
                             const std::function<void()> &then)
{
    std::promise<QString> done;
    failure = done.get_future();
    // The promise is moved into the thread, and the other values it uses are copied, so the
    // thread's state does not depend on the constructor's arguments.
    client = std::thread([done = std::move(done), database, act, then]() mutable {
        const QString failed = OnConnection([&](QSqlDatabase connection) { return Act(connection, database, act); });
        // then runs before the promise is set, so a caller returning from Failure sees its
        // effects, such as the held lock let go.
        if (then)
            then();
        done.set_value(failed);
    });
}

ClientAtLockWait::~ClientAtLockWait()
{
    if (client.joinable())
        client.join();
}

QString ClientAtLockWait::Failure()
{
    if (client.joinable())
        client.join();
    // A future can be read only once: a second call finds valid() false and gets an empty text.
    return failure.valid() ? failure.get() : QString();
}

QString ClientAtLockWait::Ahead(const QString &database, const QString &held, const QString &statement,
                                const std::function<void()> &act)
{
    HeldTableLock holder(database, held);
    // Inserts LOW_PRIORITY after the leading verb, so "UPDATE products SET ..." becomes "UPDATE
    // LOW_PRIORITY products SET ...".
    const QString lowPriority =
        QString(statement).replace(QRegularExpression("^(UPDATE|DELETE|INSERT) "), "\\1 LOW_PRIORITY ");
    // An unchanged text means the pattern did not match, so the statement is refused before any
    // client starts.
    if (lowPriority == statement)
        return statement + ": neither an UPDATE, a DELETE nor an INSERT";
    std::future<QString> sent = std::async(std::launch::async, [database, lowPriority] {
        return OnConnection([&](QSqlDatabase connection) {
            QSqlQuery query(connection);
            if (query.exec("USE `" + database + "`") && query.exec(lowPriority))
                return QString();
            return lowPriority + ": " + query.lastError().text();
        });
    });
    // Waits on a connection of its own until the sent statement is in a lock wait behind held.
    const QString waited =
        OnConnection([&database](QSqlDatabase connection) { return AwaitLockWait(connection, database); });
    QString behind;
    if (waited.isEmpty()) {
        // act holds this thread until it has its locks: held is let go from another one, once
        // act's locks are listed waiting behind the statement.
        std::future<QString> queued = std::async(std::launch::async, [&database, &holder] {
            const QString failure =
                OnConnection([&database](QSqlDatabase connection) { return AwaitLockWait(connection, database, 2); });
            holder.Release();
            return failure;
        });
        act();
        behind = queued.get();
    } else {
        // When the wait failed, held is let go at once, so the sent statement can end and
        // sent.get() returns.
        holder.Release();
    }
    const QString failure = sent.get();
    // The first failure wins, in this order: the wait, the statement, then the wait behind it.
    return !waited.isEmpty() ? waited : !failure.isEmpty() ? failure : behind;
}

QString ClientAtLockWait::During(const QString &database, const QString &held, const QStringList &statements,
                                 const std::function<void()> &act)
{
    HeldTableLock holder(database, held);
    // act holds this thread until it has its locks: held is let go from the second client's.
    ClientAtLockWait other(database, statements, [&holder] { holder.Release(); });
    act();
    // Joins the second client and returns what its statements reported.
    return other.Failure();
}
