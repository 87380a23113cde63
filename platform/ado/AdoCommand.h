#pragma once

#include "platform/ado/AdoConnection.h"
#include "platform/ado/AdoParameters.h"
#include "platform/ado/SqlStatement.h"

#include <QPointer>
#include <QString>

// A statement that returns no rows (or whose rows are dropped).
class TADOCommand
{
public:
    explicit TADOCommand(TADOConnection *connection = nullptr);
    TADOCommand(const TADOCommand &) = delete;
    TADOCommand &operator=(const TADOCommand &) = delete;

    // Setting the text recreates Parameters from the names it holds.
    void SetCommandText(const QString &text);
    QString CommandText() const;

    // Throws EOleException (server's message, no connection, unbound or unfit parameter).
    void Execute();
    // Of the last Execute: the rows its statement matched (an UPDATE counts a row it left
    // as it was), and the id that an INSERT gave to a new row (0 when none).
    int RowsMatched() const;
    qlonglong LastInsertId() const;
    // Statements run synchronously on the owning thread, so nothing is ever left running
    // when this is called; kept for the callers' shape.
    void Cancel();

    QPointer<TADOConnection> Connection;    // cleared when the connection is deleted
    TParameters *const Parameters;

private:
    TParameters parameters;
    QString commandText;
    ParsedStatement parsed;
    int rowsMatched = 0;
    qlonglong lastInsertId = 0;
};
