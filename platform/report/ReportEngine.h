#pragma once

#include <QObject>
#include <QPageLayout>
#include <QString>

class QDialog;
class QLabel;
class QPrinter;
class QTextDocument;
class QWidget;
class ReportOutputOptions;

// Takes a finished report to its destination: asks where ("Output Options") unless the PDF
// file is fixed, then shows the preview or prints to the printer or into the PDF file, with a
// status window that names each page as it is made.
class ReportEngine : public QObject
{
    Q_OBJECT

public:
    explicit ReportEngine(QWidget *window);

    QString TitleSetup;
    QString TitleStatus;
    QString TitlePreview;
    QString StatusFormatFile;       // "%p" stands for the page number
    QString StatusFormatPrinter;
    QString PrinterTitle;           // the print job's name
    int PreviewZoom = 100;          // percent
    int PrinterScaleX = 100;        // percent
    int PrinterScaleY = 100;

    // Every following report goes into this PDF file without asking; empty: ask again.
    void SetPdfInto(const QString &path);

    // False when the user cancelled the output options. Throws Exception when the output fails.
    bool Execute(QTextDocument &document, const QString &title,
                 QPageLayout::Orientation orientation = QPageLayout::Portrait);

    ReportOutputOptions *OutputOptions() const { return outputOptions; }
    QDialog *Status() const { return status; }

Q_SIGNALS:
    // One status line per page made ("Generating page 2").
    void StatusLine(const QString &line);

private:
    void PrintTo(QPrinter &printer, const QString &statusFormat);
    void ShowPreview(QPageLayout::Orientation orientation);

    QWidget *window;
    QString pdfInto;
    ReportOutputOptions *outputOptions;
    QDialog *status;
    QLabel *statusText;
    // The report being shown or printed, and its title.
    QTextDocument *current = nullptr;
    QString currentTitle;
    QString previewFailure;     // why the preview could not paint, for after it closes
};
