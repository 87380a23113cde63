/*
 * Keeps one deadline for a series of steps and runs a watchdog thread that cancels the armed
 * client's statement once the deadline passes or End is called. Answered arms the client before
 * its call and disarms it after, and Disarm throws when the watchdog cancelled meanwhile. Paused
 * stops the clock by moving the deadline back by the span paused. One mutex guards all the state,
 * and the condition variable wakes the watchdog on each change.
 */
#include "platform/ado/ServerWait.h"

#include "platform/ado/SilentServers.h"
#include "platform/errors/Exception.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <mysql.h>

#include <cmath>

namespace
{
using Clock = std::chrono::steady_clock;
}

MYSQL *ServerWait::ClientOf(const QSqlDatabase &database)
{
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "MYSQL*") != 0)
        return nullptr;
    // The driver's handle holds a MYSQL pointer; a handle of any other type gives null.
    return *static_cast<MYSQL *const *>(handle.constData());
}

ServerWait::ServerWait(std::chrono::milliseconds limit_)
    : limit(limit_), deadline(Clock::now() + limit_), watchdog([this] { Watch(); })
{
}

ServerWait::~ServerWait()
{
    {
        const std::lock_guard lock(mutex);
        quitting = true;
    }
    changed.notify_all();
    watchdog.join();
}

int ServerWait::ConnectSeconds() const
{
    Check();
    std::unique_lock lock(mutex);
    const auto left = std::chrono::duration<double>(deadline - Clock::now()).count();
    if (paused == 0 && left <= 0) {
        lock.unlock();
        ThrowLate();
    }
    // During a pause the whole limit is given, since the deadline stands still; otherwise what is
    // left, rounded up and at least 1: 2.3 s left gives 3.
    return paused > 0 ? int(std::ceil(std::chrono::duration<double>(limit).count()))
                      : std::max(1, int(std::ceil(left)));
}

void ServerWait::Arm(MYSQL *client)
{
    {
        const std::lock_guard lock(mutex);
        // Arms only while time is left; otherwise Check throws the stop when the wait was ended,
        // and ENoAnswer follows when it was not.
        if (!ended && (paused > 0 || Clock::now() < deadline)) {
            armed = client;
            cancelled = false;
            changed.notify_all();
            return;
        }
    }
    Check();
    ThrowLate();
}

void ServerWait::Disarm()
{
    {
        const std::lock_guard lock(mutex);
        armed = nullptr;
        if (!cancelled)
            return;
    }
    Check();
    ThrowLate();
}

void ServerWait::Watch()
{
    std::unique_lock lock(mutex);
    while (!quitting) {
        if (armed && (ended || (paused == 0 && Clock::now() >= deadline))) {
            // The owner's thread waits in the client's read: the cancel wakes it with an error.
            // It cannot close the connection meanwhile, since it disarms under this lock first.
            mariadb_cancel(armed);
            armed = nullptr;
            cancelled = true;
        } else if (armed && paused == 0) {
            // Sleeps only until the deadline while a statement is armed; otherwise it waits for a
            // change such as Arm, End or the end of a pause.
            changed.wait_until(lock, deadline);
        } else {
            changed.wait(lock);
        }
    }
}

void ServerWait::End()
{
    {
        const std::lock_guard lock(mutex);
        ended = true;
    }
    changed.notify_all();
}

void ServerWait::Check() const
{
    const std::lock_guard lock(mutex);
    if (ended)
        throw EOleException("The wait for the database was ended before it was over.");
}

void ServerWait::ThrowLate() const
{
    throw ENoAnswer(QString("The database did not answer within %1 seconds.")
                        .arg(std::chrono::duration<double>(limit).count()),
                    2013);
}

ServerWait::Paused::Paused(ServerWait &wait_) : wait(wait_), since(Clock::now())
{
    const std::lock_guard lock(wait.mutex);
    ++wait.paused;
}

ServerWait::Paused::~Paused()
{
    {
        const std::lock_guard lock(wait.mutex);
        // The deadline moves once, when the count falls to zero, by the span since the Paused that
        // ends last began.
        if (--wait.paused == 0)
            wait.deadline += Clock::now() - since;
    }
    wait.changed.notify_all();
}
