#pragma once

#include <QString>
#include <QStringList>

namespace Schemator
{
// The setup tool's text functions: the main program's counting and splitting rules, with
// every error reaching the caller.
class QZString
{
public:
    // Non-overlapping occurrences of pattern in the trimmed text. Throws EQZString (code 1)
    // for an empty text or pattern.
    static int StrCount(const QString &text, const QString &pattern);
    // The pieces of the trimmed text between the delimiters. Throws EQZString (code 1) for
    // an empty text or delimiter, or when nothing but delimiters is left.
    static QStringList ExplodeA(const QString &text, const QString &delimiter, bool keepDelimiters);
};
}
