#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>

// Small text tests and text splitting. All operations are static.
class QZString
{
public:
    // The text without the characters at or below the blank (blanks and control
    // characters) at both ends.
    static QString Trim(const QString &text);

    static bool IsValidEMailAddressChar(QChar c, bool allowAt);
    static bool IsValidEMailAddress(const QString &text);
    static bool IsDigitNumber(QChar c, bool allowSigns);
    static bool IsNumber(const QString &text, bool allowSigns);
    // A decimal 32-bit integer: leading blanks, an optional sign, digits.
    static bool IsInteger(const QString &text);
    // A real number written with the decimal separator of the user's locale.
    static bool IsFloat(const QString &text);
    static bool IsDecimal(const QString &text);

    // Non-overlapping occurrences of pattern in the trimmed text, trimming the rest after
    // each one. Throws EQZString (code 1) for an empty text or pattern.
    static int StrCount(const QString &text, const QString &pattern);
    // The pieces of the trimmed text between the delimiters; with keepDelimiters the
    // delimiters stand between them. Throws EQZString (code 1) for an empty text or delimiter.
    static QStringList ExplodeA(const QString &text, const QString &delimiter, bool keepDelimiters);

    // Numbers as the calculators read and print them, with the separators of the user's
    // locale (QLocale's default, which follows the system's unless a test pins one).
    // A text that passed IsFloat, as a number.
    static long double ToFloat(const QString &text);
    // A text that passed IsFloat, written with "." as the decimal point and otherwise with its
    // own digits: the server reads it as the exact number typed, with no rounding on the way.
    static QString DecimalLiteral(const QString &text);
    // Grouped, exactly 2 decimals: 1234.5 gives "1,234.50".
    static QString AmountText(long double value);
    // Grouped, no decimals: 1000 gives "1,000".
    static QString GroupedCountText(long double value);
    // No grouping, no decimals: 1000 gives "1000".
    static QString PlainCountText(long double value);
    // The integer in decimal, without grouping.
    static QString DecimalIntegerText(int value);
    // The general format below: 1000/3 gives "333.333333333333".
    static QString GeneralText(long double value);
    // The pattern "#####.##": at most two decimals, no leading zero, no trailing zeros and no
    // separator left alone, no grouping; 0.5 gives ".5", 12 gives "12", 0 the empty text.
    static QString ShortDecimalText(long double value);

    // A number in the general format: rounded to 15 significant digits, trailing zeros dropped,
    // no thousands separator, fixed notation from 0.00001 up to 15 integer digits, else
    // mantissa and exponent ("1.5e-7", "1e+16").
    // With the decimal separator of the user's locale, for display.
    static QString FloatToText(double value);
    // With "." whatever the locale: a literal that the server's expressions read.
    static QString FloatToLiteral(double value);

private:
    static QString GeneralFormat(double value, QLocale locale);
};
