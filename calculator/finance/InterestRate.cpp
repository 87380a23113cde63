#include "calculator/finance/InterestRate.h"

#include "calculator/finance/EInvalidArgument.h"

#include <cmath>
#include <utility>

namespace Finance
{
namespace
{
// S(v) = e^v + e^2v + … + e^((n-1)v) and its derivative S'(v) = Σ k × e^kv.
struct PowerSums
{
    long double sum;
    long double weighted;
};

PowerSums SumsAt(long double n, long double v)
{
    if (v == 0)
        return {n - 1, n * (n - 1) / 2};
    const long double x = std::exp(v);
    const long double x1 = std::expm1(v);
    const long double sum = x * std::expm1((n - 1) * v) / x1;
    return {sum, (n * std::exp(n * v) - x - sum * x) / x1};
}

// Newton's step ln(Z / -first) / (Z' / Z) for Z = payment × S(u) + last × e^nu. Where e^nu
// swamps 1 it is factored out, Z = e^nu × (payment × S(-u) + last), so that an iterate far out
// still gives a finite step.
long double NewtonStep(long double n, long double u, long double payment, long double first, long double last)
{
    const long double grown = std::exp(n * u);
    if (grown + 1 != grown) {
        const PowerSums s = SumsAt(n, u);
        const long double z = payment * s.sum + last * grown;
        return std::log(z / -first) / ((payment * s.weighted + n * last * grown) / z);
    }
    const PowerSums s = SumsAt(n, -u);
    const long double z = payment * s.sum + last;
    return (n * u + std::log(z / -first)) / ((payment * (n * s.sum - s.weighted) + n * last) / z);
}
}

long double InterestRate(int n, long double payment, long double pv, long double fv, PaymentTime t)
{
    if (n <= 0)
        throw EInvalidArgument("InterestRate");
    const bool atStart = t == PaymentTime::Start;
    long double first = atStart ? pv + payment : pv;
    long double last = atStart ? fv : fv + payment;
    const bool reversed = first * payment > 0;
    if (reversed)
        std::swap(first, last);
    if (first > 0) {
        first = -first;
        payment = -payment;
        last = -last;
    }
    if (first == 0 || last < 0)
        throw EInvalidArgument("InterestRate");

    long double u = 0;
    for (int step = 0; step < NewtonSteps; ++step) {
        const long double y = NewtonStep(n, u, payment, first, last);
        if (!std::isfinite(y))
            throw EInvalidArgument("InterestRate");
        u -= y;
        if (Converged(y, u))
            return RateOf(reversed ? u : -u);
    }
    throw EInvalidArgument("InterestRate");
}
}
