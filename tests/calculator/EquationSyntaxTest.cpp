/*
 * Drives CheckSyntax over table rows and pins down several things: which error code wins when a
 * text breaks several rules at once, the exact text of every message, and what the three
 * parenthesis helpers return on their own. CodeOf turns a thrown EEquation into its code, so a
 * passing text reads as 0. The rows show that spaces are dropped before the doubled-sign and
 * adjacent-token checks while tabs are not. They also show that, for cyclic equations, the token
 * count is checked before the parenthesis position and adjacent-token checks.
 */
#include "calculator/QZEqConstUnit.h"
#include "calculator/QZEquationUnit.h"
#include "foundation/EQZEquationUnit.h"
#include "foundation/QZDebugUnit.h"
#include "tests/support/LogCapture.h"

#include <QtTest>

// The local checks run before anything reaches the server; 0 stands for a text that passes.
class EquationSyntaxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this once, before the first test function.
    void initTestCase() { dbg = new QZDebug; }

    void checks_data();
    void checks();
    void messages_data();
    void messages();
    void parenthesisChecks_data();
    void parenthesisChecks();
    void emptyTextIsCaughtByTheCheckItself();

private:
    // Returns the code of the EEquation that CheckSyntax throws, or 0 when it returns normally; no
    // other exception type is caught here.
    static int CodeOf(const QString &text, bool cyclic);
};

namespace
{
// This is the variable a cyclic equation must hold exactly once (codes 107 and 108); two of them
// with nothing between give 113.
const QString token = "${PRODUCT_PRICE}";
}

int EquationSyntaxTest::CodeOf(const QString &text, bool cyclic)
{
    try {
        equation->CheckSyntax(text, cyclic);
    } catch (const EEquation &error) {
        return error.code;
    }
    return 0;
}

void EquationSyntaxTest::checks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cyclic");
    QTest::addColumn<int>("code");
    // Whitespace of any kind, tab and line breaks included, counts as empty for code 100.
    QTest::newRow("empty") << "" << false << 100;
    QTest::newRow("blanks") << "   " << false << 100;
    QTest::newRow("tab and line break") << "\t\r\n" << false << 100;
    // Blanks are removed before the dot check, so "1. .5" reads as two dots in a row and gives
    // 101.
    QTest::newRow("dots split by a blank") << "1. .5" << false << 101;
    QTest::newRow("plus twice") << "1++2" << false << 102;
    QTest::newRow("minus twice") << "5--3" << false << 103;
    QTest::newRow("minus split by blanks") << "5 - -3" << false << 103;
    QTest::newRow("multiply twice") << "2**3" << false << 104;
    QTest::newRow("divide twice") << "8//2" << false << 105;
    // "(5--3" has an unclosed parenthesis yet yields 103, so doubled signs are checked before the
    // parenthesis count (106); in the next row, dots (101) likewise win over plus (102).
    QTest::newRow("doubled signs before parentheses") << "(5--3" << false << 103;
    QTest::newRow("dots before plus") << "1..5++2" << false << 101;
    QTest::newRow("parenthesis left open") << "2*(3+4" << false << 106;
    // Open and close counts are equal in these three rows, so 109 and 110 come from where the
    // first and last parenthesis stand, not from the count.
    QTest::newRow("closed first") << ")2(" << false << 109;
    QTest::newRow("open last") << "(1)+2)(" << false << 110;
    QTest::newRow("open last after balanced") << "(1))(" << false << 110;
    QTest::newRow("token times token") << token + "*" + token << false << 0;
    // A space between two tokens is removed and they count as adjacent (113), while a tab keeps
    // them apart and the text passes.
    QTest::newRow("token blank token") << token + " " + token << false << 113;
    QTest::newRow("token token") << token + token << false << 113;
    QTest::newRow("tab keeps the tokens apart") << token + "\t" + token << false << 0;
    // With cyclic set, the token count is checked before 109, 110 and 113: a text lacking the
    // token gives 107, and one with two tokens gives 108, whatever else is wrong.
    QTest::newRow("cyclic without token") << "2+3" << true << 107;
    QTest::newRow("cyclic with two tokens") << token + "*" + token << true << 108;
    QTest::newRow("cyclic without token before 109") << ")2(" << true << 107;
    QTest::newRow("cyclic two tokens before 110") << "(" + token + ")+" + token + ")(" << true << 108;
    QTest::newRow("cyclic two tokens before 113") << token + token << true << 108;
    QTest::newRow("cyclic one token") << "2*" + token << true << 0;
    QTest::newRow("cyclic one token closed first") << ")" + token + "(" << true << 109;
    // A minus after a plus is not a doubled sign, so a unary minus passes.
    QTest::newRow("unary minus") << "2+-3" << false << 0;
    QTest::newRow("blanks inside") << "1 + 2" << false << 0;
    // These checks accept both texts; QZArithmetic's Normalised refuses them, as its refused rows
    // show.
    QTest::newRow("left for the grammar: empty parentheses") << "()" << false << 0;
    QTest::newRow("left for the grammar: letters") << "SLEEP(1)" << false << 0;
}

void EquationSyntaxTest::checks()
{
    QFETCH(QString, text);
    QFETCH(bool, cyclic);
    QFETCH(int, code);
    QCOMPARE(CodeOf(text, cyclic), code);
}

void EquationSyntaxTest::messages_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("100") << 100 << "ERROR 100: The equation is empty.";
    QTest::newRow("101") << 101 << "ERROR 101: There are 2 or more DOTS one after each other.";
    QTest::newRow("102") << 102 << "ERROR 102: There are 2 or more PLUS signs one after each other.";
    QTest::newRow("103") << 103 << "ERROR 103: There are 2 or more MINUS signs one after each other.";
    QTest::newRow("104") << 104 << "ERROR 104: There are 2 or more MULTIPLY signs one after each other.";
    QTest::newRow("105") << 105 << "ERROR 105: There are 2 or more DIVIDE signs one after each other.";
    QTest::newRow("106") << 106
                         << "ERROR 106: The number of opened PARENTHESES is different than the number of "
                            "closed PARENTHESES.";
    QTest::newRow("107") << 107 << "ERROR 107: You do not have variable \"${PRODUCT_PRICE}\" in your cyclic equation.";
    QTest::newRow("108") << 108
                         << "ERROR 108: Only one variable \"${PRODUCT_PRICE}\" is allowed for cyclic equations.";
    QTest::newRow("109") << 109
                         << "ERROR 109: The equation it starts with a closed parenthesis \")\" that has not been "
                            "opened before.";
    QTest::newRow("110") << 110
                         << "ERROR 110: The equation it ends with an opened parenthesis \"(\" that has not been "
                            "closed.";
    QTest::newRow("113") << 113
                         << "ERROR 113: There are 2 or more \"${PRODUCT_PRICE}\" variables one after each other "
                            "with no mathematical relation between them.";
}

void EquationSyntaxTest::messages()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    // Each text sits at index code - 100, so "1" (index 7) is the text with no token for 107, and
    // token + token (index 13) gives 113. Cyclic is set only for 107 and 108, which keeps the
    // two-token text at index 13 from stopping at 108.
    const QStringList failing = {"", "1..2", "1++2", "1--2", "1**2", "1//2", "(1", "1", token + "*" + token,
                                 ")" + token + "(", "(" + token + "))(", "", "", token + token};
    try {
        equation->CheckSyntax(failing.at(code - 100), code == 107 || code == 108);
        QFAIL("the check passed");
    } catch (const EEquation &error) {
        QCOMPARE(error.code, code);
        QCOMPARE(error.message, message);
    }
}

void EquationSyntaxTest::parenthesisChecks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sameNumber");
    QTest::addColumn<bool>("begins");
    QTest::addColumn<bool>("ends");
    // Each row records all three helpers' results. "(1" gives false for all three while "1)" gives
    // false only for the count, so the begin and end checks are not mirror images of each other.
    QTest::newRow("none") << "1+2" << true << true << true;
    QTest::newRow("balanced") << "(1)*(2)" << true << true << true;
    QTest::newRow("open only") << "(1" << false << false << false;
    QTest::newRow("close only") << "1)" << false << true << true;
    // Texts with balanced counts but a wrong first or last parenthesis are caught only by
    // CheckBegin or CheckEnd.
    QTest::newRow("closed first") << ")1(" << true << false << false;
    QTest::newRow("open last") << "(1))(" << true << true << false;
}

void EquationSyntaxTest::parenthesisChecks()
{
    QFETCH(QString, text);
    QFETCH(bool, sameNumber);
    QFETCH(bool, begins);
    QFETCH(bool, ends);
    QCOMPARE(equation->CheckParenthesisNo(text), sameNumber);
    QCOMPARE(equation->CheckBegin(text), begins);
    QCOMPARE(equation->CheckEnd(text), ends);
}

void EquationSyntaxTest::emptyTextIsCaughtByTheCheckItself()
{
    LogCapture log;
    // On empty text, CheckParenthesisNo returns false and writes exactly one log line itself,
    // prefixed with its qualified name.
    QVERIFY(!equation->CheckParenthesisNo(""));
    QCOMPARE(log.Lines().size(), 1);
    QVERIFY2(log.Lines().first().startsWith("QZEquation::CheckParenthesisNo -> "), qPrintable(log.Lines().first()));
}

QTEST_MAIN(EquationSyntaxTest)
#include "EquationSyntaxTest.moc"
