#pragma once

#include "calculator/finance/Factors.h"

#include <QtTest>

#include <cmath>
#include <functional>

Q_DECLARE_METATYPE(Finance::PaymentTime)

inline constexpr auto End = Finance::PaymentTime::End;
inline constexpr auto Start = Finance::PaymentTime::Start;

// One call of a financial function, as a row of a table of worked values.
using Value = std::function<long double()>;
Q_DECLARE_METATYPE(Value)

// The value to the cent, as the calculator windows print it.
inline qint64 Cents(long double value)
{
    return std::llroundl(value * 100);
}

// actual within relative of expected (absolute below 1).
inline bool Close(long double actual, long double expected, long double relative)
{
    return std::fabs(actual - expected) <= relative * std::max(1.0L, std::fabs(expected));
}

inline QByteArray Describe(long double actual, long double expected)
{
    return QByteArray("actual ") + QByteArray::number(double(actual), 'g', 17) + ", expected " +
           QByteArray::number(double(expected), 'g', 17);
}

// ((1 + r)^n - 1) / r as the plain sum of the compound factors (1 + r)^k, k = 0 .. n - 1, times
// 1 + r at the start: no cancellation, whatever the size of r.
inline long double AnnuityBySum(long double r, int n, Finance::PaymentTime t)
{
    long double sum = 0;
    long double factor = t == Finance::PaymentTime::Start ? 1 + r : 1;
    for (int k = 0; k < n; ++k, factor *= 1 + r)
        sum += factor;
    return sum;
}

#define FINANCE_CLOSE(actual, expected, relative)                                                             \
    QVERIFY2(Close((actual), (expected), (relative)), Describe((actual), (expected)).constData())
