/*
 * Checks the double-declining-balance, straight-line and sum-of-years'-digits depreciation
 * functions against worked tables and edge inputs. Each row of worked wraps its call in a Value,
 * and the call runs only when worked invokes it. The remaining tests check that all periods add up
 * to cost less salvage, including over a life long enough to overflow 32-bit products.
 */
#include "calculator/finance/Depreciation.h"
#include "tests/calculator/FinanceChecks.h"

#include <cstdint>

using namespace Finance;

class DepreciationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void worked_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<double>("expected");
        // The rate is 2/5 = 0.4 of the remaining book value: 1000 → 400, 600 → 240, 360 → 144 and
        // 216 → 86.4. The last period takes only 129.6 − 100 = 29.6, so the book value stops at
        // the salvage.
        const double declining[] = {400, 240, 144, 86.4, 29.6};
        for (int period = 1; period <= 5; ++period)
            QTest::addRow("declining, period %d of 5", period)
                << Value([=] { return DDBDepreciation(1000, 100, 5, period); }) << declining[period - 1];
        QTest::newRow("declining, beyond the life") << Value([] { return DDBDepreciation(1000, 100, 5, 6); }) << 0.0;
        QTest::newRow("declining, period 0") << Value([] { return DDBDepreciation(1000, 100, 5, 0); }) << 0.0;
        QTest::newRow("declining, life 0") << Value([] { return DDBDepreciation(1000, 100, 0, 1); }) << 0.0;
        // With a life of 1 the rate is 2, so the 2000 it would take is held to cost less salvage,
        // 900.
        QTest::newRow("declining, life 1") << Value([] { return DDBDepreciation(1000, 100, 1, 1); }) << 900.0;
        QTest::newRow("declining, life 2, period 1") << Value([] { return DDBDepreciation(1000, 100, 2, 1); }) << 900.0;
        QTest::newRow("declining, life 2, period 2") << Value([] { return DDBDepreciation(1000, 100, 2, 2); }) << 0.0;
        QTest::newRow("declining, salvage equals cost") << Value([] { return DDBDepreciation(1000, 1000, 5, 1); }) << 0.0;
        QTest::newRow("declining, salvage above cost") << Value([] { return DDBDepreciation(1000, 1200, 5, 1); }) << 0.0;
        // A negative salvage only raises the ceiling to 1500, so the first period still takes 0.4
        // × 1000.
        QTest::newRow("declining, negative salvage") << Value([] { return DDBDepreciation(1000, -500, 5, 1); }) << 400.0;
        QTest::newRow("declining, negative cost stops at 0") << Value([] { return DDBDepreciation(-1000, -1200, 5, 1); }) << 0.0;

        QTest::newRow("straight line") << Value([] { return SLNDepreciation(1000, 100, 5); }) << 180.0;
        QTest::newRow("straight line, life 1") << Value([] { return SLNDepreciation(1000, 100, 1); }) << 900.0;
        QTest::newRow("straight line, salvage equals cost") << Value([] { return SLNDepreciation(1000, 1000, 5); }) << 0.0;
        // (1000 − 1500) / 5 = −100; the result is not clamped at zero.
        QTest::newRow("straight line, salvage above cost is not limited")
            << Value([] { return SLNDepreciation(1000, 1500, 5); }) << -100.0;

        // The digits sum to 1+2+3+4 = 10, so year 1 takes 4/10 of 900 = 360, year 2 takes 3/10 =
        // 270, and so on down to 90.
        const double digits[] = {360, 270, 180, 90};
        for (int year = 1; year <= 4; ++year)
            QTest::addRow("years' digits, year %d of 4", year)
                << Value([=] { return SOYDDepreciation(1000, 100, 4, year); }) << digits[year - 1];
        QTest::newRow("years' digits, beyond the life") << Value([] { return SOYDDepreciation(1000, 100, 4, 5); }) << 0.0;
        QTest::newRow("years' digits, period 0") << Value([] { return SOYDDepreciation(1000, 100, 4, 0); }) << 0.0;
        QTest::newRow("years' digits, life 0") << Value([] { return SOYDDepreciation(1000, 100, 0, 1); }) << 0.0;
        QTest::newRow("years' digits, salvage equals cost") << Value([] { return SOYDDepreciation(1000, 1000, 4, 1); }) << 0.0;
    }
    void worked()
    {
        QFETCH(Value, value);
        QFETCH(double, expected);
        QCOMPARE(Cents(value()), Cents(expected));
    }

    void decliningBalanceAddsUpToCostLessSalvage()
    {
        long double total = 0;
        for (int period = 1; period <= 5; ++period)
            total += DDBDepreciation(1000, 100, 5, period);
        // 400 + 240 + 144 + 86.4 + 29.6 = 900, so no period may pass the salvage floor or stop
        // above it.
        QCOMPARE(Cents(total), Cents(900));
    }

    // life × (life + 1) = 2,500,050,000 does not fit in 32 bits.
    void yearsDigitsOfALongLife_data()
    {
        QTest::addColumn<int>("period");
        QTest::newRow("first") << 1;
        QTest::newRow("middle") << 25000;
        QTest::newRow("last") << 50000;
    }
    void yearsDigitsOfALongLife()
    {
        QFETCH(int, period);
        const std::int64_t life = 50000;
        // life is 64-bit, so life × (life + 1) is computed here without the overflow the test
        // probes. The share of period p is 2(life − p + 1) / (life(life + 1)) of 900.
        const long double expected = 2 * (life - period + 1) * 900.0L / (life * (life + 1));
        FINANCE_CLOSE(SOYDDepreciation(1000, 100, life, period), expected, 1e-18L);
    }

    void yearsDigitsOfALongLifeAddUpToCostLessSalvage()
    {
        long double total = 0;
        for (int period = 1; period <= 50000; ++period)
            total += SOYDDepreciation(1000, 100, 50000, period);
        // Summing 50000 terms accumulates rounding, hence a wider tolerance than for a single
        // period.
        FINANCE_CLOSE(total, 900.0L, 1e-15L);
    }
};

QTEST_APPLESS_MAIN(DepreciationTest)
#include "DepreciationTest.moc"
