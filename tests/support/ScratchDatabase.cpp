#include "tests/support/ScratchDatabase.h"

#include "platform/settings/Settings.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace
{
// counter is shared by every fixture in the process; together with the pid it gives names like
// dttest_4242_1 and dttest_4242_2, so successive fixtures and concurrent test processes do not
// collide.
int counter = 0;
std::function<void(const QString &)> nameKeeper;
}

QSqlDatabase ScratchDatabase::ServerConnection(const QString &connectionName)
{
    // An existing connection of that name is fetched without being opened, so a second call with
    // the same name adds no duplicate; the host, port and credentials are applied again either
    // way.
    QSqlDatabase db = QSqlDatabase::contains(connectionName) ? QSqlDatabase::database(connectionName, false)
                                                            : QSqlDatabase::addDatabase("QMYSQL", connectionName);
    db.setHostName("127.0.0.1");
    db.setPort(Settings::DatabasePort());
    db.setUserName(Settings::DatabaseUser());
    db.setPassword(Settings::DatabasePassword());
    // An already open connection is kept as it is; failing to open one ends the whole test
    // process, not just the current test.
    if (!db.isOpen() && !db.open())
        qFatal("cannot reach the test database server: %s (run scripts/dbserver.sh start)",
               qPrintable(db.lastError().text()));
    return db;
}

void ScratchDatabase::TellNamesTo(std::function<void(const QString &)> keeper)
{
    nameKeeper = std::move(keeper);
}

ScratchDatabase::ScratchDatabase()
{
    name = QString("dttest_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    // The keeper hears the name before the CREATE, so it already knows which database to drop if
    // the process dies right after.
    if (nameKeeper)
        nameKeeper(name);
    connectionName = "scratch_" + name;
    QSqlDatabase db = ServerConnection(connectionName);
    QSqlQuery query(db);
    if (!query.exec("DROP DATABASE IF EXISTS `" + name + "`") || !query.exec("CREATE DATABASE `" + name + "`"))
        qFatal("cannot create scratch database %s: %s", qPrintable(name), qPrintable(query.lastError().text()));
    // USE makes the new database the default for later unqualified statements on this connection.
    query.exec("USE `" + name + "`");
}

ScratchDatabase::~ScratchDatabase()
{
    {
        // The handle lives in an inner block so that no QSqlDatabase copy is left when
        // removeDatabase runs, which Qt needs in order to remove a connection that is no longer in
        // use.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        QSqlQuery query(db);
        query.exec("DROP DATABASE IF EXISTS `" + name + "`");
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

QSqlDatabase ScratchDatabase::Connection() const
{
    return QSqlDatabase::database(connectionName, false);
}

void ScratchDatabase::Exec(const QString &sql) const
{
    QSqlQuery query(Connection());
    if (!query.exec(sql))
        QFAIL(qPrintable("statement failed: " + sql + "\n" + query.lastError().text()));
}

QVariant ScratchDatabase::Scalar(const QString &sql) const
{
    QSqlQuery query(Connection());
    // A failed statement and an empty result both give an invalid QVariant, which toInt() turns
    // into 0.
    if (!query.exec(sql) || !query.next())
        return QVariant();
    return query.value(0);
}

void ScratchDatabase::Reconnect() const
{
    QSqlDatabase db = Connection();
    db.close();
    QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    // A freshly opened session has no default database, so the scratch one is selected again.
    Exec("USE `" + name + "`");
}

void ScratchDatabase::KillConnection(int id) const
{
    Exec(QString("KILL CONNECTION %1").arg(id));
    const QString stillThere = QString("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=%1").arg(id);
    // KILL can return before the server has let the session go, so the PROCESSLIST count is polled
    // for up to 10 seconds until that id no longer appears.
    QTRY_COMPARE_WITH_TIMEOUT(Scalar(stillThere).toInt(), 0, 10000);
}
