#pragma once

#include "platform/ado/Ado.h"

#include <QAnyStringView>
#include <QDateTime>
#include <QString>
#include <QThread>


// The main program's gateway to the database server: one connection, a command for statements
// without rows, a main and a second query, a data source on each, and typed getters by field name.
// Callers set SQL text and parameters on the members themselves; a getter takes the field's
// name as any kind of text, a literal too, without copying it. Every member belongs to the
// thread that created the object; a worker thread opens a connection of its own
// (connection->CloneForThisThread()).
class QZDatabase
{
public:
    QZDatabase();
    ~QZDatabase();
    QZDatabase(const QZDatabase &) = delete;
    QZDatabase &operator=(const QZDatabase &) = delete;

    void Free();

    // "0" on failure.
    QString GetMySqlConnectionString(const QString &host);
    QString GetMySqlConnectionString(const QString &databaseName, const QString &host);

    bool MySqlConnect(const QString &host);
    bool MySqlCloseConnection();

    bool DatabaseExists(const QString &name);
    bool SelectDatabase(const QString &name);
    bool UnlockTables();

    bool DSFirst();
    bool DSNext();
    bool DSEOF();
    int DSRecordCount();

    short DSGetShort(QAnyStringView fieldName);
    int DSGetInteger(QAnyStringView fieldName);
    double DSGetFloat(QAnyStringView fieldName);
    double DSGetDouble(QAnyStringView fieldName);
    QString DSGetString(QAnyStringView fieldName);
    QString DSGetWideString(QAnyStringView fieldName);
    QDateTime DSGetDateTime(QAnyStringView fieldName);
    TField *DSGetField(QAnyStringView fieldName);

    int DSRecordCount_2();
    double DSGetDouble_2(QAnyStringView fieldName);
    QString DSGetString_2(QAnyStringView fieldName);

    QString host;
    QString defaultHost;
    TADOConnection *connection = nullptr;
    TADOCommand *command = nullptr;
    TADOQuery *query = nullptr;
    TADOQuery *query_2 = nullptr;
    TDataSource *dataSource = nullptr;
    TDataSource *dataSource_2 = nullptr;

private:
    void ReleaseStatements();

    QThread *owner;
};

extern QZDatabase *db;

// A name that may be pasted into SQL text: letters, digits, '_' and '$', at most 64 characters.
bool IsPlainIdentifier(const QString &name);

// Opens the printouts' own connection on the system's database (databaseName) at db's host.
// An open connection with the same connection string is left as it is; with another one it is
// closed and opened anew. Throws EOleException when it cannot be opened.
void OpenReportConnection(TADOConnection &connection, const QString &databaseName);
