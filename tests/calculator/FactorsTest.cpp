/*
 * Checks the low-level finance factors against exact powers, plain sums and library logarithms.
 * The cases cover integer powers with their overflow and underflow, compound and annuity factors
 * at end and start, ln(1 + x) for tiny x, RateOf as the inverse of that logarithm, and the Newton
 * stop test. Tolerances go through FINANCE_CLOSE, which is relative above magnitude 1 and absolute
 * below it.
 */
#include "calculator/finance/Factors.h"
#include "tests/calculator/FinanceChecks.h"

#include <limits>

using namespace Finance;

class FactorsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void integerPower_data()
    {
        QTest::addColumn<double>("base");
        QTest::addColumn<qint64>("exponent");
        QTest::addColumn<double>("expected");
        QTest::newRow("zero exponent") << 7.5 << qint64(0) << 1.0;
        QTest::newRow("one") << 7.5 << qint64(1) << 7.5;
        // 1.5^7 = 2187 / 128 = 17.0859375 is exact in binary, so the product must land on it.
        QTest::newRow("odd") << 1.5 << qint64(7) << 17.0859375;
        QTest::newRow("negative base") << -3.0 << qint64(3) << -27.0;
        QTest::newRow("negative exponent") << 2.0 << qint64(-3) << 0.125;
        // 2^20000 exceeds the double range and must give infinity; 2^-20000 falls below it and
        // gives zero, not an error.
        QTest::newRow("overflows") << 2.0 << qint64(20000) << std::numeric_limits<double>::infinity();
        QTest::newRow("negative past the range") << 2.0 << qint64(-20000) << 0.0;
    }
    void integerPower()
    {
        QFETCH(double, base);
        QFETCH(qint64, exponent);
        QFETCH(double, expected);
        QCOMPARE(double(IntPower(base, exponent)), expected);
    }

    void compoundFactorIsTheIntegerPowerOfOnePlusRate()
    {
        // Worked: 1.25^3 = 1.953125, and 1.25^-2 = 1 / 1.5625 = 0.64.
        QCOMPARE(CompoundFactor(0.25L, 3), 1.953125L);
        QCOMPARE(CompoundFactor(0.25L, -2), 0.64L);
    }

    void ln1pKeepsTinyArguments()
    {
        // 1 + 1e-25 rounds to 1 in extended precision, so a plain log would return 0; Ln1p must
        // return the argument itself.
        QCOMPARE(Ln1p(1e-25L), 1e-25L);
        FINANCE_CLOSE(Ln1p(1.0L), std::log(2.0L), 1e-18L);
    }

    // Closed forms computed here with the plain power and sum, for rates of every size.
    void annuityFactor_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("periods");
        QTest::addColumn<Finance::PaymentTime>("time");
        for (const auto time : {PaymentTime::End, PaymentTime::Start}) {
            const char *at = time == PaymentTime::End ? "end" : "start";
            QTest::addRow("1 %% over 12, %s", at) << 0.01 << 12 << time;
            QTest::addRow("just below 6.1e-5, %s", at) << 6.0e-5 << 1000 << time;
            QTest::addRow("tiny, %s", at) << 1e-9 << 360 << time;
            QTest::addRow("negative small, %s", at) << -5e-5 << 240 << time;
            QTest::addRow("negative, %s", at) << -0.2 << 10 << time;
        }
    }
    // AnnuityFactor also writes the compound factor (1 + r)^n into c. Both results are checked,
    // and the discounted factor is checked against annuity / compound.
    void annuityFactor()
    {
        QFETCH(double, rate);
        QFETCH(int, periods);
        QFETCH(Finance::PaymentTime, time);
        const long double r = rate;
        const long double compound = std::pow(1 + r, static_cast<long double>(periods));
        const long double annuity = AnnuityBySum(r, periods, time);
        long double c;
        FINANCE_CLOSE(AnnuityFactor(r, periods, time, c), annuity, 1e-12L);
        FINANCE_CLOSE(c, compound, 1e-15L);
        FINANCE_CLOSE(DiscountedAnnuityFactor(r, periods, time), annuity / compound, 1e-12L);
    }

    void zeroRateHasNoPaymentTimeFactor_data()
    {
        QTest::addColumn<Finance::PaymentTime>("time");
        QTest::newRow("end") << PaymentTime::End;
        QTest::newRow("start") << PaymentTime::Start;
    }
    void zeroRateHasNoPaymentTimeFactor()
    {
        QFETCH(Finance::PaymentTime, time);
        long double c = 0;
        // At rate 0 the annuity factor is the period count, 12, and the compound factor is 1;
        // paying at the start changes neither.
        QCOMPARE(AnnuityFactor(0, 12, time, c), 12.0L);
        QCOMPARE(c, 1.0L);
        QCOMPARE(DiscountedAnnuityFactor(0, 12, time), 12.0L);
    }

    // (1.01)^2,000,000 lies beyond extended precision; A / C tends to (1 + r·t) / r.
    void discountedAnnuityStaysFiniteWhereTheCompoundFactorOverflows()
    {
        long double c;
        AnnuityFactor(0.01L, 2000000, PaymentTime::End, c);
        // The compound factor may overflow, but the discounted factor must stay finite: 1 / 0.01 =
        // 100 at the end, and 1.01 / 0.01 = 101 at the start.
        QVERIFY(std::isinf(c));
        FINANCE_CLOSE(DiscountedAnnuityFactor(0.01L, 2000000, PaymentTime::End), 100.0L, 1e-15L);
        FINANCE_CLOSE(DiscountedAnnuityFactor(0.01L, 2000000, PaymentTime::Start), 101.0L, 1e-15L);
    }

    void rateOfZeroIsPositiveZero()
    {
        // RateOf maps ln(1 + r) back to r, so ln(1.05) gives 0.05; -0.0 must come back as +0.
        QVERIFY(!std::signbit(RateOf(-0.0L)));
        FINANCE_CLOSE(RateOf(std::log(1.05L)), 0.05L, 1e-17L);
    }

    void newtonStopTest_data()
    {
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("estimate");
        QTest::addColumn<bool>("converged");
        // The rows bracket two thresholds. Near an estimate of 0, an absolute floor lies between
        // 9e-16 and 2e-15. Otherwise a relative one lies between 5e-13 and 2e-12 of the estimate
        // (5e-10 / 1000 passes, 2e-9 / 1000 does not); a negative step and estimate are judged by
        // their size.
        QTest::newRow("step below the absolute floor") << 9e-16 << 0.0 << true;
        QTest::newRow("step above the absolute floor") << 2e-15 << 0.0 << false;
        QTest::newRow("relative to a large estimate") << 5e-10 << 1000.0 << true;
        QTest::newRow("too large for the estimate") << 2e-9 << 1000.0 << false;
        QTest::newRow("negative step") << -5e-10 << -1000.0 << true;
    }
    void newtonStopTest()
    {
        QFETCH(double, step);
        QFETCH(double, estimate);
        QFETCH(bool, converged);
        QCOMPARE(Converged(step, estimate), converged);
    }
};

// No application object is created; these functions need no event loop.
QTEST_APPLESS_MAIN(FactorsTest)
#include "FactorsTest.moc"
