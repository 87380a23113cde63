#include "platform/ado/SqlStatement.h"

#include "platform/ado/AdoConnection.h"
#include "platform/ado/AdoParameters.h"
#include "platform/errors/Exception.h"

#include <QScopeGuard>
#include <QSqlError>

namespace
{
bool IsNameChar(QChar ch)
{
    const char16_t c = ch.unicode();
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The end of a quoted text or identifier that opens at `start`: a doubled quote stands for
// itself, and in texts a backslash escapes the next character.
qsizetype QuotedEnd(const QString &sql, qsizetype start)
{
    const QChar quote = sql.at(start);
    const qsizetype n = sql.size();
    qsizetype i = start + 1;
    while (i < n) {
        const QChar ch = sql.at(i);
        if (ch == '\\' && quote != '`') {
            i += 2;
        } else if (ch == quote) {
            if (i + 1 < n && sql.at(i + 1) == quote)
                i += 2;
            else
                return i + 1;
        } else {
            ++i;
        }
    }
    return n;
}

qsizetype LineEnd(const QString &sql, qsizetype start)
{
    const qsizetype newline = sql.indexOf('\n', start);
    return newline < 0 ? sql.size() : newline;
}

// The end of a comment that opens at `i`, or -1 when none opens there.
qsizetype CommentEnd(const QString &sql, qsizetype i)
{
    const qsizetype n = sql.size();
    const QChar ch = sql.at(i);
    if (ch == '#')
        return LineEnd(sql, i);
    // "--" opens a comment only when a blank or a control character follows.
    if (ch == '-' && i + 1 < n && sql.at(i + 1) == '-' && (i + 2 == n || sql.at(i + 2).unicode() <= ' '))
        return LineEnd(sql, i);
    if (ch == '/' && i + 1 < n && sql.at(i + 1) == '*') {
        const qsizetype close = sql.indexOf("*/", i + 2);
        return close < 0 ? n : close + 2;
    }
    return -1;
}

// The first word of the statement, after blanks and comments, in capitals.
QString FirstWord(const QString &sql)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        if (sql.at(i).isSpace())
            ++i;
        else if (const qsizetype comment = CommentEnd(sql, i); comment >= 0)
            i = comment;
        else
            break;
    }
    qsizetype end = i;
    while (end < n && IsNameChar(sql.at(end)))
        ++end;
    return sql.mid(i, end - i).toUpper();
}

StatementKind KindOf(const QString &sql)
{
    const QString word = FirstWord(sql);
    if (word == "SELECT" || word == "SHOW" || word == "DESCRIBE" || word == "DESC")
        return StatementKind::Read;
    if (word == "LOCK")
        return StatementKind::LockTables;
    if (word == "UNLOCK")
        return StatementKind::UnlockTables;
    if (word == "USE")
        return StatementKind::Use;
    return StatementKind::Other;
}

// The values of the statement's places, checked before anything is sent.
QVariantList BoundValues(const ParsedStatement &statement, TParameters &parameters)
{
    QVariantList values;
    values.reserve(statement.names.size());
    for (const QString &name : statement.names) {
        const TParameter *parameter = parameters.ParamByName(name);
        if (!parameter->Value.isValid())
            throw EOleException("No value given for the parameter '" + name + "'.");
        if (parameter->Value.typeId() == QMetaType::QString && !FitsLatin1(parameter->Value.toString()))
            throw EOleException("The value of the parameter '" + name
                                + "' holds characters that the database's latin1 character set cannot store.");
        values << parameter->Value;
    }
    return values;
}

// What became of the session of a statement whose answer was lost. When it cannot be looked at
// (no connection can be made, the process list cannot be read), a write may have been saved or
// not; its session is looked at once the server answers again. A statement that writes nothing
// fails with the server's message, and so does a failure that tells how the write ended.
AbandonedSessions::Outcome EndAbandoned(TADOConnection &connection, bool changes, int code)
{
    try {
        return connection.EndAbandoned();
    } catch (const EOleException &failure) {
        if (!changes || failure.StatementEnding != EOleException::Ending::Answered)
            throw;
        throw EOleException(TADOConnection::UnseenText(failure.Message), code, EOleException::Ending::Unknown);
    }
}

StatementWatcher watcher;

// One run of the statement; false with the query's error when the server refused it. Table locks
// come with the idle limit that lets the server free them once the program is gone.
bool Run(QSqlQuery &query, const ParsedStatement &statement, const QVariantList &values, TADOConnection &connection)
{
    if (statement.kind == StatementKind::LockTables && !connection.ShortenIdleLimit(query))
        return false;
    if (statement.names.isEmpty())
        return query.exec(statement.text);
    if (!query.prepare(statement.text))
        return false;
    // The driver scans a prepared text for ":name" once more, with a simpler idea of quoting;
    // where it would change what we left as literal text, refuse rather than corrupt it.
    if (query.executedQuery() != statement.text)
        throw EOleException("The statement holds a ':' before a name inside a comment or a quoted text "
                            "that cannot be sent together with parameters.");
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}
}

ParsedStatement ParsedStatement::Parse(const QString &sql)
{
    ParsedStatement parsed;
    parsed.kind = KindOf(sql);
    const qsizetype n = sql.size();
    parsed.text.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = sql.at(i);
        qsizetype end = i;
        if (ch == '\'' || ch == '"' || ch == '`') {
            end = QuotedEnd(sql, i);
        } else if (const qsizetype comment = CommentEnd(sql, i); comment >= 0) {
            end = comment;
        } else if (ch == ':' && i + 1 < n && IsNameChar(sql.at(i + 1)) && (i == 0 || sql.at(i - 1) != ':')) {
            qsizetype nameEnd = i + 1;
            while (nameEnd < n && IsNameChar(sql.at(nameEnd)))
                ++nameEnd;
            parsed.names << sql.mid(i + 1, nameEnd - i - 1);
            parsed.text += '?';
            i = nameEnd;
            continue;
        } else {
            end = i + 1;
        }
        parsed.text += QStringView(sql).mid(i, end - i);
        i = end;
    }
    return parsed;
}

void WatchStatements(StatementWatcher watcher_)
{
    watcher = std::move(watcher_);
}

bool FitsLatin1(const QString &text)
{
    // The server's latin1 is the Windows code page 1252, whose five unused places map to
    // themselves; the other C1 controls have no place in it.
    static const char16_t extra[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
                                     0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C,
                                     0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
                                     0x0153, 0x017E, 0x0178, 0x0081, 0x008D, 0x008F, 0x0090, 0x009D};
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            continue;
        if (std::find(std::begin(extra), std::end(extra), c) == std::end(extra))
            return false;
    }
    return true;
}

QSqlQuery RunStatement(TADOConnection *connection, const ParsedStatement &statement, TParameters &parameters,
                       bool forwardOnly)
{
    if (!connection)
        throw EOleException("Missing Connection or ConnectionString.");
    const QVariantList values = BoundValues(statement, parameters);
    const bool unlock = statement.kind == StatementKind::UnlockTables;
    if (unlock && connection->Lost())
        return QSqlQuery();
    // Locks are let go whatever the action found of the server: kept, they would hold every other
    // user, and every later change of this connection.
    const auto session = [connection, unlock] { return unlock ? connection->HeldSession() : connection->Database(); };
    if (watcher) {
        QSqlDatabase database = session();
        watcher(database, statement.text, values);
    }
    // However the statement ends (answered, refused, lost, or with a failure of the layer's own),
    // the session has its own idle limit back unless it holds table locks.
    const auto settled = qScopeGuard([connection, kind = statement.kind] { connection->SettleIdleLimit(kind); });
    const bool changes = statement.kind == StatementKind::Other;
    // Taking table locks changes nothing: like a read, it may run again on a new connection.
    bool mayReplay = statement.kind == StatementKind::Read || statement.kind == StatementKind::LockTables;
    for (;;) {
        QSqlError error;
        {
            QSqlQuery query(session());
            query.setForwardOnly(forwardOnly);
            if (Run(query, statement, values, *connection)) {
                if (changes)
                    connection->CountWrite();
                connection->Ran(statement.kind);
                return query;
            }
            error = query.lastError();
        }
        // A read that ran under table locks must not go on without them on a new connection.
        const bool underLocks = connection->TablesLocked();
        const int code = error.nativeErrorCode().toInt();
        if (!connection->LostBy(error, statement.kind)) {
            // On these tables a statement that fails at a row keeps the rows before it; one that
            // waited for a lock has touched none.
            if (changes && code != TADOConnection::LockWaitTimeout)
                connection->CountWrite();
            throw EOleException(connection->StatementErrorText(error, statement.kind), code);
        }
        // A write whose answer was lost may have changed rows or not.
        if (changes)
            connection->CountWrite();
        // The client may have stopped waiting while the server still holds the statement: before
        // anything is told or undone, a statement that writes nothing is ended there and a write
        // waited for to its end, so that nothing applies later.
        const AbandonedSessions::Outcome abandoned = EndAbandoned(*connection, changes, code);
        if (unlock)
            return QSqlQuery();
        if (abandoned == AbandonedSessions::Outcome::WaitingForLock)
            throw EOleException(TADOConnection::BusyText(), code);
        const EOleException::Ending ending = changes ? EOleException::Ending::Unknown : EOleException::Ending::Answered;
        if (abandoned == AbandonedSessions::Outcome::Finished)
            throw EOleException(TADOConnection::FinishedText(), code, ending);
        if (!mayReplay || underLocks)
            throw EOleException(connection->ErrorText(error), code, ending);
        mayReplay = false;
    }
}
