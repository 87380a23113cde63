#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

// The records a report prints: values by field alias, each keeping its type (a NULL is a null
// value of its column's type). Taken from an open query or handed over in memory.
struct ReportRows
{
    QStringList fields;
    QList<QVariantList> records;    // one value per field, in the order of fields

    QVariant Value(int record, const QString &field) const;
};
