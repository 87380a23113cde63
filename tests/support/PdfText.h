#pragma once

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

// The text of a PDF file as pdftotext reads it, page by page in layout order (a table row stays
// on one line), ligatures as their letters; empty when the file cannot be read. Fails the test when pdftotext cannot run.
QString PdfText(const QString &path);

// The text of a PDF file in the order it was drawn, every run of white space one blank: a table
// cell's text stays together even where the cell wraps it.
QString PdfDrawnText(const QString &path);

// The document title that the PDF's information holds, as pdfinfo reads it.
QString PdfTitle(const QString &path);

// The number of pages, as pdfinfo reads it; 0 when it cannot be read.
int PdfPages(const QString &path);

// The size of the PDF's first page in points, as pdfinfo reads it; empty when it cannot be read.
QSizeF PdfPageSize(const QString &path);

// The pages of a PDF file as pdftoppm draws them, in grey at dpi dots to the inch; empty when
// the file cannot be read. Fails the test when pdftoppm cannot run.
QList<QImage> PdfPageImages(const QString &path, int dpi);
