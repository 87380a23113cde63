#include "tests/support/FailingWrites.h"

#include "tests/support/ScratchDatabase.h"

const QString FailingWrites::message = "The test refuses this write.";

FailingWrites::FailingWrites(const ScratchDatabase &database_, const QString &table, const QString &write,
                             const QString &condition)
    : database(database_), trigger("refuse_" + write.toLower() + "_" + table)
{
    database.Exec("CREATE TRIGGER `" + trigger + "` BEFORE " + write + " ON `" + table + "` FOR EACH ROW IF "
                  + condition + " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '" + message + "'; END IF");
}

FailingWrites::~FailingWrites()
{
    database.Exec("DROP TRIGGER IF EXISTS `" + trigger + "`");
}
