#pragma once

#include "calculator/finance/Factors.h"

namespace Finance
{
// The rate per period at which pv, n payments and fv agree, by Newton's method on u with x = e^u:
// -first = payment × (x + x² + … + x^(n-1)) + last × x^n, where first = pv and last = fv + payment
// at the end of the period, first = pv + payment and last = fv at the start. x stands for
// 1 / (1 + r); for 1 + r when first and payment have the same sign (first and last then swap).
// Raises EInvalidArgument when n ≤ 0, first = 0 or last < 0 (after the signs are made first < 0),
// a step is not finite (no root), or 15 steps do not converge.
long double InterestRate(int n, long double payment, long double pv, long double fv, PaymentTime t);
}
