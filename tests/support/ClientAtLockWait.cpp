#include "tests/support/ClientAtLockWait.h"

#include "tests/support/HeldTableLock.h"
#include "tests/support/ScratchDatabase.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace
{
QAtomicInt clients;

QString Act(QSqlDatabase connection, const QString &database, const std::function<QString(QSqlQuery &)> &act)
{
    QSqlQuery query(connection);
    if (!query.exec("USE `" + database + "`"))
        return query.lastError().text();
    QSqlQuery waiting(connection);
    waiting.prepare("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = ? AND STATE IN "
                    "('Waiting for table metadata lock', 'Waiting for table level lock')");
    waiting.addBindValue(database);
    const QDeadlineTimer deadline(20000);
    for (;;) {
        if (!waiting.exec() || !waiting.next())
            return waiting.lastError().text();
        if (waiting.value(0).toInt() > 0)
            break;
        if (deadline.hasExpired())
            return "no session waited for a table lock within 20 s";
        QThread::msleep(20);
    }
    return act(query);
}
}

ClientAtLockWait::ClientAtLockWait(const QString &database, const QStringList &statements)
{
    Start(database, [statements](QSqlQuery &query) {
        for (const QString &statement : statements)
            if (!query.exec(statement))
                return statement + ": " + query.lastError().text();
        return QString();
    });
}

ClientAtLockWait::ClientAtLockWait(const QString &database, const std::function<void()> &act)
{
    Start(database, [act](QSqlQuery &) {
        act();
        return QString();
    });
}

void ClientAtLockWait::Start(const QString &database, const std::function<QString(QSqlQuery &)> &act)
{
    std::promise<QString> done;
    failure = done.get_future();
    client = std::thread([done = std::move(done), database, act]() mutable {
        const QString name = QString("lock_wait_client_%1").arg(clients.fetchAndAddRelaxed(1));
        {
            QSqlDatabase connection = ScratchDatabase::ServerConnection(name);
            done.set_value(Act(connection, database, act));
            connection.close();
        }
        QSqlDatabase::removeDatabase(name);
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
    return failure.valid() ? failure.get() : QString();
}

QString ClientAtLockWait::During(const QString &database, const QString &held, const QStringList &statements,
                                 const std::function<void()> &act)
{
    const HeldTableLock holder(database, held, 1500);
    ClientAtLockWait other(database, statements);
    act();
    return other.Failure();
}
