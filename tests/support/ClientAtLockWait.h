#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

#include <chrono>
#include <functional>
#include <future>
#include <thread>

// A second client that acts while another session waits for a table lock: on a connection and
// thread of its own it waits (bounded) until a session of the database is in a lock wait, then
// runs its statements in order, or does what it was given to do.
class ClientAtLockWait
{
public:
    // then runs on the client's thread once the statements have run, or failed.
    ClientAtLockWait(const QString &database, const QStringList &statements,
                     const std::function<void()> &then = nullptr);
    ClientAtLockWait(const QString &database, const std::function<void()> &act);
    // Waits until it has done.
    ~ClientAtLockWait();
    ClientAtLockWait(const ClientAtLockWait &) = delete;
    ClientAtLockWait &operator=(const ClientAtLockWait &) = delete;

    // Waits until it has done: what failed, or an empty text when every statement ran.
    QString Failure();

    // Runs act while a third client holds held (as LOCK TABLES takes it: the first table that
    // act's locks take, so that act waits there) and a second client runs statements once act
    // waits; held is let go once they have run, while act still waits: what failed of them, or an
    // empty text.
    static QString During(const QString &database, const QString &held, const QStringList &statements,
                          const std::function<void()> &act);
    // The same where act's locks take the table that statement writes before they wait (LOCK
    // TABLES takes its tables in the order of their names), so that a statement sent once act
    // waits would come after act's write: a third client holds held (READ, as LOCK TABLES takes
    // it), a second client sends statement (an UPDATE, a DELETE or an INSERT) at once, made
    // LOW_PRIORITY so that it lets reads pass while it waits, and act runs once it waits for the
    // table. act's reads find the rows as they were; its locks wait for the statement, which holds
    // the table's metadata, and held is let go once they are listed waiting too. What failed of
    // statement or of the waits, or an empty text.
    static QString Ahead(const QString &database, const QString &held, const QString &statement,
                         const std::function<void()> &act);

    // Waits (within at most) until the number of sessions that the process list shows under
    // condition (values bound to its "?") is one that done takes, looking on connection: what
    // failed, or an empty text (missed, when the time is up).
    static QString AwaitSessions(QSqlDatabase connection, const QString &condition, const QVariantList &values,
                                 const std::function<bool(int)> &done, const QString &missed,
                                 std::chrono::seconds within = std::chrono::seconds(20));
    // Waits (bounded) until sessions (that many at least) of database wait for a table lock,
    // looking on connection: what failed, or an empty text.
    static QString AwaitLockWait(QSqlDatabase connection, const QString &database, int sessions = 1);
    // Waits (bounded) until no other session of database runs a statement, looking on
    // connection: what failed, or an empty text.
    static QString AwaitStatementsEnded(QSqlDatabase connection, const QString &database);
    // use's answer on a server connection of the caller's thread, closed and let go afterwards.
    static QString OnConnection(const std::function<QString(QSqlDatabase)> &use);

private:
    // act runs on the client's connection: what failed, or an empty text. then runs after it.
    void Start(const QString &database, const std::function<QString(QSqlQuery &)> &act,
               const std::function<void()> &then = nullptr);

    std::thread client;
    std::future<QString> failure;
};
