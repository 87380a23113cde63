#include "tests/support/ChangedMeanwhile.h"

#include "tests/support/ClientAtLockWait.h"
#include "tests/support/ScratchDatabase.h"

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <future>
#include <thread>

namespace
{
// The client of "WRITE": holds products until a session of database waits for a lock, then
// writes statement under its own lock and lets go. What failed, or an empty text.
void WriteAtLockWait(const QString &database, const QString &statement, std::promise<QString> &locked,
                     std::promise<QString> &done)
{
    const QString name = "written_at_lock_wait";
    {
        QSqlDatabase connection = ScratchDatabase::ServerConnection(name);
        QSqlQuery query(connection);
        if (!query.exec("USE `" + database + "`") || !query.exec("LOCK TABLES products WRITE CONCURRENT")) {
            locked.set_value(query.lastError().text());
            done.set_value(QString());
        } else {
            locked.set_value(QString());
            QString failure = "no session waited for a table lock within 20 s";
            const QDeadlineTimer deadline(20000);
            while (!deadline.hasExpired()) {
                if (!query.exec("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB='" + database
                                + "' AND STATE='Waiting for table metadata lock'")
                    || !query.next()) {
                    failure = query.lastError().text();
                    break;
                }
                if (query.value(0).toInt() > 0) {
                    failure = query.exec(statement) ? QString() : statement + ": " + query.lastError().text();
                    break;
                }
                QThread::msleep(20);
            }
            query.exec("UNLOCK TABLES");
            done.set_value(failure);
        }
        connection.close();
    }
    QSqlDatabase::removeDatabase(name);
}
}

QString ChangedMeanwhile::Around(const ScratchDatabase &database, const QString &held, const QString &statement,
                                 const std::function<void()> &act)
{
    if (held.isEmpty()) {
        database.Exec(statement);
        act();
        return QString();
    }
    if (held != "WRITE")
        return ClientAtLockWait::During(database.Name(), held, {statement}, act);
    std::promise<QString> locked, done;
    std::future<QString> lockAnswer = locked.get_future(), doneAnswer = done.get_future();
    std::thread client([&] { WriteAtLockWait(database.Name(), statement, locked, done); });
    if (lockAnswer.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        qFatal("the second client did not take its table lock within 10 s");
    const QString lockFailure = lockAnswer.get();
    if (lockFailure.isEmpty())
        act();
    client.join();
    return lockFailure.isEmpty() ? doneAnswer.get() : lockFailure;
}
