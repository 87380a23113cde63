#include "platform/report/ReportOutputOptions.h"

#include "platform/prompt/Prompt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{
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

void ReportOutputOptions::ChooseFile()
{
    const QString path = Prompt::SaveFile(windowTitle(), "PDF File (*.pdf)", FileName());
    if (!path.isEmpty())
        PdfFileName->setText(path);
}

void ReportOutputOptions::Accept()
{
    // A PDF without a file name asks for one; no choice keeps the window open.
    if (Chosen() == Destination::PdfFile && FileName().isEmpty())
        ChooseFile();
    if (Chosen() == Destination::PdfFile && FileName().isEmpty())
        return;
    accept();
}
