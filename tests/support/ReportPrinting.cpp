/*
 * Printed points the main form's report system at a fresh PDF path, runs the caller's launch,
 * checks the report chain was closed, and reads the PDF back as text. MissingInOrder then checks
 * that text for patterns in sequence.
 */
#include "tests/support/ReportPrinting.h"

#include "foundation/MainUnit.h"
#include "platform/ado/AdoConnection.h"
#include "platform/ado/AdoQuery.h"
#include "platform/report/ReportEngine.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

ReportPrinting::ReportPrinting(const TestEnvironment &environment_) : environment(environment_)
{
}

QString ReportPrinting::Printed(const std::function<void()> &launch)
{
    // runs is incremented before use, so one object's first launch writes report1.pdf and its next
    // report2.pdf; launches of one object never share a file.
    path = environment.Root() + "report" + QString::number(++runs) + ".pdf";
    MainForm->RvSystemDomusterra->SetPdfInto(path);
    launch();
    // Query and connection are closed after every launch, whatever happened.
    if (MainForm->ADOQuery1->Active() || MainForm->ADOConnection1->Connected())
        QTest::qFail("the report chain was left open", __FILE__, __LINE__);
    // An absent file means the launch printed nothing, which the caller sees as an empty string.
    return QFile::exists(path) ? PdfText(path) : QString();
}

QString MissingInOrder(const QString &text, const QStringList &patterns)
{
    qsizetype from = 0;
    for (const QString &pattern : patterns) {
        const qsizetype at = text.indexOf(QRegularExpression(pattern), from);
        if (at < 0)
            return pattern;
        // The next search starts one past where the match began, not past its end, so matches may
        // overlap: in "abc", "ab" matches at 0 and then "bc" is still found at 1.
        from = at + 1;
    }
    return QString();
}
