/*
 * Tests InterestRate, which returns the per-period rate for a number of periods, a payment, a loan
 * and a future value. It is checked against worked percentages compared to the cent, and on loans
 * without interest, where the rate must come out as zero. On inputs whose Newton iterate runs off,
 * the returned rate is plugged back into the discounted cash-flow sum. Loans are passed positive
 * and payments negative, so money in and money out carry opposite signs.
 */
#include "calculator/finance/InterestRate.h"
#include "tests/calculator/FinanceChecks.h"

using namespace Finance;

// The window passes the loan as typed and the payment negated.
class InterestRateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void worked_data()
    {
        QTest::addColumn<double>("payment");
        QTest::addColumn<Finance::PaymentTime>("time");
        QTest::addColumn<double>("perPeriods");
        QTest::addColumn<double>("percent");
        // Twelve payments of 88.85 on 1000 give 1 % a month; times 12 periods a year that is 12.00
        // %, while perPeriods 1 keeps the monthly 1.00 %.
        QTest::newRow("per year") << 88.85 << PaymentTime::End << 12.0 << 12.00;
        QTest::newRow("per month") << 88.85 << PaymentTime::End << 1.0 << 1.00;
        QTest::newRow("payment 100, end") << 100.0 << PaymentTime::End << 12.0 << 35.07;
        // Paying at the start of each period raises the rate for the same payment: 42.04 % against
        // 35.07 %.
        QTest::newRow("payment 100, start") << 100.0 << PaymentTime::Start << 12.0 << 42.04;
    }
    void worked()
    {
        QFETCH(double, payment);
        QFETCH(Finance::PaymentTime, time);
        QFETCH(double, perPeriods);
        QFETCH(double, percent);
        // Rate times periods per year times 100 gives the percent; both sides go through Cents, so
        // they must agree to the cent, not bit for bit.
        QCOMPARE(Cents(InterestRate(12, -payment, 1000, 0, time) * perPeriods * 100), Cents(percent));
    }

    // A loan without interest: the loan, the payments and the future value add up to zero.
    void loanWithoutInterest_data()
    {
        QTest::addColumn<double>("loan");
        QTest::addColumn<double>("payment");
        QTest::addColumn<double>("future");
        QTest::addColumn<Finance::PaymentTime>("time");
        QTest::newRow("end") << 1200.0 << 100.0 << 0.0 << PaymentTime::End;
        QTest::newRow("start") << 1200.0 << 100.0 << 0.0 << PaymentTime::Start;
        // 1000 / 12 is not exact in binary, so twelve payments only nearly cancel the loan, and
        // the rate must still come out within 1e-15 of zero.
        QTest::newRow("payment not exact in binary") << 1000.0 << 1000.0 / 12 << 0.0 << PaymentTime::End;
        QTest::newRow("with a future value") << 1000.0 << 50.0 << -400.0 << PaymentTime::End;
        // Worked: -200 - 12 × 50 + 800 = 0, the same zero sum with the signs of a saving plan.
        QTest::newRow("saving towards a future value") << -200.0 << 50.0 << 800.0 << PaymentTime::Start;
    }
    void loanWithoutInterest()
    {
        QFETCH(double, loan);
        QFETCH(double, payment);
        QFETCH(double, future);
        QFETCH(Finance::PaymentTime, time);
        const long double rate = InterestRate(12, -payment, loan, future, time);
        QVERIFY2(std::fabs(rate) < 1e-15L, QByteArray::number(double(rate)).constData());
        QCOMPARE(Cents(rate * 1200), 0);
    }

    // Inputs whose first Newton step lands where e^nu swamps 1 although the root lies elsewhere;
    // the answer must be the root: pv + payment × Σ v^k + fv × v^n = 0 (k = 1 .. n, or 0 .. n - 1
    // at the start) with v = 1 / (1 + r), checked here term by term.
    void iterateThatRunsOffFindsTheRoot_data()
    {
        QTest::addColumn<int>("periods");
        QTest::addColumn<double>("payment");
        QTest::addColumn<double>("future");
        QTest::addColumn<Finance::PaymentTime>("time");
        QTest::newRow("30 years of tiny payments") << 360 << -5e-10 << 0.0 << PaymentTime::End;
        QTest::newRow("at the start") << 360 << -5e-10 << 0.0 << PaymentTime::Start;
        QTest::newRow("one year") << 12 << -1e-21 << 0.0 << PaymentTime::End;
        QTest::newRow("root far out too") << 12 << -1e-30 << 0.0 << PaymentTime::End;
    }
    void iterateThatRunsOffFindsTheRoot()
    {
        QFETCH(int, periods);
        QFETCH(double, payment);
        QFETCH(double, future);
        QFETCH(Finance::PaymentTime, time);
        const long double pv = 1000;
        const long double rate = InterestRate(periods, payment, pv, future, time);
        // With a loan of 1000 and payments this small, the root is a rate between -1 and 0.
        QVERIFY(rate > -1 && rate < 0);
        const long double v = 1 / (1 + rate);
        long double discounted = 0;
        // Payments at the start are discounted from v^0, at the end from v^1.
        const int shift = time == PaymentTime::Start ? 0 : 1;
        for (int k = 0; k < periods; ++k)
            discounted += std::pow(v, static_cast<long double>(k + shift));
        const long double sum = pv + payment * discounted + future * std::pow(v, static_cast<long double>(periods));
        // The residual must be below a billionth of the loan.
        QVERIFY2(std::fabs(sum) < 1e-9L * pv, QByteArray::number(double(sum)).constData());
    }
};

QTEST_APPLESS_MAIN(InterestRateTest)
#include "InterestRateTest.moc"
