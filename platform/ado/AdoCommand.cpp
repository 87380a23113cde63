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
    RunStatement(Connection, parsed, parameters, true);
}

void TADOCommand::Cancel()
{
}
