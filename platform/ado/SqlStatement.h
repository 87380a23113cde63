#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QStringList>

#include <functional>

class TADOConnection;
class TParameters;

// What a statement is, by its first word, as far as a lost connection matters: a read may run
// again on a new connection; table locks and the chosen database belong to the session.
enum class StatementKind { Read, LockTables, UnlockTables, Use, Other };

// A statement split for binding: every ":name" outside quoted texts, quoted identifiers and
// comments is replaced by "?", and the names are listed in the order they stand.
struct ParsedStatement
{
    QString text;
    QStringList names;              // one entry per place, so a name may repeat
    StatementKind kind = StatementKind::Other;

    static ParsedStatement Parse(const QString &sql);
};

// Runs a statement on a connection: without parameters as plain text, else prepared with the
// parameters bound by place. Throws EOleException with the server's message; a text value that
// latin1 cannot hold is refused before anything is sent.
// A lost server connection is replaced by a new one, where the lost session is looked at first
// (TADOConnection::EndAbandoned): a read (SELECT, SHOW, DESCRIBE) or a LOCK TABLES runs once more
// there, unless the lost connection held table locks; any other statement fails with its error,
// whose ending is Unknown, and is never sent again, since it may have been applied, also when no
// new connection can be made. An UNLOCK TABLES succeeds without being sent: the locks went with
// the connection.
QSqlQuery RunStatement(TADOConnection *connection, const ParsedStatement &statement,
                       TParameters &parameters, bool forwardOnly);

// Shown every statement that RunStatement is about to send, on the connection's database, with
// the text as sent and the values of its places; none by default. A look at what a program runs
// (the plans its statements take, say) made before the statement can change the rows.
using StatementWatcher = std::function<void(QSqlDatabase &database, const QString &text, const QVariantList &values)>;
void WatchStatements(StatementWatcher watcher);

// True when every character of the text has a place in the server's latin1.
bool FitsLatin1(const QString &text);
