#include "platform/ado/Ado.h"
#include "platform/errors/Exception.h"
#include "platform/settings/Settings.h"
#include "tests/support/DecoyListener.h"
#include "tests/support/ScratchDatabase.h"

#include <QThread>
#include <QtTest>

#include <memory>

class AdoConnectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesTheConnectionString();
    void databaseMysqlMeansNone();
    void unsafePairsAreRefused_data();
    void unsafePairsAreRefused();
    void composedPasswordsReadBack_data();
    void composedPasswordsReadBack();
    void composingRefusesUnsafeValues_data();
    void composingRefusesUnsafeValues();
    void injectedAddressReachesNoOtherListener();
    void validHosts_data();
    void validHosts();
    void refusedHosts_data();
    void refusedHosts();
    void opensWithTheSessionSettings();
    void latin1TextRoundTrips();
    void unreachableServerRaises();
    void refusedLoginHidesTheAccount();
    void opensWithADefaultDatabase();
    void closedConnectionRefusesStatements();
    void otherThreadsOpenTheirOwn();

private:
    static QString ConnectionString(const QString &host, const QString &database = "mysql");
};

QString AdoConnectionTest::ConnectionString(const QString &host, const QString &database)
{
    return "DRIVER={MySQL ODBC 3.51 Driver};SERVER=" + host + ";DATABASE=" + database + ";USER="
           + Settings::DatabaseUser() + ";PASSWORD=" + Settings::DatabasePassword()
           + ";PORT=" + QString::number(Settings::DatabasePort()) + ";OPTION=8;";
}

void AdoConnectionTest::parsesTheConnectionString()
{
    const ConnectionParameters parsed = ConnectionParameters::Parse(
        "DRIVER={MySQL ODBC 3.51 Driver};SERVER=10.0.0.5;DATABASE=domusterra;USER=abcdefgh;PASSWORD={pa;ss=word};PORT=13307;OPTION=8;");
    QCOMPARE(parsed.host, QString("10.0.0.5"));
    QCOMPARE(parsed.database, QString("domusterra"));
    QCOMPARE(parsed.user, QString("abcdefgh"));
    // Braces enclose a value that holds ';' and '='. Parse strips them, so the value reads back as
    // pa;ss=word.
    QCOMPARE(parsed.password, QString("pa;ss=word"));
    QCOMPARE(parsed.port, 13307);
}

void AdoConnectionTest::databaseMysqlMeansNone()
{
    // "mysql" names no default database, so the parsed database is empty rather than "mysql".
    QVERIFY(ConnectionParameters::Parse("SERVER=127.0.0.1;DATABASE=mysql;").database.isEmpty());
}

void AdoConnectionTest::unsafePairsAreRefused_data()
{
    QTest::addColumn<QString>("text");
    // A key given twice: the second could override the account or the port.
    QTest::newRow("user in other letter case") << "SERVER=127.0.0.1;USER=first;user=second;";
    // UID repeats USER under another spelling, so it counts as the same key given twice.
    QTest::newRow("UID after USER") << "SERVER=127.0.0.1;USER=first;UID=second;";
    QTest::newRow("PWD after PASSWORD") << "SERVER=127.0.0.1;PASSWORD=a;PWD=b;";
    QTest::newRow("port") << "SERVER=127.0.0.1;PORT=1;PORT=13306;";
    QTest::newRow("server") << "SERVER=127.0.0.2;SERVER=127.0.0.1;";
    // The refusal covers any repeated key, not just the account, host and port keys.
    QTest::newRow("unknown key") << "SERVER=127.0.0.1;OPTION=8;OPTION=3;";
    // Segments that are no clean pair.
    QTest::newRow("'=' in a value") << "SERVER=127.0.0.1;USER=a=b;";
    QTest::newRow("'{' inside a value") << "SERVER=127.0.0.1;USER=a{b;";
    QTest::newRow("'}' in a value") << "SERVER=127.0.0.1;USER=ab};";
    QTest::newRow("brace not closed") << "SERVER=127.0.0.1;PASSWORD={abc;";
    QTest::newRow("text after the brace") << "SERVER=127.0.0.1;PASSWORD={abc}d;";
    QTest::newRow("segment without '='") << "SERVER=127.0.0.1;root;";
    QTest::newRow("empty key") << "SERVER=127.0.0.1;=x;";
}

void AdoConnectionTest::unsafePairsAreRefused()
{
    QFETCH(QString, text);
    // Every row must throw EOleException rather than take one of the values.
    QVERIFY_THROWS_EXCEPTION(EOleException, ConnectionParameters::Parse(text));
}

void AdoConnectionTest::composedPasswordsReadBack_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("written");
    // A value with none of ';', '=', '{' or '}' is written as it is.
    QTest::newRow("plain") << "abcdefghij" << "abcdefghij";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("';'") << "pa;ss" << "{pa;ss}";
    QTest::newRow("'='") << "a=b" << "{a=b}";
    // To escape, each '}' is doubled and the whole value is wrapped in braces: {x} becomes {x}}
    // and then {{x}}}.
    QTest::newRow("braces") << "{x}" << "{{x}}}";
    QTest::newRow("'}' alone") << "}" << "{}}}";
    // a}}b;{ becomes a}}}}b;{ after doubling, then {a}}}}b;{} after wrapping.
    QTest::newRow("all of them") << "a}}b;{" << "{a}}}}b;{}";
}

void AdoConnectionTest::composedPasswordsReadBack()
{
    QFETCH(QString, password);
    QFETCH(QString, written);
    ConnectionParameters parameters = ConnectionParameters::ServiceAccount("10.0.0.5", "domusterra");
    parameters.password = password;
    const QString text = parameters.ConnectionString();
    // The escaped password must sit exactly between PASSWORD= and ;PORT=, so it cannot have opened
    // a new pair.
    QVERIFY2(text.contains(";PASSWORD=" + written + ";PORT="), qPrintable(text));
    const ConnectionParameters parsed = ConnectionParameters::Parse(text);
    QCOMPARE(parsed.password, password);
    QCOMPARE(parsed.user, Settings::DatabaseUser());
    QCOMPARE(parsed.host, QString("10.0.0.5"));
    QCOMPARE(parsed.database, QString("domusterra"));
    QCOMPARE(parsed.port, Settings::DatabasePort());
    // The string must end with the real PORT and OPTION=8, so no password can add anything after
    // them.
    QVERIFY(text.endsWith(";PORT=" + QString::number(Settings::DatabasePort()) + ";OPTION=8;"));
}

void AdoConnectionTest::composingRefusesUnsafeValues_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("database");
    // Host, user and database are refused rather than escaped. In these tests, only the password
    // is escaped.
    QTest::newRow("host with pairs") << "127.0.0.1;PORT=1" << "abcdefgh" << "mysql";
    // A host in braces is refused too, although braces are how a password is escaped.
    QTest::newRow("host in braces") << "{127.0.0.1}" << "abcdefgh" << "mysql";
    QTest::newRow("user with ';'") << "127.0.0.1" << "abc;PORT=1" << "mysql";
    QTest::newRow("database with '='") << "127.0.0.1" << "abcdefgh" << "a=b";
}

void AdoConnectionTest::composingRefusesUnsafeValues()
{
    QFETCH(QString, host);
    QFETCH(QString, user);
    QFETCH(QString, database);
    ConnectionParameters parameters = ConnectionParameters::ServiceAccount(host, database);
    parameters.user = user;
    QVERIFY_THROWS_EXCEPTION(EOleException, parameters.ConnectionString());
}

void AdoConnectionTest::injectedAddressReachesNoOtherListener()
{
    DecoyListener decoy;
    // The composer must refuse the decoy's address before any string is built.
    QVERIFY_THROWS_EXCEPTION(EOleException,
                             ConnectionParameters::ServiceAccount(decoy.InjectedAddress(), "mysql").ConnectionString());
    // The string as a careless builder would paste it: the pairs of the address come first.
    TADOConnection connection;
    connection.ConnectionString = ConnectionString(decoy.InjectedAddress());
    // The pasted string must fail in Open itself, with nothing connected and the decoy never
    // contacted.
    QVERIFY_THROWS_EXCEPTION(EOleException, connection.Open());
    QVERIFY(!connection.Connected());
    QVERIFY(!decoy.Reached());
}

void AdoConnectionTest::validHosts_data()
{
    QTest::addColumn<QString>("host");
    // The accepted hosts include dotted quads at both ends of the 0 to 255 range, a dotted name
    // with hyphens, and a single-label name.
    for (const char *host : {"127.0.0.1", "0.0.0.0", "255.255.255.255", "localhost", "db-server.agency.example", "DB1"})
        QTest::newRow(host) << QString(host);
}

void AdoConnectionTest::validHosts()
{
    QFETCH(QString, host);
    QVERIFY(ConnectionParameters::IsValidHost(host));
    // Parse must return an accepted host unchanged.
    QCOMPARE(ConnectionParameters::Parse("SERVER=" + host + ";").host, host);
}

void AdoConnectionTest::refusedHosts_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks around") << " 127.0.0.1 ";
    QTest::newRow("part above 255") << "127.0.0.256";
    QTest::newRow("three parts") << "10.0.5";
    QTest::newRow("five parts") << "1.2.3.4.5";
    // A lone "0" is refused even though the single label "DB1" is accepted.
    QTest::newRow("closed host") << "0";
    QTest::newRow("underscore") << "db_server";
    QTest::newRow("blank inside") << "db server";
    QTest::newRow("extra pair") << "{127.0.0.1;PORT=1}";
    QTest::newRow("socket path") << "/run/mysqld/mysqld.sock";
    // Host checks accept ASCII only, so a name with é is refused.
    QTest::newRow("not ASCII") << QString::fromUtf8("s\xc3\xa9rver");
}

void AdoConnectionTest::refusedHosts()
{
    QFETCH(QString, host);
    QVERIFY(!ConnectionParameters::IsValidHost(host));
    TADOConnection connection;
    connection.ConnectionString = ConnectionString(host);
    // A refused host has to fail in Open, before any connection is made.
    QVERIFY_THROWS_EXCEPTION(EOleException, connection.Open());
    QVERIFY(!connection.Connected());
}

void AdoConnectionTest::opensWithTheSessionSettings()
{
    TADOConnection connection;
    connection.ConnectionString = ConnectionString("127.0.0.1");
    connection.Open();
    QVERIFY(connection.Connected());
    TADOQuery query(&connection);
    query.SQL->Add("SELECT @@SESSION.sql_mode AS mode, DATABASE() AS db, @@character_set_client AS client");
    query.Open();
    // After Open, the session's sql_mode is exactly NO_ENGINE_SUBSTITUTION, not the server's
    // default.
    QCOMPARE(VarToStr(query.FieldByName("mode")->Value()), QString("NO_ENGINE_SUBSTITUTION"));
    // The helper's database "mysql" means none, so DATABASE() returns NULL.
    QVERIFY(query.FieldByName("db")->IsNull());
    QCOMPARE(VarToStr(query.FieldByName("client")->Value()), QString("utf8mb4"));
    connection.Close();
    QVERIFY(!connection.Connected());
}

void AdoConnectionTest::latin1TextRoundTrips()
{
    ScratchDatabase scratch;
    // latin1 on a MyISAM table means the text is stored one byte per character in the server's
    // latin1.
    scratch.Exec("CREATE TABLE t (id INT, txt VARCHAR(255)) ENGINE=MyISAM DEFAULT CHARSET=latin1");
    QString all;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        all += QChar(c);
    for (char16_t c = 0xA0; c <= 0xFF; ++c)
        all += QChar(c);
    // The euro sign, the curly quotes and Š are outside 0xA0 to 0xFF but inside MySQL's latin1,
    // which is cp1252.
    all += QString::fromUtf8("\xe2\x82\xac\xe2\x80\x9c\xe2\x80\x9d\xc5\xa0");   // euro, quotes, S caron

    TADOConnection connection;
    connection.ConnectionString = ConnectionString("127.0.0.1", scratch.Name());
    connection.Open();
    TADOCommand insert(&connection);
    insert.SetCommandText("INSERT INTO t (id, txt) VALUES (1, :p_txt)");
    insert.Parameters->ParamByName("p_txt")->Value = all;
    insert.Execute();
    TADOQuery query(&connection);
    query.SQL->Add("SELECT txt, LENGTH(txt) AS bytes FROM t");
    query.Open();
    QCOMPARE(VarToStr(query.FieldByName("txt")->Value()), all);
    // LENGTH counts bytes, so 95 + 96 + 4 = 195 characters must come back as 195 bytes, one byte
    // each.
    QCOMPARE(VarToInt(query.FieldByName("bytes")->Value()), int(all.size()));
}

void AdoConnectionTest::unreachableServerRaises()
{
    TADOConnection connection;
    connection.ConnectionString = ConnectionString("127.0.0.2");
    try {
        connection.Open();
        QFAIL("a connection to 127.0.0.2 opened");
    } catch (const EOleException &error) {
        QVERIFY2(error.Message.contains("127.0.0.2"), qPrintable(error.Message));
    }
    QVERIFY(!connection.Connected());
}

void AdoConnectionTest::refusedLoginHidesTheAccount()
{
    TADOConnection connection;
    // The password is replaced by a longer wrong one, so the rest of the string stays as it was.
    connection.ConnectionString = ConnectionString("127.0.0.1").replace(
        "PASSWORD=" + Settings::DatabasePassword(), "PASSWORD=wrong" + Settings::DatabasePassword());
    try {
        connection.Open();
        QFAIL("a wrong password was accepted");
    } catch (const EOleException &error) {
        QVERIFY2(error.Message.contains("Access denied"), qPrintable(error.Message));
        // The refusal must say Access denied without naming the account user or its password.
        QVERIFY(!error.Message.contains(Settings::DatabaseUser()));
        QVERIFY(!error.Message.contains(Settings::DatabasePassword()));
    }
}

void AdoConnectionTest::opensWithADefaultDatabase()
{
    ScratchDatabase scratch;
    TADOConnection connection;
    connection.ConnectionString = ConnectionString("127.0.0.1", scratch.Name());
    connection.Open();
    TADOQuery query(&connection);
    query.SQL->Add("SELECT DATABASE() AS db");
    query.Open();
    QCOMPARE(VarToStr(query.FieldByName("db")->Value()), scratch.Name());
}

void AdoConnectionTest::closedConnectionRefusesStatements()
{
    TADOConnection connection;
    connection.ConnectionString = ConnectionString("127.0.0.1");
    TADOCommand command(&connection);
    command.SetCommandText("DO 1");
    // A command on a connection that was never opened throws EOleException; the connection is not
    // opened for it.
    QVERIFY_THROWS_EXCEPTION(EOleException, command.Execute());

    TADOQuery query;
    query.SQL->Add("SELECT 1");
    // A query built with no connection at all throws as well.
    QVERIFY_THROWS_EXCEPTION(EOleException, query.Open());

    std::unique_ptr<TADOConnection> gone = std::make_unique<TADOConnection>();
    TADOCommand orphan(gone.get());
    gone.reset();
    // Once the TADOConnection is destroyed, the command's Connection reads as null, so Execute
    // throws instead of using the gone connection.
    QVERIFY(orphan.Connection.isNull());
    orphan.SetCommandText("DO 1");
    QVERIFY_THROWS_EXCEPTION(EOleException, orphan.Execute());
}

void AdoConnectionTest::otherThreadsOpenTheirOwn()
{
    TADOConnection connection;
    connection.ConnectionString = ConnectionString("127.0.0.1");
    connection.Open();

    bool refused = false;
    int ownAnswer = 0;
    QString failure;
    // Results are written to captured locals and read only after wait() returns. QTest checks are
    // made from the test thread alone.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            TADOQuery borrowed(&connection);
            borrowed.SQL->Add("SELECT 1");
            // A query on a connection opened by another thread is expected to throw EOleException.
            borrowed.Open();
        } catch (const EOleException &) {
            refused = true;
        }
        try {
            // CloneForThisThread gives the worker its own connection, which the unique_ptr closes
            // when the block ends.
            std::unique_ptr<TADOConnection> own(connection.CloneForThisThread());
            TADOQuery query(own.get());
            query.SQL->Add("SELECT 7 AS answer");
            query.Open();
            ownAnswer = VarToInt(query.FieldByName("answer")->Value());
        } catch (const std::exception &error) {
            failure = error.what();
        }
    }));
    worker->start();
    // If the worker has not finished within 60 seconds, the test fails before it reads the
    // captured results.
    QVERIFY(worker->wait(60000));
    QVERIFY(refused);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(ownAnswer, 7);
    // The refused borrow from the worker thread leaves the original connection open.
    QVERIFY(connection.Connected());
}

QTEST_MAIN(AdoConnectionTest)
#include "AdoConnectionTest.moc"
