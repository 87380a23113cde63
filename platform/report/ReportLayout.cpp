#include "platform/report/ReportLayout.h"

#include <QStringList>

QStringList ReportLayout::Fields() const
{
    QStringList aliases;
    for (const ReportSection &section : sections)
        for (const ReportField &field : section.fields)
            aliases << field.field;
    return aliases;
}
