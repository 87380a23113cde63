/*
 * Checks the internal rate of return and the net present value functions against worked cash
 * flows. Flows puts the goal as an outflow at period 0, ahead of the payments, and Twelve builds
 * twelve equal payments. Each result is compared through Cents, and the rate is first scaled to a
 * percentage.
 */
#include "calculator/finance/CashFlow.h"
#include "tests/calculator/FinanceChecks.h"

using namespace Finance;

namespace
{
// The goal paid out at period 0, then the monthly payments received.
QList<double> Flows(double goal, QList<double> payments)
{
    // Prepending keeps the goal at index 0, so the first payment falls one period later:
    // Flows(1000, Twelve(100)) gives -1000 followed by twelve 100s.
    payments.prepend(-goal);
    return payments;
}

QList<double> Twelve(double payment)
{
    return QList<double>(12, payment);
}
}

class CashFlowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The window negates the guess percentage: a Guess of 10 is -0.10.
    void internalRateOfReturn_data()
    {
        QTest::addColumn<double>("guess");
        QTest::addColumn<QList<double>>("flows");
        QTest::addColumn<double>("percent");
        QTest::newRow("twelve of 100") << -0.10 << Flows(1000, Twelve(100)) << 2.92;
        QTest::newRow("twelve of 50") << -0.10 << Flows(1000, Twelve(50)) << -7.10;
        QTest::newRow("no positive flow") << -0.10 << Flows(1000, Twelve(0)) << -100.00;
        QTest::newRow("no negative flow") << -0.10 << Flows(0, Twelve(100)) << -100.00;
        QTest::newRow("negative flow after positive ones") << -0.10 << Flows(1000, {500, 500, 500, -200}) << 16.86;
        // The guess is not used while the running total stays negative.
        QTest::newRow("guess not used, 50 %") << -0.50 << Flows(1000, Twelve(100)) << 2.92;
        QTest::newRow("guess not used, 99 %") << 0.99 << Flows(1000, Twelve(100)) << 2.92;
        QTest::newRow("guess not used, -100 %") << -1.0 << Flows(1000, Twelve(100)) << 2.92;
        // Paying out 1200 and getting exactly 1200 back over twelve periods leaves no gain, so the
        // rate is 0.
        QTest::newRow("rate 0") << 0.0 << Flows(1200, Twelve(100)) << 0.00;
    }
    void internalRateOfReturn()
    {
        QFETCH(double, guess);
        QFETCH(QList<double>, flows);
        QFETCH(double, percent);
        // The function returns a fraction, so it is scaled by 100 to match the percent column:
        // about 0.0292 against 2.92.
        QCOMPARE(Cents(InternalRateOfReturn(guess, flows) * 100), Cents(percent));
    }

    // The window subtracts the goal, undiscounted, from the present value of the payments.
    void netPresentValue_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<Finance::PaymentTime>("time");
        QTest::addColumn<double>("expected");
        // Twelve payments of 100 at 1 % are worth about 1125.51 at period 0, so 125.51 remains
        // after the goal of 1000. Paid at the start, each payment comes one period earlier:
        // 1125.51 × 1.01 ≈ 1136.76.
        QTest::newRow("end") << 0.01 << PaymentTime::End << 125.51;
        QTest::newRow("start") << 0.01 << PaymentTime::Start << 136.76;
        QTest::newRow("rate 0") << 0.0 << PaymentTime::End << 200.00;
    }
    void netPresentValue()
    {
        QFETCH(double, rate);
        QFETCH(Finance::PaymentTime, time);
        QFETCH(double, expected);
        QCOMPARE(Cents(NetPresentValue(rate, Twelve(100), time) - 1000), Cents(expected));
    }

    void netPresentValueOfNoFlowsIsZero()
    {
        QCOMPARE(NetPresentValue(0.01L, {}, PaymentTime::End), 0.0L);
    }
};

QTEST_APPLESS_MAIN(CashFlowTest)
#include "CashFlowTest.moc"
