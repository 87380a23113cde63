#pragma once

// The percentage computations of taxes and of the possible-offers price window. Results
// are in extended precision; a failed computation gives 0.
class QZMath
{
public:
    // percentage % of amount (the order does not change the result).
    static long double ComputePercentage(double percentage, double amount);
    // What percentage part is of whole.
    static long double GetPercentage(double part, double whole);
};
