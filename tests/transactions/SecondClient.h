#pragma once

#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZSqlUnit.h"
#include "tests/support/ScratchDatabase.h"

#include <QScopeGuard>

#include <functional>
#include <memory>
#include <utility>

// Runs act as a second client of the program: its own code, on a connection of its own to the
// scratch database, as another copy of the program would.
inline void AsSecondClient(const ScratchDatabase &database, const std::function<void()> &act)
{
    const std::unique_ptr<TADOConnection> own(db->connection->CloneForThisThread());
    QZSql::Execute("USE `" + database.Name() + "`", {}, own.get());
    TADOConnection *const first = std::exchange(db->connection, own.get());
    const auto back = qScopeGuard([first] { db->connection = first; });
    act();
}
