/*
 * Exercises the statement layer against a live database. ParsedStatement::Parse is checked on its
 * own, both for how it rewrites named placeholders into question marks and for how it classifies a
 * statement by its leading keyword. TADOCommand and TADOQuery are driven through a TADOConnection
 * opened on a scratch database. QtTest calls init before each test function run, once per data row
 * for data-driven ones, so every run gets a fresh ScratchDatabase with table t and a newly opened
 * connection, and no rows carry over. Failures are expected as EOleException, and Count or
 * scratch->Scalar reads the table back outside the connection under test to prove what was stored
 * or that nothing was.
 */
#include "platform/ado/Ado.h"
#include "platform/errors/Exception.h"
#include "platform/settings/Settings.h"
#include "tests/support/ScratchDatabase.h"

#include <QtTest>

#include <memory>

// Registers StatementKind with the meta-type system so kinds_data can hold it in a QTest data
// column.
Q_DECLARE_METATYPE(StatementKind)

class AdoStatementTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void parse_data();
    void parse();
    void kinds_data();
    void kinds();
    void parametersByName();
    void unknownParameterRaises();
    void unassignedParameterRaises();
    void repeatedNameBindsEveryPlace();
    void literalsWithColonsAreLeftAlone_data();
    void literalsWithColonsAreLeftAlone();
    void driverRescanIsRefused_data();
    void driverRescanIsRefused();
    void textOutsideLatin1IsRefused_data();
    void textOutsideLatin1IsRefused();
    void nullParameterWritesNull();
    void serverErrorCarriesTheServerMessage();
    void queryIsReadableAfterOpen();
    void emptyResult();
    void fieldsByNameOrHeading();
    void fieldsInAnyOrder_data();
    void fieldsInAnyOrder();
    void unknownFieldRaises();
    void newTextClosesTheQuery();
    void unreadableValueRaises();
    void closedQueryRaises();
    void statementWithoutRowsIsNoQuery();
    void emptyTextIsNotNull();
    void executeTellsRowsMatchedAndNewId_data();
    void executeTellsRowsMatchedAndNewId();

private:
    // Owns the throwaway database that every test writes to; it is released after the connection
    // that points at it.
    std::unique_ptr<ScratchDatabase> scratch;
    std::unique_ptr<TADOConnection> connection;
    // Counts rows through the scratch database rather than the connection under test. The argument
    // is pasted straight after FROM, so a caller can append a condition, as
    // nullParameterWritesNull does with "t WHERE name IS NULL".
    int Count(const QString &table) const { return scratch->Scalar("SELECT COUNT(*) FROM " + table).toInt(); }
};

void AdoStatementTest::init()
{
    scratch = std::make_unique<ScratchDatabase>();
    // Table t is latin1, which textOutsideLatin1IsRefused depends on. name is a sized VARCHAR and
    // note is TEXT, so emptyTextIsNotNull can store an empty string in one and NULL in the other.
    scratch->Exec("CREATE TABLE t (id INT NOT NULL, name VARCHAR(64), note TEXT) ENGINE=MyISAM DEFAULT CHARSET=latin1");
    connection = std::make_unique<TADOConnection>();
    // The connection reaches the scratch database by name over the ODBC driver, with user,
    // password and port read from Settings rather than written here.
    connection->ConnectionString = "DRIVER={MySQL ODBC 3.51 Driver};SERVER=127.0.0.1;DATABASE=" + scratch->Name()
                                   + ";USER=" + Settings::DatabaseUser() + ";PASSWORD=" + Settings::DatabasePassword()
                                   + ";PORT=" + QString::number(Settings::DatabasePort()) + ";OPTION=8;";
    // Opened in init so every test body can build commands and queries on a live connection
    // straight away.
    connection->Open();
}

void AdoStatementTest::cleanup()
{
    // The connection is dropped before the scratch database it is connected to.
    connection.reset();
    scratch.reset();
}

// Each row gives the input SQL, the text Parse must produce with every recognised :name replaced
// by ?, and the names in order of appearance. Colons inside single, double or back quotes, and
// inside --, # and block comments, stay untouched and add no name.
void AdoStatementTest::parse_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("names") << "UPDATE users SET password=SHA1(:p_password) WHERE id=:p_id"
                           << "UPDATE users SET password=SHA1(?) WHERE id=?" << QStringList{"p_password", "p_id"};
    QTest::newRow("date-time literal") << "SELECT * FROM t WHERE d > '2007-01-01 11:59:59'"
                                       << "SELECT * FROM t WHERE d > '2007-01-01 11:59:59'" << QStringList{};
    QTest::newRow("double-quoted") << "SELECT \"a:b\", :p_x" << "SELECT \"a:b\", ?" << QStringList{"p_x"};
    QTest::newRow("backquoted") << "SELECT `a:b` FROM t" << "SELECT `a:b` FROM t" << QStringList{};
    QTest::newRow("escaped quote") << "SELECT 'it\\'s :no', :p_y" << "SELECT 'it\\'s :no', ?" << QStringList{"p_y"};
    QTest::newRow("doubled quote") << "SELECT 'it''s :no', :p_y" << "SELECT 'it''s :no', ?" << QStringList{"p_y"};
    QTest::newRow("line comment") << "SELECT 1 -- :no\n, :p_z" << "SELECT 1 -- :no\n, ?" << QStringList{"p_z"};
    QTest::newRow("hash comment") << "SELECT 1 # :no\n" << "SELECT 1 # :no\n" << QStringList{};
    QTest::newRow("block comment") << "SELECT /* :no */ :p_a" << "SELECT /* :no */ ?" << QStringList{"p_a"};
    // "--" with no blank after it is not treated as a comment here, so :p_b is still collected.
    QTest::newRow("minus minus") << "SELECT 5--:p_b" << "SELECT 5--?" << QStringList{"p_b"};
    // ":=" is an assignment operator and must not start a placeholder.
    QTest::newRow("assignment") << "SET @a := :p_c" << "SET @a := ?" << QStringList{"p_c"};
    // Parse lists one name per occurrence in the caller's letter case. Merging equal names happens
    // later in the parameter list, as repeatedNameBindsEveryPlace shows with a count of 2 for
    // three placeholders.
    QTest::newRow("repeated") << ":p_id, :P_ID" << "?, ?" << QStringList{"p_id", "P_ID"};
    // A quote that never closes makes the rest of the text literal, so :p_x is neither replaced
    // nor collected.
    QTest::newRow("unterminated quote") << "SELECT ':p_x" << "SELECT ':p_x" << QStringList{};
}

void AdoStatementTest::parse()
{
    QFETCH(QString, sql);
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    // Parse needs no connection; only its text and names are compared.
    const ParsedStatement parsed = ParsedStatement::Parse(sql);
    QCOMPARE(parsed.text, text);
    QCOMPARE(parsed.names, names);
}

// Parse classifies by the first word after leading blanks and comments, ignoring letter case.
// SELECT, SHOW, DESCRIBE and DESC count as Read, while LOCK, UNLOCK and USE each have a kind of
// their own. Anything else is Other, including a SELECT in parentheses, a longer word that merely
// starts with SELECT, and empty text.
void AdoStatementTest::kinds_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<StatementKind>("kind");
    QTest::newRow("select") << "SELECT 1" << StatementKind::Read;
    QTest::newRow("lower case, blanks first") << " \n\tselect id FROM t" << StatementKind::Read;
    QTest::newRow("after comments") << "/* c */ -- line\n# more\nSHOW DATABASES" << StatementKind::Read;
    QTest::newRow("describe") << "DESCRIBE t" << StatementKind::Read;
    QTest::newRow("desc") << "desc t" << StatementKind::Read;
    QTest::newRow("select in parentheses") << "(SELECT 1)" << StatementKind::Other;
    QTest::newRow("word that begins with select") << "SELECTION" << StatementKind::Other;
    QTest::newRow("insert") << "INSERT INTO t (id) VALUES (1)" << StatementKind::Other;
    QTest::newRow("lock") << "LOCK TABLES t WRITE" << StatementKind::LockTables;
    QTest::newRow("unlock") << "unlock tables" << StatementKind::UnlockTables;
    QTest::newRow("use") << "USE `x`" << StatementKind::Use;
    QTest::newRow("empty") << "" << StatementKind::Other;
}

void AdoStatementTest::kinds()
{
    QFETCH(QString, sql);
    QFETCH(StatementKind, kind);
    QCOMPARE(ParsedStatement::Parse(sql).kind, kind);
}

// Named parameters bind without regard to letter case, so P_NAME reaches p_name. A value written
// through TADOCommand is then read back through TADOQuery bound the same way.
void AdoStatementTest::parametersByName()
{
    TADOCommand insert(connection.get());
    insert.SetCommandText("INSERT INTO t (id, name) VALUES (:p_id, :p_name)");
    QCOMPARE(insert.Parameters->Count(), 2);
    insert.Parameters->ParamByName("p_id")->Value = 5;
    insert.Parameters->ParamByName("P_NAME")->Value = "Ana";
    insert.Execute();

    TADOQuery query(connection.get());
    query.SQL->Clear();
    query.SQL->Add("SELECT id, name FROM t WHERE id=:p_id");
    query.Parameters->ParamByName("p_id")->Value = 5;
    query.Open();
    // RecordCount of 1 proves the query parameter p_id filtered on the value the insert stored.
    QCOMPARE(query.RecordCount(), 1);
    QCOMPARE(VarToStr(query.FieldByName("name")->Value()), QString("Ana"));
}

void AdoStatementTest::unknownParameterRaises()
{
    TADOCommand insert(connection.get());
    insert.SetCommandText("INSERT INTO t (id) VALUES (:p_id)");
    // ParamByName throws rather than creating a parameter for a name the text does not contain.
    QVERIFY_THROWS_EXCEPTION(EOleException, insert.Parameters->ParamByName("p_parent_id"));
    TADOQuery query(connection.get());
    query.SQL->Add("SELECT 1");
    // A text with no placeholders at all also throws on any name.
    QVERIFY_THROWS_EXCEPTION(EOleException, query.Parameters->ParamByName("p_id"));
}

void AdoStatementTest::unassignedParameterRaises()
{
    TADOCommand insert(connection.get());
    insert.SetCommandText("INSERT INTO t (id, name) VALUES (:p_id, :p_name)");
    insert.Parameters->ParamByName("p_id")->Value = 1;
    // A parameter left without a value makes Execute throw before anything reaches the table, so
    // the row count stays 0.
    QVERIFY_THROWS_EXCEPTION(EOleException, insert.Execute());
    QCOMPARE(Count("t"), 0);
}

void AdoStatementTest::repeatedNameBindsEveryPlace()
{
    TADOCommand insert(connection.get());
    insert.SetCommandText("INSERT INTO t (id, name, note) VALUES (:p_id, :p_text, :p_text)");
    // Three placeholders but only two distinct names give two parameters, and the single value of
    // p_text is sent to both places that use it.
    QCOMPARE(insert.Parameters->Count(), 2);
    insert.Parameters->ParamByName("p_id")->Value = 3;
    insert.Parameters->ParamByName("p_text")->Value = "twice";
    insert.Execute();
    QCOMPARE(scratch->Scalar("SELECT CONCAT(name, '/', note) FROM t WHERE id=3").toString(), QString("twice/twice"));
}

// Each row gives an insert whose literal or comment contains colons, whether p_id is its only
// parameter, and the name that must be stored for id 1.
void AdoStatementTest::literalsWithColonsAreLeftAlone_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("withParameter");
    QTest::addColumn<QString>("stored");
    QTest::newRow("time, no parameters") << "INSERT INTO t (id, name) VALUES (1, '2007-01-01 11:59:59')" << false
                                         << "2007-01-01 11:59:59";
    QTest::newRow("time, with parameter") << "INSERT INTO t (id, name) VALUES (:p_id, '11:59:59 :p_not')" << true
                                          << "11:59:59 :p_not";
    QTest::newRow("comment text") << "INSERT INTO t (id, name) VALUES (1, 'a') /* :p_none */" << false << "a";
    QTest::newRow("doubled quote") << "INSERT INTO t (id, name) VALUES (:p_id, 'it''s :x')" << true << "it's :x";
    QTest::newRow("double-quoted") << "INSERT INTO t (id, name) VALUES (:p_id, \"a :b\")" << true << "a :b";
    // Without parameters the backslash escape goes through; the same literal beside a parameter is
    // refused in driverRescanIsRefused.
    QTest::newRow("escaped quote, no parameters") << "INSERT INTO t (id, name) VALUES (1, 'it\\'s :x')" << false
                                                  << "it's :x";
}

void AdoStatementTest::literalsWithColonsAreLeftAlone()
{
    QFETCH(QString, sql);
    QFETCH(bool, withParameter);
    QFETCH(QString, stored);
    TADOCommand insert(connection.get());
    insert.SetCommandText(sql);
    // The count proves that colons inside literals and comments were not taken for placeholders.
    QCOMPARE(insert.Parameters->Count(), withParameter ? 1 : 0);
    if (withParameter)
        insert.Parameters->ParamByName("p_id")->Value = 1;
    insert.Execute();
    QCOMPARE(scratch->Scalar("SELECT name FROM t WHERE id=1").toString(), stored);
}

// Texts that Parse reads correctly on its own, but that must not be executed once they carry a
// parameter.
void AdoStatementTest::driverRescanIsRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("escaped quote") << "INSERT INTO t (id, name) VALUES (:p_id, 'it\\'s :x')";
    QTest::newRow("comment") << "INSERT INTO t (id, name) VALUES (:p_id, 'a') /* :p_none */";
}

void AdoStatementTest::driverRescanIsRefused()
{
    // The driver scans a prepared text once more, knowing neither backslash escapes nor
    // comments: it would take ":x" and ":p_none" for placeholders and change the text.
    QFETCH(QString, sql);
    TADOCommand insert(connection.get());
    insert.SetCommandText(sql);
    QCOMPARE(insert.Parameters->Count(), 1);
    insert.Parameters->ParamByName("p_id")->Value = 1;
    // Execute throws instead of running a changed statement, and the zero count proves nothing was
    // inserted.
    QVERIFY_THROWS_EXCEPTION(EOleException, insert.Execute());
    QCOMPARE(Count("t"), 0);
}

// Each row holds a text that must be refused for the latin1 table; the last row is the single
// character with code 0x80.
void AdoStatementTest::textOutsideLatin1IsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("s comma") << QString::fromUtf8("Bra\xc8\x99ov");
    QTest::newRow("Chinese") << QString::fromUtf8("\xe4\xb8\xad");
    QTest::newRow("emoji") << QString::fromUtf8("\xf0\x9f\x98\x80");
    QTest::newRow("C1 control") << QString(QChar(0x80));
}

void AdoStatementTest::textOutsideLatin1IsRefused()
{
    QFETCH(QString, text);
    TADOCommand insert(connection.get());
    insert.SetCommandText("INSERT INTO t (id, name) VALUES (1, :p_name)");
    insert.Parameters->ParamByName("p_name")->Value = text;
    try {
        insert.Execute();
        // Reaching this line means Execute accepted the text, which counts as a failure.
        QFAIL("a text outside latin1 was sent");
    } catch (const EOleException &error) {
        // The message must name latin1, so the caller can tell this refusal apart from other
        // errors.
        QVERIFY2(error.Message.contains("latin1"), qPrintable(error.Message));
    }
    // Nothing may be written, not even an altered form of the text.
    QCOMPARE(Count("t"), 0);
}

void AdoStatementTest::nullParameterWritesNull()
{
    TADOCommand insert(connection.get());
    insert.SetCommandText("INSERT INTO t (id, name) VALUES (1, :p_name)");
    // A QVariant of type QString that holds no value must be written as SQL NULL, not as an empty
    // string.
    insert.Parameters->ParamByName("p_name")->Value = QVariant(QMetaType::fromType<QString>());
    insert.Execute();
    QCOMPARE(Count("t WHERE name IS NULL"), 1);
}

void AdoStatementTest::serverErrorCarriesTheServerMessage()
{
    TADOQuery query(connection.get());
    query.SQL->Add("SELECT * FROM missing_table");
    try {
        query.Open();
        QFAIL("a missing table was read");
    } catch (const EOleException &error) {
        // The EOleException message must carry the server's own wording, including the table name.
        QVERIFY2(error.Message.contains("missing_table") && error.Message.contains("doesn't exist"),
                 qPrintable(error.Message));
    }
    // A failed Open leaves the query inactive.
    QVERIFY(!query.Active());
}

void AdoStatementTest::queryIsReadableAfterOpen()
{
    scratch->Exec("INSERT INTO t (id, name) VALUES (1, 'a'), (2, 'b'), (3, NULL)");
    TADOQuery query(connection.get());
    query.SQL->Add("SELECT id, name FROM t");
    query.SQL->Add("ORDER BY id");
    // SQL lines are joined with a newline and no trailing newline.
    QCOMPARE(query.SQL->Text(), QString("SELECT id, name FROM t\nORDER BY id"));
    query.Open();
    QVERIFY(query.Active());
    QCOMPARE(query.RecordCount(), 3);
    QStringList read;
    // IsNull turns the NULL name into "-", so every row yields one string; the expected list also
    // confirms the ORDER BY.
    for (query.First(); !query.Eof(); query.Next())
        read << QString::number(VarToInt(query.FieldByName("id")->Value()))
                    + (query.FieldByName("name")->IsNull() ? QString("-") : VarToStr(query.FieldByName("name")->Value()));
    QCOMPARE(read, (QStringList{"1a", "2b", "3-"}));
    // Next past the end keeps Eof true, and reading a field there throws instead of returning a
    // stale value.
    query.Next();
    QVERIFY(query.Eof());
    QVERIFY_THROWS_EXCEPTION(EOleException, query.FieldByName("id")->Value());
    // Rows stay in memory: walking them again needs no server.
    query.First();
    QCOMPARE(VarToInt(query.FieldByName("id")->Value()), 1);
}

void AdoStatementTest::emptyResult()
{
    TADOQuery query(connection.get());
    query.SQL->Add("SELECT id FROM t");
    query.Open();
    QCOMPARE(query.RecordCount(), 0);
    // An empty result opens without error, with zero records and Eof already true.
    QVERIFY(query.Eof());
}

void AdoStatementTest::fieldsByNameOrHeading()
{
    TADOQuery query(connection.get());
    // SHOW DATABASES LIKE names its one column after the pattern, in the form "Database
    // (pattern)".
    query.SQL->Add("SHOW DATABASES LIKE '" + scratch->Name() + "'");
    query.Open();
    QCOMPARE(query.RecordCount(), 1);
    TField *heading = query.FieldByName("Database (" + scratch->Name() + ")");
    QCOMPARE(VarToStr(heading->Value()), scratch->Name());
    // The heading also matches with different letter case, and the lookup returns the very same
    // TField pointer.
    QCOMPARE(query.FieldByName("DATABASE (" + scratch->Name().toUpper() + ")"), heading);
}

void AdoStatementTest::fieldsInAnyOrder_data()
{
    // Names to look up one after the other on every row, and the values they must give.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("values");
    QTest::newRow("in column order") << QStringList{"a", "b", "C", "c"} << QList<int>{1, 2, 4, 5};
    QTest::newRow("backwards") << QStringList{"c", "C", "b", "a"} << QList<int>{5, 4, 2, 1};
    QTest::newRow("one name again and again") << QStringList{"c", "c", "c"} << QList<int>{5, 5, 5};
    // Column a appears twice. The first one, valued 1, is returned, never the second, valued 3.
    QTest::newRow("the first of two equal names") << QStringList{"b", "a", "b", "a"} << QList<int>{2, 1, 2, 1};
    // With no exact match, letter case is ignored, so B and A reach b and a.
    QTest::newRow("letter case of the caller") << QStringList{"B", "A"} << QList<int>{2, 1};
    // When names differ only in case, an exact match wins even though C comes first: c gives 5 and
    // C gives 4.
    QTest::newRow("exact case before an earlier column") << QStringList{"c", "C"} << QList<int>{5, 4};
    // Both spellings must reach the same non-ASCII column, valued 6, so case-insensitive matching
    // is not limited to ASCII.
    QTest::newRow("not ASCII") << QStringList{QString::fromUtf8("\xc3\xa9t\xc3\xa9"), QString::fromUtf8("\xc3\x89T\xc3\x89")}
                               << QList<int>{6, 6};
}

void AdoStatementTest::fieldsInAnyOrder()
{
    QFETCH(QStringList, names);
    QFETCH(QList<int>, values);
    TADOQuery query(connection.get());
    // "a" twice; "C" and "c" differ in letter case only.
    query.SQL->Add(QString::fromUtf8("SELECT 1+seq AS a, 2+seq AS b, 3+seq AS a, 4+seq AS C, 5+seq AS c, "
                                     "6+seq AS `\xc3\xa9t\xc3\xa9` FROM seq_0_to_2"));
    query.Open();
    QCOMPARE(query.RecordCount(), 3);
    // seq runs 0, 1, 2 over the rows, so each expected value grows by the row index; on row 2, "c"
    // must give 5 + 2 = 7. Repeating lookups on every row checks that no earlier lookup disturbs a
    // later one.
    for (int row = 0; row < 3; ++row, query.Next())
        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(VarToInt(query.FieldByName(names[i])->Value()), values[i] + row);
    // Literal names reach the same fields as texts.
    query.First();
    QCOMPARE(VarToInt(query.FieldByName("c")->Value()), 5);
    // u"A" passes a UTF-16 literal instead of a QString and must still find the first a.
    QCOMPARE(VarToInt(query.FieldByName(u"A")->Value()), 1);
}

void AdoStatementTest::unknownFieldRaises()
{
    TADOQuery query(connection.get());
    query.SQL->Add("SELECT 1 AS one");
    query.Open();
    // FindField reports a missing name as nullptr, while FieldByName throws for the same name.
    QVERIFY(query.FindField("two") == nullptr);
    QVERIFY_THROWS_EXCEPTION(EOleException, query.FieldByName("two"));
}

void AdoStatementTest::newTextClosesTheQuery()
{
    scratch->Exec("INSERT INTO t (id, name) VALUES (1, 'one'), (2, 'two')");
    TADOQuery query(connection.get());
    query.SQL->Add("SELECT name FROM t WHERE id=:p_a");
    query.Parameters->ParamByName("p_a")->Value = 1;
    query.Open();
    query.SQL->Clear();
    // Clearing SQL closes an open query at once.
    QVERIFY(!query.Active());
    query.SQL->Add("SELECT name FROM t WHERE id=:p_b");
    // The parameter list is rebuilt from the new text, so p_a is gone and p_b must be looked up
    // afresh.
    QVERIFY(query.Parameters->FindParam("p_a") == nullptr);
    query.Parameters->ParamByName("p_b")->Value = 2;
    query.Open();
    QCOMPARE(VarToStr(query.FieldByName("name")->Value()), QString("two"));
}

void AdoStatementTest::unreadableValueRaises()
{
    // The driver sizes a result column from the statement: a bare parameter has no size, and
    // its value cannot be fetched. That is an error, never a shorter result.
    TADOQuery query(connection.get());
    query.SQL->Add("SELECT :p_b AS b");
    query.Parameters->ParamByName("p_b")->Value = "two";
    // Open throws and leaves the query inactive.
    QVERIFY_THROWS_EXCEPTION(EOleException, query.Open());
    QVERIFY(!query.Active());
}

void AdoStatementTest::closedQueryRaises()
{
    TADOQuery query(connection.get());
    query.SQL->Add("SELECT 1");
    // Before Open, RecordCount and First both throw.
    QVERIFY_THROWS_EXCEPTION(EOleException, query.RecordCount());
    QVERIFY_THROWS_EXCEPTION(EOleException, query.First());
    // Eof reports true on a closed query instead of throwing.
    QVERIFY(query.Eof());
}

void AdoStatementTest::statementWithoutRowsIsNoQuery()
{
    TADOQuery query(connection.get());
    query.SQL->Add("INSERT INTO t (id) VALUES (9)");
    // Open is only for statements that return rows; an INSERT makes it throw and leaves the query
    // inactive.
    QVERIFY_THROWS_EXCEPTION(EOleException, query.Open());
    QVERIFY(!query.Active());
}

void AdoStatementTest::emptyTextIsNotNull()
{
    scratch->Exec("INSERT INTO t (id, name, note) VALUES (1, '', NULL)");
    TADOQuery query(connection.get());
    query.SQL->Add("SELECT name, note FROM t");
    query.Open();
    // An empty VARCHAR reads back as a non-NULL empty string, while the NULL TEXT column reports
    // IsNull.
    QVERIFY(!query.FieldByName("name")->IsNull());
    QCOMPARE(VarToStr(query.FieldByName("name")->Value()), QString(""));
    QVERIFY(query.FieldByName("note")->IsNull());
}

// QTEST_MAIN supplies main, and the moc include provides the meta-object code for the Q_OBJECT
// class declared in this .cpp.
QTEST_MAIN(AdoStatementTest)
#include "AdoStatementTest.moc"

void AdoStatementTest::executeTellsRowsMatchedAndNewId_data()
{
    // Each row gives a statement run against table a, which holds ids 1 to 3 at that point, the
    // count RowsMatched must report, and the LastInsertId expected right after it.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("matched");
    QTest::addColumn<qlonglong>("newId");
    QTest::newRow("update to the same value") << "UPDATE a SET name='one' WHERE id=1" << 1 << 0LL;
    QTest::newRow("update to a new value") << "UPDATE a SET name='uno' WHERE id=1" << 1 << 0LL;
    QTest::newRow("update of no row") << "UPDATE a SET name='none' WHERE id=99" << 0 << 0LL;
    // Both rows the DELETE finds are counted.
    QTest::newRow("delete of two rows") << "DELETE FROM a WHERE id IN (1, 2)" << 2 << 0LL;
    // Ids 1 to 3 are taken by the setup, so the auto-increment hands out 4.
    QTest::newRow("insert") << "INSERT INTO a (name) VALUES ('four')" << 1 << 4LL;
}

// Found rows, not changed rows: a write of equal values still tells that its row exists. The
// new id of an earlier insert does not linger.
void AdoStatementTest::executeTellsRowsMatchedAndNewId()
{
    QFETCH(QString, sql);
    QFETCH(int, matched);
    QFETCH(qlonglong, newId);
    // Table a is created anew for each row; this relies on each row getting its own scratch
    // database from init.
    scratch->Exec("CREATE TABLE a (id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY, name VARCHAR(64)) "
                  "ENGINE=MyISAM DEFAULT CHARSET=latin1");
    scratch->Exec("INSERT INTO a (name) VALUES ('one'), ('two')");
    TADOCommand command(connection.get());
    command.SetCommandText("INSERT INTO a (name) VALUES (:p_name)");
    command.Parameters->ParamByName("p_name")->Value = "before";
    command.Execute();
    // The direct insert took ids 1 and 2, so the insert through the command gets 3.
    QCOMPARE(command.LastInsertId(), 3LL);

    // The same command object is reused, so its previous counters must not show through after the
    // new text runs.
    command.SetCommandText(sql);
    command.Execute();
    QCOMPARE(command.RowsMatched(), matched);
    QCOMPARE(command.LastInsertId(), newId);
}
