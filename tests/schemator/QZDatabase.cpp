// The setup tool's database object on the real server.
#include "platform/errors/Exception.h"
#include "schemator/QZDatabaseUnit.h"
#include "schemator/QZIdentifierUnit.h"
#include "tests/support/ScratchDatabase.h"

#include <QtTest>

using namespace Schemator;

// Every slot runs against a live server at 127.0.0.1. initTestCase builds a scratch database
// holding table axb and connects one shared QZDatabase, and the later slots reuse both.
class QZDatabaseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void connectionString();
    void refusedAddresses_data();
    void refusedAddresses();
    void reconnectReplacesObjects();
    void databaseExists_data();
    void databaseExists();
    void tableExists_data();
    void tableExists();
    void createAndSelect();
    void describeAndColumns();
    void indexesPerColumn();
    void silentRefusals();
    void otherErrorsRaise();
    void quotedNames();
    void rowOperations();

private:
    // Kept for the whole run so table axb and its two rows stay available to every slot.
    std::unique_ptr<ScratchDatabase> scratch;
    // The shared object under test. createAndSelect changes its selected database, so later slots
    // use schema-qualified names.
    std::unique_ptr<QZDatabase> database;
};

void QZDatabaseTest::initTestCase()
{
    scratch = std::make_unique<ScratchDatabase>();
    // Gives each check what it needs: a mixed-case column Name for the case checks, nullable
    // columns, a default of 7, and a two-column key Index_1 that GetIndexes reports once per
    // column.
    scratch->Exec("CREATE TABLE axb (id INT NOT NULL, Name VARCHAR(8), note TEXT, "
                  "code INT NOT NULL DEFAULT 7, PRIMARY KEY (id), KEY Index_1 (Name, code)) ENGINE=MyISAM");
    // Row 1 leaves note NULL and row 2 leaves Name NULL; rowOperations reads that NULL back.
    scratch->Exec("INSERT INTO axb VALUES (1, 'one', NULL, 3), (2, NULL, 'x', 4)");
    database = std::make_unique<QZDatabase>("127.0.0.1");
    // If the connection fails here, QtTest skips every later slot instead of letting each one fail
    // on a dead connection.
    QVERIFY(database->connection->Connected());
}

void QZDatabaseTest::connectionString()
{
    const QString text = database->GetMySqlConnectionString("10.0.0.5");
    QVERIFY(text.startsWith("DRIVER={MySQL ODBC 3.51 Driver};SERVER=10.0.0.5;DATABASE=mysql;"));
    QVERIFY(text.contains(";OPTION=8;"));
    // An empty host is written as an empty SERVER value, with no default filled in.
    QVERIFY(database->GetMySqlConnectionString("").contains("SERVER=;"));
    QCOMPARE(database->host, QString("127.0.0.1"));
}

void QZDatabaseTest::refusedAddresses_data()
{
    QTest::addColumn<QString>("address");
    // Three kinds of refusal: no address, an address where nothing listens, and an address
    // carrying extra connection-string text.
    QTest::newRow("empty: no default address") << "";
    QTest::newRow("nothing listens") << "127.0.0.2";
    QTest::newRow("not an address") << "127.0.0.1;PORT=1";
}

void QZDatabaseTest::refusedAddresses()
{
    QFETCH(QString, address);
    // Construction does not raise on a refused connection. It keeps the address and a connection
    // object but leaves command, query and dataSource null.
    QZDatabase refused(address);
    QCOMPARE(refused.host, address);
    QVERIFY(refused.connection);
    QVERIFY(!refused.connection->Connected());
    QVERIFY(!refused.command && !refused.query && !refused.dataSource);
}

void QZDatabaseTest::reconnectReplacesObjects()
{
    // The object starts refused. A later MySqlConnect to a working address must create the missing
    // command, query and data source on that same object.
    QZDatabase object("127.0.0.2");
    QVERIFY(!object.connection->Connected());
    QVERIFY(object.MySqlConnect("127.0.0.1"));
    QVERIFY(object.connection->Connected() && object.command && object.query && object.dataSource);
    object.MySqlCloseConnection();
    QVERIFY(!object.connection->Connected());
}

void QZDatabaseTest::databaseExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    const QString name = scratch->Name();
    // DatabaseExists compares the whole name literally: the case must match and no character acts
    // as a wildcard.
    QTest::newRow("exact") << name << true;
    QTest::newRow("other letter case") << name.toUpper() << false;
    // Swaps the second character for an underscore, which a LIKE pattern would still match against
    // the real name.
    QTest::newRow("underscore as a pattern") << QString(name).replace(1, 1, "_") << false;
    QTest::newRow("percent as a pattern") << "dttest%" << false;
    // Text that would make an unescaped literal always true must still find nothing.
    QTest::newRow("quote") << "x' OR '1'='1" << false;
}

void QZDatabaseTest::databaseExists()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QCOMPARE(database->DatabaseExists(name), exists);
}

void QZDatabaseTest::tableExists_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("exists");
    QTest::newRow("exact") << "axb" << true;
    // Under LIKE, "a_b" would match axb, so false shows a literal comparison.
    QTest::newRow("underscore would match axb") << "a_b" << false;
    QTest::newRow("other letter case") << "AXB" << false;
    QTest::newRow("missing") << "countries" << false;
}

void QZDatabaseTest::tableExists()
{
    QFETCH(QString, table);
    QFETCH(bool, exists);
    QCOMPARE(database->TableExists(scratch->Name(), table), exists);
}

void QZDatabaseTest::createAndSelect()
{
    // Creating and then dropping a scratch database gives a name that is free, so CreateDatabase
    // really has to create it.
    ScratchDatabase other;
    other.Exec("DROP DATABASE `" + other.Name() + "`");
    QVERIFY(!database->DatabaseExists(other.Name()));
    database->CreateDatabase(other.Name());
    // A second call on a database that already exists must not raise.
    database->CreateDatabase(other.Name());  // IF NOT EXISTS
    QVERIFY(database->DatabaseExists(other.Name()));
    // Switches the shared connection's default database, so the unqualified CREATE TABLE below
    // lands in the new database.
    database->SelectDatabase(other.Name());
    database->command->SetCommandText("CREATE TABLE t (id INT)");
    database->command->Execute();
    QVERIFY(database->TableExists(other.Name(), "t"));
    // Unlike the existence checks, selecting a missing database raises.
    QVERIFY_THROWS_EXCEPTION(EOleException, database->SelectDatabase(other.Name() + "_missing"));
}

void QZDatabaseTest::describeAndColumns()
{
    // One list per column with six fields, as rows[0] shows: name, type, null flag, key, default,
    // extra.
    const QList<QStringList> rows = database->DescribeTable(scratch->Name(), "axb");
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0], QStringList({"id", "int(11)", "NO", "PRI", "", ""}));
    QCOMPARE(rows[2][0], QString("note"));
    QCOMPARE(rows[2][4], QString(""));  // no default
    QCOMPARE(rows[3][4], QString("7"));
    // ColumnExists is case-sensitive, so "name" does not find Name.
    QVERIFY(database->ColumnExists(scratch->Name(), "axb", "Name"));
    QVERIFY(!database->ColumnExists(scratch->Name(), "axb", "name"));
    QVERIFY(!database->ColumnExists(scratch->Name(), "axb", "details"));
}

void QZDatabaseTest::indexesPerColumn()
{
    // The key name appears once per indexed column: PRIMARY for id, then Index_1 for Name and for
    // code.
    QCOMPARE(database->GetIndexes(scratch->Name(), "axb"), QStringList({"PRIMARY", "Index_1", "Index_1"}));
}

void QZDatabaseTest::silentRefusals()
{
    // Dropping a missing index and truncating a missing table return quietly. The next two lines
    // confirm the indexes and rows are untouched.
    database->DropIndex(scratch->Name(), "axb", "Index_9");
    database->TruncateTable(scratch->Name(), "no_such_table");
    QCOMPARE(database->GetIndexes(scratch->Name(), "axb").size(), 3);
    QCOMPARE(scratch->Scalar("SELECT COUNT(*) FROM axb").toInt(), 2);
}

void QZDatabaseTest::otherErrorsRaise()
{
    // For a missing table, these three calls raise instead of answering empty or false.
    QVERIFY_THROWS_EXCEPTION(EOleException, database->DescribeTable(scratch->Name(), "no_such_table"));
    QVERIFY_THROWS_EXCEPTION(EOleException, database->GetIndexes(scratch->Name(), "no_such_table"));
    QVERIFY_THROWS_EXCEPTION(EOleException, database->ColumnExists(scratch->Name(), "no_such_table", "id"));
}

void QZDatabaseTest::quotedNames()
{
    // QZQuoted wraps the name in backticks and doubles each inner one, so a`b becomes `a``b`.
    QCOMPARE(QZQuoted("a`b"), QString("`a``b`"));
    // A name that tries to end the identifier names a table that does not exist.
    QVERIFY_THROWS_EXCEPTION(EOleException, database->DescribeTable(scratch->Name(), "axb`; DROP TABLE `axb"));
    // axb survives, so no text after the embedded backtick was run as a statement.
    QVERIFY(database->TableExists(scratch->Name(), "axb"));
}

void QZDatabaseTest::rowOperations()
{
    // The query object is shared, so any earlier SQL is cleared first. The table is
    // schema-qualified because the selected database may have changed.
    database->query->SQL->Clear();
    database->query->SQL->Add("SELECT id, Name FROM `" + scratch->Name() + "`.axb ORDER BY id");
    database->query->Open();
    QCOMPARE(database->DSRecordCount(), 2);
    // DSFirst lands on id 1. The first DSNext reaches id 2, whose Name is NULL, and the second
    // DSNext moves past the last row.
    database->DSFirst();
    QCOMPARE(database->DSGetInteger("id"), 1);
    database->DSNext();
    QCOMPARE(database->DSGetString("Name"), QString());  // NULL reads as empty
    database->DSNext();
    QVERIFY(database->DSEOF());
    // Closing leaves the shared query free for any later use.
    database->query->Close();
}

QTEST_MAIN(QZDatabaseTest)
#include "QZDatabase.moc"
