#pragma once

// The rules shared by the financial functions. Rates are fractions per period (0.01 is 1 %).

namespace Finance
{
// When each period's payment falls due.
enum class PaymentTime { End = 0, Start = 1 };

// A compound factor above this counts as an overflow.
inline constexpr long double CompoundLimit = 1e16L;

// ln(1 + x), accurate for x near 0.
long double Ln1p(long double x);

// base^k by squaring: the base squared at each step, multiplied in for each set bit of |k|;
// k = 0 gives 1, k < 0 gives 1 / base^|k|.
long double IntPower(long double base, long long k);

// C = (1 + r)^n by the integer power.
long double CompoundFactor(long double r, long long n);

// 1 + r when payments fall at the start of the period, else 1.
long double TimingFactor(long double r, PaymentTime t);

// A = ((1 + r)^n - 1) / r × TimingFactor, with compound = C = (1 + r)^n, both formed from
// n·ln1p(r) by exp and expm1, exact for every r ≠ 0; r = 0 gives A = n and C = 1.
long double AnnuityFactor(long double r, int n, PaymentTime t, long double &compound);

// A / C = (1 - (1 + r)^-n) / r × TimingFactor, finite where C itself overflows; n when r = 0.
long double DiscountedAnnuityFactor(long double r, int n, PaymentTime t);

// Raises EInvalidArgument(function) unless r > -1.
void RequireRate(long double r, const char *function);

// Newton's stop test on the step and the new estimate: |step| < 1e-15 + 1e-12 × |estimate|.
bool Converged(long double step, long double estimate);

// The rate for u = ln(1 + rate): e^u - 1. A zero u gives the rate 0, never -0.
long double RateOf(long double u);

// Newton's solvers give up after this many steps.
inline constexpr int NewtonSteps = 15;
}
