/*
 * Finds the internal rate of return by Newton's method on the log ratio of the discounted negative
 * and non-negative flows, with StartsFromGuess choosing between the guess and the rate 0, and sums
 * the net present value by Horner's rule.
 */
#include "calculator/finance/CashFlow.h"

#include "calculator/finance/EInvalidArgument.h"

#include <cmath>

namespace Finance
{
namespace
{
// True when no flow is negative, or when the running total of the flows up to the last negative
// one turns non-negative on the way: the solver then starts from the guess.
bool StartsFromGuess(std::span<const double> flows)
{
    std::size_t end = flows.size();
    while (end > 0 && flows[end - 1] >= 0)
        --end;
    long double total = 0;
    // Any prefix that sums to zero or more picks the guess, so a non-negative f[0] alone is
    // enough.
    for (std::size_t i = 0; i < end; ++i) {
        total += flows[i];
        if (total >= 0)
            return true;
    }
    return end == 0;
}
}

long double InternalRateOfReturn(long double guess, std::span<const double> flows)
{
    long double u = 0;
    if (StartsFromGuess(flows)) {
        if (guess <= -1)
            throw EInvalidArgument("InternalRateOfReturn");
        u = -Ln1p(guess);
    }
    for (int step = 0; step < NewtonSteps; ++step) {
        const long double x = std::exp(u);
        long double pos = 0, neg = 0, slopePos = 0, slopeNeg = 0;
        // Horner's rule from the last flow: each pass scales the sums by x, so flow i ends up
        // times x^i, and the slope sums i × f[i] × x^i are the derivatives of Pos and Neg in u.
        for (std::size_t i = flows.size(); i-- > 0;) {
            const long double f = flows[i];
            pos *= x;
            neg *= x;
            slopePos *= x;
            slopeNeg *= x;
            if (f >= 0) {
                pos += f;
                slopePos += i * f;
            } else {
                neg += f;
                slopeNeg += i * f;
            }
        }
        // Pos is never negative and Neg never positive, so this holds only when both are zero.
        if (pos <= neg)
            throw EInvalidArgument("InternalRateOfReturn");
        if (neg >= 0 || pos <= 0)
            return -1;
        // For flows -100, 110 from u = 0: Pos 110, Neg -100 and slopes 110 and 0 give y = ln(100 /
        // 110) / -1 ≈ 0.0953. On the next pass Pos = -Neg = 100 and y = 0, and RateOf gives
        // e^0.0953 - 1 = 0.1.
        const long double y = std::log(-neg / pos) / (slopeNeg / neg - slopePos / pos);
        u -= y;
        if (Converged(y, u))
            return RateOf(-u);
    }
    throw EInvalidArgument("InternalRateOfReturn");
}

long double NetPresentValue(long double rate, std::span<const double> flows, PaymentTime t)
{
    RequireRate(rate, "NetPresentValue");
    const long double v = 1 / (1 + rate);
    long double sum = 0;
    for (std::size_t i = flows.size(); i-- > 0;)
        sum = v * sum + flows[i];
    return t == PaymentTime::End ? v * sum : sum;
}
}
