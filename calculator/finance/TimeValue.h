#pragma once

#include "calculator/finance/Factors.h"

// A loan or an investment at a fixed rate r per period with equal payments. Money paid and
// money received have opposite signs; (A, C) = AnnuityFactor(r, n, t).

namespace Finance
{
// Balance after n periods: -payment × A - pv × C; raises EInvalidArgument when C > 1e16.
long double FutureValue(long double r, int n, long double payment, long double pv, PaymentTime t);

// Periods until fv: ln1p(T) / ln1p(r) with T = -(pv + fv) × r / D and D = pv × r + payment ×
// TimingFactor; -(pv + fv) / D when r = 0. Raises EInvalidArgument when D = 0 or T ≤ -1.
long double NumberOfPeriods(long double r, long double payment, long double pv, long double fv, PaymentTime t);

// Payment per period: (-pv × C - fv) / A; its limit -pv × r / TimingFactor once C > 1e16.
long double Payment(long double r, int n, long double pv, long double fv, PaymentTime t);

// Present value: (-payment × A - fv) / C; its limit -payment × TimingFactor / r once C > 1e16.
long double PresentValue(long double r, int n, long double payment, long double fv, PaymentTime t);

// The payment of period p split in two, with Cp = (1 + r)^(p - 1): returns the principal part
// (-fv - pv) × Cp / A and sets interest = (fv × (Cp - 1) - pv × (C - Cp)) / A. A payment made
// as the loan begins (p = 1 at the start) carries no interest: it is all principal. Past
// C > 1e16 every term is divided by C, with Cp / C = (1 + r)^(p - 1 - n).
long double PaymentParts(int p, int n, long double r, long double pv, long double fv, PaymentTime t,
                         long double &interest);

// The principal part of period p's payment; raises EInvalidArgument unless 1 ≤ p ≤ n.
long double PeriodPayment(long double r, int p, int n, long double pv, long double fv, PaymentTime t);

// The interest part of period p's payment; raises EInvalidArgument unless 1 ≤ p ≤ n.
long double InterestPayment(long double r, int p, int n, long double pv, long double fv, PaymentTime t);
}
