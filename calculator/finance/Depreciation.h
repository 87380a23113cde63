#pragma once

// Depreciation of an asset by period: cost and salvage are amounts, life and period counts.

namespace Finance
{
// Double declining balance, f = 2 / life: min(f × b, b - salvage) and not below 0, with the book
// value b = cost × (1 - f)^(period - 1); life ≤ 2 puts cost - salvage in period 1; 0 outside
// 1 ≤ period ≤ life or when salvage ≥ cost.
long double DDBDepreciation(long double cost, long double salvage, int life, int period);

// Straight line: (cost - salvage) / life; life < 1 raises EInvalidArgument.
long double SLNDepreciation(long double cost, long double salvage, int life);

// Sum of the years' digits: 2 × (life - period + 1) × (cost - salvage) / (life × (life + 1)),
// both integer factors in 64 bits; 0 outside 1 ≤ period ≤ life or when salvage ≥ cost.
long double SOYDDepreciation(long double cost, long double salvage, int life, int period);
}
