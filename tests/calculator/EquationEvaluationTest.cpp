/*
 * Runs ComputeEquation, through the globals db and equation, against a live server and checks both
 * the result and how many statements reached the server. Each test gets its own QZDatabase,
 * connected to the local server and the fixture's schema and withdrawn again in cleanup. Received
 * is read before and after a computation: a difference of 1 is only the reading query itself, so
 * nothing was sent, while 2 means the computation sent one statement.
 */
#include "calculator/QZEquationUnit.h"
#include "foundation/EQZEquationUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZDebugUnit.h"
#include "tests/calculator/ForeignTexts.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/SchemaFixture.h"

#include <QLocale>
#include <QtTest>

#include <memory>

// Equations computed by the real server through db's main query. What the server received is
// read from the session's own counters: every statement counts in Questions, a prepared one in
// Com_stmt_prepare.
class EquationEvaluationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void serverResults_data();
    void serverResults();
    void refusedLocally_data();
    void refusedLocally();
    void refusedByTheServer_data();
    void refusedByTheServer();
    void tooLongOrTooDeepIsRefusedLocally_data();
    void tooLongOrTooDeepIsRefusedLocally();
    void theServersOwnLimitsAndConnection();
    void divisionByZero();
    void checksRunBeforeAnythingIsSent();
    void priceUnderACommaLocale_data();
    void priceUnderACommaLocale();
    void withoutADatabaseNothingIsComputed();

private:
    std::unique_ptr<SchemaFixture> schema;
    std::unique_ptr<QZDatabase> database;

    // Statements the server has received on db's connection, the reading one included.
    static qlonglong Received();
    // Returns 0 when the equation computes, otherwise the code of the EEquation it throws; price
    // is what the product price token stands for.
    static int CodeOf(const QString &text, double price = 0);
};

void EquationEvaluationTest::initTestCase()
{
    // The debug object and the schema fixture last for the whole test case, while connections are
    // made per test.
    dbg = new QZDebug;
    schema = std::make_unique<SchemaFixture>();
}

void EquationEvaluationTest::init()
{
    database = std::make_unique<QZDatabase>();
    // The code under test reaches the connection through the global db, so db must point at the
    // new object before anything is computed.
    db = database.get();
    QVERIFY(db->MySqlConnect("127.0.0.1"));
    QVERIFY(db->SelectDatabase(schema->Name()));
}

void EquationEvaluationTest::cleanup()
{
    // The global is cleared before the object it points to is destroyed, so it never dangles.
    db = nullptr;
    database.reset();
}

qlonglong EquationEvaluationTest::Received()
{
    // query_2 is used so that db's main query, whose state the tests check, is never touched by
    // the counting.
    db->query_2->SQL->Clear();
    db->query_2->SQL->Add("SELECT SUM(VARIABLE_VALUE) AS received FROM information_schema.SESSION_STATUS "
                          "WHERE VARIABLE_NAME IN ('QUESTIONS', 'COM_STMT_PREPARE')");
    db->query_2->Open();
    const qlonglong received = qlonglong(db->DSGetDouble_2("received"));
    db->query_2->Close();
    return received;
}

int EquationEvaluationTest::CodeOf(const QString &text, double price)
{
    try {
        equation->ComputeEquation(text, false, price);
    } catch (const EEquation &error) {
        return error.code;
    }
    return 0;
}

void EquationEvaluationTest::serverResults_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("result");
    QTest::newRow("sum") << "2+3" << 5.0;
    QTest::newRow("exact division") << "10/4" << 2.5;
    // The server's division gives four decimals here, 0.3333, not the double nearest 1/3.
    QTest::newRow("the server's own scale") << "1/3" << 0.3333;
    QTest::newRow("unary minus") << "2+-3" << -1.0;
    QTest::newRow("blanks") << "1 + 2" << 3.0;
    QTest::newRow("line breaks and tabs") << "\t1\r\n+\n2\t" << 3.0;
    QTest::newRow("precedence") << "2+3*4" << 14.0;
    QTest::newRow("parentheses") << "2*(3+4)" << 14.0;
    QTest::newRow("dots at either end") << ".5+1." << 1.5;
    // 1500 + 0.2 + 10 = 1510.2; an exponent may follow a number that ends in a dot.
    QTest::newRow("exponents") << "1.5e3+2E-1+1.e1" << 1510.2;
    QTest::newRow("larger than 15 digits") << "99999999999999999999*10" << 1e21;
}

void EquationEvaluationTest::serverResults()
{
    QFETCH(QString, text);
    QFETCH(double, result);
    const qlonglong before = Received();
    const std::optional<long double> value = equation->ComputeEquation(text, false, 0);
    // The count is the computation's own statement plus the reading query of the second Received.
    QCOMPARE(Received() - before, 2);
    QVERIFY(value.has_value());
    QCOMPARE(double(*value), result);
    // The main query must be closed again after a result.
    QVERIFY(!db->query->Active());
}

void EquationEvaluationTest::refusedLocally_data()
{
    QTest::addColumn<QString>("text");
    AddForeignTextRows();
}

void EquationEvaluationTest::refusedLocally()
{
    QFETCH(QString, text);
    const qlonglong before = Received();
    // Code 112 with only the reading query counted means the text was refused before anything was
    // sent.
    QCOMPARE(CodeOf(text), 112);
    QCOMPARE(Received() - before, 1);
    QVERIFY(!db->query->Active());
    // The equations table must still exist after each such text.
    QCOMPARE(schema->Scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() "
                            "AND TABLE_NAME='equations'"),
             QVariant(1));
}

void EquationEvaluationTest::refusedByTheServer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("price");
    QTest::addColumn<int>("code");
    QTest::newRow("literal out of range") << "1e400" << 0.0 << 111;
    QTest::newRow("result out of range") << "1e308*10" << 0.0 << 111;
    QTest::newRow("twice a price of 1e308") << "2*${PRODUCT_PRICE}" << 1e308 << 111;
    // Multiplying two 65-digit numbers gives a product past the range the server computes in.
    QTest::newRow("decimal result out of range") << QString(65, u'9') + "*" + QString(65, u'9') << 0.0 << 111;
}

void EquationEvaluationTest::refusedByTheServer()
{
    QFETCH(QString, text);
    QFETCH(double, price);
    QFETCH(int, code);
    const qlonglong before = Received();
    QCOMPARE(CodeOf(text, price), code);
    // Here the count is 2, unlike in refusedLocally, which shows the server received the text
    // before refusing it.
    QCOMPARE(Received() - before, 2);
    QVERIFY(!db->query->Active());
}

// Past the local limits of length and nesting nothing is sent: code 115.
void EquationEvaluationTest::tooLongOrTooDeepIsRefusedLocally_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("250 sums, as sent 1001 characters") << "1" + QString("+1").repeated(250) << 115;
    QTest::newRow("249 sums, as sent 997 characters") << "1" + QString("+1").repeated(249) << 0;
    QTest::newRow("51 parentheses deep") << QString(51, u'(') + "1" + QString(51, u')') << 115;
    QTest::newRow("50 parentheses deep") << QString(50, u'(') + "1" + QString(50, u')') << 0;
    QTest::newRow("a long number") << QString(1001, u'1') << 115;
}

void EquationEvaluationTest::tooLongOrTooDeepIsRefusedLocally()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    const qlonglong before = Received();
    QCOMPARE(CodeOf(text), code);
    // A refused text sends nothing; an accepted one sends one statement.
    QCOMPARE(Received() - before, code == 0 ? 2 : 1);
    if (code != 0) {
        try {
            equation->ComputeEquation(text, false, 0);
        } catch (const EEquation &error) {
            QCOMPARE(error.message, QString("ERROR 115: The equation is too long or too deeply nested.\n"
                                            "Please split it into shorter equations."));
        }
    }
}

// A server of the test's own: one whose stack a long sum exhausts (its smallest stack), and
// one that is stopped under the engine and started again.
void EquationEvaluationTest::theServersOwnLimitsAndConnection()
{
    // The fixture's connection is dropped first and restored by init at the end, so db can point
    // at a connection of this test's own.
    cleanup();
    {
        // The 245 sums below stay within the local limit of 249, yet exhaust this server's stack;
        // that failure is reported with the same code 115.
        PrivateServer server({"--thread-stack=131072"});
        QZDatabase own;
        db = &own;
        QVERIFY(db->MySqlConnect("127.0.0.1"));
        // Within the local limits, but deeper than the server's stack allows.
        QCOMPARE(CodeOf("1" + QString("+1").repeated(245)), 115);
        QCOMPARE(CodeOf("2+3"), 0);
        // Stopping the server under an open connection must surface as code 116, not as a server
        // error.
        server.Stop();
        try {
            equation->ComputeEquation("2+3", false, 0);
            QFAIL("computed without a server");
        } catch (const EEquation &error) {
            QCOMPARE(error.code, 116);
            QCOMPARE(error.message, QString("ERROR 116: The database could not be reached, so the equation was not "
                                            "computed.\nPlease try again."));
        }
        // After the restart, the same QZDatabase computes again without another MySqlConnect.
        server.Start();
        const std::optional<long double> value = equation->ComputeEquation("2+3", false, 0);
        QVERIFY(value.has_value());
        QCOMPARE(double(*value), 5.0);
        db = nullptr;
    }
    init();
}

void EquationEvaluationTest::divisionByZero()
{
    try {
        equation->ComputeEquation("1/0", false, 0);
        QFAIL("1/0 gave a value");
    } catch (const EEquation &error) {
        QCOMPARE(error.code, 114);
        QCOMPARE(error.message, QString("ERROR 114: The result cannot be computed (division by zero)."));
    }
    // A failing computation must still leave the main query closed.
    QVERIFY(!db->query->Active());
}

void EquationEvaluationTest::checksRunBeforeAnythingIsSent()
{
    const qlonglong before = Received();
    QCOMPARE(CodeOf("5--3"), 103);
    QCOMPARE(CodeOf("2*(3+4"), 106);
    // Both errors are found locally, so the two calls add nothing beyond the reading query.
    QCOMPARE(Received() - before, 1);
}

void EquationEvaluationTest::priceUnderACommaLocale_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("result");
    QTest::newRow("fraction") << "2*${PRODUCT_PRICE}" << 1234.5 << 2469.0;
    QTest::newRow("every token") << "${PRODUCT_PRICE}+${PRODUCT_PRICE}" << 0.25 << 0.5;
    QTest::newRow("1e16") << "${PRODUCT_PRICE}/2" << 1e16 << 5e15;
    QTest::newRow("small") << "${PRODUCT_PRICE}*1000000" << 1.5e-7 << 0.15;
}

void EquationEvaluationTest::priceUnderACommaLocale()
{
    QFETCH(QString, text);
    QFETCH(double, price);
    QFETCH(double, result);
    // The saved locale is restored before the checks, so a failing check does not leave a comma
    // locale for later tests.
    const QLocale saved;
    // Romanian writes decimals with a comma, yet the price must still reach the server as a
    // number: 1234.5 × 2 = 2469.
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
    const std::optional<long double> value = equation->ComputeEquation(text, false, price);
    QLocale::setDefault(saved);
    QVERIFY(value.has_value());
    QCOMPARE(double(*value), result);
}

void EquationEvaluationTest::withoutADatabaseNothingIsComputed()
{
    LogCapture log;
    db = nullptr;
    // Without a connection the call returns no value instead of throwing, and writes a single log
    // line naming the method.
    QCOMPARE(equation->ComputeEquation("2+3", false, 0), std::nullopt);
    QCOMPARE(log.Lines().size(), 1);
    QVERIFY2(log.Lines().first().startsWith("QZEquation::ComputeEquation -> "), qPrintable(log.Lines().first()));
}

QTEST_MAIN(EquationEvaluationTest)
#include "EquationEvaluationTest.moc"
