/*
 * Tests QZArithmetic::Normalised, which returns the text rebuilt as tokens joined by single
 * blanks, or nullopt when the text is not an arithmetic expression. Accepted rows show whitespace
 * dropped, each sign and parenthesis made its own token, and number forms kept as typed. Refused
 * rows add malformed numbers, misplaced operators and parentheses, non-ASCII characters and the
 * shared foreign texts.
 */
#include "calculator/QZArithmeticUnit.h"
#include "tests/calculator/ForeignTexts.h"

#include <QtTest>

// What may reach the server: the tokens of an arithmetic expression, one blank between them.
class QZArithmeticTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
};

void QZArithmeticTest::accepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");
    QTest::newRow("sum") << "2+3" << "2 + 3";
    QTest::newRow("blanks kept apart") << "1 + 2" << "1 + 2";
    // Space, tab, carriage return and line feed are dropped, while the refused rows show that a
    // non-breaking space is not.
    QTest::newRow("tabs and line breaks") << "1\t+\r\n2\n" << "1 + 2";
    QTest::newRow("unary minus") << "2+-3" << "2 + - 3";
    QTest::newRow("minus signs split by a tab") << "5-\t-3" << "5 - - 3";
    QTest::newRow("unary plus before a parenthesis") << "+(1)" << "+ ( 1 )";
    QTest::newRow("precedence left to the server") << "2*(3+4)/7" << "2 * ( 3 + 4 ) / 7";
    QTest::newRow("nested") << "((1))" << "( ( 1 ) )";
    // Number tokens pass through unchanged: a missing whole or fraction part, exponents with or
    // without a sign, and leading zeros.
    QTest::newRow("fraction without whole") << ".5" << ".5";
    QTest::newRow("whole without fraction") << "5." << "5.";
    QTest::newRow("exponent") << "1.5e3" << "1.5e3";
    QTest::newRow("exponent capital with sign") << "2E-2" << "2E-2";
    QTest::newRow("exponent after a dot") << "1.e+16" << "1.e+16";
    QTest::newRow("leading zeros") << "007" << "007";
    // 100000 levels of nesting must still be normalised, so depth alone does not refuse a text.
    const int depth = 100000;
    QTest::newRow("deep nesting") << QString(depth, u'(') + "1" + QString(depth, u')')
                                  << QString("( ").repeated(depth) + "1" + QString(" )").repeated(depth);
}

void QZArithmeticTest::accepted()
{
    QFETCH(QString, text);
    QFETCH(QString, sent);
    QCOMPARE(QZArithmetic::Normalised(text), std::optional<QString>(sent));
}

void QZArithmeticTest::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << " \t";
    // Two parenthesised groups with no operator between them are refused, as is a number before a
    // parenthesis in the shared rows.
    QTest::newRow("parenthesis after a parenthesis") << "(1)(2)";
    AddForeignTextRows();
    QTest::newRow("line comment") << "1 # 2";
    QTest::newRow("token left in") << "2*${PRODUCT_PRICE}";
    // A dot or an exponent marker needs digits: "1+.", "2e" and "2e+" are refused.
    QTest::newRow("dot alone") << "1+.";
    QTest::newRow("exponent without digits") << "2e";
    QTest::newRow("exponent sign without digits") << "2e+";
    QTest::newRow("two dots") << "1.5.3";
    QTest::newRow("hexadecimal") << "0x10";
    QTest::newRow("quoted text") << "'1'";
    QTest::newRow("non-breaking space") << QString::fromUtf16(u"1\u00a0+ 2");
    QTest::newRow("wide digit") << QString::fromUtf16(u"\u0661+1");
    QTest::newRow("operator at the end") << "1+";
    // A leading plus or minus is accepted as a unary sign (see the accepted rows), but a leading *
    // is not, and a sign with no operand is refused.
    QTest::newRow("binary operator first") << "*2";
    QTest::newRow("operator before a close") << "(1+)";
    QTest::newRow("close without open") << "1)";
    QTest::newRow("open without close") << "(1";
    QTest::newRow("close before open") << ")1(";
    QTest::newRow("sign alone") << "-";
}

void QZArithmeticTest::refused()
{
    QFETCH(QString, text);
    QCOMPARE(QZArithmetic::Normalised(text), std::nullopt);
}

QTEST_MAIN(QZArithmeticTest)
#include "QZArithmeticTest.moc"
