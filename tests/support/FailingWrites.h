#pragma once

#include <QString>

class ScratchDatabase;

// While it lives, every write of one kind ("INSERT", "UPDATE" or "DELETE") to a table of the
// scratch database fails with the server's error: a BEFORE trigger signals it. With a condition
// (the trigger's SQL over OLD and NEW, "NEW.id=7") only the rows that meet it fail.
class FailingWrites
{
public:
    static const QString message;   // the error's message

    FailingWrites(const ScratchDatabase &database, const QString &table, const QString &write = "UPDATE",
                  const QString &condition = "TRUE");
    ~FailingWrites();
    FailingWrites(const FailingWrites &) = delete;
    FailingWrites &operator=(const FailingWrites &) = delete;

private:
    const ScratchDatabase &database;
    QString trigger;
};
