#include "foundation/QZSqlUnit.h"

#include "foundation/QZDatabaseUnit.h"
#include "platform/ado/Ado.h"

namespace
{
TADOConnection *Connection()
{
    if (!db || !db->connection || !db->connection->Connected())
        throw EOleException("Operation is not allowed when the object is closed.");
    return db->connection;
}

void Bind(TParameters &parameters, const QZValues &values)
{
    for (const auto &[name, value] : values)
        parameters.ParamByName(name)->Value = value;
}
}

QZRow::QZRow(TADOQuery &source) : query(source)
{
}

int QZRow::Int(const QString &field) const
{
    return VarToInt(query.FieldByName(field)->Value());
}

QString QZRow::Text(const QString &field) const
{
    const QVariant value = query.FieldByName(field)->Value();
    return value.isNull() ? QString() : VarToStr(value);
}

QDate QZRow::Date(const QString &field) const
{
    return VarToDateTime(query.FieldByName(field)->Value()).date();
}

namespace QZSql
{
void ForEachRow(const QString &sql, const QZValues &values, const std::function<void(const QZRow &)> &take)
{
    TADOQuery query(Connection());
    query.SQL->SetText(sql);
    Bind(*query.Parameters, values);
    query.Open();
    const QZRow row(query);
    for (query.First(); !query.Eof(); query.Next())
        take(row);
}

QZWritten Execute(const QString &sql, const QZValues &values)
{
    TADOCommand command(Connection());
    command.SetCommandText(sql);
    Bind(*command.Parameters, values);
    command.Execute();
    return {command.RowsMatched(), command.LastInsertId()};
}
}
