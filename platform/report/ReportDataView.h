#pragma once

#include "platform/report/ReportRows.h"

class TADOQuery;

// The data view every report of a project reads: the records of an open query.
class ReportDataView
{
public:
    TADOQuery *DataSet = nullptr;

    // The given fields of every row, from the first. Throws EOleException for a closed data
    // set or a field it does not have.
    ReportRows Rows(const QStringList &fields) const;
};
