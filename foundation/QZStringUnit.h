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
