#include "foundation/QZDebugUnit.h"

#include "foundation/QZFileUnit.h"

QZDebug *dbg = nullptr;

QZDebug::QZDebug()
{
    // Kept for what it names; nothing is ever written there.
    logFilePath = "./" + QZFile::GetExecutableName(false) + ".log";
}

void QZDebug::DbgOut(const QString &str)
{
    qCDebug(lcDomusterra).noquote() << str;
}

void QZDebug::DbgOut(int val)
{
    qCDebug(lcDomusterra) << val;
}
