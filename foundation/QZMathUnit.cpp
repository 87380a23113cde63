/*
 * Computes percentages in long double through the guard. NaN and infinite results and a zero
 * divisor are turned into exceptions, so the guard reports them and the caller gets the 0 passed
 * as the fallback.
 */
#include "foundation/QZMathUnit.h"

#include "foundation/QZGuard.h"

#include <cmath>

namespace
{
// Floating-point faults surface as exceptions, so that the guard logs them.
long double Checked(long double value)
{
    if (std::isnan(value))
        throw Exception("Invalid floating point operation.");
    if (std::isinf(value))
        throw Exception("Floating point overflow.");
    return value;
}
}

long double QZMath::ComputePercentage(double percentage, double amount)
{
    return QZGuard::Run("QZMath::ComputePercentage", 0.0L,
                        [&] { return Checked(0.01L * amount * percentage); });
}

long double QZMath::GetPercentage(double part, double whole)
{
    return QZGuard::Run("QZMath::GetPercentage", 0.0L, [&] {
        if (whole == 0)
            throw Exception(part == 0 ? "Invalid floating point operation." : "Floating point division by zero.");
        // part is widened first so that the division is in extended precision; 30 of 200 gives 15.
        return Checked(static_cast<long double>(part) / whole * 100);
    });
}
