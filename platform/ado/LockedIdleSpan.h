#pragma once

class QSqlDatabase;
class QSqlQuery;

// The span in which a server session has the short idle limit of table locks: from the statement
// that sets it, sent before LOCK TABLES, until the session has its own limit back or is gone.
// Nothing else sets the session's limit, so a span that is not open leaves the session's own.
class LockedIdleSpan
{
public:
    // How long the server lets a session that holds table locks wait for its client's next
    // statement before it ends the session, and so frees the locks: a program that is gone, or
    // cut off from the server, never tells it, and nothing else would end that session for hours.
    // No change pauses that long between two statements under its locks; a statement that runs or
    // waits for a lock is no pause. Seconds.
    static constexpr int Limit = 30;

    // A new session, with its own limit (seconds).
    void Begun(int ownLimit);
    // The session is gone, and its limit with it.
    void Gone();

    // Sends the short limit on query's session: false, with the query's error, when refused. A
    // limit that the server set lower stays.
    bool Open(QSqlQuery &query);
    bool IsOpen() const;
    // Gives the session its own limit back: false when it was refused (the span stays open).
    bool Close(const QSqlDatabase &database);

private:
    int own = 0;
    bool open = false;
};
