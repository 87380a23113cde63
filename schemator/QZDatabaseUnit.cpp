/*
 * Wraps one MySQL connection for the schema build: a command for statements with no result, and a
 * query, read through a data source, for those that return rows. MySqlConnect opens the connection
 * and CreateObjects builds the three helpers on it; SwapConnection hands back the old connection
 * and rebuilds them on the new one. Names pass through QZQuoted before being joined into
 * statements. A failed connect returns false, truncates and index drops swallow their errors, and
 * other statements let their errors raise.
 */
#include "schemator/QZDatabaseUnit.h"

#include "platform/ado/SchemaLookup.h"
#include "platform/errors/Exception.h"
#include "platform/settings/Settings.h"
#include "schemator/QZIdentifierUnit.h"

namespace Schemator
{
QZDatabase::QZDatabase(const QString &address)
{
    MySqlConnect(address);
}

QZDatabase::~QZDatabase()
{
    MySqlCloseConnection();
    Free();
}

void QZDatabase::Free()
{
    // Released before the connection they point at; the data source goes before the query it
    // reads.
    dataSource.reset();
    query.reset();
    command.reset();
    connection.reset();
}

QString QZDatabase::GetMySqlConnectionString(const QString &address) const
{
    return ConnectionParameters::ServiceAccount(address, "mysql").ConnectionString();
}

bool QZDatabase::MySqlConnect(const QString &address)
{
    // A second connect first closes and frees the old connection and its helpers.
    if (connection) {
        if (connection->Connected())
            MySqlCloseConnection();
        Free();
    }
    // Stored before the attempt, so it names the address tried even when it fails.
    host = address;
    connection = std::make_unique<TADOConnection>();
    connection->LoginPrompt = false;
    // The timeout comes from the settings.
    connection->CommandTimeout = Settings::DatabaseCommandTimeout();
    // An upgrade's ALTER TABLE copies the whole table before it answers.
    connection->AnswersMayTakeLong = true;
    try {
        // An address that would bring pairs of its own is refused here, before any connection.
        connection->ConnectionString = GetMySqlConnectionString(host);
        connection->Open();
        CreateObjects();
    } catch (const EOleException &) {
        return false;
    }
    return true;
}

void QZDatabase::MySqlCloseConnection()
{
    if (connection && connection->Connected()) {
        // A running command is cancelled and the query closed before the connection closes under
        // them.
        if (command)
            command->Cancel();
        if (query)
            query->Close();
        connection->Close();
    }
}

std::unique_ptr<TADOConnection> QZDatabase::SwapConnection(std::unique_ptr<TADOConnection> replacement)
{
    // The caller owns the old connection; the helpers are rebuilt on the replacement.
    std::unique_ptr<TADOConnection> previous = std::move(connection);
    connection = std::move(replacement);
    CreateObjects();
    return previous;
}

void QZDatabase::CreateObjects()
{
    // The old helpers go before the new ones are built on the current connection.
    dataSource.reset();
    query.reset();
    command.reset();
    command = std::make_unique<TADOCommand>(connection.get());
    query = std::make_unique<TADOQuery>(connection.get());
    dataSource = std::make_unique<TDataSource>();
    // The DS methods walk the rows of the last OpenQuery.
    dataSource->DataSet = query.get();
}

void QZDatabase::Execute(const QString &statement)
{
    command->SetCommandText(statement);
    command->Execute();
}

void QZDatabase::OpenQuery(const QString &statement)
{
    // The previous result is closed before its statement text is replaced.
    query->Close();
    query->SQL->Clear();
    query->SQL->Add(statement);
    query->Open();
}

bool QZDatabase::DatabaseExists(const QString &database)
{
    return SchemaLookup::DatabaseExists(*query, database);
}

bool QZDatabase::TableExists(const QString &database, const QString &table)
{
    return SchemaLookup::TableExists(*query, database, table);
}

void QZDatabase::CreateDatabase(const QString &database)
{
    Execute("CREATE DATABASE IF NOT EXISTS " + QZQuoted(database));
}

void QZDatabase::SelectDatabase(const QString &database)
{
    Execute("USE " + QZQuoted(database));
}

void QZDatabase::TruncateTable(const QString &database, const QString &table)
{
    try {
        // Errors are dropped, so a missing table leaves nothing to report.
        Execute("TRUNCATE TABLE " + QZQuoted(database) + "." + QZQuoted(table));
    } catch (const EOleException &) {
    }
}

void QZDatabase::DropIndex(const QString &database, const QString &table, const QString &index)
{
    try {
        // A missing index is ignored the same way.
        Execute("DROP INDEX " + QZQuoted(index) + " ON " + QZQuoted(database) + "." + QZQuoted(table));
    } catch (const EOleException &) {
    }
}

QList<QStringList> QZDatabase::DescribeTable(const QString &database, const QString &table)
{
    // One row per column; the six fields are kept in this order, the name first.
    OpenQuery("DESCRIBE " + QZQuoted(database) + "." + QZQuoted(table));
    QList<QStringList> rows;
    rows.reserve(DSRecordCount());
    for (DSFirst(); !DSEOF(); DSNext())
        rows << QStringList{DSGetString("Field"), DSGetString("Type"), DSGetString("Null"),
                            DSGetString("Key"), DSGetString("Default"), DSGetString("Extra")};
    // Closed after reading, so the query is free for the next statement.
    query->Close();
    return rows;
}

bool QZDatabase::ColumnExists(const QString &database, const QString &table, const QString &column)
{
    for (const QStringList &row : DescribeTable(database, table))
        if (row.first() == column)
            return true;
    return false;
}

QStringList QZDatabase::GetIndexes(const QString &database, const QString &table)
{
    // MySQL gives one row per column of an index, so a two-column index's name appears twice.
    OpenQuery("SHOW INDEX FROM " + QZQuoted(table) + " FROM " + QZQuoted(database));
    QStringList names;
    names.reserve(DSRecordCount());
    for (DSFirst(); !DSEOF(); DSNext())
        names << DSGetString("Key_name");
    query->Close();
    return names;
}

void QZDatabase::DSFirst()
{
    dataSource->DataSet->First();
}

void QZDatabase::DSNext()
{
    dataSource->DataSet->Next();
}

bool QZDatabase::DSEOF()
{
    return dataSource->DataSet->Eof();
}

int QZDatabase::DSRecordCount()
{
    return dataSource->DataSet->RecordCount();
}

QString QZDatabase::DSGetString(const QString &field)
{
    try {
        return VarToStr(dataSource->DataSet->FieldByName(field)->Value());
    } catch (const EVariantTypeCastError &) {
        return QString();
    }
}

int QZDatabase::DSGetInteger(const QString &field)
{
    // No catch here: a value that is not an integer raises.
    return VarToInt(dataSource->DataSet->FieldByName(field)->Value());
}
}
