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
    : QObject(owner), outputOptions(new ReportOutputOptions(owner)), status(new QDialog(owner)),
      statusText(new QLabel), previewPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      preview(new QPrintPreviewDialog(previewPrinter.get(), owner))
{
    status->setObjectName("ReportStatus");
    statusText->setObjectName("StatusText");
    statusText->setMinimumWidth(240);
    auto *layout = new QVBoxLayout(status);
    layout->addWidget(statusText);

    preview->setObjectName("ReportPreview");
    connect(preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *printer) {
        // Nothing may leave a handler of the preview: the failure is raised once it has closed.
        try {
            PrintTo(*printer, StatusFormatFile);
        } catch (const std::exception &error) {
            previewFailure = QString::fromUtf8(error.what());
        }
    });
}

ReportEngine::~ReportEngine()
{
    // The preview dialog refers to its printer: it goes first.
    delete preview;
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
        previewPrinter->setPageOrientation(orientation);
        ShowPreview();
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

void ReportEngine::ShowPreview()
{
    preview->setWindowTitle(TitlePreview);
    auto *widget = preview->findChild<QPrintPreviewWidget *>();
    widget->setZoomMode(QPrintPreviewWidget::CustomZoom);
    widget->setZoomFactor(PreviewZoom / 100.0);
    previewFailure.clear();
    preview->exec();
    if (!previewFailure.isEmpty())
        throw Exception(previewFailure);
}

void ReportEngine::PrintTo(QPrinter &printer, const QString &statusFormat)
{
    if (!current)
        return;
    printer.setDocName(PrinterTitle);
    status->setWindowTitle(TitleStatus);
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
