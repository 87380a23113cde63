#pragma once

#include "platform/errors/Exception.h"

#include <QString>
#include <QVariant>

class TADOConnection;

// What the tests of the data layer do on a connection of their own.

// The system's connection string to 127.0.0.1 at that port, with the settings' account.
QString ConnectionString(int port, const QString &database = "mysql");

// One row of one read, by field name.
QVariant ReadOne(TADOConnection &connection, const QString &sql, const QString &field);

int ConnectionId(TADOConnection &connection);

void Execute(TADOConnection &connection, const QString &sql);

// What the statement threw: its message, empty when it ran, and how it ended.
struct Failure
{
    QString message;
    EOleException::Ending ending = EOleException::Ending::Answered;
};

template <typename Statement>
Failure FailureWithEndingOf(Statement statement)
{
    try {
        statement();
    } catch (const EOleException &error) {
        return {error.Message, error.StatementEnding};
    }
    return {};
}

template <typename Statement>
QString FailureOf(Statement statement)
{
    return FailureWithEndingOf(statement).message;
}
