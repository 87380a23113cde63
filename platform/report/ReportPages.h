#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QTextDocument;

// The one printing route of preview, printer and PDF: lays the document out on the printer's
// page at the given scale (percent of each direction) and paints page after page under a page
// header (the title) and above the footer "Page n of m". pageDone gets each page's number as
// it is finished. Throws Exception when the printer cannot be painted on.
namespace ReportPages
{
void Print(QTextDocument &document, const QString &title, QPrinter &printer, int scaleX, int scaleY,
           const std::function<void(int)> &pageDone);
}
