#pragma once

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcDomusterra)

// The program's debug log. It writes no file: each line goes to the logging category
// "domusterra.debug", which is off unless enabled (QT_LOGGING_RULES="domusterra.debug.debug=true").
class QZDebug
{
public:
    QZDebug();

    void DbgOut(const QString &str);
    void DbgOut(int val);

    QString logFilePath;
};

extern QZDebug *dbg;
