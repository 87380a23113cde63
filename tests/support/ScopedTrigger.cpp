/*
 * Creates the named trigger on the scratch database when built and drops it when destroyed. IF
 * EXISTS lets the destructor pass even when the trigger is already gone.
 */
#include "tests/support/ScopedTrigger.h"

#include "tests/support/ScratchDatabase.h"

ScopedTrigger::ScopedTrigger(const ScratchDatabase &database_, const QString &name_, const QString &definition)
    : database(database_), name(name_)
{
    database.Exec("CREATE TRIGGER `" + name + "` " + definition);
}

ScopedTrigger::~ScopedTrigger()
{
    database.Exec("DROP TRIGGER IF EXISTS `" + name + "`");
}
