/*
 * Builds the refusal texts from one message, and a trigger named after the write and table: write
 * "Update" on table "products" makes "refuse_update_products", BEFORE Update ON `products`.
 */
#include "tests/support/FailingWrites.h"

const QString FailingWrites::message = "The test refuses this write.";
const QString FailingWrites::refusal = "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '" + message + "'";
const QString FailingWrites::told = "The change could not be saved.\n\n" + message + "\n\nPlease try again.";

FailingWrites::FailingWrites(const ScratchDatabase &database, const QString &table, const QString &write,
                             const QString &condition)
    : trigger(database, "refuse_" + write.toLower() + "_" + table,
              "BEFORE " + write + " ON `" + table + "` FOR EACH ROW IF " + condition + " THEN " + refusal
                  + "; END IF")
{
}
