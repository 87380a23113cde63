#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class TADOConnection;
class TADOQuery;

// The values bound to a statement's named parameters: {"p_id", 5} binds ":p_id".
using QZValues = QList<QPair<QString, QVariant>>;

class TField;

// The current row of a read, its fields by name with the data layer's casts. The names are the
// callers' literals: each is looked up once per read, not once per row.
class QZRow
{
public:
    explicit QZRow(TADOQuery &query);

    int Int(const char *field) const;      // NULL raises EVariantTypeCastError
    double Double(const char *field) const; // NULL raises EVariantTypeCastError
    bool IsNull(const char *field) const;
    QString Text(const char *field) const; // NULL reads as the empty text
    QDate Date(const char *field) const;   // NULL raises
    QByteArray Bytes(const char *field) const; // a blob; NULL reads as no bytes
    int Count() const;                     // the rows of the read

private:
    const QVariant &Value(const char *field) const;

    TADOQuery &query;
    mutable QList<QPair<const char *, TField *>> fields;
};

// What a write did: the rows its statement matched, and the id that an INSERT gave.
struct QZWritten
{
    int rowsMatched = 0;
    qlonglong insertId = 0;
};

// Statements with bound values on db's connection, each on a query or command of its own, so
// that a read never disturbs another that is still open. A statement may name another
// connection (a worker thread's own). Errors raise EOleException.
namespace QZSql
{
void ForEachRow(const QString &sql, const QZValues &values, const std::function<void(const QZRow &)> &take,
                TADOConnection *connection = nullptr);
QZWritten Execute(const QString &sql, const QZValues &values, TADOConnection *connection = nullptr);

// Every row made into a value by make.
template <typename T, typename Make>
QList<T> Rows(const QString &sql, const QZValues &values, Make &&make, TADOConnection *connection = nullptr)
{
    QList<T> rows;
    ForEachRow(
        sql, values,
        [&](const QZRow &row) {
            if (rows.isEmpty())
                rows.reserve(row.Count());
            rows.append(make(row));
        },
        connection);
    return rows;
}

// The first row made into a value; none when there is no row.
template <typename T, typename Make>
std::optional<T> FirstRow(const QString &sql, const QZValues &values, Make &&make,
                          TADOConnection *connection = nullptr)
{
    const QList<T> rows = Rows<T>(sql, values, std::forward<Make>(make), connection);
    return rows.isEmpty() ? std::nullopt : std::optional<T>(rows.first());
}

// The number that a "SELECT COUNT(*) AS num ..." reads; 0 when it reads no row.
int Count(const QString &sql, const QZValues &values);
}
