#include "platform/report/ReportEngine.h"

#include "platform/errors/Exception.h"
#include "platform/report/ReportOutputOptions.h"
#include "platform/report/ReportPages.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>

ReportEngine::ReportEngine(QWidget *owner)
    : QObject(owner), window(owner), outputOptions(new ReportOutputOptions(owner)), status(new QDialog(owner)),
      statusText(new QLabel)
{
    status->setObjectName("ReportStatus");
    statusText->setObjectName("StatusText");
    statusText->setMinimumWidth(240);
    auto *layout = new QVBoxLayout(status);
    layout->addWidget(statusText);
}

void ReportEngine::SetPdfInto(const QString &path)
{
    pdfInto = path;
}

bool ReportEngine::Execute(QTextDocument &document, const QString &title, QPageLayout::Orientation orientation)
{
    current = &document;
    currentTitle = title;
    const struct Reset {
        ReportEngine *engine;
        ~Reset() { engine->current = nullptr; }
    } reset{this};

    ReportOutputOptions::Destination destination = ReportOutputOptions::Destination::PdfFile;
    QString file = pdfInto;
    if (file.isEmpty()) {
        outputOptions->setWindowTitle(TitleSetup);
        outputOptions->ProposeFile(title);
        if (outputOptions->exec() != QDialog::Accepted)
            return false;
        destination = outputOptions->Chosen();
        file = outputOptions->FileName();
    }

    switch (destination) {
    case ReportOutputOptions::Destination::Preview:
        ShowPreview(orientation);
        break;
    case ReportOutputOptions::Destination::Printer: {
        if (QPrinterInfo::defaultPrinter().isNull())
            throw Exception("No printer is installed.");
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageOrientation(orientation);
        PrintTo(printer, StatusFormatPrinter);
        break;
    }
    case ReportOutputOptions::Destination::PdfFile: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(orientation);
        PrintTo(printer, StatusFormatFile);
        break;
    }
    }
    return true;
}

void ReportEngine::ShowPreview(QPageLayout::Orientation orientation)
{
    // A preview dialog asks for its pages at its first showing only: each report gets a dialog
    // and a printer of its own, so nothing of an earlier report or its page setup is shown.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(orientation);
    QPrintPreviewDialog preview(&printer, window);
    preview.setObjectName("ReportPreview");
    preview.setWindowTitle(TitlePreview);
    auto *widget = preview.findChild<QPrintPreviewWidget *>();
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, widget](QPrinter *pages) {
        // The preview has dropped its old pages before it asks for new ones (the user turned the
        // page, say): it must not paint while the status window is served.
        widget->setUpdatesEnabled(false);
        // Nothing may leave a handler of the preview: the failure is raised once it has closed.
        try {
            PrintTo(*pages, StatusFormatFile);
        } catch (const std::exception &error) {
            previewFailure = QString::fromUtf8(error.what());
        }
        widget->setUpdatesEnabled(true);
    });
    widget->setZoomMode(QPrintPreviewWidget::CustomZoom);
    widget->setZoomFactor(PreviewZoom / 100.0);
    previewFailure.clear();
    preview.exec();
    if (!previewFailure.isEmpty())
        throw Exception(previewFailure);
}

void ReportEngine::PrintTo(QPrinter &printer, const QString &statusFormat)
{
    if (!current)
        return;
    printer.setDocName(PrinterTitle);
    status->setWindowTitle(TitleStatus);
    // Until its first page is made, a report has no line of its own: the last report's line goes.
    statusText->clear();
    status->show();
    const struct Hide {
        QDialog *window;
        ~Hide() { window->hide(); }
    } hide{status};

    ReportPages::Print(*current, currentTitle, printer, PrinterScaleX, PrinterScaleY, [&](int page) {
        const QString line = QString(statusFormat).replace("%p", QString::number(page));
        statusText->setText(line);
        Q_EMIT StatusLine(line);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}
