/*
 * Runs statements with bound values through the data layer's queries and commands, and reads the
 * rows of a query through QZRow. Each call picks its connection with Connection, binds the named
 * values with Bind, then opens or executes. ForEachRow hands take one QZRow bound to the open
 * query for every record, so the row's field cache lasts across records. Count builds on FirstRow
 * from the header.
 */
#include "foundation/QZSqlUnit.h"

#include "foundation/QZDatabaseUnit.h"
#include "platform/ado/Ado.h"

namespace
{
// The given connection, else db's; throws when neither exists or the chosen one is not connected,
// so no statement starts on a closed connection.
TADOConnection *Connection(TADOConnection *given = nullptr)
{
    TADOConnection *connection = given ? given : db ? db->connection : nullptr;
    if (!connection || !connection->Connected())
        throw EOleException("Operation is not allowed when the object is closed.");
    return connection;
}

void Bind(TParameters &parameters, const QZValues &values)
{
    // A name given twice sets the same parameter again, so the later value wins.
    for (const auto &[name, value] : values)
        parameters.ParamByName(name)->Value = value;
}
}

QZRow::QZRow(TADOQuery &source) : query(source)
{
}

const QVariant &QZRow::Value(const char *field) const
{
    // Compares the pointers, not the text: the same literal is found in the cache, while an equal
    // text at another address is looked up and cached again.
    for (const auto &[name, known] : std::as_const(fields))
        if (name == field)
            return known->Value();
    // First use of this name in the read: looked up on the query once, and the field then serves
    // every later record.
    TField *found = query.FieldByName(QString::fromLatin1(field));
    fields.append({field, found});
    return found->Value();
}

int QZRow::Int(const char *field) const
{
    return VarToInt(Value(field));
}

double QZRow::Double(const char *field) const
{
    return VarToDouble(Value(field));
}

bool QZRow::IsNull(const char *field) const
{
    return Value(field).isNull();
}

QString QZRow::Text(const char *field) const
{
    const QVariant &value = Value(field);
    // Checked before VarToStr, so NULL gives a null QString.
    return value.isNull() ? QString() : VarToStr(value);
}

QDate QZRow::Date(const char *field) const
{
    return VarToDateTime(Value(field)).date();
}

QByteArray QZRow::Bytes(const char *field) const
{
    return Value(field).toByteArray();
}

int QZRow::Count() const
{
    return query.RecordCount();
}

namespace QZSql
{
void ForEachRow(const QString &sql, const QZValues &values, const std::function<void(const QZRow &)> &take,
                TADOConnection *connection)
{
    TADOQuery query(Connection(connection));
    query.SQL->SetText(sql);
    Bind(*query.Parameters, values);
    query.Open();
    // One row for the whole read: it refers to the query, so each call of take sees the record the
    // cursor stands on.
    const QZRow row(query);
    for (query.First(); !query.Eof(); query.Next())
        take(row);
}

QZWritten Execute(const QString &sql, const QZValues &values, TADOConnection *connection)
{
    TADOCommand command(Connection(connection));
    command.SetCommandText(sql);
    Bind(*command.Parameters, values);
    command.Execute();
    return {command.RowsMatched(), command.LastInsertId()};
}

int Count(const QString &sql, const QZValues &values)
{
    // FirstRow reads every row though only the first is kept; with no row, value_or gives 0.
    return FirstRow<int>(sql, values, [](const QZRow &row) { return row.Int("num"); }).value_or(0);
}
}
