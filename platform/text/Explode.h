#pragma once

#include <QString>
#include <QStringList>

// The counting and splitting rules of both programs' text helpers. An empty text, pattern or
// delimiter is each program's own error: raiseEmpty is called then, and it throws.
namespace Explode
{
using RaiseEmpty = void (*)();

// The text without the characters at or below the blank (blanks and control characters)
// at both ends.
QString Trim(const QString &text);

// Non-overlapping occurrences of pattern in the trimmed text, trimming the rest after each one.
int Count(const QString &text, const QString &pattern, RaiseEmpty raiseEmpty);

// The pieces of the trimmed text between the delimiters; with keepDelimiters the delimiters
// stand between them, else a delimiter at either end is dropped first (nothing left is empty).
QStringList Split(const QString &text, const QString &delimiter, bool keepDelimiters, RaiseEmpty raiseEmpty);
}
