/*
 * Checks the time-value functions of Finance against worked loan figures, against closed forms at
 * small rates and against limits at huge period counts. The data functions store each call as a
 * Value lambda, and the test slot makes the call and compares the result in cents or within a
 * tolerance, using the checks from FinanceChecks.h. PaymentParts is also cross-checked against
 * PeriodPayment and InterestPayment, which must return the same two numbers exactly.
 */
#include "calculator/finance/TimeValue.h"
#include "tests/calculator/FinanceChecks.h"

using namespace Finance;

// The windows negate the typed loan amount and payment before the call; the worked values are a
// loan of 1000 at 1 % a month (12 % a year) and payments of 100.
class TimeValueTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows hold the calls rather than their results; worked() makes each call when its row runs.
    void worked_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<double>("expected");
        // At the end of period 1 the loan grows to 1010 and one payment adds 100, giving 1110;
        // paid at the start, the payment also earns a period's interest, 101, giving 1111.
        const double atEnd[] = {1110.00, 1221.10, 1333.31};
        const double atStart[] = {1111.00, 1223.11, 1336.34};
        // The lambdas capture n by value because each runs after the loop has ended; a capture by
        // reference would read a loop variable that no longer exists.
        for (int n = 1; n <= 3; ++n) {
            QTest::addRow("future value, end, period %d", n)
                << Value([=] { return FutureValue(0.01L, n, -100, -1000, End); }) << atEnd[n - 1];
            QTest::addRow("future value, start, period %d", n)
                << Value([=] { return FutureValue(0.01L, n, -100, -1000, Start); }) << atStart[n - 1];
        }
        // With no interest only the sums remain: 1000 + 12 × 100 = 2200, whatever the payment
        // time.
        QTest::newRow("future value, rate 0") << Value([] { return FutureValue(0, 12, -100, -1000, Start); }) << 2200.0;

        // Traced with the formula used in smallRatesKeepTheInterest: target = 4000 × 0.01 / 110 =
        // 0.3636, and ln(1.3636) / ln(1.01) = 31.17.
        QTest::newRow("periods, end") << Value([] { return NumberOfPeriods(0.01L, -100, -1000, 5000, End); }) << 31.17;
        QTest::newRow("periods, start") << Value([] { return NumberOfPeriods(0.01L, -100, -1000, 5000, Start); }) << 30.93;
        // A future value of 0 lies in the past: 1 + target = 100 / 110 = 0.909, and ln(0.909) /
        // ln(1.01) = -9.58.
        QTest::newRow("periods, negative count") << Value([] { return NumberOfPeriods(0.01L, -100, -1000, 0, End); }) << -9.58;
        // At rate 0 the count is -(pv + fv) / pmt = -4000 / -100 = 40.
        QTest::newRow("periods, rate 0") << Value([] { return NumberOfPeriods(0, -100, -1000, 5000, End); }) << 40.0;
        QTest::newRow("periods, rate 0 has no payment time factor")
            << Value([] { return NumberOfPeriods(0, -100, -1000, 5000, Start); }) << 40.0;

        // Term 1 repays 1000 plus one period's interest, 1010; paid at the start nothing has
        // accrued, so 1010 / 1.01 = 1000. Term 2 at the end: 10.201 / 0.0201 = 507.51.
        const double payments[] = {1010.00, 507.51, 340.02};
        const double startPayments[] = {1000.00, 502.49, 336.66};
        for (int n = 1; n <= 3; ++n) {
            QTest::addRow("payment, end, term %d", n)
                << Value([=] { return Payment(0.01L, n, -1000, 0, End); }) << payments[n - 1];
            QTest::addRow("payment, start, term %d", n)
                << Value([=] { return Payment(0.01L, n, -1000, 0, Start); }) << startPayments[n - 1];
        }
        // 88.85 is the payment that paymentParts splits into principal and interest below.
        QTest::newRow("payment, end, term 12") << Value([] { return Payment(0.01L, 12, -1000, 0, End); }) << 88.85;
        QTest::newRow("payment, rate 0") << Value([] { return Payment(0, 12, -1000, 0, Start); }) << 83.33;
        // Over 100 periods at 50 % the payment nears the interest on the loan alone, 1000 × 0.5 =
        // 500, and 500 / 1.5 = 333.33 when paid at the start.
        QTest::newRow("payment, endless term, end") << Value([] { return Payment(0.5L, 100, -1000, 0, End); }) << 500.0;
        QTest::newRow("payment, endless term, start") << Value([] { return Payment(0.5L, 100, -1000, 0, Start); }) << 333.33;

        // One payment of 100 discounted: 100 / 1.01 = 99.01; two: 99.01 + 98.03 = 197.04.
        QTest::newRow("present value, end, 1") << Value([] { return PresentValue(0.01L, 1, -100, 0, End); }) << 99.01;
        QTest::newRow("present value, end, 2") << Value([] { return PresentValue(0.01L, 2, -100, 0, End); }) << 197.04;
        QTest::newRow("present value, end, 12") << Value([] { return PresentValue(0.01L, 12, -100, 0, End); }) << 1125.51;
        QTest::newRow("present value, start, 12") << Value([] { return PresentValue(0.01L, 12, -100, 0, Start); }) << 1136.76;
        QTest::newRow("present value, rate 0") << Value([] { return PresentValue(0, 12, -100, 0, End); }) << 1200.0;
        // 1.5^91 passes 1e16: the limit takes over without a jump.
        for (const int n : {90, 91}) {
            // The limit is 100 / 0.5 = 200 at the end and 200 × 1.5 = 300 at the start, on both
            // sides of 91 periods.
            QTest::addRow("present value, end, %d", n) << Value([=] { return PresentValue(0.5L, n, -100, 0, End); }) << 200.0;
            QTest::addRow("present value, start, %d", n) << Value([=] { return PresentValue(0.5L, n, -100, 0, Start); }) << 300.0;
        }
    }
    void worked()
    {
        QFETCH(Value, value);
        QFETCH(double, expected);
        // Both sides go through Cents, so the two-decimal figures in the rows meet the computed
        // value on the same terms.
        QCOMPARE(Cents(value()), Cents(expected));
    }

    void paymentParts_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("period");
        QTest::addColumn<Finance::PaymentTime>("time");
        QTest::addColumn<double>("principal");
        QTest::addColumn<double>("interest");
        // Period 1 at the end pays 1 % on the full 1000, 10.00, leaving 88.85 - 10.00 = 78.85 of
        // principal.
        QTest::newRow("end, first") << 0.01 << 1 << PaymentTime::End << 78.85 << 10.00;
        QTest::newRow("end, last") << 0.01 << 12 << PaymentTime::End << 87.97 << 0.88;
        // A payment made as the loan begins carries no interest.
        QTest::newRow("start, first") << 0.01 << 1 << PaymentTime::Start << 87.97 << 0.00;
        // After the first start payment of 87.97 the balance is 912.03; its interest is 9.12, and
        // 87.97 - 9.12 = 78.85.
        QTest::newRow("start, second") << 0.01 << 2 << PaymentTime::Start << 78.85 << 9.12;
        // Without interest every payment is 1000 / 12 = 83.33 of principal.
        QTest::newRow("rate 0") << 0.0 << 5 << PaymentTime::End << 83.33 << 0.00;
        QTest::newRow("rate 0, start, first") << 0.0 << 1 << PaymentTime::Start << 83.33 << 0.00;
    }
    void paymentParts()
    {
        QFETCH(double, rate);
        QFETCH(int, period);
        QFETCH(Finance::PaymentTime, time);
        QFETCH(double, principal);
        QFETCH(double, interest);
        // Starting at -1 means the rows that expect zero interest also prove that the function
        // wrote the out value.
        long double interestPart = -1;
        const long double principalPart = PaymentParts(period, 12, rate, -1000, 0, time, interestPart);
        QCOMPARE(Cents(principalPart), Cents(principal));
        QCOMPARE(Cents(interestPart), Cents(interest));
        // QCOMPARE on long double requires exactly the same numbers from the single-part
        // functions.
        QCOMPARE(PeriodPayment(rate, period, 12, -1000, 0, time), principalPart);
        QCOMPARE(InterestPayment(rate, period, 12, -1000, 0, time), interestPart);
    }

    // Every period's parts make up the payment, and the principal parts repay the loan less what
    // the future value is worth at the last payment.
    void scheduleAddsUp_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("future");
        QTest::addColumn<Finance::PaymentTime>("time");
        QTest::newRow("end") << 0.01 << 0.0 << PaymentTime::End;
        QTest::newRow("start") << 0.01 << 0.0 << PaymentTime::Start;
        QTest::newRow("end with a future value") << 0.02 << 300.0 << PaymentTime::End;
        QTest::newRow("start with a future value") << 0.02 << 300.0 << PaymentTime::Start;
        QTest::newRow("rate 0, start") << 0.0 << 0.0 << PaymentTime::Start;
    }
    void scheduleAddsUp()
    {
        QFETCH(double, rate);
        QFETCH(double, future);
        QFETCH(Finance::PaymentTime, time);
        const long double payment = Payment(rate, 12, -1000, future, time);
        long double repaid = 0;
        for (int period = 1; period <= 12; ++period) {
            long double interest;
            const long double principal = PaymentParts(period, 12, rate, -1000, future, time, interest);
            // Each period must split the payment without loss, within 1e-15.
            FINANCE_CLOSE(principal + interest, payment, 1e-15L);
            repaid += principal;
        }
        FINANCE_CLOSE(repaid, 1000 - future / TimingFactor(rate, time), 1e-15L);
    }

    // Below |r| = 6.1e-5 the interest on the payments still counts: the closed forms, computed here
    // with the plain power, sum and logarithm.
    void smallRatesKeepTheInterest_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<Finance::PaymentTime>("time");
        QTest::newRow("just below 6.1e-5") << 6.0e-5 << PaymentTime::End;
        QTest::newRow("just below 6.1e-5, start") << 6.0e-5 << PaymentTime::Start;
        QTest::newRow("a savings rate") << 2.5e-5 << PaymentTime::End;
        QTest::newRow("negative") << -6.0e-5 << PaymentTime::End;
    }
    void smallRatesKeepTheInterest()
    {
        QFETCH(double, rate);
        QFETCH(Finance::PaymentTime, time);
        // The closed forms are built in long double from the same rate the functions receive.
        const long double r = rate;
        const int n = 1000;
        // Paid at the start, each payment earns one more period: the factor 1 + r.
        const long double timing = time == PaymentTime::Start ? 1 + r : 1;
        const long double compound = std::pow(1 + r, static_cast<long double>(n));
        const long double annuity = AnnuityBySum(r, n, time);

        FINANCE_CLOSE(FutureValue(r, n, -100, -1000, time), 100 * annuity + 1000 * compound, 1e-12L);
        FINANCE_CLOSE(Payment(r, n, -1000, 50000, time), (1000 * compound - 50000) / annuity, 1e-12L);
        // target = -(pv + fv) × r / (pv × r + pmt × timing), with pv = -1000, fv = 200000 and pmt
        // = -100; the count is then ln(1 + target) / ln(1 + r).
        const long double target = -(-1000 + 200000) * r / (-1000 * r - 100 * timing);
        FINANCE_CLOSE(NumberOfPeriods(r, -100, -1000, 200000, time), std::log(1 + target) / std::log(1 + r), 1e-10L);
    }

    // (1.01)^2,000,000 lies beyond extended precision: the parts take their limits instead of
    // ∞ / ∞. Early on the payment, -pv × r / (1 + r·t), is all interest; the last period repays
    // (-pv - fv) × r / (1 + r)^(1 + t) of it.
    void hugePeriodCounts_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<Finance::PaymentTime>("time");
        QTest::addColumn<double>("principal");
        QTest::addColumn<double>("interest");
        const long double r = 0.01L;
        // End: 1000 × 0.01 = 10; start: 10 / 1.01.
        const long double payment[] = {1000 * r, 1000 * r / (1 + r)};
        // 800 is -pv - fv = 1000 - 200, the part of the loan that the future value leaves to be
        // repaid.
        const long double last[] = {800 * r / (1 + r), 800 * r / ((1 + r) * (1 + r))};
        for (const auto time : {PaymentTime::End, PaymentTime::Start}) {
            const int t = time == PaymentTime::Start;
            const char *at = t ? "start" : "end";
            // Period 2 lies far from the end, so its principal part is 0 and the whole payment is
            // interest.
            QTest::addRow("early, %s", at) << 2 << time << 0.0 << double(payment[t]);
            QTest::addRow("last, %s", at) << hugeCount << time << double(last[t]) << double(payment[t] - last[t]);
        }
        // The first start payment is made before any interest accrues, so all of it is principal.
        QTest::newRow("first, start") << 1 << PaymentTime::Start << double(payment[1]) << 0.0;
    }
    void hugePeriodCounts()
    {
        QFETCH(int, period);
        QFETCH(Finance::PaymentTime, time);
        QFETCH(double, principal);
        QFETCH(double, interest);
        long double interestPart;
        FINANCE_CLOSE(PaymentParts(period, hugeCount, 0.01L, -1000, 200, time, interestPart), principal, 1e-15L);
        FINANCE_CLOSE(interestPart, interest, 1e-15L);
        FINANCE_CLOSE(PeriodPayment(0.01L, period, hugeCount, -1000, 200, time), principal, 1e-15L);
        FINANCE_CLOSE(InterestPayment(0.01L, period, hugeCount, -1000, 200, time), interest, 1e-15L);
    }

private:
    // Serves as the term in every row and as the period of the last rows.
    static constexpr int hugeCount = 2000000;
};

QTEST_APPLESS_MAIN(TimeValueTest)
#include "TimeValueTest.moc"
