/*
 * Calls each finance function with inputs it must refuse, and checks that it throws
 * EInvalidArgument whose what() is the function's own name. Every row holds a no-argument lambda
 * as a Call, so one test body serves functions of any signature. The rows cover rates of -1 or
 * below, periods outside 1 .. n, zero or missing flows, payment signs that cannot pay off a loan,
 * an overflowing result and iterations that fail.
 */
#include "calculator/finance/CashFlow.h"
#include "calculator/finance/Depreciation.h"
#include "calculator/finance/EInvalidArgument.h"
#include "calculator/finance/InterestRate.h"
#include "calculator/finance/TimeValue.h"
#include "tests/calculator/FinanceChecks.h"

using namespace Finance;

using Call = std::function<void()>;
// Lets a std::function<void()> travel through a QtTest data column.
Q_DECLARE_METATYPE(Call)

namespace
{
// Wraps PaymentParts and drops its interest output, so a row can call it with just the period, the
// count and the rate.
void Parts(int p, int n, long double r)
{
    long double interest;
    PaymentParts(p, n, r, -1000, 0, End, interest);
}
}

class InvalidArgumentTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void raisesWithTheFunctionsName_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("name");
        // Twelve flows of 100, captured by value in the lambdas that need them.
        const QList<double> twelve(12, 100.0);

        QTest::newRow("life 0") << Call([] { SLNDepreciation(1000, 100, 0); }) << "SLNDepreciation";
        QTest::newRow("negative life") << Call([] { SLNDepreciation(1000, 100, -3); }) << "SLNDepreciation";

        QTest::newRow("future value, rate -1") << Call([] { FutureValue(-1, 12, -100, -1000, End); }) << "FutureValue";
        QTest::newRow("future value, rate below -1") << Call([] { FutureValue(-1.5L, 12, -100, -1000, End); }) << "FutureValue";
        QTest::newRow("future value overflows") << Call([] { FutureValue(0.5L, 91, -100, -1000, End); }) << "FutureValue";

        QTest::newRow("periods, rate -1") << Call([] { NumberOfPeriods(-1, -100, -1000, 5000, End); }) << "NumberOfPeriods";
        // At rate 0 with no payment, no period count can balance -1000 against 5000.
        QTest::newRow("periods, D = 0 at rate 0") << Call([] { NumberOfPeriods(0, 0, -1000, 5000, End); }) << "NumberOfPeriods";
        QTest::newRow("periods, D = 0") << Call([] { NumberOfPeriods(0.01L, -10, 1000, 0, End); }) << "NumberOfPeriods";
        QTest::newRow("periods, T = -1") << Call([] { NumberOfPeriods(0.01L, -100, -1000, -10000, End); }) << "NumberOfPeriods";
        QTest::newRow("periods, T below -1")
            << Call([] { NumberOfPeriods(0.01L, -100, -1000, -20000, Start); }) << "NumberOfPeriods";

        QTest::newRow("payment, rate -1") << Call([] { Payment(-1, 12, -1000, 0, End); }) << "Payment";
        QTest::newRow("present value, rate -1") << Call([] { PresentValue(-1, 12, -100, 0, End); }) << "PresentValue";
        QTest::newRow("parts, rate -1") << Call([] { Parts(1, 12, -1); }) << "PaymentParts";

        QTest::newRow("principal, rate -1") << Call([] { PeriodPayment(-1, 1, 12, -1000, 0, End); }) << "PeriodPayment";
        // Periods count from 1, so both 0 and 13 out of 12 are refused, at either payment time.
        QTest::newRow("principal, period 0") << Call([] { PeriodPayment(0.01L, 0, 12, -1000, 0, End); }) << "PeriodPayment";
        QTest::newRow("principal, period past the count")
            << Call([] { PeriodPayment(0.01L, 13, 12, -1000, 0, Start); }) << "PeriodPayment";
        QTest::newRow("interest, rate -1") << Call([] { InterestPayment(-1, 1, 12, -1000, 0, End); }) << "InterestPayment";
        QTest::newRow("interest, period 0") << Call([] { InterestPayment(0.01L, 0, 12, -1000, 0, End); }) << "InterestPayment";
        QTest::newRow("interest, period past the count")
            << Call([] { InterestPayment(0.01L, 13, 12, -1000, 0, Start); }) << "InterestPayment";

        QTest::newRow("rate, no periods") << Call([] { InterestRate(0, -100, 1000, 0, End); }) << "InterestRate";
        QTest::newRow("rate, negative periods") << Call([] { InterestRate(-12, -100, 1000, 0, End); }) << "InterestRate";
        QTest::newRow("rate, loan 0") << Call([] { InterestRate(12, -100, 0, 0, End); }) << "InterestRate";
        // A payment with the same sign as the loan can never pay it off.
        QTest::newRow("rate, payment of the loan's sign") << Call([] { InterestRate(12, 100, 1000, 0, End); }) << "InterestRate";
        // No root: nothing is paid against the loan (the first Newton step is not finite).
        QTest::newRow("rate, one period paid off by nothing")
            << Call([] { InterestRate(1, -100, 1000, 100, End); }) << "InterestRate";
        // A single period paid at the start is refused as well.
        QTest::newRow("rate, one period at the start")
            << Call([] { InterestRate(1, -100, 1000, 0, Start); }) << "InterestRate";
        QTest::newRow("rate, no payments") << Call([] { InterestRate(12, 0, 1000, 0, End); }) << "InterestRate";

        QTest::newRow("return, all flows zero")
            << Call([] { InternalRateOfReturn(0, QList<double>(5, 0.0)); }) << "InternalRateOfReturn";
        QTest::newRow("return, no flows") << Call([] { InternalRateOfReturn(0, {}); }) << "InternalRateOfReturn";
        // The row ties the refusal to the guess of -1; the flows are -0.0 followed by twelve
        // payments of 100.
        QTest::newRow("return, guess -1 used")
            << Call([twelve] { InternalRateOfReturn(-1, QList<double>{-0.0} + twelve); }) << "InternalRateOfReturn";
        // Flows -1, 2, -2 from a guess of -0.1 must raise rather than return an unconverged
        // iterate.
        QTest::newRow("return, no convergence")
            << Call([] { InternalRateOfReturn(-0.1L, QList<double>{-1, 2, -2}); }) << "InternalRateOfReturn";

        QTest::newRow("net present value, rate -1") << Call([twelve] { NetPresentValue(-1, twelve, End); }) << "NetPresentValue";
    }
    void raisesWithTheFunctionsName()
    {
        QFETCH(Call, call);
        QFETCH(QString, name);
        // Guarded blocks catch std::exception.
        try {
            call();
            QFAIL("nothing was raised");
        } catch (const std::exception &error) {
            // Catching std::exception lets an exception of the wrong type reach this check and
            // fail it, instead of leaving the test function.
            QVERIFY(dynamic_cast<const EInvalidArgument *>(&error));
            // what() must carry the name of the function that refused, as given per row.
            QCOMPARE(QString::fromUtf8(error.what()), name);
        }
    }
};

QTEST_APPLESS_MAIN(InvalidArgumentTest)
#include "InvalidArgumentTest.moc"
