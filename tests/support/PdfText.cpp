#include "tests/support/PdfText.h"

#include <QProcess>
#include <QtTest>

QString PdfText(const QString &path)
{
    QProcess process;
    process.start("pdftotext", {"-layout", "-enc", "UTF-8", path, "-"});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        QTest::qFail(qPrintable("pdftotext did not run on " + path + ": " + process.errorString()), __FILE__,
                     __LINE__);
        return QString();
    }
    // The fonts' ligatures ("ﬃ") read back as their letters.
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}
