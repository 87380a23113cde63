#pragma once

#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>

// One printed field: the alias of the data view's column, the label printed with it and how
// its value prints.
struct ReportField
{
    enum class Kind {
        Text,
        Phone,  // a stored phone whose digits are all zero is no number: it prints empty
        Image   // the bytes of a picture, printed as the picture
    };

    QString field;
    QString label;
    Kind kind = Kind::Text;
};

// A group of fields under an optional caption. With a condition, a record prints the section
// only when its value of the condition's field is one of the listed values.
struct ReportSection
{
    QString caption;
    QList<ReportField> fields;
    QString whenField;
    QStringList whenValues;

    bool AppliesTo(const QVariant &whenValue) const;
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

    // Every field alias of the layout, in print order, then the conditions' fields not printed.
    QStringList Fields() const;
};
