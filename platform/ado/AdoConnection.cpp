#include "platform/ado/AdoConnection.h"

#include "platform/errors/Exception.h"
#include "platform/text/IPv4.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <memory>

namespace
{
QAtomicInt connectionCounter;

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

// "KEY=value" pairs separated by ';'; a value in braces may hold ';'.
QList<QPair<QString, QString>> SplitPairs(const QString &text)
{
    QList<QPair<QString, QString>> pairs;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype equals = text.indexOf('=', i);
        if (equals < 0)
            break;
        const QString key = text.mid(i, equals - i).trimmed().toUpper();
        qsizetype end;
        QString value;
        if (equals + 1 < n && text.at(equals + 1) == '{') {
            const qsizetype close = text.indexOf('}', equals + 2);
            end = close < 0 ? n : close + 1;
            value = text.mid(equals + 2, (close < 0 ? n : close) - equals - 2);
            const qsizetype semicolon = text.indexOf(';', end);
            end = semicolon < 0 ? n : semicolon;
        } else {
            const qsizetype semicolon = text.indexOf(';', equals + 1);
            end = semicolon < 0 ? n : semicolon;
            value = text.mid(equals + 1, end - equals - 1);
        }
        pairs.append({key, value});
        i = end + 1;
    }
    return pairs;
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
    for (const auto &[key, value] : SplitPairs(connectionString)) {
        // As in ODBC, the first occurrence of a keyword counts.
        if (seen.contains(key))
            continue;
        seen << key;
        if (key == "SERVER") {
            parameters.host = value;
            hostGiven = true;
        } else if (key == "DATABASE") {
            parameters.database = value.compare("mysql", Qt::CaseInsensitive) == 0 ? QString() : value;
        } else if (key == "USER" || key == "UID") {
            parameters.user = value;
        } else if (key == "PASSWORD" || key == "PWD") {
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
    database.setConnectOptions(QString("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;MYSQL_OPT_WRITE_TIMEOUT=%2")
                                   .arg(ConnectionTimeout)
                                   .arg(CommandTimeout));
    opened = parameters;
    chosenDatabase = parameters.database;
    tablesLocked = false;
    lost = false;
    Connect(database);
    open = true;
}

void TADOConnection::Connect(QSqlDatabase &database)
{
    if (!database.open())
        throw EOleException(ErrorText(database.lastError()));
    // The statements were written for the non-strict mode: omitted NOT NULL columns take
    // their implicit defaults. The driver has set the utf8mb4 client character set.
    QSqlQuery session(database);
    if (!session.exec("SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION'")) {
        const QString message = ErrorText(session.lastError());
        database.close();
        throw EOleException(message);
    }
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
