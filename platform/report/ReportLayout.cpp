/*
 * Decides whether a section prints for a record and gathers the aliases a layout reads from the
 * data view.
 */
#include "platform/report/ReportLayout.h"

bool ReportSection::AppliesTo(const QVariant &whenValue) const
{
    // Values compare as text, so a stored 1 matches the listed "1".
    return whenField.isEmpty() || whenValues.contains(whenValue.toString());
}

QStringList ReportLayout::Fields() const
{
    QStringList aliases;
    for (const ReportSection &section : sections)
        for (const ReportField &field : section.fields)
            aliases << field.field;
    for (const ReportSection &section : sections)
        if (!section.whenField.isEmpty() && !aliases.contains(section.whenField))
            aliases << section.whenField;
    return aliases;
}
