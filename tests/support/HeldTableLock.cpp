/*
 * Runs a second client on a thread of its own: Hold opens a fresh server connection, takes the
 * locks and answers through a promise the constructor waits on, then keeps them until letGo is set
 * or, for WaitedFor, until another session waits for a lock. Release sets letGo and joins the
 * thread.
 */
#include "tests/support/HeldTableLock.h"

#include "tests/support/ClientAtLockWait.h"
#include "tests/support/ScratchDatabase.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

#include <chrono>

namespace
{
// Numbers each holder's connection name, so that holders on different threads never share one in
// Qt's process-wide list of connections.
QAtomicInt holders;

void Hold(const QString &database, const QString &tables, HeldTableLock::Until until, std::promise<QString> &held,
          std::future<void> letGo)
{
    const QString name = QString("held_lock_%1").arg(holders.fetchAndAddRelaxed(1));
    {
        // The connection lives in this inner scope so that no handle to it remains when
        // removeDatabase runs below.
        QSqlDatabase connection = ScratchDatabase::ServerConnection(name);
        QSqlQuery query(connection);
        // Either path sets held exactly once, so the constructor always gets an answer: an error
        // text, or an empty one.
        if (!query.exec("USE `" + database + "`") || !query.exec("LOCK TABLES " + tables)) {
            held.set_value(query.lastError().text());
        } else {
            held.set_value(QString());
            if (until == HeldTableLock::Until::WaitedFor) {
                // Let go all the same when no statement came: the test tells what it missed.
                const QString failure = ClientAtLockWait::OnConnection(
                    [&database](QSqlDatabase watcher) { return ClientAtLockWait::AwaitLockWait(watcher, database); });
                if (!failure.isEmpty())
                    qWarning("the held locks were let go unwaited for: %s", qPrintable(failure));
            } else {
                letGo.wait();
            }
            query.exec("UNLOCK TABLES");
        }
        connection.close();
    }
    QSqlDatabase::removeDatabase(name);
}
}

HeldTableLock::HeldTableLock(const QString &database, const QString &tables, Until until)
{
    std::promise<QString> held;
    std::future<QString> answer = held.get_future();
    holder = std::thread([held = std::move(held), database, tables, until, go = letGo.get_future()]() mutable {
        Hold(database, tables, until, held, std::move(go));
    });
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        qFatal("the second client did not take its table locks within 10 s");
    const QString error = answer.get();
    if (!error.isEmpty())
        qFatal("the second client could not lock %s: %s", qPrintable(tables), qPrintable(error));
}

HeldTableLock::~HeldTableLock()
{
    Release();
}

void HeldTableLock::Release()
{
    // A joined thread is no longer joinable, so a second Release, or the destructor after one,
    // returns here without setting the promise twice.
    if (!holder.joinable())
        return;
    letGo.set_value();
    holder.join();
}
