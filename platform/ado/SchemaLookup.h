#pragma once

#include <QString>

class TADOQuery;

// Exact look-ups of names in information_schema, the names bound as values: neither the
// server's LIKE patterns nor its rules of letter case play a part. Each runs on the given
// query and leaves it closed; a failure raises EOleException.
namespace SchemaLookup
{
bool DatabaseExists(TADOQuery &query, const QString &database);
bool TableExists(TADOQuery &query, const QString &database, const QString &table);
}
