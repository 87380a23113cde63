/*
 * Shared helpers: integer powers, compound and annuity factors formed from ln1p so that small
 * rates keep their digits, the rate check, and the Newton stop test the solvers use.
 */
#include "calculator/finance/Factors.h"

#include "calculator/finance/EInvalidArgument.h"

#include <cmath>

namespace Finance
{
namespace
{
// ((1 + r)^m - 1) / r as expm1(m·ln1p(r)) / r, which keeps its digits for small r; m when r = 0.
long double GrowthOver(long double r, long double m)
{
    return r == 0 ? m : std::expm1(m * Ln1p(r)) / r;
}
}

long double Ln1p(long double x)
{
    return std::log1p(x);
}

long double IntPower(long double base, long long k)
{
    // |k| is formed in unsigned arithmetic, which stays defined for the most negative long long.
    // Example: k = 5 (binary 101) multiplies in base and base^4.
    unsigned long long bits = k < 0 ? 0ULL - static_cast<unsigned long long>(k) : k;
    long double result = 1;
    while (bits != 0) {
        if (bits & 1)
            result *= base;
        base *= base;
        bits >>= 1;
    }
    return k < 0 ? 1 / result : result;
}

long double CompoundFactor(long double r, long long n)
{
    return IntPower(1 + r, n);
}

long double TimingFactor(long double r, PaymentTime t)
{
    return t == PaymentTime::Start ? 1 + r : 1;
}

long double AnnuityFactor(long double r, int n, PaymentTime t, long double &compound)
{
    // Formed by exp of n·ln1p(r) rather than the integer power, from the same logarithm that
    // GrowthOver uses.
    compound = r == 0 ? 1 : std::exp(n * Ln1p(r));
    return GrowthOver(r, n) * TimingFactor(r, t);
}

long double DiscountedAnnuityFactor(long double r, int n, PaymentTime t)
{
    // (C - 1) / C = -(C^-1 - 1): the growth over -n periods, negated.
    return -GrowthOver(r, -static_cast<long double>(n)) * TimingFactor(r, t);
}

void RequireRate(long double r, const char *function)
{
    if (r <= -1)
        throw EInvalidArgument(function);
}

long double RateOf(long double u)
{
    // Adding +0 turns an expm1 result of -0 into +0.
    return std::expm1(u) + 0.0L;
}

bool Converged(long double step, long double estimate)
{
    return std::fabs(step) < 1e-15L + 1e-12L * std::fabs(estimate);
}
}
