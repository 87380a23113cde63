#pragma once

#include "tests/support/ScratchDatabase.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

#include <chrono>
#include <future>
#include <thread>

// A second client holding the lock of one row of an InnoDB table of the scratch database (SELECT
// ... FOR UPDATE in a transaction of its own, on a connection and thread of its own) for at most
// a while, then committing. A statement of the program that writes the row, from a trigger say,
// waits for it past the program's wait for its answer, and goes on to its end once the row is
// free, like a statement slow by its own work: unlike a sleep, the wait does not end when the
// program gives up on the session. The constructor returns once the row is held.
class HeldRowLock
{
public:
    // row: "gate WHERE id=1".
    HeldRowLock(const ScratchDatabase &database, const QString &row, int milliseconds)
    {
        static QAtomicInt holders;
        const QString connection = QString("held_row_%1").arg(holders.fetchAndAddRelaxed(1));
        std::promise<QString> held;
        std::future<QString> answer = held.get_future();
        holder = std::thread([held = std::move(held), released = release.get_future(), connection,
                              name = database.Name(), row, milliseconds]() mutable {
            {
                QSqlDatabase server = ScratchDatabase::ServerConnection(connection);
                QSqlQuery query(server);
                if (!query.exec("USE `" + name + "`") || !query.exec("START TRANSACTION")
                    || !query.exec("SELECT * FROM " + row + " FOR UPDATE")) {
                    held.set_value(query.lastError().text());
                } else {
                    held.set_value(QString());
                    released.wait_for(std::chrono::milliseconds(milliseconds));
                    query.exec("COMMIT");
                }
                server.close();
            }
            QSqlDatabase::removeDatabase(connection);
        });
        if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
            qFatal("the second client did not lock %s within 10 s", qPrintable(row));
        const QString error = answer.get();
        if (!error.isEmpty())
            qFatal("the second client could not lock %s: %s", qPrintable(row), qPrintable(error));
    }

    // Waits until the row is free.
    ~HeldRowLock()
    {
        Release();
        holder.join();
    }

    HeldRowLock(const HeldRowLock &) = delete;
    HeldRowLock &operator=(const HeldRowLock &) = delete;

    // Frees the row now.
    void Release()
    {
        if (!released) {
            released = true;
            release.set_value();
        }
    }

private:
    std::promise<void> release;
    bool released = false;
    std::thread holder;
};
