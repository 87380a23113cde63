#pragma once

#include <QList>
#include <QPageLayout>
#include <QString>

// One printed field: the alias of the data view's column and the label printed with it.
struct ReportField
{
    QString field;
    QString label;
};

// A group of fields under an optional caption.
struct ReportSection
{
    QString caption;
    QList<ReportField> fields;
};

// A named layout of a project file. A table prints one row per record with the fields of its
// one section as columns; a block prints, per record, every section as label/value lines.
struct ReportLayout
{
    enum class Style { Table, Block };

    QString name;
    QString title;
    Style style = Style::Table;
    QString dateFormat;     // dates and time stamps; empty: the ISO form
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<ReportSection> sections;

    // Every field alias of the layout, in print order.
    QStringList Fields() const;
};
