#pragma once

#include <QString>
#include <QTextFormat>

#include <functional>

class QPrinter;
class QTextDocument;

// The one printing route of preview, printer and PDF: lays the document out on the printer's
// page at the given scale (percent of each direction) and paints page after page under a page
// header (the title) and above the footer "Page n of m". pageDone gets each page's number as
// it is finished. Throws Exception when the printer cannot be painted on.
namespace ReportPages
{
// Marks the block that separates one record of a block report from the next, with a rule: a
// record that fits on a page is moved whole, with the rule below it, to the next page rather
// than split at its foot.
constexpr int recordSeparator = QTextFormat::UserProperty + 1;

void Print(QTextDocument &document, const QString &title, QPrinter &printer, int scaleX, int scaleY,
           const std::function<void(int)> &pageDone);
}
