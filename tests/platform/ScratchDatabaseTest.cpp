/*
 * Checks the scratch database fixture against a live database server: each fixture makes a
 * database of its own, tells a registered callback its name before making it, and drops it on
 * destruction without touching the system's database. A separate server connection named
 * "observer" watches from outside the fixture. It judges existence and the system tables' state
 * through information_schema, so the checks do not depend on the fixture's own connection. That
 * connection is removed once every test has run.
 */
#include "tests/support/ScratchDatabase.h"
#include "tests/support/TestEnvironment.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace
{
// Whether the system's database exists, and its tables, as the server lists them.
QStringList SystemDatabaseState(const QSqlDatabase &server)
{
    // Row counts and update times are listed with each table name, so a write to the system's
    // tables changes the snapshot, not only a table added or dropped.
    QSqlQuery query(server);
    // On failure the error text becomes the whole state, so it shows in the output of a failing
    // comparison.
    if (!query.exec("SELECT table_name, table_rows, update_time FROM information_schema.tables "
                    "WHERE table_schema = 'domusterra' ORDER BY table_name"))
        return {"query failed: " + query.lastError().text()};
    QStringList state;
    while (query.next())
        state << query.value(0).toString() + " " + query.value(1).toString() + " " + query.value(2).toString();
    // The existence count goes first, so a missing schema ("exists 0", no tables) differs from an
    // empty existing one ("exists 1", no tables).
    QSqlQuery schema(server);
    schema.exec("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = 'domusterra'");
    schema.next();
    state.prepend("exists " + schema.value(0).toString());
    return state;
}

bool DatabaseExists(const QSqlDatabase &server, const QString &name)
{
    QSqlQuery query(server);
    query.prepare("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = ?");
    query.addBindValue(name);
    // Exactly one matching schema counts as existing; a failed query or a missing row reads as
    // absent.
    return query.exec() && query.next() && query.value(0).toInt() == 1;
}
}

class ScratchDatabaseTest : public QObject
{
    Q_OBJECT

    TestEnvironment environment;

private Q_SLOTS:
    // Runs after the last test, when no QSqlDatabase copy of the observer connection is left in
    // scope.
    void cleanupTestCase() { QSqlDatabase::removeDatabase("observer"); }

    void createsUsesAndDrops()
    {
        const QSqlDatabase server = ScratchDatabase::ServerConnection("observer");
        // Taken before the fixture exists and compared after it is gone, so the test also proves
        // that the fixture never writes to the system's database.
        const QStringList before = SystemDatabaseState(server);

        QString name;
        {
            // The inner scope ends the fixture's life before the checks that follow it.
            ScratchDatabase scratch;
            name = scratch.Name();
            QVERIFY(name.startsWith("dttest_"));
            QVERIFY(name != "domusterra");
            QVERIFY(DatabaseExists(server, name));

            scratch.Exec("CREATE TABLE options (id INT NOT NULL, name VARCHAR(32)) ENGINE=MyISAM "
                         "DEFAULT CHARSET=latin1");
            QSqlQuery insert(scratch.Connection());
            insert.prepare("INSERT INTO options (id, name) VALUES (:p_id, :p_name)");
            insert.bindValue(":p_id", 7);
            insert.bindValue(":p_name", "Velmora");
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
            QCOMPARE(scratch.Scalar("SELECT name FROM options WHERE id = 7").toString(), QString("Velmora"));
            // The fixture's connection must have the scratch database selected, so unqualified
            // table names reach it.
            QCOMPARE(scratch.Scalar("SELECT DATABASE()").toString(), name);
        }
        QVERIFY(!DatabaseExists(server, name));
        QCOMPARE(SystemDatabaseState(server), before);
    }

    // What drops a database should the process die is told its name while it does not exist yet.
    void aKeeperLearnsTheNameBeforeTheDatabaseIsMade()
    {
        const QSqlDatabase server = ScratchDatabase::ServerConnection("observer");
        QStringList told;
        // Starts true, so the check below also fails if the callback never runs.
        bool existedWhenTold = true;
        ScratchDatabase::TellNamesTo([&](const QString &name) {
            told << name;
            existedWhenTold = DatabaseExists(server, name);
        });
        {
            const ScratchDatabase scratch;
            // Cleared at once, so the fixture made after this scope must not reach the callback;
            // the size check at the end proves that.
            ScratchDatabase::TellNamesTo({});
            QCOMPARE(told, QStringList{scratch.Name()});
            QVERIFY(!existedWhenTold);
            QVERIFY(DatabaseExists(server, scratch.Name()));
        }
        const ScratchDatabase untold;
        QCOMPARE(told.size(), 1);
    }

    void eachFixtureHasItsOwnName()
    {
        ScratchDatabase first;
        ScratchDatabase second;
        QVERIFY(first.Name() != second.Name());
        first.Exec("CREATE TABLE t (id INT)");
        // The table made through the first fixture must not be visible from the second, whose
        // DATABASE() names its own scratch database; a zero count converts to false.
        QVERIFY(!second.Scalar("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() "
                               "AND table_name = 't'")
                     .toBool());
    }
};

QTEST_MAIN(ScratchDatabaseTest)
#include "ScratchDatabaseTest.moc"
