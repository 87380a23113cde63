#include "foundation/QZStringUnit.h"

#include "foundation/EQZStringUnit.h"
#include "foundation/QZGuard.h"

#include <QLocale>
#include <QRegularExpression>

namespace
{
void RequireText(const QString &text, const QString &pattern)
{
    if (text.isEmpty() || pattern.isEmpty())
        ThrowCoded<EQZString>(1, "Empty string.");
}
}

QString QZString::Trim(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).unicode() <= u' ')
        ++start;
    while (end > start && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(start, end - start);
}

bool QZString::IsValidEMailAddressChar(QChar c, bool allowAt)
{
    const char16_t u = c.unicode();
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
        for (const QString &sign : {QStringLiteral("+"), QStringLiteral("-")}) {
            if (StrCount(text, sign) > 1)
                return false;
            if (text.contains(sign) && text.indexOf(sign) != 0)
                return false;
        }
        return StrCount(text, ".") < 2;
    });
}

bool QZString::IsInteger(const QString &text)
{
    // Leading blanks and a sign are allowed, nothing but digits after them.
    qsizetype at = 0;
    while (at < text.size() && text.at(at) == u' ')
        ++at;
    if (at < text.size() && (text.at(at) == u'+' || text.at(at) == u'-'))
        ++at;
    if (at == text.size())
        return false;
    for (qsizetype digit = at; digit < text.size(); ++digit)
        if (text.at(digit) < u'0' || text.at(digit) > u'9')
            return false;
    bool ok = false;
    text.trimmed().toInt(&ok, 10);
    return ok;
}

bool QZString::IsFloat(const QString &text)
{
    const QString separator = QRegularExpression::escape(QLocale::system().decimalPoint());
    const QRegularExpression shape("^ *[+-]?([0-9]+(" + separator + "[0-9]*)?|" + separator
                                   + "[0-9]+)([eE][+-]?[0-9]+)? *$");
    if (!shape.match(text).hasMatch())
        return false;
    bool ok = false;
    QLocale::c().toDouble(text.trimmed().replace(QLocale::system().decimalPoint(), "."), &ok);
    return ok;
}

bool QZString::IsDecimal(const QString &text)
{
    return QZGuard::Run("QZString::IsDecimal", false, [&] { return IsFloat(text); });
}

int QZString::StrCount(const QString &text, const QString &pattern)
{
    RequireText(text, pattern);
    return QZGuard::Run("QZString::StrCount", 0, [&] {
        int count = 0;
        QString rest = Trim(text);
        for (qsizetype at = rest.indexOf(pattern); at >= 0; at = rest.indexOf(pattern)) {
            ++count;
            rest = Trim(rest.mid(at + pattern.size()));
        }
        return count;
    });
}

QStringList QZString::ExplodeA(const QString &text, const QString &delimiter, bool keepDelimiters)
{
    RequireText(text, delimiter);
    QStringList pieces;
    QZGuard::RunVoid("QZString::ExplodeA", [&] {
        QString s = Trim(text);
        if (!keepDelimiters) {
            const bool ends = s.endsWith(delimiter);
            if (s.startsWith(delimiter))
                s.remove(0, delimiter.size());
            if (ends)
                s.chop(delimiter.size());
        }
        // Nothing left (the delimiter alone) fails here on the empty text.
        const int count = StrCount(s, delimiter);
        QString rest = s;
        for (int i = 0; i < count; ++i) {
            const qsizetype at = rest.indexOf(delimiter);
            if (at < 0)
                break;
            if (!(keepDelimiters && i == 0 && at == 0))
                pieces << rest.left(at);
            if (keepDelimiters)
                pieces << delimiter;
            rest = rest.mid(at + delimiter.size());
        }
        if (!(keepDelimiters && rest.isEmpty()))
            pieces << rest;
    });
    return pieces;
}
