/*
 * Checks whether a database or table exists by binding the name as a parameter in an
 * information_schema query and comparing each row's text with the name exactly. Both look-ups
 * share one helper that runs on the caller's query and closes it before and after.
 */
#include "platform/ado/SchemaLookup.h"

#include "platform/ado/AdoQuery.h"
#include "platform/ado/Variants.h"

#include <QList>
#include <QPair>

namespace
{
// The server may compare names without regard to letter case; the answer counts only a row
// that holds the value exactly.
bool AnyRowHolds(TADOQuery &query, const QString &statement, const QList<QPair<QString, QString>> &parameters,
                 const QString &field, const QString &value)
{
    query.Close();
    query.SQL->Clear();
    query.SQL->Add(statement);
    // Each name must match a :name place in the statement; Open throws when a place has no value.
    for (const auto &[name, bound] : parameters)
        query.Parameters->ParamByName(name)->Value = bound;
    query.Open();
    bool found = false;
    // The loop stops at the first exact match: looking for 'Shop' when the server returns only
    // 'shop' gives false.
    for (query.First(); !found && !query.Eof(); query.Next())
        found = VarToStr(query.FieldByName(field)->Value()) == value;
    query.Close();
    return found;
}
}

namespace SchemaLookup
{
bool DatabaseExists(TADOQuery &query, const QString &database)
{
    return AnyRowHolds(query, "SELECT `SCHEMA_NAME` FROM `information_schema`.`SCHEMATA` WHERE `SCHEMA_NAME`=:p_database",
                       {{"p_database", database}}, "SCHEMA_NAME", database);
}

bool TableExists(TADOQuery &query, const QString &database, const QString &table)
{
    return AnyRowHolds(query,
                       "SELECT `TABLE_NAME` FROM `information_schema`.`TABLES` "
                       "WHERE `TABLE_SCHEMA`=:p_database AND `TABLE_NAME`=:p_table",
                       {{"p_database", database}, {"p_table", table}}, "TABLE_NAME", table);
}
}
