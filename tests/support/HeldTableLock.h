#pragma once

#include <QString>

#include <future>
#include <thread>

// A second client holding table locks on a database (LOCK TABLES, on a connection and thread of
// its own) for a while, then releasing them. The constructor returns once the locks are held.
class HeldTableLock
{
public:
    // tables as LOCK TABLES takes them: "products READ, transactions WRITE".
    HeldTableLock(const QString &database, const QString &tables, int milliseconds);
    // Waits until the locks are released.
    ~HeldTableLock();
    HeldTableLock(const HeldTableLock &) = delete;
    HeldTableLock &operator=(const HeldTableLock &) = delete;

    void WaitReleased();

private:
    std::thread holder;
};
