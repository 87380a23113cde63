/*
 * Passes the setup tool's counting and splitting to the shared Explode routines and hands each one
 * RaiseEmpty, which throws EQZString with code 1 and the text "Empty string.".
 */
#include "schemator/QZStringUnit.h"

#include "foundation/EQZStringUnit.h"
#include "platform/text/Explode.h"

namespace Schemator
{
namespace
{
[[noreturn]] void RaiseEmpty()
{
    ThrowCoded<EQZString>(1, "Empty string.");
}
}

int QZString::StrCount(const QString &text, const QString &pattern)
{
    return Explode::Count(text, pattern, RaiseEmpty);
}

QStringList QZString::ExplodeA(const QString &text, const QString &delimiter, bool keepDelimiters)
{
    return Explode::Split(text, delimiter, keepDelimiters, RaiseEmpty);
}
}
