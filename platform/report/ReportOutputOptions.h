#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

// Where a report goes: preview, printer or a PDF file. Cancel prints nothing; a file that is
// there is replaced only when the user agrees.
class ReportOutputOptions : public QDialog
{
    Q_OBJECT

public:
    enum class Destination { Preview, Printer, PdfFile };

    explicit ReportOutputOptions(QWidget *parent);

    Destination Chosen() const;
    QString FileName() const;
    // Proposes a PDF file named after the report, in the folder last chosen here during this
    // run, else in the home folder.
    void ProposeFile(const QString &reportTitle);

    QRadioButton *Preview, *Printer, *PdfFile;
    QLineEdit *PdfFileName;
    QPushButton *Browse, *OK, *Cancel;

private:
    void ChooseFile();
    QString replaceAgreed;  // the file the chooser was told to replace
    void Accept();
};
