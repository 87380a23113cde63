/*
 * Helpers for data-layer tests on a connection of their own: a connection string from the
 * settings' account, a read of one field of one row, the server's id for the session, and a
 * statement run for no result set.
 */
#include "tests/support/AdoCalls.h"

#include "platform/ado/Ado.h"
#include "platform/settings/Settings.h"

QString ConnectionString(int port, const QString &database)
{
    return "DRIVER={MySQL ODBC 3.51 Driver};SERVER=127.0.0.1;DATABASE=" + database + ";USER=" + Settings::DatabaseUser()
           + ";PASSWORD=" + Settings::DatabasePassword() + ";PORT=" + QString::number(port) + ";OPTION=8;";
}

QVariant ReadOne(TADOConnection &connection, const QString &sql, const QString &field)
{
    TADOQuery query(&connection);
    query.SQL->Add(sql);
    query.Open();
    // Only the current record's field is read, which is the first row once the query is open.
    return query.FieldByName(field)->Value();
}

int ConnectionId(TADOConnection &connection)
{
    return VarToInt(ReadOne(connection, "SELECT CONNECTION_ID() AS id", "id"));
}

void Execute(TADOConnection &connection, const QString &sql)
{
    TADOCommand command(&connection);
    command.SetCommandText(sql);
    command.Execute();
}
