/*
 * Checks QZMath's two percentage helpers with data-driven Qt Test slots. Each call runs inside a
 * LogCapture, so a row can demand either an empty log or exact logged lines. ComputePercentage
 * rows expect percentage times amount over 100, with the operands interchangeable. GetPercentage
 * rows expect part over whole times 100, or 0 with one logged message when the division fails.
 */
#include "foundation/QZDebugUnit.h"
#include "foundation/QZMathUnit.h"
#include "tests/support/LogCapture.h"

#include <QtTest>

#include <limits>

class QZMathTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs initTestCase before the other slots, so the global dbg exists before any helper
    // is called.
    void initTestCase() { dbg = new QZDebug; }

    void computePercentage_data()
    {
        QTest::addColumn<double>("percentage");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("expected");
        QTest::newRow("tax") << 20.0 << 150.0 << 30.0;
        QTest::newRow("order does not matter") << 150.0 << 20.0 << 30.0;
        QTest::newRow("fraction") << 12.5 << 80.0 << 10.0;
        QTest::newRow("zero") << 0.0 << 1000.0 << 0.0;
        // -10 * 50 / 100 = -5: the sign is carried through, not dropped.
        QTest::newRow("negative") << -10.0 << 50.0 << -5.0;
    }
    void computePercentage()
    {
        QFETCH(double, percentage);
        QFETCH(double, amount);
        QFETCH(double, expected);
        LogCapture log;
        QCOMPARE(double(QZMath::ComputePercentage(percentage, amount)), expected);
        QVERIFY(log.Lines().isEmpty());
    }

    void percentageBeyondDoubleIsKept()
    {
        const double big = std::numeric_limits<double>::max();
        // big * big overflows double, but the expected value is formed in long double, so the
        // result must keep that wider range rather than be narrowed to double.
        QCOMPARE(QZMath::ComputePercentage(big, big), 0.01L * big * big);
    }

    void getPercentage_data()
    {
        QTest::addColumn<double>("part");
        QTest::addColumn<double>("whole");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QStringList>("logged");
        QTest::newRow("quarter") << 50.0 << 200.0 << 25.0 << QStringList();
        // 300 / 200 * 100 = 150: results above 100 are not clamped.
        QTest::newRow("more than whole") << 300.0 << 200.0 << 150.0 << QStringList();
        QTest::newRow("whole of zero")
            << 5.0 << 0.0 << 0.0 << QStringList{"QZMath::GetPercentage -> Floating point division by zero."};
        QTest::newRow("zero of zero")
            << 0.0 << 0.0 << 0.0 << QStringList{"QZMath::GetPercentage -> Invalid floating point operation."};
        // A NaN part yields 0 and is reported like 0/0, not passed on as NaN.
        QTest::newRow("not a number")
            << std::numeric_limits<double>::quiet_NaN() << 10.0 << 0.0
            << QStringList{"QZMath::GetPercentage -> Invalid floating point operation."};
    }
    void getPercentage()
    {
        QFETCH(double, part);
        QFETCH(double, whole);
        QFETCH(double, expected);
        QFETCH(QStringList, logged);
        LogCapture log;
        QCOMPARE(double(QZMath::GetPercentage(part, whole)), expected);
        QCOMPARE(log.Lines(), logged);
    }
};

QTEST_MAIN(QZMathTest)
#include "QZMathTest.moc"
