#include "platform/ado/AdoConnection.h"

#include "platform/ado/BareConnection.h"
#include "platform/ado/SilentServers.h"
#include "platform/errors/Exception.h"
#include "platform/log/DebugLog.h"
#include "platform/settings/Settings.h"
#include "platform/text/IPv4.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <memory>

namespace
{
QAtomicInt connectionCounter;

// What is told of a table that another client locked, as a read and as a change meet it.
constexpr char busy[] = "The database is busy: a table is locked by another user or task";
constexpr char changeCouldNotWait[] = ", and the change could not wait for it any longer";

// The server ends a wait for another session's table lock before the client stops waiting for
// the statement, with an error of its own that tells it for what it is: a statement that waits for
// a lock has written nothing yet. A statement that runs is never stopped: on these tables it would
// keep the rows it had changed.
int LockWait(int commandTimeout)
{
    return std::max(1, commandTimeout - 2);
}

// New sessions opened in a row, each closed for want of its mark, before the connection fails.
constexpr int sessionsForAMark = 3;

// A look at the sessions given up on, and a new session made in place of a lost one, wait this long
// at most for the server, all their steps together: a look needs its answers in no time. So a
// server that takes connections and never answers holds them only a moment; seconds.
constexpr int shortWait = TADOConnection::ShortConnectionTimeout;

// The server and account of the parameters, and how long the client waits for the connection and
// for each answer (seconds; 0: without a limit).
void PointAt(QSqlDatabase &database, const ConnectionParameters &parameters, int connectTimeout, int answerTimeout)
{
    database.setHostName(parameters.host);
    database.setPort(parameters.port);
    database.setUserName(parameters.user);
    database.setPassword(parameters.password);
    database.setConnectOptions(QString("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;MYSQL_OPT_WRITE_TIMEOUT=%2")
                                   .arg(connectTimeout)
                                   .arg(answerTimeout));
}

// The server's message of an error, with the account masked: the server names it in some
// messages, and it stays out of every message.
QString Masked(QString text, const ConnectionParameters &account)
{
    if (!account.user.isEmpty())
        text.replace("'" + account.user + "'", "'<account>'");
    if (!account.password.isEmpty())
        text.replace(account.password, "<password>");
    return text;
}

QString MessageOf(const QSqlError &error, const ConnectionParameters &account)
{
    return Masked(error.databaseText().isEmpty() ? error.text() : error.databaseText(), account);
}

// Opens database, which waits connectTimeout seconds at most for the server to take it. Throws
// its failure (ThrowOpenFailure), with the account masked.
void OpenWithin(QSqlDatabase &database, int connectTimeout, const ConnectionParameters &account)
{
    QElapsedTimer waited;
    waited.start();
    if (!database.open())
        ThrowOpenFailure(MessageOf(database.lastError(), account), database.lastError(), waited.elapsed(),
                         connectTimeout);
}

// What one look at the sessions given up on needs, copied, so that a look on another thread reads
// nothing that the connection changes meanwhile.
struct LookOrder
{
    ConnectionParameters parameters;
    AbandonedSessions::Limits limits;
};

// Looks at the sessions given up on from a connection of its own, made for the look and closed
// after it, within wait; steps, when the look runs on a thread of its own, which it leaves
// when it is let go or stopped. Throws EOleException with the server's message, the account
// masked; ENoAnswer when the server gave no answer.
AbandonedSessions::Outcome Look(AbandonedSessions &abandoned, const LookOrder &order, ServerWait &wait,
                                LookThread::Steps *steps)
{
    try {
        const ConnectionParameters &server = order.parameters;
        BareConnection look(server.host, server.port, server.user, server.password, wait.ConnectSeconds(), shortWait);
        if (steps && !steps->Begin())
            throw EOleException("The look at the sessions given up on made way for another one.");
        return abandoned.EndAll(look, order.limits, wait);
    } catch (EOleException &failure) {
        failure.Message = Masked(failure.Message, order.parameters);
        throw;
    }
}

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
    : connectionName(QString("domusterra_ado_%1").arg(connectionCounter.fetchAndAddRelaxed(1))),
      nextLook(new QTimer(this))
{
    nextLook->setSingleShot(true);
    nextLook->setInterval(std::chrono::seconds(1));
    connect(nextLook, &QTimer::timeout, this, &TADOConnection::LookFromEventLoop);
    connect(&eventLoopLook, &LookThread::Ended, this, &TADOConnection::LookedFromEventLoop);
    // No look goes on while the program ends.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
            nextLook->stop();
            eventLoopLook.Stop();
        });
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
    opened = parameters;
    chosenDatabase = parameters.database;
    tablesLocked = false;
    lost = false;
    ServerWait wait{std::chrono::seconds(ConnectionTimeout)};
    SilentServers::Reach(Server(), [&] { Connect(database, wait); });
    open = true;
}

void TADOConnection::Aim(QSqlDatabase &database, int connectTimeout) const
{
    PointAt(database, opened, connectTimeout, AnswersMayTakeLong ? 0 : CommandTimeout);
    // CLIENT_FOUND_ROWS: an UPDATE reports the rows it matched, also those it left as they were.
    database.setConnectOptions(database.connectOptions() + ";CLIENT_FOUND_ROWS");
}

QString TADOConnection::Server() const
{
    return opened.host + ':' + QString::number(opened.port);
}

QString TADOConnection::NewMark() const
{
    return "domusterra_" + QUuid::createUuid().toString(QUuid::Id128);
}

void TADOConnection::Connect(QSqlDatabase &database, ServerWait &wait)
{
    database.setDatabaseName(chosenDatabase);
    serverThread = 0;
    for (int session = 0; session < sessionsForAMark; ++session) {
        const int connectTimeout = wait.ConnectSeconds();
        Aim(database, connectTimeout);
        OpenWithin(database, connectTimeout, opened);
        if (SetUpSession(database, wait))
            return;
        // A session without its mark could not be told from another one once given up on.
        database.close();
    }
    throw EOleException(UnmarkedText());
}

bool TADOConnection::SetUpSession(QSqlDatabase &database, ServerWait &wait)
{
    // The statements were written for the non-strict mode: omitted NOT NULL columns take
    // their implicit defaults. The driver has set the utf8mb4 client character set. The session
    // holds a user lock of a name of its own for as long as it lives: a server started again
    // hands out the same ids, to sessions that do not hold it.
    const QString mark = NewMark();
    QSqlQuery session(database);
    bool answered = false;
    try {
        answered = wait.Answered(database, [&] {
            return session.exec(QString("SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION', lock_wait_timeout = %1, "
                                        "max_statement_time = 0")
                                    .arg(LockWait(CommandTimeout)))
                   && session.exec(
                       QString("SELECT CONNECTION_ID(), GET_LOCK('%1', 0), @@SESSION.wait_timeout").arg(mark))
                   && session.next();
        });
    } catch (const EOleException &) {
        database.close();
        throw;
    }
    if (!answered) {
        const QSqlError error = session.lastError();
        database.close();
        ThrowFailure(ErrorText(error), error);
    }
    // 0 when another session holds the name, NULL when the server could not give it.
    if (session.value(1).isNull() || session.value(1).toInt() != 1)
        return false;
    serverThread = session.value(0).toULongLong();
    sessionMark = mark;
    idleLimit.Begun(session.value(2).toInt());
    return true;
}

void TADOConnection::Close()
{
    CheckThread();
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::database(connectionName, false).close();
    open = false;
    lost = false;
    tablesLocked = false;
    idleLimit.Gone();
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
    return Resume().first;
}

QSqlDatabase TADOConnection::HeldSession()
{
    CheckThread();
    if (!open || lost)
        throw EOleException("Operation is not allowed when the object is closed.");
    return QSqlDatabase::database(connectionName, false);
}

bool TADOConnection::ShortenIdleLimit(QSqlQuery &query)
{
    return idleLimit.Open(query);
}

void TADOConnection::SettleIdleLimit(StatementKind kind)
{
    if (!idleLimit.IsOpen() || tablesLocked || !open || lost)
        return;
    if (!idleLimit.Close(QSqlDatabase::database(connectionName, false)))
        GiveUp(kind);
}

AbandonedSessions::Outcome TADOConnection::EndAbandoned()
{
    return Resume().second;
}

std::pair<QSqlDatabase, AbandonedSessions::Outcome> TADOConnection::Resume()
{
    CheckThread();
    // A server that does not answer the look at a session whose answer was lost is told by that
    // answer: the look's own failure says less of what the user's statement met.
    const QString lostNow = std::exchange(lostAnswer, {});
    if (!open)
        throw EOleException("Operation is not allowed when the object is closed.");
    // Nothing runs beside a session given up on that may still write or hold table locks, also
    // not from the events that the wait for it lets through.
    if (looking)
        throw EOleException(StillWaitingText());
    return SilentServers::Reach(Server(), [this, &lostNow]() -> std::pair<QSqlDatabase, AbandonedSessions::Outcome> {
        try {
            return Resumed();
        } catch (const ENoAnswer &silence) {
            if (lostNow.isEmpty())
                throw;
            qCDebug(lcDomusterra).noquote() << "The server did not answer after an answer was lost:" << silence.Message;
            throw ENoAnswer(lostNow, silence.NativeError);
        }
    });
}

std::pair<QSqlDatabase, AbandonedSessions::Outcome> TADOConnection::Resumed()
{
    // One look at a time: this one, which the statement waits for; the event loop's looks go on
    // after it while sessions stay remembered. One that still waits for the server to take its
    // connection is not waited for, and one at work is cancelled: waited for, either would hold
    // the window twice as long on a server that does not answer.
    if (eventLoopLook.UnderWay()) {
        eventLoopLook.MakeWay();
        nextLook->start();
    }
    QSqlDatabase database = QSqlDatabase::database(connectionName, false);
    if (!abandoned.Any() && !lost)
        return {database, AbandonedSessions::Outcome::Gone};
    // The look and the new connection wait for the server as one.
    ServerWait wait(ShortWaitLimit());
    const AbandonedSessions::Outcome outcome = LookAtAbandoned(wait);
    if (lost) {
        // The same object under the same name, so that the client options stay as Open set them,
        // but for the wait for the server to take the connection.
        Connect(database, wait);
        lost = false;
    }
    return {database, outcome};
}

std::chrono::seconds TADOConnection::ShortWaitLimit() const
{
    return std::chrono::seconds(std::min(ConnectionTimeout, shortWait));
}

AbandonedSessions::Outcome TADOConnection::LookAtAbandoned(ServerWait &wait)
{
    if (!abandoned.Any())
        return AbandonedSessions::Outcome::Gone;
    const QScopedValueRollback<bool> underWay(looking, true);
    // Its own connection: the look may come while the program's work is halfway on this one.
    return Look(abandoned, {opened, {CommandTimeout, RunningStatementWait}}, wait, nullptr);
}

void TADOConnection::LookFromEventLoop()
{
    if (!abandoned.Any() || eventLoopLook.UnderWay())
        return;
    // The events that a look of this thread lets through come here: the next second then.
    if (looking) {
        nextLook->start();
        return;
    }
    const LookOrder order{opened, {CommandTimeout, RunningStatementWait}};
    eventLoopLook.Start(ShortWaitLimit(), [sessions = &abandoned, order](LookThread::Steps &steps) {
        try {
            Look(*sessions, order, steps.wait, &steps);
        } catch (const EOleException &failure) {
            qCDebug(lcDomusterra).noquote() << "The sessions given up on could not be looked at yet:" << failure.Message;
        }
    });
}

void TADOConnection::LookedFromEventLoop()
{
    if (abandoned.Any())
        nextLook->start();
}

bool TADOConnection::LostBy(const QSqlError &error, StatementKind kind)
{
    QSqlDatabase database = QSqlDatabase::database(connectionName, false);
    const QString code = error.nativeErrorCode();
    if (database.isOpen() && code != "2006" && code != "2013")
        return false;
    GiveUp(kind);
    lostAnswer = ErrorText(error);
    return true;
}

void TADOConnection::GiveUp(StatementKind kind)
{
    QSqlDatabase::database(connectionName, false).close();
    // The server may hold the session still, running the statement or keeping its table locks.
    if (serverThread != 0) {
        abandoned.Remember(serverThread, sessionMark, kind);
        nextLook->start();
    }
    serverThread = 0;
    lost = true;
    // Locks and the idle limit belong to the server session: they are gone with it.
    tablesLocked = false;
    idleLimit.Gone();
}

bool TADOConnection::Lost() const
{
    return lost;
}

QString TADOConnection::StatementErrorText(const QSqlError &error, StatementKind kind) const
{
    if (error.nativeErrorCode().toInt() == LockWaitTimeout)
        return kind == StatementKind::Read ? ReadBusyText() : BusyText();
    return ErrorText(error);
}

QString TADOConnection::FinishedText()
{
    // The answer may be lost to the client's limit or to the network, and the write found over
    // or waited for: one text that holds for each of them.
    return "The answer of the database to the change was lost. The database is no longer working on the change, but "
           "whether it was saved is not known.";
}

QString TADOConnection::UnseenText(const QString &reason)
{
    return "The connection to the database was lost before the database answered, and what became of the change "
           "could not be seen (" + reason + "), so whether the change was saved is not known.";
}

QString TADOConnection::StillWaitingText()
{
    return "The program is still waiting for the database to finish a statement whose answer was lost. Please try "
           "again once it has finished.";
}

QString TADOConnection::UnmarkedText()
{
    return QString("The database did not let a new connection hold a user lock of its own name, %1 times in a row. "
                   "Without that lock a connection whose answer is lost could not be told apart from other ones "
                   "afterwards, so none of them is used. Please try again.")
        .arg(sessionsForAMark);
}

QString TADOConnection::ReadBusyText()
{
    return QString(busy) + ".";
}

QString TADOConnection::BusyText()
{
    return QString(busy) + changeCouldNotWait + ", so nothing of it was changed.";
}

QString TADOConnection::BusyAfterWritesText()
{
    return QString(busy) + changeCouldNotWait + ".";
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
    return MessageOf(error, opened);
}
