#pragma once

#include "tests/support/ScopedTrigger.h"

#include <QString>

class ScratchDatabase;

// While it lives, every write of one kind ("INSERT", "UPDATE" or "DELETE") to a table of the
// scratch database fails with the server's error: a BEFORE trigger signals it.
class FailingWrites
{
public:
    static const QString message;   // the error's message
    // The statement that fails a write with that message, for a trigger's body.
    static const QString refusal;

    FailingWrites(const ScratchDatabase &database, const QString &table, const QString &write = "UPDATE");

private:
    ScopedTrigger trigger;
};
