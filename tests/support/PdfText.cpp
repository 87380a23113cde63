/*
 * Reads PDFs through the pdftotext, pdfinfo and pdftoppm tools, each run by Output, and parses
 * what they print: layout or drawn text, the title, page count, page size and greyscale page
 * images.
 */
#include "tests/support/PdfText.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
// A tool that does not finish within 60 s, or crashes, records a test failure and yields empty
// text, so callers then give an empty string, 0 pages or an invalid size.
QString Output(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        QTest::qFail(qPrintable(program + " did not run: " + process.errorString()), __FILE__, __LINE__);
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}
}

QString PdfText(const QString &path)
{
    // The fonts' ligatures ("ﬃ") read back as their letters.
    return Output("pdftotext", {"-layout", "-enc", "UTF-8", path, "-"}).normalized(QString::NormalizationForm_KC);
}

QString PdfDrawnText(const QString &path)
{
    // Raw mode gives text in the order it is drawn; simplified joins it into one line with single
    // spaces, for checks that ignore layout.
    return Output("pdftotext", {"-raw", "-enc", "UTF-8", path, "-"}).normalized(QString::NormalizationForm_KC).simplified();
}

QString PdfTitle(const QString &path)
{
    const QRegularExpression title("^Title: +(.*)$", QRegularExpression::MultilineOption);
    return title.match(Output("pdfinfo", {"-enc", "UTF-8", path})).captured(1);
}

int PdfPages(const QString &path)
{
    const QRegularExpression pages("^Pages: +([0-9]+)$", QRegularExpression::MultilineOption);
    // Without a Pages line the capture is empty and toInt gives 0.
    return pages.match(Output("pdfinfo", {path})).captured(1).toInt();
}

QSizeF PdfPageSize(const QString &path)
{
    const QRegularExpression size("^Page size: +([0-9.]+) x ([0-9.]+) pts", QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = size.match(Output("pdfinfo", {path}));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

QList<QImage> PdfPageImages(const QString &path, int dpi)
{
    // The images are loaded into memory before the temporary folder is removed at return.
    const QTemporaryDir folder;
    Output("pdftoppm", {"-r", QString::number(dpi), "-gray", "-png", path, folder.filePath("page")});
    // Numbered from 1, padded to the digits of the last page: the names sort as the pages.
    QList<QImage> pages;
    for (const QString &name : QDir(folder.path()).entryList({"page-*.png"}, QDir::Files, QDir::Name))
        pages << QImage(folder.filePath(name));
    return pages;
}
