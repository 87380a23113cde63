#include "platform/errors/Exception.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportOutputOptions.h"
#include "platform/report/ReportProjectFile.h"
#include "platform/report/ReportRenderer.h"
#include "tests/support/DialogScript.h"
#include "tests/support/PdfText.h"
#include "tests/support/ScriptedPrompt.h"

#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

// The report layer on its own: layouts of a project file, records handed over in memory,
// the engine's destinations and the text of the PDF it writes.
class ReportLayerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void tableAndBlockPrintTitlesHeadingsAndValues_data();
    void tableAndBlockPrintTitlesHeadingsAndValues();
    void pagesAreNumberedAndReported_data();
    void pagesAreNumberedAndReported();
    void noRecordsPrintTheTitleAndNoRecords();
    void printedValues_data();
    void printedValues();
    void projectFileRefusals_data();
    void projectFileRefusals();
    void outputOptionsWritesTheChosenPdf();
    void pdfWithoutFileNameAsksForOne();
    void cancelWritesNoFile();
    void printerWithoutPrinterFails();
    void previewShowsAtItsZoom();
    void pagesTakeTheLayoutsOrientation_data();
    void pagesTakeTheLayoutsOrientation();

private:
    // A project file of the test's own, with the two layouts below.
    QString WriteProject(const QByteArray &json);
    QString PdfOf(const ReportLayout &layout, const ReportRows &rows);
    ReportLayout Layout(const QString &name);

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QMainWindow> window;
    ReportEngine *engine = nullptr;
    int files = 0;
};

namespace
{
const QByteArray project = R"({"reports": [
  {"name": "People", "title": "People List", "style": "table",
   "sections": [{"fields": [["name", "Full Name"], ["born", "Born"]]}]},
  {"name": "Person", "title": "Person Card", "style": "block", "dateFormat": "dd MMMM yyyy",
   "sections": [{"fields": [["name", "Full Name"]]},
                {"caption": "Origin", "fields": [["born", "Born"], ["town", "Town"]]}]}]})";

ReportRows People(int count)
{
    ReportRows rows;
    rows.fields = {"name", "born", "town"};
    for (int i = 0; i < count; ++i)
        rows.records << QVariantList{"Person " + QString::number(i + 1), QDate(1980, 3, 15).addDays(i), "Town"};
    return rows;
}
}

void ReportLayerTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    window = std::make_unique<QMainWindow>();
    engine = new ReportEngine(window.get());
    engine->TitleSetup = "Output Options";
    engine->TitlePreview = "Report Preview";
    engine->TitleStatus = "Report Status";
    engine->StatusFormatFile = "Generating page %p";
    engine->PrinterTitle = "Printed Report";
}

void ReportLayerTest::cleanup()
{
    window.reset();
    dir.reset();
}

QString ReportLayerTest::WriteProject(const QByteArray &json)
{
    const QString path = dir->filePath("project" + QString::number(++files) + ".rav");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(json);
    return path;
}

ReportLayout ReportLayerTest::Layout(const QString &name)
{
    return ReportProjectFile::Load(WriteProject(project)).Layout(name);
}

QString ReportLayerTest::PdfOf(const ReportLayout &layout, const ReportRows &rows)
{
    const QString path = dir->filePath("out" + QString::number(++files) + ".pdf");
    engine->SetPdfInto(path);
    const auto document = ReportRenderer::Render(layout, rows);
    if (!engine->Execute(*document, layout.title))
        return QString();
    return PdfText(path);
}

void ReportLayerTest::tableAndBlockPrintTitlesHeadingsAndValues_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("lines");
    // A table row keeps its values on one line; a block puts each label beside its value.
    QTest::newRow("table") << "People"
                           << QStringList{"People List", "Full Name +Born", "Person 1 +1980-03-15",
                                          "Person 2 +1980-03-16"};
    QTest::newRow("block") << "Person"
                           << QStringList{"Person Card", "Full Name +Person 1", "Origin", "Born +15 March 1980",
                                          "Town +Town", "Full Name +Person 2", "Born +16 March 1980"};
}

void ReportLayerTest::tableAndBlockPrintTitlesHeadingsAndValues()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, lines);
    const QString text = PdfOf(Layout(layout), People(2));
    for (const QString &line : lines)
        QVERIFY2(text.contains(QRegularExpression(line)), qPrintable(line + " not in:\n" + text));
    QVERIFY(text.contains("Page 1 of 1"));
    QVERIFY(!text.contains("No records."));
}

void ReportLayerTest::pagesAreNumberedAndReported_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QStringList>("pages");
    // Seventy table rows fill one A4 page and part of a second at full size, half of one at half size.
    QTest::newRow("full size") << 100 << QStringList{"Page 1 of 2", "Page 2 of 2"};
    QTest::newRow("half size") << 50 << QStringList{"Page 1 of 1"};
}

void ReportLayerTest::pagesAreNumberedAndReported()
{
    QFETCH(int, scale);
    QFETCH(QStringList, pages);
    engine->PrinterScaleX = engine->PrinterScaleY = scale;
    QStringList status;
    connect(engine, &ReportEngine::StatusLine, this, [&](const QString &line) {
        if (engine->Status()->isVisible() && engine->Status()->windowTitle() == "Report Status")
            status << line;
    });
    const QString text = PdfOf(Layout("People"), People(70));
    for (const QString &page : pages)
        QVERIFY2(text.contains(page), qPrintable(text));
    QVERIFY(!text.contains("of " + QString::number(pages.size() + 1)));
    QVERIFY(text.contains("Person 70"));
    // The heading row starts every page.
    QCOMPARE(text.count(QRegularExpression("Full Name +Born")), pages.size());
    QStringList lines;
    for (int page = 1; page <= pages.size(); ++page)
        lines << "Generating page " + QString::number(page);
    QCOMPARE(status, lines);
    QVERIFY(!engine->Status()->isVisible());
}

void ReportLayerTest::noRecordsPrintTheTitleAndNoRecords()
{
    for (const QString name : {"People", "Person"}) {
        const QString text = PdfOf(Layout(name), People(0));
        QVERIFY(text.contains(name == "People" ? "People List" : "Person Card"));
        QVERIFY(text.contains("No records."));
        QVERIFY(!text.contains("Full Name"));
        QVERIFY(text.contains("Page 1 of 1"));
    }
}

void ReportLayerTest::printedValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("printed");
    QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << "" << "";
    QTest::newRow("null date") << QVariant(QMetaType::fromType<QDateTime>()) << "dd MMMM yyyy" << "";
    QTest::newRow("date") << QVariant(QDate(2007, 1, 5)) << "dd MMMM yyyy" << "05 January 2007";
    QTest::newRow("time stamp, date only")
        << QVariant(QDateTime(QDate(2007, 9, 13), QTime(8, 52, 51))) << "dd MMMM yyyy" << "13 September 2007";
    QTest::newRow("time stamp, no format")
        << QVariant(QDateTime(QDate(2007, 9, 13), QTime(8, 52, 51))) << "" << "2007-09-13 08:52:51";
    QTest::newRow("number") << QVariant(42) << "dd MMMM yyyy" << "42";
    QTest::newRow("text kept") << QVariant("O'Brien <b>&amp;") << "" << "O'Brien <b>&amp;";
}

void ReportLayerTest::printedValues()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, printed);
    QCOMPARE(ReportRenderer::Printed(value, format), printed);
}

void ReportLayerTest::projectFileRefusals_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << QByteArray() << "People" << "does not exist.";
    QTest::newRow("not json") << QByteArray("{reports") << "People" << "is not valid: ";
    QTest::newRow("no reports") << QByteArray("{}") << "People" << "is not valid: \"reports\" is not a list.";
    QTest::newRow("unknown style") << QByteArray(R"({"reports": [{"name": "A", "title": "A", "style": "x",
                                                    "sections": []}]})")
                                   << "A" << "has the unknown style \"x\"";
    QTest::newRow("table of two sections")
        << QByteArray(R"({"reports": [{"name": "A", "title": "A", "style": "table",
                          "sections": [{"fields": []}, {"fields": []}]}]})")
        << "A" << "needs exactly one section";
    QTest::newRow("field not a pair")
        << QByteArray(R"({"reports": [{"name": "A", "title": "A", "style": "block",
                          "sections": [{"fields": [["a"]]}]}]})")
        << "A" << "a field is not a pair";
    QTest::newRow("unknown orientation")
        << QByteArray(R"({"reports": [{"name": "A", "title": "A", "style": "table", "orientation": "upright",
                          "sections": [{"fields": []}]}]})")
        << "A" << "has the unknown orientation \"upright\"";
    QTest::newRow("no report of that name") << project << "Nobody" << "has no report \"Nobody\".";
}

void ReportLayerTest::projectFileRefusals()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, report);
    QFETCH(QString, reason);
    const QString path = json.isNull() ? dir->filePath("missing.rav") : WriteProject(json);
    try {
        ReportProjectFile::Load(path).Layout(report);
        QFAIL("the project file was accepted");
    } catch (const Exception &error) {
        QVERIFY2(error.Message.contains(path) && error.Message.contains(reason), qPrintable(error.Message));
    }
}

void ReportLayerTest::outputOptionsWritesTheChosenPdf()
{
    const QString path = dir->filePath("chosen.pdf");
    ReportOutputOptions *options = engine->OutputOptions();
    DialogScript script(options, [options] { options->Cancel->click(); });
    script.Then([&] {
        QCOMPARE(options->windowTitle(), QString("Output Options"));
        QVERIFY(options->Preview->isChecked());
        QVERIFY(!options->PdfFileName->isEnabled());
        options->PdfFile->click();
        options->PdfFileName->setText(path);
        options->OK->click();
    });
    const auto document = ReportRenderer::Render(Layout("People"), People(1));
    QVERIFY(engine->Execute(*document, "People List"));
    QCOMPARE(script.Shows(), 1);
    QVERIFY(PdfText(path).contains("Person 1"));
    QCOMPARE(PdfTitle(path), QString("Printed Report"));
}

void ReportLayerTest::pdfWithoutFileNameAsksForOne()
{
    const QString path = dir->filePath("picked.pdf");
    ScriptedPrompt prompt;
    prompt.Pick({});
    prompt.Pick({path});
    ReportOutputOptions *options = engine->OutputOptions();
    DialogScript script(options, [options] { options->Cancel->click(); });
    script.Then([&] {
        options->PdfFile->click();
        options->OK->click();
        // No file picked: the window stays.
        QVERIFY(options->isVisible());
        options->OK->click();
    });
    const auto document = ReportRenderer::Render(Layout("People"), People(1));
    QVERIFY(engine->Execute(*document, "People List"));
    QCOMPARE(prompt.requests.size(), 2);
    QCOMPARE(prompt.requests.first().kind, Prompt::Kind::SaveFile);
    QCOMPARE(options->PdfFileName->text(), path);
    QVERIFY(PdfText(path).contains("Person 1"));
}

void ReportLayerTest::cancelWritesNoFile()
{
    const QString path = dir->filePath("cancelled.pdf");
    ReportOutputOptions *options = engine->OutputOptions();
    DialogScript script(options, [options] { options->Cancel->click(); });
    script.Then([&] {
        options->PdfFile->click();
        options->PdfFileName->setText(path);
        options->Cancel->click();
    });
    QStringList status;
    connect(engine, &ReportEngine::StatusLine, this, [&](const QString &line) { status << line; });
    const auto document = ReportRenderer::Render(Layout("People"), People(1));
    QVERIFY(!engine->Execute(*document, "People List"));
    QVERIFY(!QFile::exists(path));
    QVERIFY(status.isEmpty());
}

void ReportLayerTest::printerWithoutPrinterFails()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a printer");
    ReportOutputOptions *options = engine->OutputOptions();
    DialogScript script(options, [options] { options->Cancel->click(); });
    script.Then([options] {
        options->Printer->click();
        options->OK->click();
    });
    const auto document = ReportRenderer::Render(Layout("People"), People(1));
    QVERIFY_THROWS_EXCEPTION(Exception, engine->Execute(*document, "People List"));
    QCOMPARE(script.Shows(), 1);
}

void ReportLayerTest::previewShowsAtItsZoom()
{
    QPrintPreviewDialog *preview = engine->Preview();
    ReportOutputOptions *options = engine->OutputOptions();
    DialogScript chooser(options, [options] { options->Cancel->click(); });
    chooser.Then([options] { options->OK->click(); });   // Preview is the first choice
    QString title;
    qreal zoom = 0;
    int pages = 0;
    DialogScript shown(preview, [preview] { preview->reject(); });
    shown.Then([&] {
        title = preview->windowTitle();
        const auto *widget = preview->findChild<QPrintPreviewWidget *>();
        zoom = widget->zoomFactor();
        pages = widget->pageCount();
        preview->reject();
    });
    const auto document = ReportRenderer::Render(Layout("People"), People(70));
    QVERIFY(engine->Execute(*document, "People List"));
    QCOMPARE(shown.Shows(), 1);
    QCOMPARE(title, QString("Report Preview"));
    QCOMPARE(zoom, 1.0);
    QCOMPARE(pages, 2);
}

void ReportLayerTest::pagesTakeTheLayoutsOrientation_data()
{
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<bool>("wide");
    QTest::newRow("not given") << "" << false;
    QTest::newRow("portrait") << R"("orientation": "portrait", )" << false;
    QTest::newRow("landscape") << R"("orientation": "landscape", )" << true;
}

void ReportLayerTest::pagesTakeTheLayoutsOrientation()
{
    QFETCH(QString, orientation);
    QFETCH(bool, wide);
    const QString json = R"({"reports": [{"name": "Wide", "title": "Wide", "style": "table", )" + orientation
                         + R"("sections": [{"fields": [["name", "Full Name"]]}]}]})";
    const ReportLayout layout = ReportProjectFile::Load(WriteProject(json.toUtf8())).Layout("Wide");
    const QString path = dir->filePath("wide" + QString::number(++files) + ".pdf");
    engine->SetPdfInto(path);
    const auto document = ReportRenderer::Render(layout, People(1));
    QVERIFY(engine->Execute(*document, layout.title, layout.orientation));
    const QSizeF page = PdfPageSize(path);
    QVERIFY2(!page.isEmpty(), qPrintable(path));
    QCOMPARE(page.width() > page.height(), wide);
    QVERIFY(PdfText(path).contains("Person 1"));
}

QTEST_MAIN(ReportLayerTest)
#include "ReportLayerTest.moc"
