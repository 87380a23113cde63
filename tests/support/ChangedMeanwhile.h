#pragma once

#include <QString>

#include <functional>

class ScratchDatabase;

// A second client's change that a write of the program meets: made before the user acts, where
// the window still shows what it showed, or between the program's checks and its write, while
// the program waits for its table locks.
namespace ChangedMeanwhile
{
// Runs act with statement run by a second client on database: before act when held is empty;
// while act waits at its LOCK TABLES, with held held by a third client (ClientAtLockWait::During);
// or, when held is "WRITE", by a client that holds products itself with a lock that lets the
// program read it but keeps its LOCK TABLES waiting (WRITE CONCURRENT), for a change of the table
// that the program's locks take first. What failed of it, or an empty text.
QString Around(const ScratchDatabase &database, const QString &held, const QString &statement,
               const std::function<void()> &act);
}
