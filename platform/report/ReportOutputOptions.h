#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

// Where a report goes: preview, printer or a PDF file. Cancel prints nothing.
class ReportOutputOptions : public QDialog
{
    Q_OBJECT

public:
    enum class Destination { Preview, Printer, PdfFile };

    explicit ReportOutputOptions(QWidget *parent);

    Destination Chosen() const;
    QString FileName() const;

    QRadioButton *Preview, *Printer, *PdfFile;
    QLineEdit *PdfFileName;
    QPushButton *Browse, *OK, *Cancel;

private:
    void ChooseFile();
    void Accept();
};
