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

    // What the program tells of a table that another client locked: the reason of a read that
    // waited in vain, that of a change stopped before it wrote anything, and the change's message.
    inline static const QString readBusy = "The database is busy: a table is locked by another user or task.";
    inline static const QString writeBusy = "The database is busy: a table is locked by another user or task, and "
                                            "the change could not wait for it any longer, so nothing of it was "
                                            "changed.";
    inline static const QString told = "The change could not be saved.\n\n" + writeBusy + "\n\nPlease try again.";
    // The message of a read of what that waited in vain.
    static QString Unread(const QString &what)
    {
        return what + " could not be read from the database.\n\n" + readBusy + "\n\nPlease try again.";
    }

private:
    std::thread holder;
};
