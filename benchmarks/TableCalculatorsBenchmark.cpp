// Computes the values of each of the five table calculators for 10,000 periods, one call per row as
// their windows do, and prints the time per table (the best of several runs).

#include "calculator/finance/Depreciation.h"
#include "calculator/finance/TimeValue.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace
{
using namespace Finance;

const int periods = 10000;
const int runs = 7;
// 1.2 % a year as a monthly rate: (1 + r)^10000 stays below the overflow limit of the future value.
const long double rate = 0.001L;

struct Table
{
    const char *name;
    long double (*value)(int period);
};

const Table tables[] = {
    {"DoubleDecliningBalance", [](int i) { return DDBDepreciation(1000, 100, periods, i); }},
    {"SumOfTheYearDigitsDepreciation", [](int i) { return SOYDDepreciation(1000, 100, periods, i); }},
    {"TheFutureValueOfAnInvestment", [](int i) { return FutureValue(rate, i, -100, -1000, PaymentTime::End); }},
    {"MakingAnInvestmentOrPayingALoan", [](int i) { return Payment(rate, i, -1000, 0, PaymentTime::End); }},
    {"ThePresentValueOfAnInvestment", [](int i) { return PresentValue(rate, i, -100, 0, PaymentTime::End); }},
};
}

int main()
{
    for (const Table &table : tables) {
        double best = 0;
        long double total = 0;
        for (int run = 0; run < runs; ++run) {
            const auto start = std::chrono::steady_clock::now();
            total = 0;
            for (int i = 1; i <= periods; ++i)
                total += table.value(i);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            best = run == 0 ? took.count() : std::min(best, took.count());
        }
        // The total keeps the work from being optimised away and shows that the values are finite.
        std::printf("%-32s %9.3f ms per table of %d rows (sum of the values %.2Lf)\n", table.name, best, periods, total);
    }
    return 0;
}
