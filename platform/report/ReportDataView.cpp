/*
 * Copies the chosen columns of an open query into plain rows, walking it from its first record to
 * Eof.
 */
#include "platform/report/ReportDataView.h"

#include "platform/ado/AdoQuery.h"
#include "platform/errors/Exception.h"

ReportRows ReportDataView::Rows(const QStringList &fields) const
{
    if (!DataSet || !DataSet->Active())
        throw EOleException("Cannot perform this operation on a closed dataset");
    ReportRows rows;
    rows.fields = fields;
    QList<TField *> columns;
    for (const QString &field : fields)
        columns << DataSet->FieldByName(field);
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
        QVariantList record;
        for (const TField *column : columns)
            record << column->Value();
        rows.records << record;
    }
    return rows;
}
