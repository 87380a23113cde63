#pragma once

#include "platform/log/DebugLog.h"

#include <QString>

// The program's debug log. It writes no file: each line goes to the logging category
// lcDomusterra, which is off unless enabled.
class QZDebug
{
public:
    QZDebug();

    void DbgOut(const QString &str);
    void DbgOut(int val);

    QString logFilePath;
};

extern QZDebug *dbg;
