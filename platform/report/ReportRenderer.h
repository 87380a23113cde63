#pragma once

#include "platform/report/ReportLayout.h"
#include "platform/report/ReportRows.h"

#include <QString>
#include <QVariant>

#include <memory>

class QTextDocument;

// Turns a layout and its records into a document: the title, then a table with a heading row
// (repeated on every page) or, per record, each section as label/value lines; "No records."
// when there is none. Page header and footer belong to the printing (ReportPages).
namespace ReportRenderer
{
std::unique_ptr<QTextDocument> Render(const ReportLayout &layout, const ReportRows &rows);

// A value as printed: empty for NULL, dates and time stamps in the layout's format.
QString Printed(const QVariant &value, const QString &dateFormat);
}
