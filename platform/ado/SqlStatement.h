#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>

class TADOConnection;
class TParameters;

// A statement split for binding: every ":name" outside quoted texts, quoted identifiers and
// comments is replaced by "?", and the names are listed in the order they stand.
struct ParsedStatement
{
    QString text;
    QStringList names;              // one entry per place, so a name may repeat

    static ParsedStatement Parse(const QString &sql);
};

// Runs a statement on a connection: without parameters as plain text, else prepared with the
// parameters bound by place. Throws EOleException with the server's message; a text value that
// latin1 cannot hold is refused before anything is sent.
QSqlQuery RunStatement(TADOConnection *connection, const ParsedStatement &statement,
                       TParameters &parameters, bool forwardOnly);

// True when every character of the text has a place in the server's latin1.
bool FitsLatin1(const QString &text);
