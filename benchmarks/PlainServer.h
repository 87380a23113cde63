#pragma once

#include "platform/settings/Settings.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// The benchmarks' own connection to the server of the settings, beside the program's layer, and
// its statements: a failure ends the benchmark with the server's message.
inline QSqlDatabase PlainServer(const QString &connectionName)
{
    QSqlDatabase database = QSqlDatabase::addDatabase("QMYSQL", connectionName);
    database.setHostName("127.0.0.1");
    database.setPort(Settings::DatabasePort());
    database.setUserName(Settings::DatabaseUser());
    database.setPassword(Settings::DatabasePassword());
    if (!database.open())
        qFatal("cannot reach the database server: %s", qPrintable(database.lastError().text()));
    return database;
}

inline void PlainRun(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql))
        qFatal("%s\n%s", qPrintable(sql), qPrintable(query.lastError().text()));
}
