/*
 * Tests, splits and formats text for the calculators and the database. Counting and splitting
 * check for an empty text or pattern first, then run inside QZGuard::Run with a fallback result (0
 * or an empty list), as the tests do with false. Numbers go through QLocale: the user's locale for
 * display and the C locale for literals the server reads. GeneralFormat holds the 15-digit general
 * format shared by FloatToText and FloatToLiteral.
 */
#include "foundation/QZStringUnit.h"

#include "foundation/EQZStringUnit.h"
#include "foundation/QZGuard.h"
#include "platform/text/Explode.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace
{
[[noreturn]] void RaiseEmpty()
{
    ThrowCoded<EQZString>(1, "Empty string.");
}

// Outside the guard, so that empty input reaches the caller.
void RequireText(const QString &text, const QString &pattern)
{
    if (text.isEmpty() || pattern.isEmpty())
        RaiseEmpty();
}
}

QString QZString::Trim(const QString &text)
{
    return Explode::Trim(text);
}

bool QZString::IsValidEMailAddressChar(QChar c, bool allowAt)
{
    const char16_t u = c.unicode();
    // ASCII letters and digits only; accented and other Unicode letters are refused.
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
        return true;
    if (u == u'-' || u == u'.' || u == u'_')
        return true;
    return allowAt && u == u'@';
}

bool QZString::IsValidEMailAddress(const QString &text)
{
    return QZGuard::Run("QZString::IsValidEMailAddress", false, [&] {
        if (text.isEmpty())
            return false;
        // Checks the characters one by one and nothing of their order or count, so '@' may stand
        // anywhere and more than once.
        for (const QChar c : text)
            if (!IsValidEMailAddressChar(c, true))
                return false;
        return true;
    });
}

bool QZString::IsDigitNumber(QChar c, bool allowSigns)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return true;
    // The '.' passes as a sign here; IsNumber limits how many appear.
    return allowSigns && (u == u'+' || u == u'-' || u == u'.');
}

bool QZString::IsNumber(const QString &text, bool allowSigns)
{
    return QZGuard::Run("QZString::IsNumber", false, [&] {
        if (text.isEmpty())
            return false;
        for (const QChar c : text)
            if (!IsDigitNumber(c, allowSigns))
                return false;
        // Each of '+' and '-' may occur at most once and only first: "+-5" fails on the '-' at
        // index 1, "-12.5" passes.
        for (const QString &sign : {QStringLiteral("+"), QStringLiteral("-")}) {
            if (StrCount(text, sign) > 1)
                return false;
            if (text.contains(sign) && text.indexOf(sign) != 0)
                return false;
        }
        // At most one '.', standing anywhere, so "5." and ".5" both pass.
        return StrCount(text, ".") < 2;
    });
}

bool QZString::IsInteger(const QString &text)
{
    // Leading blanks and a sign are allowed, nothing but digits after them.
    qsizetype at = 0;
    // Blanks are skipped only at the front; a trailing blank fails the digit scan below.
    while (at < text.size() && text.at(at) == u' ')
        ++at;
    if (at < text.size() && (text.at(at) == u'+' || text.at(at) == u'-'))
        ++at;
    // Nothing after the blanks and sign, as in "" or " -", is no integer.
    if (at == text.size())
        return false;
    for (qsizetype digit = at; digit < text.size(); ++digit)
        if (text.at(digit) < u'0' || text.at(digit) > u'9')
            return false;
    // The digit scan has passed; toInt now refuses what overflows 32 bits, such as "2147483648".
    bool ok = false;
    text.trimmed().toInt(&ok, 10);
    return ok;
}

bool QZString::IsFloat(const QString &text)
{
    // Escaped, since "." in a pattern would match any character.
    const QString separator = QRegularExpression::escape(QLocale().decimalPoint());
    // Optional blanks and sign, then digits with an optional separator and decimals, or a
    // separator and at least one digit, then an optional exponent: with "." as separator "1.5e3",
    // ".5" and "1." match, a lone "." does not.
    const QRegularExpression shape("^ *[+-]?([0-9]+(" + separator + "[0-9]*)?|" + separator
                                   + "[0-9]+)([eE][+-]?[0-9]+)? *$");
    if (!shape.match(text).hasMatch())
        return false;
    bool ok = false;
    // The separator swapped for '.' and the C locale converting, so the shape test and the number
    // read agree whatever the user's locale.
    QLocale::c().toDouble(text.trimmed().replace(QLocale().decimalPoint(), "."), &ok);
    return ok;
}

bool QZString::IsDecimal(const QString &text)
{
    return QZGuard::Run("QZString::IsDecimal", false, [&] { return IsFloat(text); });
}

int QZString::StrCount(const QString &text, const QString &pattern)
{
    RequireText(text, pattern);
    return QZGuard::Run("QZString::StrCount", 0, [&] { return Explode::Count(text, pattern, RaiseEmpty); });
}

QStringList QZString::ExplodeA(const QString &text, const QString &delimiter, bool keepDelimiters)
{
    RequireText(text, delimiter);
    return QZGuard::Run("QZString::ExplodeA", QStringList(),
                        [&] { return Explode::Split(text, delimiter, keepDelimiters, RaiseEmpty); });
}

QString QZString::FloatToText(double value)
{
    return GeneralFormat(value, QLocale());
}

QString QZString::FloatToLiteral(double value)
{
    return GeneralFormat(value, QLocale::c());
}

QString QZString::GeneralFormat(double value, QLocale locale)
{
    // No grouping, and exponents without leading zeros, so 1e16 gives "1e+16".
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::OmitLeadingZeroInExponent);
    if (!std::isfinite(value))
        return locale.toString(value);
    // The exponent after rounding to 15 digits: 999999999999999.9 already needs 16.
    const QString rounded = QString::number(value, 'e', 14);
    // The signed digits after 'e': 1234.5 rounds to "1.23450000000000e+03", giving 3.
    const int exponent = rounded.mid(rounded.indexOf(u'e') + 1).toInt();
    const bool fixed = exponent >= -5 && exponent < 15;
    // Fixed notation keeps 15 significant digits: 14 - exponent decimals, so 1000/3 with exponent
    // 2 gets 12 and prints "333.333333333333", and 0.00001 gets 19.
    QString text = locale.toString(value, fixed ? 'f' : 'e', fixed ? 14 - exponent : 14);
    // Trailing zeros of the digits go, then a separator left alone.
    const qsizetype mark = fixed ? text.size() : text.indexOf(locale.exponential(), 0, Qt::CaseInsensitive);
    qsizetype end = mark;
    const QString point = locale.decimalPoint();
    // Only a text with a separator loses zeros, so 100 keeps its own; 2.5 printed as
    // "2.50000000000000" is cut back to "2.5", and 1 to "1." and then "1".
    if (text.left(mark).contains(point)) {
        while (text.at(end - 1) == locale.zeroDigit().at(0))
            --end;
        if (text.mid(end - point.size(), point.size()) == point)
            end -= point.size();
    }
    // The exponent part, empty in fixed notation, follows the shortened digits:
    // "1.50000000000000e-7" becomes "1.5e-7".
    return text.left(end) + text.mid(mark);
}

long double QZString::ToFloat(const QString &text)
{
    // The conversion that ends IsFloat, without its test, and by way of double, so no precision
    // beyond double is gained.
    return QLocale::c().toDouble(text.trimmed().replace(QLocale().decimalPoint(), "."));
}

QString QZString::DecimalLiteral(const QString &text)
{
    // Replaces each occurrence of the locale's separator; a text that passed IsFloat holds at most
    // one.
    return text.trimmed().replace(QLocale().decimalPoint(), ".");
}

namespace
{
QString Fixed(long double value, int decimals, bool grouped)
{
    QLocale locale;
    // DefaultNumberOptions keeps the locale's grouping; QLocale rounds the double to the decimals
    // asked.
    locale.setNumberOptions(grouped ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<double>(value), 'f', decimals);
}
}

QString QZString::AmountText(long double value)
{
    return Fixed(value, 2, true);
}

QString QZString::GroupedCountText(long double value)
{
    return Fixed(value, 0, true);
}

QString QZString::PlainCountText(long double value)
{
    return Fixed(value, 0, false);
}

QString QZString::DecimalIntegerText(int value)
{
    return QString::number(value);
}

QString QZString::GeneralText(long double value)
{
    return FloatToText(static_cast<double>(value));
}

QString QZString::ShortDecimalText(long double value)
{
    const QLocale locale;
    if (!std::isfinite(value))
        return locale.toString(static_cast<double>(value));
    // Fixed with two decimals always holds the point, so the zeros dropped are decimals only.
    QString digits = QString::number(static_cast<double>(std::fabs(value)), 'f', 2);
    while (digits.endsWith(u'0'))
        digits.chop(1);
    if (digits.endsWith(u'.'))
        digits.chop(1);
    // Only one character goes: after rounding the integer part is a lone 0 or starts with a
    // non-zero digit, so 0.5 gives ".5" while 10, cut from "10.00" to "10", keeps both digits.
    if (digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.isEmpty())
        return QString();
    // The '.' of QString::number becomes the locale's separator; no grouping is added.
    return (value < 0 ? locale.negativeSign() : QString()) + digits.replace(u'.', locale.decimalPoint());
}
