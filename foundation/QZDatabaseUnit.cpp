#include "foundation/QZDatabaseUnit.h"

#include "foundation/QZGuard.h"
#include "platform/ado/SchemaLookup.h"
#include "platform/settings/Settings.h"
#include "platform/wait/StatementWaitDialog.h"

#include <QApplication>

QZDatabase *db = nullptr;

namespace
{
const QString scope = "QZDatabase::";
// Made once: the row operations run for every row a caller reads.
const QString firstScope = scope + "DSFirst";
const QString nextScope = scope + "DSNext";
const QString eofScope = scope + "DSEOF";

// The object the operations work on, or the error that a missing one is.
template <typename T>
T *Existing(T *object)
{
    if (!object)
        throw EOleException("Operation is not allowed when the object is closed.");
    return object;
}

TField *FieldOf(TDataSource *source, QAnyStringView fieldName)
{
    return Existing(Existing(source)->DataSet)->FieldByName(fieldName);
}

// The connection string of the system's account, with the database and host as given.
QString ConnectionString(const QString &databaseName, const QString &host)
{
    return ConnectionParameters::ServiceAccount(host, databaseName).ConnectionString();
}

QString TextOrEmpty(const QVariant &value)
{
    try {
        return VarToStr(value);
    } catch (const EVariantTypeCastError &) {
        return QString();
    }
}
}

bool IsPlainIdentifier(const QString &name)
{
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (QChar ch : name) {
        const char16_t c = ch.unicode();
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                             || c == '_' || c == '$';
        if (!allowed)
            return false;
    }
    return true;
}

QZDatabase::QZDatabase() : host("0"), defaultHost("127.0.0.1"), owner(QThread::currentThread())
{
    // A write that the database goes on running past the timeout is waited for in sight.
    static StatementWaitDialog notice;
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        StatementWaitNotice::Install(&notice);
}

QZDatabase::~QZDatabase()
{
    MySqlCloseConnection();
    Free();
    ReleaseStatements();
}

void QZDatabase::Free()
{
    QZGuard::RunVoid(scope + "Free", [&] {
        delete connection;
        connection = nullptr;
    });
}

void QZDatabase::ReleaseStatements()
{
    delete dataSource;
    delete dataSource_2;
    delete command;
    delete query;
    delete query_2;
    dataSource = dataSource_2 = nullptr;
    command = nullptr;
    query = query_2 = nullptr;
}

QString QZDatabase::GetMySqlConnectionString(const QString &hostText)
{
    return QZGuard::Run(scope + "GetMySqlConnectionString", QString("0"),
                        [&] { return ConnectionString("mysql", hostText); });
}

QString QZDatabase::GetMySqlConnectionString(const QString &databaseName, const QString &hostText)
{
    return QZGuard::Run(scope + "GetMySqlConnectionString", QString("0"), [&] {
        // The name becomes a pair of the connection string: nothing but a plain name may pass.
        if (!IsPlainIdentifier(databaseName))
            throw Exception("\"" + databaseName + "\" is not a plain database name.");
        return ConnectionString(databaseName, hostText);
    });
}

bool QZDatabase::MySqlConnect(const QString &hostText)
{
    // The members belong to the thread that made this object; another thread opens its own
    // connection (connection->CloneForThisThread()).
    if (QThread::currentThread() != owner)
        return false;
    return QZGuard::RunByKind(scope + "MySqlConnect", false, [&] {
        if (connection) {
            if (connection->Connected())
                MySqlCloseConnection();
            Free();
        }
        host = hostText.trimmed().isEmpty() ? defaultHost : hostText;

        connection = new TADOConnection;
        connection->ConnectionString = GetMySqlConnectionString(host);
        connection->LoginPrompt = false;
        connection->CommandTimeout = Settings::DatabaseCommandTimeout();
        connection->Open();

        ReleaseStatements();
        command = new TADOCommand(connection);
        query = new TADOQuery(connection);
        query_2 = new TADOQuery(connection);
        dataSource = new TDataSource;
        dataSource->DataSet = query;
        dataSource_2 = new TDataSource;
        dataSource_2->DataSet = query_2;
        return true;
    });
}

bool QZDatabase::MySqlCloseConnection()
{
    host = "0";
    return QZGuard::Run(scope + "MySqlCloseConnection", false, [&] {
        if (connection) {
            if (connection->Connected()) {
                Existing(command)->Cancel();
                Existing(query)->Close();
                Existing(query_2)->Close();
            }
            connection->Close();
        }
        return true;
    });
}

bool QZDatabase::DatabaseExists(const QString &name)
{
    return QZGuard::RunByKind(scope + "DatabaseExists", false,
                              [&] { return SchemaLookup::DatabaseExists(*Existing(query), name); });
}

bool QZDatabase::SelectDatabase(const QString &name)
{
    return QZGuard::RunByKind(scope + "SelectDatabase", false, [&] {
        // The name is pasted into the statement: nothing but a plain name may pass.
        if (!IsPlainIdentifier(name))
            throw Exception("\"" + name + "\" is not a plain database name.");
        if (!DatabaseExists(name))
            return false;
        Existing(command)->SetCommandText("USE `" + name + "`");
        command->Execute();
        return true;
    });
}

bool QZDatabase::UnlockTables()
{
    return QZGuard::RunByKind(scope + "UnlockTables", false, [&] {
        Existing(command)->SetCommandText("UNLOCK TABLES");
        command->Execute();
        return true;
    });
}

bool QZDatabase::DSFirst()
{
    return QZGuard::RunByKind(firstScope, false, [&] {
        Existing(Existing(dataSource)->DataSet)->First();
        return true;
    });
}

bool QZDatabase::DSNext()
{
    return QZGuard::RunByKind(nextScope, false, [&] {
        Existing(Existing(dataSource)->DataSet)->Next();
        return true;
    });
}

bool QZDatabase::DSEOF()
{
    return QZGuard::RunByKind(eofScope, false,
                              [&] { return Existing(Existing(dataSource)->DataSet)->Eof(); });
}

int QZDatabase::DSRecordCount()
{
    return Existing(Existing(dataSource)->DataSet)->RecordCount();
}

short QZDatabase::DSGetShort(QAnyStringView fieldName)
{
    return VarToShort(FieldOf(dataSource, fieldName)->Value());
}

int QZDatabase::DSGetInteger(QAnyStringView fieldName)
{
    return VarToInt(FieldOf(dataSource, fieldName)->Value());
}

double QZDatabase::DSGetFloat(QAnyStringView fieldName)
{
    const QVariant &value = FieldOf(dataSource, fieldName)->Value();
    if (value.isNull())
        return 0;
    // A number's shortest text reads back as the same number: only other values need the parse.
    if (IsNumber(value))
        return VarToDouble(value);
    const QString text = VarToStr(value);
    // The server writes numbers with a "." whatever the user's locale.
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok)
        throw EConvertError("'" + text + "' is not a valid floating point value");
    return number;
}

double QZDatabase::DSGetDouble(QAnyStringView fieldName)
{
    return VarToDouble(FieldOf(dataSource, fieldName)->Value());
}

QString QZDatabase::DSGetString(QAnyStringView fieldName)
{
    return TextOrEmpty(FieldOf(dataSource, fieldName)->Value());
}

QString QZDatabase::DSGetWideString(QAnyStringView fieldName)
{
    return VarToStr(FieldOf(dataSource, fieldName)->Value());
}

QDateTime QZDatabase::DSGetDateTime(QAnyStringView fieldName)
{
    return VarToDateTime(FieldOf(dataSource, fieldName)->Value());
}

TField *QZDatabase::DSGetField(QAnyStringView fieldName)
{
    return FieldOf(dataSource, fieldName);
}

int QZDatabase::DSRecordCount_2()
{
    return Existing(Existing(dataSource_2)->DataSet)->RecordCount();
}

double QZDatabase::DSGetDouble_2(QAnyStringView fieldName)
{
    return VarToDouble(FieldOf(dataSource_2, fieldName)->Value());
}

QString QZDatabase::DSGetString_2(QAnyStringView fieldName)
{
    return TextOrEmpty(FieldOf(dataSource_2, fieldName)->Value());
}

void OpenReportConnection(TADOConnection &connection, const QString &databaseName)
{
    const QString connectionString = Existing(db)->GetMySqlConnectionString(databaseName, db->host);
    if (connectionString == "0")
        throw EOleException("No connection string for the database \"" + databaseName + "\".");
    if (connection.Connected() && connection.ConnectionString == connectionString)
        return;
    connection.Close();
    connection.ConnectionString = connectionString;
    connection.LoginPrompt = false;
    // Opened in the middle of the user's action, it waits for the server as a new connection in
    // place of a lost one does, and for each answer as long as the program's own connection.
    connection.ConnectionTimeout = TADOConnection::ShortConnectionTimeout;
    connection.CommandTimeout = Settings::DatabaseCommandTimeout();
    connection.Open();
}
