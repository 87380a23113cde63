/*
 * Three depreciation rules; double declining balance and sum of the years' digits return 0 for
 * periods outside the life instead of raising.
 */
#include "calculator/finance/Depreciation.h"

#include "calculator/finance/EInvalidArgument.h"
#include "calculator/finance/Factors.h"

#include <cstdint>

namespace Finance
{
long double DDBDepreciation(long double cost, long double salvage, int life, int period)
{
    if (period < 1 || life < period || life < 1 || salvage >= cost)
        return 0;
    // With life ≤ 2 the rate 2 / life is 1 or more, so 1 - rate is 0 or negative and the
    // book-value power no longer describes a declining balance.
    if (life <= 2)
        return period == 1 ? cost - salvage : 0;
    const long double rate = 2.0L / life;
    const long double book = cost * IntPower(1 - rate, period - 1);
    long double depreciation = rate * book;
    if (depreciation > book - salvage)
        depreciation = book - salvage;
    return depreciation < 0 ? 0 : depreciation;
}

long double SLNDepreciation(long double cost, long double salvage, int life)
{
    if (life < 1)
        throw EInvalidArgument("SLNDepreciation");
    return (cost - salvage) / life;
}

long double SOYDDepreciation(long double cost, long double salvage, int life, int period)
{
    if (period < 1 || life < period || salvage >= cost)
        return 0;
    // 64 bits: life × (life + 1) leaves 32 bits above a life of 46340.
    const std::int64_t remaining = 2 * (std::int64_t{life} - period + 1);
    // Example: life 5, period 1 gives remaining 10 and digits 30, so a third of cost - salvage.
    const std::int64_t digits = std::int64_t{life} * (std::int64_t{life} + 1);
    return remaining * (cost - salvage) / digits;
}
}
