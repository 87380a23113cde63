#pragma once

#include "calculator/finance/Factors.h"

#include <span>

// Cash flows f[0 .. H], one per period, f[0] at period 0.

namespace Finance
{
// The rate per period at which the flows, discounted from period 0, add up to zero: Newton's
// method on u with x = e^u = 1 / (1 + rate), solving ln(-Neg(x)) = ln(Pos(x)), where Pos and
// Neg sum the terms f[i] × x^i of the non-negative and of the negative flows. Starts from the
// guess when no flow is negative or the running total turns non-negative before the last
// negative flow, else from the rate 0. -1 when the flows have no positive or no negative term.
// Raises EInvalidArgument for a guess ≤ -1 that is used, all flows zero, or 15 steps without
// convergence.
long double InternalRateOfReturn(long double guess, std::span<const double> flows);

// Σ f[i] × v^(i + 1) at the end of the period, Σ f[i] × v^i at the start, v = 1 / (1 + rate).
long double NetPresentValue(long double rate, std::span<const double> flows, PaymentTime t);
}
