/*
 * Looks a record's value up by field alias, refusing an alias the rows do not carry.
 */
#include "platform/report/ReportRows.h"

#include "platform/errors/Exception.h"

QVariant ReportRows::Value(int record, const QString &field) const
{
    const qsizetype column = fields.indexOf(field);
    if (column < 0)
        throw Exception("The report has no field \"" + field + "\".");
    return records.at(record).at(column);
}
