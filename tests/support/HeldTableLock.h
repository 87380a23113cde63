#pragma once

#include <QString>

#include <future>
#include <thread>

// A second client holding table locks on a database (LOCK TABLES, on a connection and thread of
// its own) until it lets them go. The constructor returns once the locks are held.
class HeldTableLock
{
public:
    // When the locks are let go: on Release (or when the object goes), so that they outlast
    // whatever the program does meanwhile; or as soon as another session of the database is listed
    // waiting for a table lock, so that a statement that waits for them gets them in the middle
    // of its wait, however slow the machine.
    enum class Until { Released, WaitedFor };

    // tables as LOCK TABLES takes them: "products READ, transactions WRITE".
    HeldTableLock(const QString &database, const QString &tables, Until until = Until::Released);
    // Lets go and waits until released.
    ~HeldTableLock();
    HeldTableLock(const HeldTableLock &) = delete;
    HeldTableLock &operator=(const HeldTableLock &) = delete;

    // Lets go, if not let go yet, and waits until released: for Until::WaitedFor, until a
    // statement waited for the locks (20 s at most).
    void Release();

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
    std::promise<void> letGo;
    std::thread holder;
};
