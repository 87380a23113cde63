/*
 * Count and Split share Trim and one empty check: Require calls raiseEmpty before any work when
 * the text or the pattern is empty. Split uses Count's answer as the number of cuts to make.
 */
#include "platform/text/Explode.h"

namespace Explode
{
namespace
{
void Require(const QString &text, const QString &pattern, RaiseEmpty raiseEmpty)
{
    if (text.isEmpty() || pattern.isEmpty())
        raiseEmpty();
}
}

QString Trim(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Every code unit at or below U+0020 counts, so control characters are trimmed as well.
    while (start < end && text.at(start).unicode() <= u' ')
        ++start;
    while (end > start && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(start, end - start);
}

int Count(const QString &text, const QString &pattern, RaiseEmpty raiseEmpty)
{
    Require(text, pattern, raiseEmpty);
    int count = 0;
    QString rest = Trim(text);
    for (qsizetype at = rest.indexOf(pattern); at >= 0; at = rest.indexOf(pattern)) {
        ++count;
        rest = Trim(rest.mid(at + pattern.size()));
    }
    return count;
}

QStringList Split(const QString &text, const QString &delimiter, bool keepDelimiters, RaiseEmpty raiseEmpty)
{
    Require(text, delimiter, raiseEmpty);
    QString s = Trim(text);
    if (!keepDelimiters) {
        const bool ends = s.endsWith(delimiter);
        if (s.startsWith(delimiter))
            s.remove(0, delimiter.size());
        if (ends)
            s.chop(delimiter.size());
    }
    // Nothing left (the delimiter alone) fails here on the empty text.
    const int count = Count(s, delimiter, raiseEmpty);
    QStringList pieces;
    QString rest = s;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = rest.indexOf(delimiter);
        if (at < 0)
            break;
        // With keepDelimiters, a leading delimiter yields no empty first piece, so ",a" splits
        // into "," and "a". Without it, Split(",a,b,", ",", false) gives "a" and "b", and pieces
        // keep their inner blanks ("a , b" gives "a " and " b").
        if (!(keepDelimiters && i == 0 && at == 0))
            pieces << rest.left(at);
        if (keepDelimiters)
            pieces << delimiter;
        rest = rest.mid(at + delimiter.size());
    }
    // With keepDelimiters, a trailing delimiter leaves no empty last piece; without it, the last
    // piece is always added.
    if (!(keepDelimiters && rest.isEmpty()))
        pieces << rest;
    return pieces;
}
}
