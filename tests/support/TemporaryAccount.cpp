/*
 * Creates a throwaway database account through a named administrator connection, which logs in
 * over the private server's Unix socket as the caller's system user, and sets the environment to
 * name that account. The destructor drops the account through the same connection, which stays
 * registered for the object's whole life.
 */
#include "tests/support/TemporaryAccount.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

namespace
{
// Together with the process id, this gives each account its own name, e.g. dtacct_4211_1 and then
// dtacct_4211_2.
int counter = 0;
const QStringList accountHosts{"127.0.0.1", "localhost"};

QString SocketPath()
{
    const QString folder = qEnvironmentVariable("DOMUSTERRA_DB_DIR", QDir::homePath() + "/.local/share/Velmora/mariadb");
    return folder + "/mariadbd.sock";
}

// The private server's administrator is the caller's own account, let in over the socket.
QString AdministratorName()
{
    const passwd *entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}
}

TemporaryAccount::TemporaryAccount(const QString &password)
    : user(QString("dtacct_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter)),
      connectionName("administrator_" + user)
{
    QSqlDatabase administrator = QSqlDatabase::addDatabase("QMYSQL", connectionName);
    administrator.setHostName("localhost");
    administrator.setUserName(AdministratorName());
    administrator.setConnectOptions("UNIX_SOCKET=" + SocketPath());
    // On failure the constructor stops with created false and the environment unchanged; the
    // connection stays registered, and the destructor still removes it.
    if (!administrator.open())
        return;

    QSqlField text("password", QMetaType(QMetaType::QString));
    text.setValue(password);
    // The driver quotes and escapes the password as a text literal.
    const QString quoted = administrator.driver()->formatValue(text);
    for (const QString &host : accountHosts)
        Run("CREATE USER '" + user + "'@'" + host + "' IDENTIFIED BY " + quoted);
    created = true;
    userVariable = std::make_unique<ScopedEnv>("DOMUSTERRA_DB_USER", user.toUtf8());
    passwordVariable = std::make_unique<ScopedEnv>("DOMUSTERRA_DB_PASSWORD", password.toUtf8());
}

TemporaryAccount::~TemporaryAccount()
{
    passwordVariable.reset();
    userVariable.reset();
    {
        // Passing false fetches the connection without reopening it, so one that never opened
        // drops nothing.
        QSqlDatabase administrator = QSqlDatabase::database(connectionName, false);
        if (administrator.isOpen())
            for (const QString &host : accountHosts)
                QSqlQuery(administrator).exec("DROP USER IF EXISTS '" + user + "'@'" + host + "'");
        administrator.close();
    }
    // Removed only after the local handle's scope ends, since removeDatabase warns while a copy of
    // the connection is still in use.
    QSqlDatabase::removeDatabase(connectionName);
}

void TemporaryAccount::Run(const QString &statement) const
{
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    if (!query.exec(statement))
        qFatal("cannot make the test account: %s", qPrintable(query.lastError().text()));
}
