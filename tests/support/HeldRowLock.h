#pragma once

#include "tests/support/ClientAtLockWait.h"
#include "tests/support/ScratchDatabase.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

#include <chrono>
#include <future>
#include <thread>

// A second client holding the lock of one row of an InnoDB table of the scratch database (SELECT
// ... FOR UPDATE in a transaction of its own, on a connection and thread of its own) until it
// lets it go, then committing. A statement of the program that writes the row, from a trigger say,
// waits for it past the program's wait for its answer, and goes on to its end once the row is
// free, like a statement slow by its own work: unlike a sleep, the wait does not end when the
// program gives up on the session. The constructor returns once the row is held.
class HeldRowLock
{
public:
    // When the row is let go: on Release (or when the object goes); or as soon as a session of
    // the database is listed at the statement that writes it, "UPDATE gate SET ... WHERE id = 2"
    // for the row "gate WHERE id = 2", which can only wait there while the row is held.
    enum class Until { Released, WaitedFor };

    // row: "gate WHERE id = 1".
    HeldRowLock(const ScratchDatabase &database, const QString &row, Until until = Until::Released)
    {
        static QAtomicInt holders;
        const QString connection = QString("held_row_%1").arg(holders.fetchAndAddRelaxed(1));
        std::promise<QString> held;
        std::future<QString> answer = held.get_future();
        holder = std::thread([held = std::move(held), released = release.get_future(), connection,
                              name = database.Name(), row, until]() mutable {
            {
                QSqlDatabase server = ScratchDatabase::ServerConnection(connection);
                QSqlQuery query(server);
                if (!query.exec("USE `" + name + "`") || !query.exec("START TRANSACTION")
                    || !query.exec("SELECT * FROM " + row + " FOR UPDATE")) {
                    held.set_value(query.lastError().text());
                } else {
                    held.set_value(QString());
                    if (until == Until::WaitedFor) {
                        const QString failure = AwaitWriter(server, name, row);
                        if (!failure.isEmpty())
                            qWarning("the held row was let go unwaited for: %s", qPrintable(failure));
                    } else {
                        released.wait();
                    }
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

    // Frees the row now, if it waits for Release.
    void Release()
    {
        if (!released) {
            released = true;
            release.set_value();
        }
    }

private:
    // Waits (20 s at most) until another session of database is listed at the write of row: what
    // failed, or an empty text.
    static QString AwaitWriter(QSqlDatabase connection, const QString &database, const QString &row)
    {
        const QString write = "UPDATE " + row.section(' ', 0, 0) + " %" + row.section(' ', 1);
        return ClientAtLockWait::AwaitSessions(connection, "DB = ? AND ID <> CONNECTION_ID() AND INFO LIKE ?",
                                               {database, write}, [](int writing) { return writing > 0; },
                                               "no session wrote " + row);
    }

    std::promise<void> release;
    bool released = false;
    std::thread holder;
};
