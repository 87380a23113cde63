#pragma once

#include "platform/ado/Ado.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// The setup tool's classes live in this namespace: it has its own variants of units whose
// names the main program uses too, and a test may link both.
namespace Schemator
{
// The setup tool's database object: one connection, one command, one query, and the schema
// operations a build needs. It connects when it is made.
class QZDatabase
{
public:
    explicit QZDatabase(const QString &address);
    ~QZDatabase();
    QZDatabase(const QZDatabase &) = delete;
    QZDatabase &operator=(const QZDatabase &) = delete;

    void Free();
    // Throws EOleException for an address that holds ';', '{', '}' or '='.
    QString GetMySqlConnectionString(const QString &address) const;
    // False when the server refused or could not be reached; the connection then stays closed.
    bool MySqlConnect(const QString &address);
    void MySqlCloseConnection();
    // Works through the given connection from now on (with a new command and query) and
    // hands back the one used before.
    std::unique_ptr<TADOConnection> SwapConnection(std::unique_ptr<TADOConnection> replacement);

    bool DatabaseExists(const QString &database);
    bool TableExists(const QString &database, const QString &table);
    void CreateDatabase(const QString &database);
    void SelectDatabase(const QString &database);
    // A refusal by the server is passed over in silence.
    void TruncateTable(const QString &database, const QString &table);
    void DropIndex(const QString &database, const QString &table, const QString &index);
    // Field, Type, Null, Key, Default, Extra of every column; NULL reads as "".
    QList<QStringList> DescribeTable(const QString &database, const QString &table);
    bool ColumnExists(const QString &database, const QString &table, const QString &column);
    // The Key_name of every row of SHOW INDEX: an index stands once per column.
    QStringList GetIndexes(const QString &database, const QString &table);

    void DSFirst();
    void DSNext();
    bool DSEOF();
    int DSRecordCount();
    QString DSGetString(const QString &field);
    int DSGetInteger(const QString &field);

    QString host;
    std::unique_ptr<TADOConnection> connection;
    std::unique_ptr<TADOCommand> command;
    std::unique_ptr<TADOQuery> query;
    std::unique_ptr<TDataSource> dataSource;

private:
    void Execute(const QString &statement);
    void OpenQuery(const QString &statement);
    void CreateObjects();
};
}
