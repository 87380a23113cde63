/*
 * Checks the message QZFieldCheck::Refusal returns for a value and a column type string, row by
 * row. An empty expected text means the column holds the value. A last test checks that Fits and
 * Latin1 return false on a refusal and that the same message then appears as a prompt, while an
 * accepted value shows nothing.
 */
#include "foundation/QZFieldCheckUnit.h"
#include "tests/support/ScriptedPrompt.h"

#include <QtTest>

// What a column of each type the schema uses holds, read exactly from the value as it would be
// written; the refusal names the field and the limit.
class FieldCheckTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusals_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("holds");   // empty: the column holds the value
        const QString latin1 = "only Western European (latin1) characters";
        // decimal(32,4) allows 32 digits, 4 of them after the point, leaving 28 before it.
        const QString price = "numbers of at most 28 digits before the decimal point and 4 after it";
        const QString count = "whole numbers from -2147483648 to 2147483647";
        const QString rooms = "whole numbers from 0 to 4294967295";
        // 28 nines, the point and 4 nines: the largest value the column holds.
        const QString limit = "9999999999999999999999999999.9999";

        QTest::newRow("latin1 text") << "varchar(64)" << QVariant("Brasov äöü") << "";
        // The euro sign is expected to be accepted, while the s-comma in the next row is refused.
        QTest::newRow("the code page's euro sign") << "varchar(64)" << QVariant("100 €") << "";
        QTest::newRow("a Romanian s-comma") << "varchar(64)" << QVariant("Brașov") << latin1;
        QTest::newRow("Arabic-Indic digits") << "text" << QVariant("١+١") << latin1;
        QTest::newRow("at the length") << "varchar(8)" << QVariant(QString(8, 'x')) << "";
        // 9 characters against varchar(8), one more than the length.
        QTest::newRow("one past the length") << "varchar(8)" << QVariant(QString(9, 'x')) << "at most 8 characters";
        QTest::newRow("text at 64 KB") << "text" << QVariant(QString(65535, 'x')) << "";
        // text stops at 65535 characters, while mediumtext has no refusal at 65536.
        QTest::newRow("text past 64 KB") << "text" << QVariant(QString(65536, 'x')) << "at most 65535 characters";
        QTest::newRow("mediumtext past 64 KB") << "mediumtext" << QVariant(QString(65536, 'x')) << "";

        QTest::newRow("price at its limit") << "decimal(32,4)" << QVariant(limit) << "";
        QTest::newRow("negative price at its limit") << "decimal(32,4)" << QVariant("-" + limit) << "";
        // A 1 followed by 28 zeros has 29 digits before the point.
        QTest::newRow("29 digits") << "decimal(32,4)" << QVariant("1" + QString(28, '0')) << price;
        QTest::newRow("a fifth decimal") << "decimal(32,4)" << QVariant("1.00001") << price;
        // Leading and trailing zeros are not counted: this is 1.5, one digit on each side.
        QTest::newRow("trailing zeros are no digits") << "decimal(32,4)" << QVariant("001.50000") << "";
        QTest::newRow("1e40") << "decimal(32,4)" << QVariant("1e40") << price;
        // 1e27 has 28 digits and fits; 1e40 has 41, and 1.5e-4 is 0.00015, a fifth decimal.
        QTest::newRow("1e27") << "decimal(32,4)" << QVariant("1e27") << "";
        QTest::newRow("1.5e-4") << "decimal(32,4)" << QVariant("1.5e-4") << price;
        QTest::newRow("an exponent past any number") << "decimal(32,4)" << QVariant("1e99999999999999999999") << price;
        // Zero stays zero whatever the exponent, so even this exponent is held.
        QTest::newRow("zero with any exponent") << "decimal(32,4)" << QVariant("0e99999999999999999999") << "";
        QTest::newRow("not a number") << "decimal(32,4)" << QVariant("12a") << price;

        // The display width 11 does not limit the range; the signed 32-bit bounds do. Values come
        // both as numbers and as strings.
        QTest::newRow("count at its top") << "int(11)" << QVariant(2147483647) << "";
        QTest::newRow("count at its bottom") << "int(11)" << QVariant("-2147483648") << "";
        QTest::newRow("count past its top") << "int(11)" << QVariant("2147483648") << count;
        // Not a whole number, so it is refused even though it is small.
        QTest::newRow("count 1.5") << "int(11)" << QVariant("1.5") << count;
        QTest::newRow("unsigned at its top") << "int(10) unsigned" << QVariant("4294967295") << "";
        QTest::newRow("unsigned below 0") << "int(10) unsigned" << QVariant(-1) << rooms;
        QTest::newRow("30 digits") << "int(10) unsigned" << QVariant(QString(30, '9')) << rooms;

        QTest::newRow("a date") << "date" << QVariant("2026-12-13") << "";
    }

    void refusals()
    {
        QFETCH(QString, type);
        QFETCH(QVariant, value);
        QFETCH(QString, holds);
        // The message is the quoted field name, the holds text, and a fixed request to correct the
        // value.
        const QString expected = holds.isEmpty()
                                     ? QString()
                                     : "\"Field\" can hold " + holds + ".\n\nPlease correct it and try again.";
        QCOMPARE(QZFieldCheck::Refusal("Field", value, type), expected);
    }

    void fitsShowsTheRefusal()
    {
        ScriptedPrompt prompt;
        // Oslo fits, so no prompt is shown; only the two refusals below reach the prompt.
        QVERIFY(QZFieldCheck::Fits("City", "Oslo", "varchar(64)"));
        QVERIFY(!QZFieldCheck::Fits("City", "Brașov", "varchar(64)"));
        QVERIFY(!QZFieldCheck::Latin1("Search", "Ștefan"));
        // Latin1 checks characters only, so 100000 characters pass without any length refusal.
        QVERIFY(QZFieldCheck::Latin1("Search", QString(100000, 'x')));
        QCOMPARE(prompt.Texts(),
                 QStringList({"\"City\" can hold only Western European (latin1) characters.\n\nPlease correct it and try again.",
                              "\"Search\" can hold only Western European (latin1) characters.\n\nPlease correct it and try again."}));
    }
};

QTEST_MAIN(FieldCheckTest)
#include "FieldCheckTest.moc"
