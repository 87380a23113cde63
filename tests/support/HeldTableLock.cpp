#include "tests/support/HeldTableLock.h"

#include "tests/support/ScratchDatabase.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <chrono>

namespace
{
QAtomicInt holders;

void Hold(const QString &database, const QString &tables, int milliseconds, std::promise<QString> &held)
{
    const QString name = QString("held_lock_%1").arg(holders.fetchAndAddRelaxed(1));
    {
        QSqlDatabase connection = ScratchDatabase::ServerConnection(name);
        QSqlQuery query(connection);
        if (!query.exec("USE `" + database + "`") || !query.exec("LOCK TABLES " + tables)) {
            held.set_value(query.lastError().text());
        } else {
            held.set_value(QString());
            QThread::msleep(milliseconds);
            query.exec("UNLOCK TABLES");
        }
        connection.close();
    }
    QSqlDatabase::removeDatabase(name);
}
}

HeldTableLock::HeldTableLock(const QString &database, const QString &tables, int milliseconds)
{
    std::promise<QString> held;
    std::future<QString> answer = held.get_future();
    holder = std::thread([held = std::move(held), database, tables, milliseconds]() mutable {
        Hold(database, tables, milliseconds, held);
    });
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        qFatal("the second client did not take its table locks within 10 s");
    const QString error = answer.get();
    if (!error.isEmpty())
        qFatal("the second client could not lock %s: %s", qPrintable(tables), qPrintable(error));
}

HeldTableLock::~HeldTableLock()
{
    WaitReleased();
}

void HeldTableLock::WaitReleased()
{
    if (holder.joinable())
        holder.join();
}
