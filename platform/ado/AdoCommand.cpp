/*
 * Parses the statement once when its text is set and rebuilds Parameters from its names; Execute
 * runs that parse with the bound values on Connection and keeps the counts.
 */
#include "platform/ado/AdoCommand.h"

TADOCommand::TADOCommand(TADOConnection *connection) : Connection(connection), Parameters(&parameters)
{
}

void TADOCommand::SetCommandText(const QString &text)
{
    commandText = text;
    parsed = ParsedStatement::Parse(text);
    parameters.Assign(parsed.names);
}

QString TADOCommand::CommandText() const
{
    return commandText;
}

void TADOCommand::Execute()
{
    // Cleared first, so an Execute that throws leaves 0 in both rather than the previous run's
    // counts.
    rowsMatched = 0;
    lastInsertId = 0;
    const QSqlQuery result = RunStatement(Connection, parsed, parameters, true);
    rowsMatched = result.numRowsAffected();
    lastInsertId = result.lastInsertId().toLongLong();
}

int TADOCommand::RowsMatched() const
{
    return rowsMatched;
}

qlonglong TADOCommand::LastInsertId() const
{
    return lastInsertId;
}

void TADOCommand::Cancel()
{
}
