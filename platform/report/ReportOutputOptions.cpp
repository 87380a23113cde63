#include "platform/report/ReportOutputOptions.h"

#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

namespace
{
// The line edit's own margins beside its text, which its style does not count.
constexpr int textMargins = 2 * 2 + 1;

template <typename T>
T *Named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}
}

ReportOutputOptions::ReportOutputOptions(QWidget *parent) : QDialog(parent)
{
    setObjectName("ReportOutputOptions");
    setModal(true);

    Preview = Named(new QRadioButton("Preview"), "Preview");
    Printer = Named(new QRadioButton("Printer"), "Printer");
    PdfFile = Named(new QRadioButton("PDF file"), "PdfFile");
    PdfFileName = Named(new QLineEdit, "PdfFileName");
    Browse = Named(new QPushButton("..."), "Browse");
    OK = Named(new QPushButton("OK"), "OK");
    Cancel = Named(new QPushButton("Cancel"), "Cancel");
    Preview->setChecked(true);
    OK->setDefault(true);

    auto *group = new QGroupBox(" Report Destination ");
    auto *choices = new QVBoxLayout(group);
    choices->addWidget(Preview);
    choices->addWidget(Printer);
    choices->addWidget(PdfFile);
    auto *file = new QHBoxLayout;
    file->addWidget(PdfFileName);
    file->addWidget(Browse);
    choices->addLayout(file);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // The file name counts only for the PDF destination.
    const auto fileShown = [this] {
        PdfFileName->setEnabled(PdfFile->isChecked());
        Browse->setEnabled(PdfFile->isChecked());
    };
    fileShown();
    connect(PdfFile, &QRadioButton::toggled, this, fileShown);
    connect(Browse, &QPushButton::clicked, this, &ReportOutputOptions::ChooseFile);
    connect(OK, &QPushButton::clicked, this, &ReportOutputOptions::Accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

ReportOutputOptions::Destination ReportOutputOptions::Chosen() const
{
    if (PdfFile->isChecked())
        return Destination::PdfFile;
    return Printer->isChecked() ? Destination::Printer : Destination::Preview;
}

QString ReportOutputOptions::FileName() const
{
    return PdfFileName->text().trimmed();
}

void ReportOutputOptions::ProposeFile(const QString &reportTitle)
{
    PdfFileName->setText(QDir(Prompt::StartFolder(windowTitle())).filePath(reportTitle + ".pdf"));
    replaceAgreed.clear();
    // The proposed file shows with its whole path, and the title whole, as far as the screen allows.
    QStyleOptionFrame field;
    field.initFrom(PdfFileName);
    field.lineWidth = PdfFileName->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &field, PdfFileName);
    const QFontMetrics metrics = PdfFileName->fontMetrics();
    const QSize path(metrics.horizontalAdvance(PdfFileName->text()) + textMargins, metrics.height());
    WindowFit::StartSize(*this, QSize(),
                         {{PdfFileName, PdfFileName->style()->sizeFromContents(QStyle::CT_LineEdit, &field, path,
                                                                               PdfFileName)}});
}

void ReportOutputOptions::ChooseFile()
{
    // The chooser has asked before handing back a file that is there.
    const QString path = Prompt::SaveFile(windowTitle(), "PDF File (*.pdf)", FileName());
    if (path.isEmpty())
        return;
    PdfFileName->setText(path);
    replaceAgreed = path;
}

void ReportOutputOptions::Accept()
{
    if (Chosen() == Destination::PdfFile) {
        // A PDF without a file name asks for one; no choice keeps the window open.
        if (FileName().isEmpty())
            ChooseFile();
        if (FileName().isEmpty())
            return;
        // A typed or proposed name of a file that is there replaces it only when the user says so.
        if (FileName() != replaceAgreed && QFileInfo::exists(FileName())
            && Prompt::YesNo(Prompt::ReplaceQuestion(FileName()), windowTitle()) != Prompt::Answer::Yes)
            return;
    }
    accept();
}
