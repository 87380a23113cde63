/*
 * Helpers behind the Run templates: MessageOf and KindTag read a caught exception, and Log joins
 * scope, tag and message into one debug line.
 */
#include "foundation/QZGuard.h"

#include "foundation/QZDebugUnit.h"

namespace QZGuard
{
QString MessageOf(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        return own->Message;
    return QString::fromUtf8(error.what());
}

QString KindTag(const std::exception &error)
{
    if (dynamic_cast<const EOleException *>(&error))
        return " :: EOleException";
    if (dynamic_cast<const EDOMParseError *>(&error))
        return " :: EDOMParseError";
    return " :: Exception";
}

void Log(const QString &scope, const std::exception &error, const QString &tag)
{
    // Failures that happen before dbg is set go unlogged.
    if (dbg)
        dbg->DbgOut(scope + tag + " -> " + MessageOf(error));
}
}
