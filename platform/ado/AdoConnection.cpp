#include "platform/ado/AdoConnection.h"

#include "platform/ado/StatementWaitNotice.h"

#include "platform/errors/Exception.h"
#include "platform/settings/Settings.h"
#include "platform/text/IPv4.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <memory>

namespace
{
QAtomicInt connectionCounter;

// The server ends a wait for another session's table lock before the client stops waiting for
// the statement, with an error of its own that tells it for what it is: a statement that waits for
// a lock has written nothing yet. A statement that runs is never stopped: on these tables it would
// keep the rows it had changed.
int LockWait(int commandTimeout)
{
    return std::max(1, commandTimeout - 2);
}

// The session's id and when the server started: after a restart the server hands out the same
// ids again, to other sessions.
const char *const serverSession = "SELECT CONNECTION_ID(), UNIX_TIMESTAMP() - (SELECT VARIABLE_VALUE FROM "
                                  "information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'UPTIME')";

// The server's states of a statement that waits for a lock another session holds, before it has
// touched a row.
bool IsLockWait(const QString &state)
{
    static const QStringList waits{"Waiting for table metadata lock", "Waiting for table level lock",
                                   "Waiting for schema metadata lock", "Waiting for global read lock",
                                   "Waiting for backup lock",          "Waiting for table flush"};
    return waits.contains(state);
}

// A server session as the process list shows it; not listed once the server has let it go.
struct Session
{
    bool listed = false;
    QString command;
    QString state;

    // Between statements: nothing of it runs.
    bool Idle() const { return command == "Sleep"; }
};

// The shown wait for a running statement, on the threads that have a notice.
class NoticeShown
{
public:
    explicit NoticeShown(int limitSeconds) : notice(StatementWaitNotice::ForThisThread())
    {
        if (notice)
            notice->Begin(limitSeconds);
    }
    ~NoticeShown()
    {
        if (notice)
            notice->End();
    }
    NoticeShown(const NoticeShown &) = delete;
    NoticeShown &operator=(const NoticeShown &) = delete;

    void Waited(int seconds) const
    {
        if (notice)
            notice->Waited(seconds);
    }

private:
    StatementWaitNotice *notice;
};

bool IsDottedNumbers(const QString &host)
{
    for (QChar ch : host)
        if (!(ch.isDigit() && ch.unicode() < 128) && ch != '.')
            return false;
    return true;
}

bool IsIPv4(const QString &host)
{
    const QStringList parts = host.split('.');
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts)
        if (IPv4Part(part) < 0)
            return false;
    return true;
}

// The characters that make up the pairs themselves: a plain value must not hold them.
bool HoldsPairSyntax(const QString &text)
{
    for (QChar ch : text)
        if (ch == ';' || ch == '{' || ch == '}' || ch == '=')
            return true;
    return false;
}

// Keys that name the same thing count as one.
QString CanonicalKey(const QString &key)
{
    if (key == "UID")
        return "USER";
    if (key == "PWD")
        return "PASSWORD";
    return key;
}

// The value of a braced pair starting after its "{", with "}}" read as "}"; at moves past the
// closing brace.
QString BracedValue(const QString &text, qsizetype &at, const QString &key)
{
    QString value;
    while (at < text.size()) {
        const QChar ch = text.at(at++);
        if (ch != '}') {
            value += ch;
        } else if (at < text.size() && text.at(at) == '}') {
            value += ch;
            ++at;
        } else {
            if (at < text.size() && text.at(at) != ';')
                throw EOleException("The value of \"" + key + "\" in the connection string goes on after its closing brace.");
            return value;
        }
    }
    throw EOleException("The value of \"" + key + "\" in the connection string has no closing brace.");
}

// "KEY=value" pairs separated by ';', the key upper-cased. Blank segments (after the last ';')
// carry nothing.
QList<QPair<QString, QString>> SplitPairs(const QString &text)
{
    QList<QPair<QString, QString>> pairs;
    qsizetype at = 0;
    const qsizetype n = text.size();
    while (at < n) {
        qsizetype equals = at;
        while (equals < n && text.at(equals) != '=' && text.at(equals) != ';')
            ++equals;
        const QString key = text.mid(at, equals - at).trimmed().toUpper();
        if (equals == n || text.at(equals) == ';') {
            if (!key.isEmpty())
                throw EOleException("A segment of the connection string is no \"KEY=value\" pair.");
            at = equals + 1;
            continue;
        }
        if (key.isEmpty() || HoldsPairSyntax(key))
            throw EOleException("The connection string holds a pair without a plain key.");
        at = equals + 1;
        QString value;
        if (at < n && text.at(at) == '{') {
            ++at;
            value = BracedValue(text, at, key);
        } else {
            const qsizetype semicolon = text.indexOf(';', at);
            const qsizetype end = semicolon < 0 ? n : semicolon;
            value = text.mid(at, end - at);
            if (HoldsPairSyntax(value))
                throw EOleException("The value of \"" + key + "\" in the connection string holds '{', '}' or '='.");
            at = end;
        }
        pairs.append({key, value});
        ++at;
    }
    return pairs;
}

QString PlainPair(const QString &key, const QString &value)
{
    if (HoldsPairSyntax(value))
        throw EOleException("The value of \"" + key + "\" cannot stand in a connection string: it holds ';', '{', '}' or '='.");
    return key + '=' + value + ';';
}
}

bool ConnectionParameters::IsValidHost(const QString &host)
{
    if (host.isEmpty() || host.size() > 253)
        return false;
    if (IsDottedNumbers(host))
        return IsIPv4(host);
    for (QChar ch : host) {
        const char16_t c = ch.unicode();
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                             || c == '.' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

ConnectionParameters ConnectionParameters::Parse(const QString &connectionString)
{
    ConnectionParameters parameters;
    QStringList seen;
    bool hostGiven = false;
    for (const auto &[givenKey, value] : SplitPairs(connectionString)) {
        // A second occurrence would be a way to override the account or the port.
        const QString key = CanonicalKey(givenKey);
        if (seen.contains(key))
            throw EOleException("The key \"" + key + "\" stands twice in the connection string.");
        seen << key;
        if (key == "SERVER") {
            parameters.host = value;
            hostGiven = true;
        } else if (key == "DATABASE") {
            parameters.database = value.compare("mysql", Qt::CaseInsensitive) == 0 ? QString() : value;
        } else if (key == "USER") {
            parameters.user = value;
        } else if (key == "PASSWORD") {
            parameters.password = value;
        } else if (key == "PORT") {
            bool ok = false;
            parameters.port = value.toInt(&ok);
            if (!ok || parameters.port <= 0 || parameters.port > 65535)
                throw EOleException("Invalid port in the connection string: \"" + value + "\".");
        }
    }
    if (!hostGiven || !IsValidHost(parameters.host))
        throw EOleException("Invalid server address: \"" + parameters.host + "\".");
    return parameters;
}

ConnectionParameters ConnectionParameters::ServiceAccount(const QString &host, const QString &database)
{
    ConnectionParameters parameters;
    parameters.host = host;
    parameters.port = Settings::DatabasePort();
    parameters.user = Settings::DatabaseUser();
    parameters.password = Settings::DatabasePassword();
    parameters.database = database;
    return parameters;
}

QString ConnectionParameters::ConnectionString() const
{
    // The password comes from the settings or the environment: braced, it may hold anything.
    const QString quotedPassword = HoldsPairSyntax(password) ? '{' + QString(password).replace("}", "}}") + '}' : password;
    return "DRIVER={MySQL ODBC 3.51 Driver};" + PlainPair("SERVER", host)
           + PlainPair("DATABASE", database.isEmpty() ? "mysql" : database) + PlainPair("USER", user)
           + "PASSWORD=" + quotedPassword + ";PORT=" + QString::number(port) + ";OPTION=8;";
}

TADOConnection::TADOConnection()
    : connectionName(QString("domusterra_ado_%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

TADOConnection::~TADOConnection()
{
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase::database(connectionName, false).close();
        QSqlDatabase::removeDatabase(connectionName);
    }
}

void TADOConnection::CheckThread() const
{
    if (QThread::currentThread() != thread())
        throw EOleException("The connection belongs to another thread; open one of this thread's own.");
}

void TADOConnection::Open()
{
    CheckThread();
    if (open)
        return;
    const ConnectionParameters parameters = ConnectionParameters::Parse(ConnectionString);
    QSqlDatabase database = QSqlDatabase::contains(connectionName)
                                ? QSqlDatabase::database(connectionName, false)
                                : QSqlDatabase::addDatabase("QMYSQL", connectionName);
    database.setHostName(parameters.host);
    database.setPort(parameters.port);
    database.setUserName(parameters.user);
    database.setPassword(parameters.password);
    database.setDatabaseName(parameters.database);
    // CLIENT_FOUND_ROWS: an UPDATE reports the rows it matched, also those it left as they were.
    const int answerTimeout = AnswersMayTakeLong ? 0 : CommandTimeout;
    database.setConnectOptions(QString("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;MYSQL_OPT_WRITE_TIMEOUT=%2;"
                                       "CLIENT_FOUND_ROWS")
                                   .arg(ConnectionTimeout)
                                   .arg(answerTimeout));
    opened = parameters;
    chosenDatabase = parameters.database;
    tablesLocked = false;
    lost = false;
    Connect(database);
    open = true;
}

void TADOConnection::Connect(QSqlDatabase &database)
{
    serverThread = 0;
    if (!database.open())
        throw EOleException(ErrorText(database.lastError()), database.lastError().nativeErrorCode().toInt());
    // The statements were written for the non-strict mode: omitted NOT NULL columns take
    // their implicit defaults. The driver has set the utf8mb4 client character set.
    QSqlQuery session(database);
    if (!session.exec(QString("SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION', lock_wait_timeout = %1, "
                              "max_statement_time = 0")
                          .arg(LockWait(CommandTimeout)))
        || !session.exec(serverSession) || !session.next()) {
        const QString message = ErrorText(session.lastError());
        database.close();
        throw EOleException(message);
    }
    serverThread = session.value(0).toULongLong();
    serverStarted = session.value(1).toLongLong();
}

void TADOConnection::Close()
{
    CheckThread();
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::database(connectionName, false).close();
    open = false;
    lost = false;
    tablesLocked = false;
}

bool TADOConnection::Connected() const
{
    return open;
}

TADOConnection *TADOConnection::CloneForThisThread() const
{
    auto clone = std::make_unique<TADOConnection>();
    clone->ConnectionString = ConnectionString;
    clone->LoginPrompt = LoginPrompt;
    clone->CommandTimeout = CommandTimeout;
    clone->AnswersMayTakeLong = AnswersMayTakeLong;
    clone->RunningStatementWait = RunningStatementWait;
    clone->ConnectionTimeout = ConnectionTimeout;
    clone->Open();
    return clone.release();
}

QSqlDatabase TADOConnection::Database()
{
    CheckThread();
    if (!open)
        throw EOleException("Operation is not allowed when the object is closed.");
    QSqlDatabase database = QSqlDatabase::database(connectionName, false);
    if (lost) {
        // The same object under the same name, so that the client options stay as Open set them.
        database.setDatabaseName(chosenDatabase);
        Connect(database);
        lost = false;
    }
    return database;
}

bool TADOConnection::LostBy(const QSqlError &error)
{
    QSqlDatabase database = QSqlDatabase::database(connectionName, false);
    const QString code = error.nativeErrorCode();
    if (database.isOpen() && code != "2006" && code != "2013")
        return false;
    database.close();
    lost = true;
    // Locks belong to the server connection: they are gone with it.
    tablesLocked = false;
    return true;
}

bool TADOConnection::Lost() const
{
    return lost;
}

qulonglong TADOConnection::ServerThread() const
{
    return serverThread;
}

TADOConnection::Abandoned TADOConnection::EndAbandoned(qulonglong thread, StatementKind kind)
{
    if (thread == 0)
        return Abandoned::Gone;
    const qint64 started = serverStarted;
    const QSqlDatabase database = Database();
    // Another server, or the same one started again: the session went with the old one.
    if (std::abs(serverStarted - started) > 2)
        return Abandoned::Gone;
    QSqlQuery process(database);
    process.prepare("SELECT COMMAND, STATE FROM information_schema.PROCESSLIST WHERE ID = ?");
    process.addBindValue(thread);
    // The session while the server holds it; a look-up that fails counts as a statement running.
    const auto sessionOf = [&process] {
        if (!process.exec())
            return Session{true, "Query", QString()};
        if (!process.next())
            return Session{};
        return Session{true, process.value(0).toString(), process.value(1).toString()};
    };
    // Ends the session, with its statement, if any, and its table locks, and waits until the
    // server has let it go; an id that has gone meanwhile is no error.
    const auto end = [&] {
        QSqlQuery(database).exec(QString("KILL CONNECTION %1").arg(thread));
        const QDeadlineTimer deadline(std::chrono::seconds(std::max(CommandTimeout, 5)));
        while (sessionOf().listed) {
            if (deadline.hasExpired())
                throw EOleException(QString("The database was told to stop a statement that did not answer within %1 "
                                            "seconds, and has not stopped it yet: it may still change the data. Wait "
                                            "a minute and look at the data before you try again.")
                                        .arg(CommandTimeout),
                                    2013, EOleException::Ending::StillRunning);
            QThread::msleep(50);
        }
    };

    Session session = sessionOf();
    if (!session.listed)
        return Abandoned::Gone;
    if (session.Idle()) {
        end();
        return Abandoned::Gone;
    }
    // Only a statement that writes nothing is ended while it runs or waits.
    if (kind != StatementKind::Other) {
        const bool lockWait = IsLockWait(session.state);
        end();
        return lockWait && kind != StatementKind::Read ? Abandoned::WaitingForLock : Abandoned::Gone;
    }
    // A write goes on to its end, also one that waits for a lock: it may get the lock between a
    // look and a kill, and stopped, it would keep the rows it had changed.
    const NoticeShown notice(RunningStatementWait);
    QElapsedTimer waited;
    waited.start();
    const QDeadlineTimer deadline{std::chrono::seconds(RunningStatementWait)};
    while ((session = sessionOf()).listed && !session.Idle()) {
        if (deadline.hasExpired())
            throw EOleException(QString("The database has not finished the change within %1 seconds and may still be "
                                        "working on it, so nothing of it was taken back. Wait a few minutes and look "
                                        "at the data before you try again.")
                                    .arg(CommandTimeout + RunningStatementWait),
                                2013, EOleException::Ending::StillRunning);
        notice.Waited(int(waited.elapsed() / 1000));
        QThread::msleep(100);
    }
    if (session.listed)
        end();
    return Abandoned::Finished;
}

QString TADOConnection::StatementErrorText(const QSqlError &error, StatementKind kind) const
{
    if (error.nativeErrorCode().toInt() == LockWaitTimeout)
        return kind == StatementKind::Read ? ReadBusyText() : BusyText();
    return ErrorText(error);
}

QString TADOConnection::FinishedText() const
{
    return QString("The database did not answer within %1 seconds. The program waited until the database had finished "
                   "the statement, but its answer was lost, so whether the change was saved is not known.")
        .arg(CommandTimeout);
}

QString TADOConnection::ReadBusyText()
{
    return "The database is busy: a table is locked by another user or task.";
}

QString TADOConnection::BusyText()
{
    return "The database is busy: a table is locked by another user or task, and the change could not wait for it "
           "any longer, so nothing of it was changed.";
}

void TADOConnection::Ran(StatementKind kind)
{
    switch (kind) {
    case StatementKind::LockTables:
        tablesLocked = true;
        break;
    case StatementKind::UnlockTables:
        tablesLocked = false;
        break;
    case StatementKind::Use: {
        QSqlQuery current(QSqlDatabase::database(connectionName, false));
        if (current.exec("SELECT DATABASE()") && current.next())
            chosenDatabase = current.value(0).toString();
        break;
    }
    default:
        break;
    }
}

void TADOConnection::CountWrite()
{
    ++writesSent;
}

qulonglong TADOConnection::WritesSent() const
{
    return writesSent;
}

bool TADOConnection::TablesLocked() const
{
    return tablesLocked;
}

QString TADOConnection::ErrorText(const QSqlError &error) const
{
    QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    // The server names the account in some messages; the account stays out of every message.
    if (!opened.user.isEmpty())
        text.replace("'" + opened.user + "'", "'<account>'");
    if (!opened.password.isEmpty())
        text.replace(opened.password, "<password>");
    return text;
}
