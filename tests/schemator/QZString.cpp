/*
 * Tests two text helpers in QZString. StrCount counts the occurrences of a pattern. ExplodeA
 * splits text at a delimiter and can keep each delimiter as a piece of its own. The data-driven
 * slots feed each row through QFETCH into one helper. The last pair checks that empty text, or
 * text that is empty once blanks and delimiters are removed, raises EQZString with code 1 and the
 * message "Empty string." rather than returning a value.
 */
#include "foundation/EQZStringUnit.h"
#include "schemator/QZStringUnit.h"

#include <QtTest>

using namespace Schemator;

// The setup tool's text functions: the main program's rules, and every error reaches the caller.
class QZStringTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void strCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("expected");
        QTest::newRow("address") << "192.168.0.1" << "." << 3;
        // Blanks are neither counted nor trimmed into extra matches: " . . " has 2 dots.
        QTest::newRow("dots and blanks") << " . . " << "." << 2;
        // No match gives 0, not an error.
        QTest::newRow("host name") << "localhost" << "." << 0;
    }
    void strCount()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(int, expected);
        QCOMPARE(QZString::StrCount(text, pattern), expected);
    }

    void explode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("address") << "192.168.234.123" << false << QStringList{"192", "168", "234", "123"};
        QTest::newRow("more than four parts") << "1.2.3.4.5" << false << QStringList{"1", "2", "3", "4", "5"};
        // Delimiters at the outer ends add no empty pieces. An inner doubled delimiter does, as
        // the next row shows with "1..2" giving three pieces.
        QTest::newRow("outer delimiters dropped") << ".1.2.3.4." << false << QStringList{"1", "2", "3", "4"};
        QTest::newRow("empty piece") << "1..2" << false << QStringList{"1", "", "2"};
        QTest::newRow("host name") << "server" << false << QStringList{"server"};
        // The surrounding blanks are trimmed before splitting, so the result has four clean
        // pieces.
        QTest::newRow("blanks around the address") << " 10.0.0.1 " << false << QStringList{"10", "0", "0", "1"};
        // With keep set, the dots come back as pieces between the numbers, and the trailing dot is
        // kept as the eighth piece instead of being dropped.
        QTest::newRow("keeping the dots") << "10.0.0.1." << true << QStringList{"10", ".", "0", ".", "0", ".", "1", "."};
    }
    void explode()
    {
        QFETCH(QString, text);
        QFETCH(bool, keep);
        QFETCH(QStringList, expected);
        QCOMPARE(QZString::ExplodeA(text, ".", keep), expected);
    }

    // The main program logs the delimiters-alone case and answers empty; the tool raises.
    void emptyInputReachesTheCaller_data()
    {
        QTest::addColumn<bool>("explode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("count, empty text") << false << "" << ".";
        QTest::newRow("count, empty pattern") << false << "a.b" << "";
        QTest::newRow("explode, empty text") << true << "" << ".";
        QTest::newRow("explode, empty delimiter") << true << "a" << "";
        // This row and the next two leave nothing once blanks and delimiters are gone, so they
        // must raise like a truly empty input.
        QTest::newRow("explode, delimiter alone") << true << "." << ".";
        QTest::newRow("explode, delimiters and blanks") << true << " .. " << ".";
        QTest::newRow("explode, blanks only") << true << "   " << ".";
    }
    void emptyInputReachesTheCaller()
    {
        QFETCH(bool, explode);
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        // A normal return falls through to QFAIL. An exception of any other type escapes the catch
        // and fails the row.
        try {
            if (explode)
                QZString::ExplodeA(text, pattern, false);
            else
                QZString::StrCount(text, pattern);
            QFAIL("nothing thrown");
        } catch (const EQZString &error) {
            QCOMPARE(error.code, 1);
            QCOMPARE(error.Message, QString("Empty string."));
        }
    }
};

QTEST_MAIN(QZStringTest)
#include "QZString.moc"
