#include "tests/support/ChangedMeanwhile.h"

#include "tests/support/ClientAtLockWait.h"
#include "tests/support/ScratchDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <future>

namespace
{
// The client of "WRITE": holds products until a session of database waits for a lock, then
// writes statement under its own lock and lets go. Tells locked once it holds the lock (or what
// kept it from it); what failed after that, or an empty text.
QString WriteAtLockWait(const QString &database, const QString &statement, std::promise<QString> &locked)
{
    return ClientAtLockWait::OnConnection([&](QSqlDatabase connection) {
        QSqlQuery query(connection);
        if (!query.exec("USE `" + database + "`") || !query.exec("LOCK TABLES products WRITE CONCURRENT")) {
            locked.set_value(query.lastError().text());
            return QString();
        }
        locked.set_value(QString());
        QString failure = ClientAtLockWait::AwaitLockWait(connection, database);
        if (failure.isEmpty() && !query.exec(statement))
            failure = statement + ": " + query.lastError().text();
        query.exec("UNLOCK TABLES");
        return failure;
    });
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
    std::promise<QString> locked;
    std::future<QString> lockAnswer = locked.get_future();
    std::future<QString> written =
        std::async(std::launch::async, [&] { return WriteAtLockWait(database.Name(), statement, locked); });
    if (lockAnswer.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        qFatal("the second client did not take its table lock within 10 s");
    const QString lockFailure = lockAnswer.get();
    if (lockFailure.isEmpty())
        act();
    const QString failure = written.get();
    return lockFailure.isEmpty() ? failure : lockFailure;
}
