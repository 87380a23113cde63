/*
 * Time-value functions of one fixed-rate annuity built on AnnuityFactor. Once the compound factor
 * passes CompoundLimit, FutureValue raises, Payment and PresentValue switch to their limits, and
 * PaymentParts rescales its schedule by C.
 */
#include "calculator/finance/TimeValue.h"

#include "calculator/finance/EInvalidArgument.h"

namespace Finance
{
namespace
{
// C, Cp, A and 1 of a schedule, all divided by one scale: 1, or C once C passes the overflow
// limit, so that a huge C cancels out instead of giving ∞ / ∞.
struct Schedule
{
    long double compound;
    long double before;
    long double annuity;
    long double unit;
};

// The scaled branch divides each field by C: C / C = 1, Cp / C = (1 + r)^(p - 1 - n), A / C from
// DiscountedAnnuityFactor and 1 / C = (1 + r)^-n, so the ratios PaymentParts forms are unchanged.
Schedule ScheduleOf(long double r, int p, int n, PaymentTime t)
{
    long double compound;
    const long double annuity = AnnuityFactor(r, n, t, compound);
    const long long before = static_cast<long long>(p) - 1;
    if (compound <= CompoundLimit)
        return {compound, CompoundFactor(r, before), annuity, 1};
    return {1, CompoundFactor(r, before - n), DiscountedAnnuityFactor(r, n, t),
            CompoundFactor(r, -static_cast<long long>(n))};
}

void RequirePeriod(long double r, int p, int n, const char *function)
{
    if (r <= -1 || p < 1 || p > n)
        throw EInvalidArgument(function);
}
}

long double FutureValue(long double r, int n, long double payment, long double pv, PaymentTime t)
{
    RequireRate(r, "FutureValue");
    long double compound;
    const long double annuity = AnnuityFactor(r, n, t, compound);
    if (compound > CompoundLimit)
        throw EInvalidArgument("FutureValue");
    return -payment * annuity - pv * compound;
}

long double NumberOfPeriods(long double r, long double payment, long double pv, long double fv, PaymentTime t)
{
    RequireRate(r, "NumberOfPeriods");
    // Solving fv = -payment × A - pv × C for C gives C = 1 + T, so the count is ln C / ln(1 + r).
    const long double denominator = pv * r + payment * TimingFactor(r, t);
    if (denominator == 0)
        throw EInvalidArgument("NumberOfPeriods");
    if (r == 0)
        return -(pv + fv) / denominator;
    const long double target = -(pv + fv) * r / denominator;
    if (target <= -1)
        throw EInvalidArgument("NumberOfPeriods");
    return Ln1p(target) / Ln1p(r);
}

long double Payment(long double r, int n, long double pv, long double fv, PaymentTime t)
{
    RequireRate(r, "Payment");
    long double compound;
    const long double annuity = AnnuityFactor(r, n, t, compound);
    // For a huge C, A ≈ C × TimingFactor / r and fv no longer matters, which leaves -pv × r /
    // TimingFactor.
    if (compound > CompoundLimit)
        return -pv * r / TimingFactor(r, t);
    return (-pv * compound - fv) / annuity;
}

long double PresentValue(long double r, int n, long double payment, long double fv, PaymentTime t)
{
    RequireRate(r, "PresentValue");
    long double compound;
    const long double annuity = AnnuityFactor(r, n, t, compound);
    if (compound > CompoundLimit)
        return -payment * TimingFactor(r, t) / r;
    return (-payment * annuity - fv) / compound;
}

long double PaymentParts(int p, int n, long double r, long double pv, long double fv, PaymentTime t,
                         long double &interest)
{
    RequireRate(r, "PaymentParts");
    const Schedule s = ScheduleOf(r, p, n, t);
    // The payment made as the loan begins is the whole payment, the same ratio Payment forms, all
    // of it principal.
    if (t == PaymentTime::Start && p == 1) {
        interest = 0;
        return (-pv * s.compound - fv * s.unit) / s.annuity;
    }
    // Example: r = 0.1, n = 1, p = 1 at the end, pv = 100, fv = 0 give C = 1.1, Cp = 1 and A = 1,
    // so interest is -10 and principal -100, together Payment's -110.
    interest = (fv * (s.before - s.unit) - pv * (s.compound - s.before)) / s.annuity;
    return (-fv - pv) * s.before / s.annuity;
}

long double PeriodPayment(long double r, int p, int n, long double pv, long double fv, PaymentTime t)
{
    // PaymentParts checks only the rate, so the period bounds are checked here before it runs.
    RequirePeriod(r, p, n, "PeriodPayment");
    long double interest;
    return PaymentParts(p, n, r, pv, fv, t, interest);
}

long double InterestPayment(long double r, int p, int n, long double pv, long double fv, PaymentTime t)
{
    RequirePeriod(r, p, n, "InterestPayment");
    long double interest;
    PaymentParts(p, n, r, pv, fv, t, interest);
    return interest;
}
}
