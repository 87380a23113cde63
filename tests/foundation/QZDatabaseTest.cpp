/*
 * Exercises QZDatabase against a live MySQL server: connecting, building connection strings,
 * looking up and selecting databases, walking rows and reading typed fields from its two queries,
 * table locks, use from a second thread, and report connections. Before every test, init creates
 * two MyISAM tables in a scratch database, a fresh QZDatabase that db also points at, and a log
 * capture; each test reads that capture to count the lines the code under test wrote. cleanup
 * destroys these in reverse order. Most tests call ConnectToScratch first, because the command and
 * both queries exist only after a successful connect. Getter wraps one getter call, so data rows
 * can run every getter through the same checks.
 */
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZDebugUnit.h"
#include "platform/settings/Settings.h"
#include "tests/support/DecoyListener.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/TemporaryAccount.h"
#include "tests/support/TestEnvironment.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>

using Getter = std::function<void(QZDatabase &)>;
// Lets QTest::addColumn and QFETCH hold a Getter, since test data is stored in a QVariant.
Q_DECLARE_METATYPE(Getter)

class QZDatabaseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs initTestCase once, and runs init and cleanup around every test function and
    // every data row.
    void initTestCase();
    void init();
    void cleanup();

    void constructedEmpty();
    // Each _data function fills the rows that the test of the same name reads with QFETCH, running
    // the test once per row.
    void blankHostConnectsToDefault_data();
    void blankHostConnectsToDefault();
    void hostWithBlanksIsKeptButRefused();
    void secondConnectClosesTheFirst();
    void closeSetsHostToZero();
    void connectionStrings();
    void databaseNameMustBePlain();
    void unreachableServer();
    void refusedLoginKeepsTheAccountOutOfTheLog();
    void sessionSettings();
    void databaseExistsExactly();
    void injectedHostReachesNoOtherListener();
    void passwordWithPairCharactersLogsIn();
    void missingDatabaseLogsNothingAndSelectsNothing();
    void oddDatabaseNamesAreNotPasted_data();
    void oddDatabaseNamesAreNotPasted();
    void walksRows();
    void emptyResult();
    void secondQuery();
    void getters();
    void nullColumn_data();
    void nullColumn();
    void floatNeedsANumber();
    void decimalsUnderACommaLocale();
    void unknownFieldRaisesFromEveryGetter_data();
    void unknownFieldRaisesFromEveryGetter();
    void rowOperationsOnAClosedQuery();
    void blobRoundTripsByteExact();
    void lockAndUnlockTables();
    void aKillUnderTableLocks_data();
    void aKillUnderTableLocks();
    void workerUsesItsOwnConnection();
    void reportConnection();

private:
    // Created again for every test; the tables t and u live in its database.
    std::unique_ptr<ScratchDatabase> scratch;
    // The object under test; db points at it from init until cleanup.
    std::unique_ptr<QZDatabase> database;
    // Collects the lines the code under test logs, so tests can check how many there are and how
    // they begin.
    std::unique_ptr<LogCapture> log;

    // A failing QVERIFY here returns only from this helper, so the caller goes on after the
    // failure has been recorded.
    void ConnectToScratch();
    QString CurrentDatabase();
    // Clears the SQL before adding, so the text replaces the earlier statement rather than being
    // appended to it.
    static void SetText(TADOQuery *query, const QString &sql);
    // Builds the string the tests expect from the settings, with the keys in the order DRIVER,
    // SERVER, DATABASE, USER, PASSWORD, PORT, OPTION and a closing semicolon.
    static QString Expected(const QString &host, const QString &name);
};

void QZDatabaseTest::initTestCase()
{
    // Set once before any test function runs, ahead of every QZDatabase the tests create.
    dbg = new QZDebug;
}

void QZDatabaseTest::init()
{
    scratch = std::make_unique<ScratchDatabase>();
    // t has one column for each type the getters are tested on; image is a MEDIUMBLOB, large
    // enough for the 3 MiB round trip.
    scratch->Exec("CREATE TABLE t (id INT NOT NULL, small SMALLINT, price DECIMAL(12,2), ratio DOUBLE, "
                  "name VARCHAR(64), note TEXT, created DATETIME, image MEDIUMBLOB) ENGINE=MyISAM DEFAULT CHARSET=latin1");
    // u is a second table, used to show that a lock on t alone shuts reads of u out.
    scratch->Exec("CREATE TABLE u (id INT NOT NULL) ENGINE=MyISAM DEFAULT CHARSET=latin1");
    database = std::make_unique<QZDatabase>();
    db = database.get();
    log = std::make_unique<LogCapture>();
}

void QZDatabaseTest::cleanup()
{
    // The reverse of init: db is cleared before the object it points at is destroyed, and the
    // scratch database goes last, after the connection that used it.
    log.reset();
    db = nullptr;
    database.reset();
    scratch.reset();
}

void QZDatabaseTest::ConnectToScratch()
{
    QVERIFY(database->MySqlConnect("127.0.0.1"));
    QVERIFY(database->SelectDatabase(scratch->Name()));
}

void QZDatabaseTest::SetText(TADOQuery *query, const QString &sql)
{
    query->SQL->Clear();
    query->SQL->Add(sql);
}

QString QZDatabaseTest::CurrentDatabase()
{
    // Asks the server which database the session is on, then closes the query so it can be reused.
    SetText(database->query, "SELECT DATABASE() AS current");
    database->query->Open();
    const QString current = database->DSGetString("current");
    database->query->Close();
    return current;
}

QString QZDatabaseTest::Expected(const QString &host, const QString &name)
{
    return "DRIVER={MySQL ODBC 3.51 Driver};SERVER=" + host + ";DATABASE=" + name + ";USER=" + Settings::DatabaseUser()
           + ";PASSWORD=" + Settings::DatabasePassword() + ";PORT=" + QString::number(Settings::DatabasePort())
           + ";OPTION=8;";
}

// A new object holds the text "0" as its host and no ADO objects. Looking up a database and
// unlocking both return false instead of throwing, and closing with nothing open returns true.
void QZDatabaseTest::constructedEmpty()
{
    QCOMPARE(database->host, QString("0"));
    QCOMPARE(database->defaultHost, QString("127.0.0.1"));
    QVERIFY(!database->connection && !database->command && !database->query && !database->query_2);
    QVERIFY(!database->dataSource && !database->dataSource_2);
    QVERIFY(!database->DatabaseExists("domusterra"));
    QVERIFY(!database->UnlockTables());
    QVERIFY(database->MySqlCloseConnection());
}

void QZDatabaseTest::blankHostConnectsToDefault_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("tab") << "\t ";
}

// Empty text, blanks and a tab all count as blank. A successful connect builds the command and
// both queries, and ties each query to its own data source.
void QZDatabaseTest::blankHostConnectsToDefault()
{
    QFETCH(QString, host);
    QVERIFY(database->MySqlConnect(host));
    QCOMPARE(database->host, QString("127.0.0.1"));
    QVERIFY(database->connection->Connected());
    QVERIFY(database->connection->ConnectionString.contains(";SERVER=127.0.0.1;"));
    QVERIFY(database->command && database->query && database->query_2);
    QCOMPARE(database->dataSource->DataSet, database->query);
    QCOMPARE(database->dataSource_2->DataSet, database->query_2);
}

// The blanks are not trimmed. The host goes into the connection string unchanged, the connect
// fails with one logged OLE error, and no command or query is built.
void QZDatabaseTest::hostWithBlanksIsKeptButRefused()
{
    QVERIFY(!database->MySqlConnect(" 127.0.0.1 "));
    QCOMPARE(database->host, QString(" 127.0.0.1 "));
    QVERIFY(database->connection->ConnectionString.contains(";SERVER= 127.0.0.1 ;"));
    QVERIFY(!database->connection->Connected());
    QVERIFY(!database->command && !database->query);
    QCOMPARE(log->Lines().size(), 1);
    QVERIFY2(log->Lines().first().startsWith("QZDatabase::MySqlConnect :: EOleException -> "), qPrintable(log->Lines().first()));
    QCOMPARE(database->GetMySqlConnectionString(" 10.0.0.5 "), Expected(" 10.0.0.5 ", "mysql"));
}

// Connecting again replaces the first session: the new connection id differs, and the server drops
// the old id from its process list.
void QZDatabaseTest::secondConnectClosesTheFirst()
{
    QVERIFY(database->MySqlConnect("127.0.0.1"));
    SetText(database->query, "SELECT CONNECTION_ID() AS id");
    database->query->Open();
    const int first = database->DSGetInteger("id");

    QVERIFY(database->MySqlConnect("127.0.0.1"));
    SetText(database->query, "SELECT CONNECTION_ID() AS id");
    database->query->Open();
    QVERIFY(database->DSGetInteger("id") != first);

    // A separate connection watches the process list, so the check does not go through the object
    // under test.
    QSqlDatabase server = ScratchDatabase::ServerConnection("qzdatabase_test_watch");
    const auto firstIsGone = [&] {
        QSqlQuery watch(server);
        watch.exec(QString("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=%1").arg(first));
        return watch.next() && watch.value(0).toInt() == 0;
    };
    // The server can take a moment to end the old session, so the check is retried for up to five
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(firstIsGone(), 5000);
}

// After close the host reads "0" again. That text still goes into a connection string as a server
// name, and connecting to "0" fails.
void QZDatabaseTest::closeSetsHostToZero()
{
    QVERIFY(database->MySqlConnect("127.0.0.1"));
    QVERIFY(database->MySqlCloseConnection());
    QCOMPARE(database->host, QString("0"));
    QVERIFY(!database->connection->Connected());
    QVERIFY(!database->query->Active());
    QCOMPARE(database->GetMySqlConnectionString(database->host), Expected("0", "mysql"));
    QVERIFY(database->GetMySqlConnectionString(database->host).contains(";SERVER=0;"));
    QVERIFY(!database->MySqlConnect("0"));
}

void QZDatabaseTest::connectionStrings()
{
    // With one argument the database defaults to mysql; with two, the database name comes first
    // and the host second.
    QCOMPARE(database->GetMySqlConnectionString("10.0.0.5"), Expected("10.0.0.5", "mysql"));
    const QString forDomusterra = database->GetMySqlConnectionString("domusterra", "10.0.0.5");
    QCOMPARE(forDomusterra, Expected("10.0.0.5", "domusterra"));
    const QStringList pairs = forDomusterra.split(';');
    // Seven key=value pairs plus the empty piece after the last semicolon give eight parts.
    QCOMPARE(pairs.size(), 8);
    QCOMPARE(pairs.last(), QString());
    const QStringList keys{"DRIVER", "SERVER", "DATABASE", "USER", "PASSWORD", "PORT", "OPTION"};
    for (int i = 0; i < keys.size(); ++i)
        QVERIFY2(pairs[i].startsWith(keys[i] + "="), qPrintable(pairs[i]));
    QCOMPARE(pairs[2], QString("DATABASE=domusterra"));
}

void QZDatabaseTest::databaseNameMustBePlain()
{
    // A name holding a semicolon would add a key of its own to the string, so the builder returns
    // "0" and logs one line instead.
    QCOMPARE(database->GetMySqlConnectionString("domusterra;USER=root", "10.0.0.5"), QString("0"));
    QCOMPARE(log->Lines().size(), 1);
    QVERIFY(log->Lines().first().startsWith("QZDatabase::GetMySqlConnectionString -> "));
}

// A connect to a host that does not answer fails and logs once, but the host text is still stored.
void QZDatabaseTest::unreachableServer()
{
    ConnectToScratch();
    TADOQuery *earlier = database->query;
    log->Clear();
    QVERIFY(!database->MySqlConnect("127.0.0.2"));
    QCOMPARE(database->host, QString("127.0.0.2"));
    QVERIFY(!database->connection->Connected());
    QCOMPARE(log->Lines().size(), 1);
    QVERIFY(log->Lines().first().startsWith("QZDatabase::MySqlConnect :: EOleException -> "));
    // The objects of the earlier connect stay, bound to nothing: they refuse to run.
    QCOMPARE(database->query, earlier);
    QVERIFY(database->query->Connection.isNull());
    SetText(database->query, "SELECT 1");
    QVERIFY_THROWS_EXCEPTION(EOleException, database->query->Open());
}

// Putting "x" in front of the real password makes the login fail. The single logged line must
// report the refusal but contain neither the user name nor the password.
void QZDatabaseTest::refusedLoginKeepsTheAccountOutOfTheLog()
{
    const QString user = Settings::DatabaseUser();
    const QString password = Settings::DatabasePassword();
    TestEnvironment environment;
    environment.SetSetting("database/password", "x" + password);
    QVERIFY(!database->MySqlConnect("127.0.0.1"));
    const QStringList lines = log->Lines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains("Access denied"), qPrintable(lines.first()));
    QVERIFY(!lines.first().contains(user));
    QVERIFY(!lines.first().contains(password));
}

void QZDatabaseTest::sessionSettings()
{
    ConnectToScratch();
    SetText(database->query, "SELECT @@SESSION.sql_mode AS mode, @@SESSION.lock_wait_timeout AS lock_wait, "
                             "@@SESSION.max_statement_time AS statement_time");
    database->query->Open();
    // The session runs with only this one sql_mode flag set.
    QCOMPARE(database->DSGetString("mode"), QString("NO_ENGINE_SUBSTITUTION"));
    // The program waits 10 seconds for a command, longer than the server's 8-second lock wait read
    // below.
    QCOMPARE(database->connection->CommandTimeout, 10);
    // The server ends a lock wait before the program stops waiting for it, and never a statement
    // that runs: stopped, a write would keep the rows it had changed.
    QCOMPARE(database->DSGetString("lock_wait"), QString("8"));
    QCOMPARE(database->DSGetString("statement_time").toDouble(), 0.0);
}

void QZDatabaseTest::databaseExistsExactly()
{
    const QString name = scratch->Name();
    const qsizetype underscore = name.lastIndexOf('_');
    // A neighbour that the name matches as a LIKE pattern, and that the server lists before it.
    const QString neighbour = QString(name).replace(underscore, 1, "0");
    scratch->Exec("CREATE DATABASE `" + neighbour + "`");
    // The guard drops the neighbour even when a check fails and the test returns early.
    const auto dropNeighbour = qScopeGuard(
        [&] { QSqlQuery(scratch->Connection()).exec("DROP DATABASE IF EXISTS `" + neighbour + "`"); });

    // An empty host connects to the default; no database needs to be selected for the look-up.
    QVERIFY(database->MySqlConnect(""));
    // Only exact names count. The name and its neighbour exist. The name with another character
    // turned into an underscore, the upper-case name, a wildcard pattern and a quoted condition do
    // not.
    const QList<QPair<QString, bool>> cases{
        {name, true},
        {neighbour, true},
        {QString(name).replace(underscore + 1, 1, "_"), false},
        {name.toUpper(), false},
        {"dttest%", false},
        {"x' OR '1'='1", false},
    };
    for (const auto &[lookedUp, exists] : cases)
        QVERIFY2(database->DatabaseExists(lookedUp) == exists, qPrintable(lookedUp));
    // Every look-up leaves its query closed, and a miss is not logged.
    QVERIFY(!database->query->Active());
    QVERIFY(log->Lines().isEmpty());
}

void QZDatabaseTest::injectedHostReachesNoOtherListener()
{
    DecoyListener decoy;
    // The decoy's address would change the meaning of the connection string. The builder refuses
    // it, and the connect neither opens a session nor reaches the decoy.
    QCOMPARE(database->GetMySqlConnectionString(decoy.InjectedAddress()), QString("0"));
    QVERIFY(!database->MySqlConnect(decoy.InjectedAddress()));
    QVERIFY(!database->connection->Connected());
    QVERIFY(!decoy.Reached());
}

void QZDatabaseTest::passwordWithPairCharactersLogsIn()
{
    // Semicolons and braces in the password must survive the connection string for the login to
    // work. The test is skipped where no account can be made.
    TemporaryAccount account("p;w={x}}y");
    if (!account.Created())
        QSKIP("the private server's administrator is out of reach: no account can be made");
    QVERIFY(database->MySqlConnect("127.0.0.1"));
    SetText(database->query, "SELECT CURRENT_USER() AS account");
    database->query->Open();
    // CURRENT_USER gives user@host, so only the part before the @ is compared.
    QVERIFY(database->DSGetString("account").startsWith(account.User() + "@"));
    QVERIFY(log->Lines().isEmpty());
}

// A missing database gives false from both calls without a log line. The last USE run is still the
// one for the scratch database, and the session stays there.
void QZDatabaseTest::missingDatabaseLogsNothingAndSelectsNothing()
{
    ConnectToScratch();
    const QString missing = scratch->Name() + "_missing";
    QVERIFY(!database->DatabaseExists(missing));
    QVERIFY(!database->SelectDatabase(missing));
    QVERIFY(log->Lines().isEmpty());
    QVERIFY(database->command->CommandText().startsWith("USE `" + scratch->Name() + "`"));
    QCOMPARE(CurrentDatabase(), scratch->Name());
}

void QZDatabaseTest::oddDatabaseNamesAreNotPasted_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quote") << "x' OR '1'='1";
    QTest::newRow("backquote") << "x`; DROP DATABASE y; `";
    QTest::newRow("blank") << "two words";
    QTest::newRow("empty") << "";
}

// Odd names are never pasted into SQL. The look-up binds them and silently finds nothing.
// SelectDatabase refuses them before running any USE and logs one exception.
void QZDatabaseTest::oddDatabaseNamesAreNotPasted()
{
    QFETCH(QString, name);
    ConnectToScratch();
    const QString commandBefore = database->command->CommandText();
    // The look-up binds the name: it is simply not found.
    QVERIFY(!database->DatabaseExists(name));
    // The empty name is exempt because every text contains the empty string.
    QVERIFY(name.isEmpty() || !database->query->SQL->Text().contains(name));
    QVERIFY(log->Lines().isEmpty());
    QVERIFY(!database->SelectDatabase(name));
    QCOMPARE(database->command->CommandText(), commandBefore);
    QCOMPARE(log->Lines().size(), 1);
    QVERIFY2(log->Lines().first().startsWith("QZDatabase::SelectDatabase :: Exception -> "), qPrintable(log->Lines().first()));
}

void QZDatabaseTest::walksRows()
{
    ConnectToScratch();
    scratch->Exec("INSERT INTO t (id, name) VALUES (1, 'a'), (2, 'b'), (3, 'c')");
    // :p_id is bound to 2, so rows 2 and 3 come back. DSFirst goes to the first row, and DSNext
    // steps forward until DSEOF.
    SetText(database->query, "SELECT id, name FROM t WHERE id >= :p_id ORDER BY id");
    database->query->Parameters->ParamByName("p_id")->Value = 2;
    database->query->Open();
    QCOMPARE(database->DSRecordCount(), 2);
    QStringList read;
    QVERIFY(database->DSFirst());
    while (!database->DSEOF()) {
        read << database->DSGetString("name");
        QVERIFY(database->DSNext());
    }
    QCOMPARE(read, (QStringList{"b", "c"}));
    database->query->Close();
}

void QZDatabaseTest::emptyResult()
{
    ConnectToScratch();
    SetText(database->query, "SELECT id FROM t");
    database->query->Open();
    // An empty result counts zero rows and starts at the end of the data.
    QCOMPARE(database->DSRecordCount(), 0);
    QVERIFY(database->DSEOF());
}

// query and query_2 stay open side by side. The _2 getters read query_2, and the last check shows
// the first query still sits on its row.
void QZDatabaseTest::secondQuery()
{
    ConnectToScratch();
    scratch->Exec("INSERT INTO t (id, price, name) VALUES (1, 99.5, 'EUR')");
    SetText(database->query, "SELECT id FROM t");
    database->query->Open();
    SetText(database->query_2, "SELECT price, name, note FROM t WHERE id=:p_id");
    database->query_2->Parameters->ParamByName("p_id")->Value = 1;
    database->query_2->Open();
    QCOMPARE(database->DSRecordCount_2(), 1);
    QCOMPARE(database->DSGetDouble_2("price"), 99.5);
    QCOMPARE(database->DSGetString_2("name"), QString("EUR"));
    // A NULL note reads as an empty string through the string getter.
    QCOMPARE(database->DSGetString_2("note"), QString());
    QVERIFY_THROWS_EXCEPTION(EOleException, database->DSGetString_2("id_missing"));
    QCOMPARE(database->DSGetInteger("id"), 1);
}

// Field names match without regard to case, so NAME finds name, while FieldName keeps the column's
// own spelling. DSGetFloat also reads a DOUBLE, and DSGetString gives a DECIMAL with its two
// places.
void QZDatabaseTest::getters()
{
    ConnectToScratch();
    scratch->Exec("INSERT INTO t (id, small, price, ratio, name, note, created) VALUES "
                  "(7, -300, 1234.56, 0.125, 'Ana', _latin1 X'4dfc6c6c6572', '2007-01-01 11:59:59')");
    SetText(database->query, "SELECT * FROM t");
    database->query->Open();
    QCOMPARE(database->DSGetInteger("id"), 7);
    QCOMPARE(database->DSGetShort("small"), short(-300));
    QCOMPARE(database->DSGetFloat("price"), 1234.56);
    QCOMPARE(database->DSGetDouble("ratio"), 0.125);
    QCOMPARE(database->DSGetString("NAME"), QString("Ana"));
    QCOMPARE(database->DSGetWideString("note"), QString::fromLatin1("M\xfcller"));
    QCOMPARE(database->DSGetDateTime("created"), QDateTime(QDate(2007, 1, 1), QTime(11, 59, 59)));
    QCOMPARE(database->DSGetField("name")->FieldName(), QString("name"));
    QCOMPARE(database->DSGetFloat("ratio"), 0.125);
    QCOMPARE(database->DSGetString("price"), QString("1234.56"));
}

void QZDatabaseTest::nullColumn_data()
{
    QTest::addColumn<Getter>("getter");
    QTest::newRow("short") << Getter([](QZDatabase &d) { d.DSGetShort("small"); });
    QTest::newRow("integer") << Getter([](QZDatabase &d) { d.DSGetInteger("small"); });
    QTest::newRow("double") << Getter([](QZDatabase &d) { d.DSGetDouble("price"); });
    QTest::newRow("wide string") << Getter([](QZDatabase &d) { d.DSGetWideString("note"); });
    QTest::newRow("date-time") << Getter([](QZDatabase &d) { d.DSGetDateTime("created"); });
    QTest::newRow("double of the second query") << Getter([](QZDatabase &d) { d.DSGetDouble_2("price"); });
}

// With only id set, every other column is NULL. The string getters give an empty string and
// DSGetFloat gives 0.0, but each getter in the rows throws a variant cast error, and nothing is
// logged.
void QZDatabaseTest::nullColumn()
{
    QFETCH(Getter, getter);
    ConnectToScratch();
    scratch->Exec("INSERT INTO t (id) VALUES (1)");
    // Both queries are opened on the same row, so the _2 getter has a row to read.
    for (TADOQuery *query : {database->query, database->query_2}) {
        SetText(query, "SELECT * FROM t");
        query->Open();
    }
    QCOMPARE(database->DSGetString("note"), QString(""));
    QCOMPARE(database->DSGetString_2("note"), QString(""));
    QCOMPARE(database->DSGetFloat("price"), 0.0);
    QVERIFY(database->DSGetField("image")->IsNull());
    QVERIFY_THROWS_EXCEPTION(EVariantTypeCastError, getter(*database));
    QVERIFY(log->Lines().isEmpty());
}

void QZDatabaseTest::floatNeedsANumber()
{
    ConnectToScratch();
    scratch->Exec("INSERT INTO t (id, name) VALUES (1, 'abc')");
    SetText(database->query, "SELECT name FROM t");
    database->query->Open();
    // Text that is not a number makes DSGetFloat throw a conversion error.
    QVERIFY_THROWS_EXCEPTION(EConvertError, database->DSGetFloat("name"));
}

// Under a locale whose decimal separator is a comma, numbers are still read with a dot, both from
// numeric columns and from the text 2.75.
void QZDatabaseTest::decimalsUnderACommaLocale()
{
    ConnectToScratch();
    scratch->Exec("INSERT INTO t (id, price, ratio, name) VALUES (1, 1234.56, 0.5, '2.75')");
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
    SetText(database->query, "SELECT price, ratio, name FROM t");
    database->query->Open();
    const double price = database->DSGetFloat("price");
    const double ratio = database->DSGetDouble("ratio");
    const double text = database->DSGetFloat("name");
    // The locale is restored before the checks, because a failing QCOMPARE returns at once and
    // would leave the comma locale in place for later tests.
    QLocale::setDefault(saved);
    QCOMPARE(price, 1234.56);
    QCOMPARE(ratio, 0.5);
    QCOMPARE(text, 2.75);
}

void QZDatabaseTest::unknownFieldRaisesFromEveryGetter_data()
{
    QTest::addColumn<Getter>("getter");
    QTest::newRow("short") << Getter([](QZDatabase &d) { d.DSGetShort("x"); });
    QTest::newRow("integer") << Getter([](QZDatabase &d) { d.DSGetInteger("x"); });
    QTest::newRow("float") << Getter([](QZDatabase &d) { d.DSGetFloat("x"); });
    QTest::newRow("double") << Getter([](QZDatabase &d) { d.DSGetDouble("x"); });
    QTest::newRow("string") << Getter([](QZDatabase &d) { d.DSGetString("x"); });
    QTest::newRow("wide string") << Getter([](QZDatabase &d) { d.DSGetWideString("x"); });
    QTest::newRow("date-time") << Getter([](QZDatabase &d) { d.DSGetDateTime("x"); });
    QTest::newRow("field") << Getter([](QZDatabase &d) { d.DSGetField("x"); });
}

// Each getter, DSGetField included, throws an OLE exception for a field the result does not have.
void QZDatabaseTest::unknownFieldRaisesFromEveryGetter()
{
    QFETCH(Getter, getter);
    ConnectToScratch();
    scratch->Exec("INSERT INTO t (id) VALUES (1)");
    SetText(database->query, "SELECT id FROM t");
    database->query->Open();
    QVERIFY_THROWS_EXCEPTION(EOleException, getter(*database));
}

// With no query open, DSFirst and DSNext return false and log one line each, while both record
// counts throw and log nothing.
void QZDatabaseTest::rowOperationsOnAClosedQuery()
{
    ConnectToScratch();
    QVERIFY(!database->DSFirst());
    QVERIFY(!database->DSNext());
    QVERIFY_THROWS_EXCEPTION(EOleException, database->DSRecordCount());
    QVERIFY_THROWS_EXCEPTION(EOleException, database->DSRecordCount_2());
    const QStringList lines = log->Lines();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith("QZDatabase::DSFirst :: EOleException -> "));
    QVERIFY(lines[1].startsWith("QZDatabase::DSNext :: EOleException -> "));
}

void QZDatabaseTest::blobRoundTripsByteExact()
{
    ConnectToScratch();
    // 3 MiB of zero bytes, with every third byte replaced by a random one. The zero runs and the
    // full range of byte values would expose truncation at a zero byte or a character set
    // conversion. The fixed seed gives the same data on every run.
    QByteArray bytes(3 * 1024 * 1024, '\0');
    QRandomGenerator random(4);
    for (qsizetype i = 0; i < bytes.size(); i += 3)
        bytes[i] = char(random.bounded(256));
    QTemporaryDir folder;
    const QString in = folder.filePath("in.bin");
    const QString out = folder.filePath("out.bin");
    {
        QFile file(in);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    database->command->SetCommandText("INSERT INTO t (id, image) VALUES (:p_id, :p_image)");
    database->command->Parameters->ParamByName("p_id")->Value = 1;
    database->command->Parameters->ParamByName("p_image")->LoadFromFile(in, ftBlob);
    database->command->Execute();
    // The stored length is read through the scratch helper before the value is read back through
    // the object under test.
    QCOMPARE(scratch->Scalar("SELECT LENGTH(image) FROM t WHERE id=1").toLongLong(), qlonglong(bytes.size()));

    SetText(database->query, "SELECT image FROM t WHERE id=:p_id");
    database->query->Parameters->ParamByName("p_id")->Value = 1;
    database->query->Open();
    QVERIFY(database->DSFirst());
    database->DSGetField("image")->SaveToFile(out);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file read back must match the original byte for byte.
    QVERIFY(file.readAll() == bytes);
}

// Under LOCK TABLES a session may only use the tables it locked, so reading u fails until
// UnlockTables runs, which leaves UNLOCK TABLES as the command text.
void QZDatabaseTest::lockAndUnlockTables()
{
    ConnectToScratch();
    database->command->SetCommandText("LOCK TABLES t WRITE");
    database->command->Execute();
    SetText(database->query, "SELECT COUNT(*) AS n FROM u");
    QVERIFY_THROWS_EXCEPTION(EOleException, database->query->Open());
    QVERIFY(database->UnlockTables());
    QCOMPARE(database->command->CommandText(), QString("UNLOCK TABLES"));
    database->query->Open();
    QCOMPARE(database->DSGetInteger("n"), 0);
}

void QZDatabaseTest::aKillUnderTableLocks_data()
{
    QTest::addColumn<bool>("readFirst");
    QTest::newRow("a read meets the lost connection") << true;
    QTest::newRow("the release meets it") << false;
}

// The locks die with the connection. A read of the locked sequence does not go on without them
// on a new connection; the caller's guard releases the locks without a failure, and another
// connection may take the tables.
void QZDatabaseTest::aKillUnderTableLocks()
{
    QFETCH(bool, readFirst);
    ConnectToScratch();
    database->command->SetCommandText("LOCK TABLES t WRITE");
    database->command->Execute();
    SetText(database->query, "SELECT CONNECTION_ID() AS id");
    database->query->Open();
    const int first = database->DSGetInteger("id");
    // The scratch helper kills the session that holds the locks.
    scratch->KillConnection(first);

    if (readFirst) {
        SetText(database->query, "SELECT COUNT(*) AS n FROM t");
        QVERIFY_THROWS_EXCEPTION(EOleException, database->query->Open());
    }
    // UnlockTables still returns true and logs nothing, whether or not the read ran first.
    QVERIFY(database->UnlockTables());
    QVERIFY(log->Lines().isEmpty());

    // A separate session takes a write lock on t within five seconds, which shows the killed
    // session's locks are gone.
    QSqlQuery other(ScratchDatabase::ServerConnection("qzdatabase_test_other"));
    QVERIFY(other.exec("SET SESSION lock_wait_timeout = 5"));
    QVERIFY(other.exec("LOCK TABLES `" + scratch->Name() + "`.t WRITE"));
    QVERIFY(other.exec("UNLOCK TABLES"));

    // The next query runs on a new session, with a new id.
    SetText(database->query, "SELECT CONNECTION_ID() AS id");
    database->query->Open();
    QVERIFY(database->DSGetInteger("id") != first);
}

void QZDatabaseTest::workerUsesItsOwnConnection()
{
    ConnectToScratch();
    scratch->Exec("INSERT INTO u (id) VALUES (1)");
    const QString name = scratch->Name();
    bool connectRefused = false, borrowingRefused = false;
    int workerRead = -1;
    QString failure;
    // The lambda writes its results into locals captured by reference; they are read only after
    // the thread has finished.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        // From the worker thread, both connecting again and using the GUI thread's query must be
        // refused.
        connectRefused = !database->MySqlConnect("127.0.0.1");
        try {
            SetText(database->query, "SELECT 1");
            database->query->Open();
        } catch (const EOleException &) {
            borrowingRefused = true;
        }
        try {
            // The worker clones the connection for its own thread and must select the database
            // itself with USE.
            std::unique_ptr<TADOConnection> own(database->connection->CloneForThisThread());
            TADOCommand command(own.get());
            command.SetCommandText("USE `" + name + "`");
            command.Execute();
            // Rows 2 to 50, 49 in all, go into t through the worker's own command.
            for (int i = 2; i <= 50; ++i) {
                command.SetCommandText("INSERT INTO t (id, name) VALUES (:p_id, :p_name)");
                command.Parameters->ParamByName("p_id")->Value = i;
                command.Parameters->ParamByName("p_name")->Value = "worker";
                command.Execute();
            }
            TADOQuery query(own.get());
            query.SQL->Add("SELECT COUNT(*) AS n FROM u");
            query.Open();
            // u holds the single row inserted before the thread started.
            workerRead = VarToInt(query.FieldByName("n")->Value());
        } catch (const std::exception &error) {
            failure = error.what();
        }
    }));
    worker->start();
    // Meanwhile the GUI thread goes on with its own connection.
    int guiReads = 0;
    // The GUI thread keeps reading through query_2 while the worker runs, so both connections are
    // in use at once.
    while (!worker->isFinished()) {
        SetText(database->query_2, "SELECT COUNT(*) AS n FROM u");
        database->query_2->Open();
        guiReads += database->DSRecordCount_2();
    }
    // The wait is bounded at 60 seconds.
    QVERIFY(worker->wait(60000));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(connectRefused);
    QVERIFY(borrowingRefused);
    QCOMPARE(workerRead, 1);
    QVERIFY(guiReads > 0);
    // The refused connect left the GUI connection and its host untouched, and the worker's 49 rows
    // are visible to it.
    QVERIFY(database->connection->Connected());
    QCOMPARE(database->host, QString("127.0.0.1"));
    SetText(database->query, "SELECT COUNT(*) AS n FROM t WHERE name='worker'");
    database->query->Open();
    QCOMPARE(database->DSGetInteger("n"), 49);
}

void QZDatabaseTest::reportConnection()
{
    ConnectToScratch();
    scratch->Exec("INSERT INTO u (id) VALUES (1), (2)");
    // OpenReportConnection opens a given connection on the named database, with the same settings
    // as the main connection.
    TADOConnection report;
    OpenReportConnection(report, scratch->Name());
    TADOQuery query(&report);
    query.SQL->Add("SELECT COUNT(*) AS n, @kept := 5 AS k FROM u");
    query.Open();
    QCOMPARE(VarToInt(query.FieldByName("n")->Value()), 2);
    QCOMPARE(report.ConnectionString, Expected("127.0.0.1", scratch->Name()));

    // The same connection string keeps the open session; another one opens a new session.
    const auto kept = [&] {
        TADOQuery read(&report);
        read.SQL->Add("SELECT @kept AS k");
        read.Open();
        return read.FieldByName("k")->Value();
    };
    // The same connection string keeps the session, so @kept stays 5. Another database opens a new
    // session, where @kept is NULL.
    OpenReportConnection(report, scratch->Name());
    QCOMPARE(VarToInt(kept()), 5);
    OpenReportConnection(report, "mysql");
    QVERIFY(report.Connected());
    QVERIFY(kept().isNull());

    // A name with a semicolon makes OpenReportConnection throw.
    QVERIFY_THROWS_EXCEPTION(EOleException, OpenReportConnection(report, "a;SERVER=x"));
    // Once the main connection is closed, a fresh report connection cannot be opened either.
    database->MySqlCloseConnection();
    TADOConnection closed;
    QVERIFY_THROWS_EXCEPTION(EOleException, OpenReportConnection(closed, scratch->Name()));
}

QTEST_MAIN(QZDatabaseTest)
#include "QZDatabaseTest.moc"
