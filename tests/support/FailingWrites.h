#pragma once

#include "tests/support/ScopedTrigger.h"

#include <QString>

class ScratchDatabase;

// While it lives, every write of one kind ("INSERT", "UPDATE" or "DELETE") to a table of the
// scratch database fails with the server's error: a BEFORE trigger signals it. With a condition
// (the trigger's SQL over OLD and NEW, "NEW.id=7") only the rows that meet it fail.
class FailingWrites
{
public:
    static const QString message;   // the error's message
    // The statement that fails a write with that message, for a trigger's body.
    static const QString refusal;
    // What the program tells of a change that such a write stopped before anything was saved.
    static const QString told;

    FailingWrites(const ScratchDatabase &database, const QString &table, const QString &write = "UPDATE",
                  const QString &condition = "TRUE");

private:
    ScopedTrigger trigger;
};
