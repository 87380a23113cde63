/*
 * Exercises the report layer apart from any program data. Layouts are loaded from a project file
 * written into a temporary folder, and records are built in memory. ReportRenderer renders them
 * into a document, and ReportEngine sends it to a PDF, a preview or a printer. Most tests name the
 * PDF directly with SetPdfInto and read its text back through PdfText. Others drive the output
 * options and preview windows through DialogScript and answer file choosers with ScriptedPrompt.
 * init gives each test a fresh folder with HOME in it and an engine under a new main window;
 * cleanup releases them in the reverse order.
 */
#include "platform/errors/Exception.h"
#include "platform/forms/WindowFit.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportOutputOptions.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportProjectFile.h"
#include "platform/report/ReportRenderer.h"
#include "tests/support/DialogScript.h"
#include "tests/support/PageRows.h"
#include "tests/support/PdfText.h"
#include "tests/support/PreviewPages.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompt.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>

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
    void statusStartsWithoutTheLastReportsLine();
    void aBlockRecordIsNeverSplitAcrossPages();
    void everyPageIsDrawnAsTheFirst_data();
    void everyPageIsDrawnAsTheFirst();
    void aDocumentPrintedAgainIsPagedAsANewOne();
    void aRecordLongerThanAPageMovesNoOtherOne();
    void noRecordsPrintTheTitleAndNoRecords();
    void printedValues_data();
    void printedValues();
    void fieldKindsAndConditionsPrint_data();
    void fieldKindsAndConditionsPrint();
    void projectFileRefusals_data();
    void projectFileRefusals();
    void outputOptionsWritesTheChosenPdf();
    void outputOptionsShowTheirTitleAndPathWhole();
    void pdfWithoutFileNameAsksForOne();
    void eachReportProposesAFileOfItsOwn();
    void anExistingPdfIsReplacedOnlyWhenAgreed_data();
    void anExistingPdfIsReplacedOnlyWhenAgreed();
    void cancelWritesNoFile();
    void printerWithoutPrinterFails();
    void previewShowsAtItsZoom();
    void eachPreviewShowsTheReportJustRun();
    void previewTurnedByTheUserShowsItsReportAgain();
    void pagesTakeTheLayoutsOrientation_data();
    void pagesTakeTheLayoutsOrientation();

private:
    // A project file of the test's own, with the two layouts below.
    QString WriteProject(const QByteArray &json);
    // Writes the layout's rendering of rows into a new PDF and returns that PDF's text, or an
    // empty string when Execute reports failure.
    QString PdfOf(const ReportLayout &layout, const ReportRows &rows);
    ReportLayout Layout(const QString &name);

    // The temporary folder of one test: projects, PDFs and the home folder all lie in it.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ScopedEnv> home;   // the test's folder: nothing lands in the real home
    std::unique_ptr<QMainWindow> window;
    // Created in init with window as its parent; cleanup resets only window, never this pointer.
    ReportEngine *engine = nullptr;
    // One counter for every file name a test makes, projects and PDFs alike, so no file is written
    // twice in one test.
    int files = 0;
};

namespace
{
// Two layouts over the same fields. "People" is a one-section table. "Person" is a block of two
// sections, the second captioned "Origin", with dates printed through its dateFormat.
const QByteArray project = R"({"reports": [
  {"name": "People", "title": "People List", "style": "table",
   "sections": [{"fields": [["name", "Full Name"], ["born", "Born"]]}]},
  {"name": "Person", "title": "Person Card", "style": "block", "dateFormat": "dd MMMM yyyy",
   "sections": [{"fields": [["name", "Full Name"]]},
                {"caption": "Origin", "fields": [["born", "Born"], ["town", "Town"]]}]}]})";

// Record i, counted from 0, is named "Person i+1" and born i days after 15 March 1980. So Person 2
// is born 16 March 1980. The town is printed only by the block layout.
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
    home = std::make_unique<ScopedEnv>("HOME", dir->path().toLocal8Bit());
    window = std::make_unique<QMainWindow>();
    engine = new ReportEngine(window.get());
    // Tests compare window titles, status lines and the PDF's title with these texts, so every
    // test sets them before any run.
    engine->TitleSetup = "Output Options";
    engine->TitlePreview = "Report Preview";
    engine->TitleStatus = "Report Status";
    engine->StatusFormatFile = "Generating page %p";
    engine->PrinterTitle = "Printed Report";
}

void ReportLayerTest::cleanup()
{
    // Released in the reverse order of init, so the temporary folder goes last.
    window.reset();
    home.reset();
    dir.reset();
}

QString ReportLayerTest::WriteProject(const QByteArray &json)
{
    // Numbered through files, so every call writes a new project and earlier ones stay as they
    // were.
    const QString path = dir->filePath("project" + QString::number(++files) + ".rav");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(json);
    return path;
}

ReportLayout ReportLayerTest::Layout(const QString &name)
{
    // Writes the shared project afresh on every call and loads one layout from it. An unknown name
    // throws from Layout, as projectFileRefusals checks.
    return ReportProjectFile::Load(WriteProject(project)).Layout(name);
}

QString ReportLayerTest::PdfOf(const ReportLayout &layout, const ReportRows &rows)
{
    // Numbered through files like the projects, so several PDFs in one test never overwrite each
    // other.
    const QString path = dir->filePath("out" + QString::number(++files) + ".pdf");
    engine->SetPdfInto(path);
    const auto document = ReportRenderer::Render(layout, rows);
    // Returning empty text on failure makes every content check on the result fail, instead of
    // reading an earlier PDF.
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
    // The block repeats its labels for each record. The Origin section prints the date through "dd
    // MMMM yyyy" and shows the town that the table leaves out.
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
    // Two records fit on one page, so the footer reads "Page 1 of 1", and the empty-report line is
    // absent.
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
    // One scale is set for both directions. At 50 the same 70 rows fit on a single page.
    engine->PrinterScaleX = engine->PrinterScaleY = scale;
    QStringList status;
    // Only lines sent while the status window is shown under its set title are kept, so the list
    // also proves that the window was up while the pages were generated.
    connect(engine, &ReportEngine::StatusLine, this, [&](const QString &line) {
        if (engine->Status()->isVisible() && engine->Status()->windowTitle() == "Report Status")
            status << line;
    });
    const QString text = PdfOf(Layout("People"), People(70));
    for (const QString &page : pages)
        QVERIFY2(text.contains(page), qPrintable(text));
    // No page number beyond the last expected one is printed. At full size "of 3" must not appear.
    QVERIFY(!text.contains("of " + QString::number(pages.size() + 1)));
    // The last record is printed, so no row is lost at a page break.
    QVERIFY(text.contains("Person 70"));
    // The heading row starts every page.
    QCOMPARE(text.count(QRegularExpression("Full Name +Born")), pages.size());
    QStringList lines;
    for (int page = 1; page <= pages.size(); ++page)
        lines << "Generating page " + QString::number(page);
    // One status line per page in order, e.g. "Generating page 1" and then "Generating page 2" at
    // full size. The window is hidden once the run ends.
    QCOMPARE(status, lines);
    QVERIFY(!engine->Status()->isVisible());
}

namespace
{
// The status window's line at each of its showings.
class LineAtShow : public QObject
{
public:
    // Finds the label named StatusText once. The filter then records its text every time the
    // status window gets a Show event.
    explicit LineAtShow(QDialog *status) : line(status->findChild<QLabel *>("StatusText"))
    {
        status->installEventFilter(this);
    }
    QStringList lines;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            lines << line->text();
        // The event is only watched, never consumed, so the window still shows.
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel *line;
};
}

void ReportLayerTest::statusStartsWithoutTheLastReportsLine()
{
    LineAtShow status(engine->Status());
    QVERIFY(PdfOf(Layout("People"), People(70)).contains("Page 2 of 2"));
    QVERIFY(PdfOf(Layout("Person"), People(1)).contains("Person Card"));
    // The first run ended on its second page, yet both showings begin with an empty line. A run
    // never opens with the previous report's last line.
    QCOMPARE(status.lines, QStringList({"", ""}));
}

void ReportLayerTest::aBlockRecordIsNeverSplitAcrossPages()
{
    // Forty cards fill several pages: every page holds whole cards, first line and last alike.
    const QString text = PdfOf(Layout("Person"), People(40));
    // PdfText separates pages with form feeds, so each string here is one page's text.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    QVERIFY2(pages.size() > 2, qPrintable(text));
    int cards = 0;
    for (const QString &page : pages) {
        // A card starts with its name line and ends with its town line. Equal counts on a page
        // mean that no card began there without ending, or the reverse.
        const int firsts = int(page.count(QRegularExpression("Full Name +Person")));
        QCOMPARE(int(page.count(QRegularExpression("Town +Town"))), firsts);
        cards += firsts;
    }
    // The per-page counts add up to every card once, so none is lost or printed twice.
    QCOMPARE(cards, 40);
}

namespace
{
// Records as the categories' details print them: one section, its fields two to a line.
const QByteArray oneSection = R"({"reports": [{"name": "Pages", "title": "Homes", "style": "block",
    "sections": [{"fields": [["name", "Name"], ["active", "Active"], ["details", "Details"]]}]}]})";

// Records of one shape each, every other one to rent: values that never wrap, so that each
// record takes the same lines as the others of its kind. The first one's details may take more
// lines, which moves the breaks between the records of the pages.
ReportRows Homes(int count, int firstDetailsLines)
{
    ReportRows rows;
    rows.fields = {"name", "active", "details", "kind", "city", "street", "price", "start", "end", "owner"};
    // i ? 1 : firstDetailsLines gives record 0 that many "By the lake" lines joined by newlines,
    // and every other record one. With 3 the details read "By the lake\nBy the lake\nBy the lake".
    // Odd indices are to rent and even ones for sale.
    for (int i = 0; i < count; ++i)
        rows.records << QVariantList{"Home " + QString::number(i + 1), "Active",
                                     QStringList(i ? 1 : firstDetailsLines, "By the lake").join('\n'),
                                     i % 2 ? "Rent" : "Sale", "Cluj",       "Lake Street",
                                     250000,      QDate(2009, 4, 1),   QDate(2010, 4, 1), "Ann Lee"};
    return rows;
}

// One row of a page to the next, top to top, in pixels.
struct Step
{
    // Whether the upper row of the pair is a rule.
    bool fromRule;
    // Whether the lower row is a rule.
    bool toRule;
    // Top of the lower row minus top of the upper one.
    int distance;
};

// The rows of the body of a page: below its header's rule, above its footer's line.
QList<PageRow> Body(const QList<PageRow> &rows)
{
    // Skips to the first rule, the header's, then drops it and the page's last row. With 6 rows
    // and the rule at index 1, mid(2, 3) keeps indices 2 to 4. Without any rule the start lies
    // past the end and the result is empty.
    qsizetype first = 0;
    while (first < rows.size() && !rows[first].rule)
        ++first;
    return rows.mid(first + 1, rows.size() - first - 2);
}

QList<Step> Steps(const QList<PageRow> &rows)
{
    QList<Step> steps;
    // One step per pair of neighbours, so n rows give n - 1 steps.
    for (qsizetype at = 1; at < rows.size(); ++at)
        steps << Step{rows[at - 1].rule, rows[at].rule, rows[at].top - rows[at - 1].top};
    return steps;
}

int Rules(const QList<PageRow> &rows)
{
    // Counted over a body, this is the number of rules between the records of that page.
    return int(std::count_if(rows.cbegin(), rows.cend(), [](const PageRow &row) { return row.rule; }));
}
}

void ReportLayerTest::everyPageIsDrawnAsTheFirst_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("firstDetailsLines");
    QTest::addColumn<QString>("recordStart");       // a record's first line in the page's text
    QTest::addColumn<bool>("rulesBetweenRecords");
    // Longer first records move the foot of each page over the length of a record: one of them
    // leaves no room below a page's last record for its rule.
    const QStringList lines{"one line", "two lines", "three lines", "four lines"};
    for (int line = 1; line <= lines.size(); ++line)
        QTest::addRow("one section, as the categories' details; the first details in %s",
                      qPrintable(lines[line - 1]))
            << oneSection << 60 << line << "Name +Home" << true;
    // Records alternate sale and rent, so rent cards add the conditional section. The first page
    // must show the steps of both kinds of card.
    QTest::newRow("captioned sections, those to rent with one more")
        << QByteArray(R"({"reports": [{"name": "Pages", "title": "Homes", "style": "block", "dateFormat": "dd MMMM yyyy",
             "sections": [{"fields": [["name", "Product Name"], ["kind", "Type"]]},
                          {"caption": "Address", "fields": [["city", "City"], ["street", "Street Name"],
                                                            ["price", "Price"], ["details", "Comments"]]},
                          {"caption": "Rent", "when": {"field": "kind", "values": ["Rent"]},
                           "fields": [["start", "Rent Period Start"], ["end", "Rent Period End"]]},
                          {"caption": "Owner", "fields": [["owner", "Name"], ["active", "Active"]]}]}]})")
        << 24 << 1 << "Product Name +Home" << true;
    QTest::newRow("a table, its heading on every page")
        << QByteArray(R"({"reports": [{"name": "Pages", "title": "Homes", "style": "table",
             "sections": [{"fields": [["name", "Name"], ["city", "City"], ["street", "Street Name"],
                                      ["kind", "Type"]]}]}]})")
        << 150 << 1 << "^ *Home \\d+" << false;
}

// What a reader sees down a later page is what he saw down the first: the same rules between
// records, the same steps from one row to the next, and every later page starts alike.
void ReportLayerTest::everyPageIsDrawnAsTheFirst()
{
    QFETCH(QByteArray, json);
    QFETCH(int, records);
    QFETCH(int, firstDetailsLines);
    QFETCH(QString, recordStart);
    QFETCH(bool, rulesBetweenRecords);
    const ReportLayout layout = ReportProjectFile::Load(WriteProject(json)).Layout("Pages");
    const QString path = dir->filePath("pages" + QString::number(++files) + ".pdf");
    engine->SetPdfInto(path);
    const auto document = ReportRenderer::Render(layout, Homes(records, firstDetailsLines));
    // Pagination is built from the Homes records, so each page's breaks depend on the row counts
    // set above.
    QVERIFY(engine->Execute(*document, layout.title));

    const QStringList texts = PdfText(path).split('\f', Qt::SkipEmptyParts);
    // Every page is drawn as an image, so that PageRows can find the top of each row and tell
    // rules from lines by their pixels.
    const QList<QImage> pages = PdfPageImages(path, 100);
    // At least three pages, so that page 2 and at least one page after it are compared.
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size()) + " pages"));
    // The text and the images must split into the same pages, so that texts[page] and bodies[page]
    // describe one page.
    QCOMPARE(pages.size(), texts.size());
    QList<QList<PageRow>> bodies;
    for (const QImage &page : pages) {
        bodies << Body(PageRows(page));
        QVERIFY(!bodies.last().isEmpty());
    }
    // The first page's steps are the reference: every step on any page must be one of them.
    const QList<Step> first = Steps(bodies.first());
    const QRegularExpression start(recordStart, QRegularExpression::MultilineOption);
    for (int page = 0; page < pages.size(); ++page) {
        const QString where = "page " + QString::number(page + 1) + " of " + QString::number(pages.size());
        const QList<PageRow> &body = bodies[page];
        // Every record but the report's last has its rule below it, on its own page.
        const int onPage = int(texts[page].count(start));
        QVERIFY2(onPage > 0, qPrintable(where + " holds no record:\n" + texts[page]));
        if (rulesBetweenRecords)
            QVERIFY2(Rules(body) == onPage - (page + 1 == pages.size() ? 1 : 0),
                     qPrintable(where + " holds " + QString::number(onPage) + " records and "
                                + QString::number(Rules(body)) + " rules"));
        if (page > 0) {
            // A later page must not open with a rule, which would repeat the previous page's last
            // separator.
            QVERIFY2(!body.first().rule, qPrintable(where + " starts with a rule"));
            // Every later page's first row lies within a pixel of page 2's. Page 1 is not part of
            // this comparison.
            QVERIFY2(qAbs(body.first().top - bodies[1].first().top) <= 1,
                     qPrintable(where + " starts at pixel " + QString::number(body.first().top) + ", page 2 at "
                                + QString::number(bodies[1].first().top)));
        }
        // A row may lie a pixel higher or lower on one page than on another.
        for (const Step &step : Steps(body))
            QVERIFY2(std::any_of(first.cbegin(), first.cend(),
                                 [&step](const Step &seen) {
                                     // A step matches one of the first page's only if it joins the
                                     // same kinds of row at the same distance, give or take a
                                     // pixel.
                                     return seen.fromRule == step.fromRule && seen.toRule == step.toRule
                                            && qAbs(seen.distance - step.distance) <= 1;
                                 }),
                     qPrintable(where + ": a step of " + QString::number(step.distance) + " pixels from a "
                                + (step.fromRule ? "rule" : "line") + " to a " + (step.toRule ? "rule" : "line")
                                + " that the first page does not take"));
    }
}

// The preview prints its document again at each new orientation: the pages of the last one
// are no longer kept.
void ReportLayerTest::aDocumentPrintedAgainIsPagedAsANewOne()
{
    const ReportLayout layout = Layout("Person");
    const QString fresh = PdfOf(layout, People(40));
    const auto document = ReportRenderer::Render(layout, People(40));
    engine->SetPdfInto(dir->filePath("landscape.pdf"));
    // The same document is paginated in landscape in between. Printing it again in portrait must
    // leave no trace of those pages.
    QVERIFY(engine->Execute(*document, layout.title, QPageLayout::Landscape));
    const QString again = dir->filePath("again.pdf");
    engine->SetPdfInto(again);
    QVERIFY(engine->Execute(*document, layout.title));
    // Compared with a fresh render of the same rows, so the second portrait run must match page
    // for page.
    QCOMPARE(PdfText(again), fresh);
}

namespace
{
// The first record of a printed block report that lies across a page break though it fits on
// a page, or that starts a page though it would have fit below the one before; empty when
// there is none. A record lies from the foot of the separator above it to the foot of the
// next, the rule below it.
QString MisplacedRecord(const QTextDocument &document)
{
    const QAbstractTextDocumentLayout *layout = document.documentLayout();
    const qreal height = document.pageSize().height();
    // Turns a y position into a page index. With a page height of 1000, y 999 is on page 0 and y
    // 1000 on page 1.
    const auto page = [height](qreal y) { return int(y / height); };
    QList<QTextBlock> separators;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().hasProperty(ReportPages::recordSeparator))
            separators << block;
    for (qsizetype at = 0; at < separators.size(); ++at) {
        const qreal below = layout->blockBoundingRect(separators[at]).bottom();
        // A separator with a forced break after it starts the following record at the top of the
        // next page.
        const bool newPage = separators[at].blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
        // With a page height of 1000 and a separator ending at 700 on page 0, a forced break puts
        // the record's top at 1000 instead of 700.
        const qreal top = newPage ? (page(below) + 1) * height : below;
        // The last record runs to the document's end, since no separator follows it.
        const qreal bottom = at + 1 < separators.size() ? layout->blockBoundingRect(separators[at + 1]).bottom()
                                                        : layout->documentSize().height();
        // The first separator follows record 1, so separator at sits above record at + 2. The
        // first record is never checked here.
        const QString record = "record " + QString::number(at + 2);
        // A record taller than a page has to be split and is not checked.
        if (bottom - top > height)
            continue;
        // Taking bottom - 1 keeps a record that ends exactly on a page edge on the page above it.
        if (page(top) != page(bottom - 1))
            return record + " lies across a page break";
        // Without the break the record would have run from below to below + length. With a height
        // of 1000, below at 700 and a length of 250, it would end at 949 on page 0, so the break
        // was not needed.
        if (newPage && page(below) == page(below + bottom - top - 1))
            return record + " starts a page though it fits below the one before";
    }
    return QString();
}
}

// A record longer than a page is split, and ends lower than its length says: the records below
// it are still kept whole, and none is moved that would have fit. The long ones' lengths move
// the page breaks of the records below them over the length of a record.
void ReportLayerTest::aRecordLongerThanAPageMovesNoOtherOne()
{
    const ReportLayout layout = ReportProjectFile::Load(WriteProject(oneSection)).Layout("Pages");
    // Lengths from 76 to 100 lines in steps of two, each pushing the later breaks by a different
    // amount.
    for (int lines = 76; lines <= 100; lines += 2) {
        ReportRows rows = Homes(60, 1);
        for (const int record : {5, 30})
            rows.records[record][2] = QStringList(lines, "By the lake").join('\n');
        const auto document = ReportRenderer::Render(layout, rows);
        engine->SetPdfInto(dir->filePath("long.pdf"));
        QVERIFY(engine->Execute(*document, layout.title));
        // Read from the same document that Execute has just printed.
        const QString misplaced = MisplacedRecord(*document);
        QVERIFY2(misplaced.isEmpty(), qPrintable("long records of " + QString::number(lines) + " lines: " + misplaced));
    }
}

void ReportLayerTest::noRecordsPrintTheTitleAndNoRecords()
{
    // Both styles with no records print their title, the "No records." line and a page number, and
    // no field labels.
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
    // A null value prints nothing, whatever the format.
    QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << "" << "";
    QTest::newRow("null date") << QVariant(QMetaType::fromType<QDateTime>()) << "dd MMMM yyyy" << "";
    QTest::newRow("date") << QVariant(QDate(2007, 1, 5)) << "dd MMMM yyyy" << "05 January 2007";
    QTest::newRow("time stamp, date only")
        << QVariant(QDateTime(QDate(2007, 9, 13), QTime(8, 52, 51))) << "dd MMMM yyyy" << "13 September 2007";
    QTest::newRow("time stamp, no format")
        << QVariant(QDateTime(QDate(2007, 9, 13), QTime(8, 52, 51))) << "" << "2007-09-13 08:52:51";
    QTest::newRow("number") << QVariant(42) << "dd MMMM yyyy" << "42";
    // Text is printed as given, tags and entities included, and not read as markup.
    QTest::newRow("text kept") << QVariant("O'Brien <b>&amp;") << "" << "O'Brien <b>&amp;";
}

void ReportLayerTest::printedValues()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, printed);
    QCOMPARE(ReportRenderer::Printed(value, format), printed);
}

namespace
{
// A phone field, an image field, and a "Rent" section printed only when the record's kind is
// "rent".
const QByteArray kinds = R"({"reports": [
  {"name": "Home", "title": "Home Card", "style": "block",
   "sections": [{"fields": [["name", "Name"], ["phone", "Phone", "phone"], ["picture", "Picture", "image"]]},
                {"caption": "Rent", "when": {"field": "kind", "values": ["rent"]},
                 "fields": [["period", "Rent Period"]]}]}]})";

// Encodes a solid image of the given size as PNG bytes, used as a picture value.
QByteArray Png(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
}

void ReportLayerTest::fieldKindsAndConditionsPrint_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("picture");
    QTest::addColumn<QString>("printedPhone");   // empty: the label stands alone on its line
    QTest::addColumn<bool>("rent");
    QTest::addColumn<int>("pictures");
    const QVariant none(QMetaType::fromType<QByteArray>());
    QTest::newRow("a number, for rent, one picture")
        << "040-123-456-7890" << "rent" << QVariant(Png(QSize(400, 300))) << "040-123-456-7890" << true << 1;
    // An all-zero phone prints as nothing. A number with any other digit, as in the next row, is
    // printed as given.
    QTest::newRow("all zeros, for sale, no picture") << "000-000-000-0000" << "sale" << none << "" << false << 0;
    QTest::newRow("a zero number kept") << "000-000-000-0001" << "sale" << none << "000-000-000-0001" << false << 0;
    // A list of pictures prints each one that decodes and skips the one that does not, giving two
    // img tags.
    QTest::newRow("two pictures, one that does not decode")
        << "" << "rent" << QVariant(QVariantList{Png(QSize(50, 40)), QByteArray("not a picture"), Png(QSize(30, 30))})
        << "" << true << 2;
}

void ReportLayerTest::fieldKindsAndConditionsPrint()
{
    QFETCH(QString, phone);
    QFETCH(QString, kind);
    QFETCH(QVariant, picture);
    QFETCH(QString, printedPhone);
    QFETCH(bool, rent);
    QFETCH(int, pictures);
    const ReportLayout layout = ReportProjectFile::Load(WriteProject(kinds)).Layout("Home");
    // The layout's fields in section order, followed by the field its condition reads.
    QCOMPARE(layout.Fields(), QStringList({"name", "phone", "picture", "period", "kind"}));
    ReportRows rows;
    rows.fields = {"name", "phone", "picture", "period", "kind"};
    rows.records << QVariantList{"Lakeside", phone, picture, "monthly", kind};
    const QString text = PdfOf(layout, rows);
    // The label, any spaces, then the printed phone at the line's end. An empty printedPhone means
    // the label ends its line.
    QVERIFY2(text.contains(QRegularExpression("Phone *" + printedPhone + "\n")), qPrintable(text));
    QCOMPARE(text.contains(QRegularExpression("Rent Period +monthly")), rent);
    // The caption and its field show only for rent; "Rent" appears nowhere else in a sale card.
    QCOMPARE(text.contains("Rent"), rent);
    // Pictures are counted in the rendered HTML, because the PDF's text carries none.
    QCOMPARE(ReportRenderer::Render(layout, rows)->toHtml().count("<img "), pictures);
}

void ReportLayerTest::projectFileRefusals_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("reason");
    // A null array stands for a file that is never written.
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
    QTest::newRow("unknown field kind")
        << QByteArray(R"({"reports": [{"name": "A", "title": "A", "style": "block",
                          "sections": [{"fields": [["a", "A", "colour"]]}]}]})")
        << "A" << "field \"a\" has the unknown kind \"colour\"";
    QTest::newRow("unknown orientation")
        << QByteArray(R"({"reports": [{"name": "A", "title": "A", "style": "table", "orientation": "upright",
                          "sections": [{"fields": []}]}]})")
        << "A" << "has the unknown orientation \"upright\"";
    // A valid project that has no report under the asked name.
    QTest::newRow("no report of that name") << project << "Nobody" << "has no report \"Nobody\".";
}

void ReportLayerTest::projectFileRefusals()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, report);
    QFETCH(QString, reason);
    // The missing file's path is built but never written, so Load finds nothing there.
    const QString path = json.isNull() ? dir->filePath("missing.rav") : WriteProject(json);
    try {
        ReportProjectFile::Load(path).Layout(report);
        QFAIL("the project file was accepted");
    } catch (const Exception &error) {
        // Every refusal names the project file's path as well as its reason.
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
        // The window opens with Preview chosen and the file field disabled until PDF File is
        // picked.
        QVERIFY(options->Preview->isChecked());
        QVERIFY(!options->PdfFileName->isEnabled());
        options->PdfFile->click();
        options->PdfFileName->setText(path);
        options->OK->click();
    });
    const auto document = ReportRenderer::Render(Layout("People"), People(1));
    QVERIFY(engine->Execute(*document, "People List"));
    // The options window is shown once for one run.
    QCOMPARE(script.Shows(), 1);
    QVERIFY(PdfText(path).contains("Person 1"));
    // The PDF's document title comes from PrinterTitle, not from the title handed to Execute.
    QCOMPARE(PdfTitle(path), QString("Printed Report"));
}

// At its first size the window shows the proposed file's whole path and leaves the window
// system room for the title.
void ReportLayerTest::outputOptionsShowTheirTitleAndPathWhole()
{
    // The file is proposed where this window's chooser was last answered.
    engine->TitleSetup = "Output Options of a deep folder";
    // A deep folder with spaces in its names makes a long path for the field to show.
    const QString folder = dir->filePath("Agency Reports/Agents and Categories/2026");
    QVERIFY(QDir().mkpath(folder));
    ScriptedPrompt prompt;
    // Picked from the chooser on the first showing. The second showing proposes a file in that
    // folder, named after the report.
    prompt.Pick({folder + "/first.pdf"});
    ReportOutputOptions *options = engine->OutputOptions();
    DialogScript script(options, [options] { options->Cancel->click(); });
    script.Then([options] {
        options->PdfFile->click();
        options->Browse->click();
        options->Cancel->click();
    });
    script.Then([options] {
        QLineEdit *field = options->PdfFileName;
        // Both ends of the path in sight without scrolling.
        const int text = field->fontMetrics().horizontalAdvance(field->text());
        field->end(false);
        const int end = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        field->home(false);
        const int start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        QVERIFY2(end - start >= text, qPrintable(QString("%1 of %2 shown").arg(end - start).arg(text)));
        QVERIFY(options->width() >= WindowFit::TitleWidth(*options));
        options->Cancel->click();
    });
    const auto document = ReportRenderer::Render(Layout("People"), People(1));
    // Both runs are cancelled, so the results of Execute are not checked.
    engine->Execute(*document, "Agents and Categories Details");
    engine->Execute(*document, "Agents and Categories Details");
    QCOMPARE(script.Shows(), 2);
    QVERIFY(options->PdfFileName->text().endsWith("/2026/Agents and Categories Details.pdf"));
}

void ReportLayerTest::pdfWithoutFileNameAsksForOne()
{
    const QString path = dir->filePath("picked.pdf");
    ScriptedPrompt prompt;
    // The first chooser is cancelled, so the first OK leaves the window open. The second OK asks
    // again and is answered with path.
    prompt.Pick({});
    prompt.Pick({path});
    ReportOutputOptions *options = engine->OutputOptions();
    DialogScript script(options, [options] { options->Cancel->click(); });
    script.Then([&] {
        options->PdfFile->click();
        options->PdfFileName->clear();
        options->OK->click();
        // No file picked: the window stays.
        QVERIFY(options->isVisible());
        options->OK->click();
    });
    const auto document = ReportRenderer::Render(Layout("People"), People(1));
    QVERIFY(engine->Execute(*document, "People List"));
    QCOMPARE(prompt.requests.size(), 2);
    QCOMPARE(prompt.requests.first().kind, Prompt::Kind::SaveFile);
    // The picked path is written back into the field, and the PDF is written there.
    QCOMPARE(options->PdfFileName->text(), path);
    QVERIFY(PdfText(path).contains("Person 1"));
}

void ReportLayerTest::eachReportProposesAFileOfItsOwn()
{
    // The choosers remember their folders by title for the whole run: this one is new.
    engine->TitleSetup = "Output Options of a new window";
    ScriptedPrompt prompt;
    const QString elsewhere = dir->filePath("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    prompt.Pick({elsewhere + "/first.pdf"});
    ReportOutputOptions *options = engine->OutputOptions();
    DialogScript script(options, [options] { options->Cancel->click(); });
    QStringList proposed;
    script.Then([&] {
        proposed << options->PdfFileName->text();
        options->PdfFile->click();
        options->Browse->click();
        options->OK->click();
    });
    script.Then([&] {
        proposed << options->PdfFileName->text();
        options->Cancel->click();
    });
    const auto people = ReportRenderer::Render(Layout("People"), People(1));
    QVERIFY(engine->Execute(*people, "People List"));
    const auto person = ReportRenderer::Render(Layout("Person"), People(1));
    // The second showing is cancelled, so Execute returns false and nothing is written for this
    // report.
    QVERIFY(!engine->Execute(*person, "Person Card"));
    // At first in the home folder; then in the folder chosen before, named after the report.
    QCOMPARE(proposed, QStringList({dir->filePath("People List.pdf"), elsewhere + "/Person Card.pdf"}));
    QVERIFY(PdfText(elsewhere + "/first.pdf").contains("Person 1"));
}

void ReportLayerTest::anExistingPdfIsReplacedOnlyWhenAgreed_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("no keeps the file") << false;
    QTest::newRow("yes replaces it") << true;
}

void ReportLayerTest::anExistingPdfIsReplacedOnlyWhenAgreed()
{
    QFETCH(bool, replace);
    const QString path = dir->filePath("People List.pdf");
    // Bytes no report would hold, so a file left alone is recognised by comparing its contents.
    const QByteArray earlier = "%PDF-1.4 an earlier report";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    file.close();
    ScriptedPrompt prompt;
    prompt.Answer(replace ? Prompt::Answer::Yes : Prompt::Answer::No);
    ReportOutputOptions *options = engine->OutputOptions();
    DialogScript script(options, [options] { options->Cancel->click(); });
    bool stayed = false;
    script.Then([&] {
        options->PdfFile->click();
        options->PdfFileName->setText(path);
        options->OK->click();
        // After a No the window stays for another choice and is cancelled here.
        stayed = options->isVisible();
        if (stayed)
            options->Cancel->click();
    });
    const auto document = ReportRenderer::Render(Layout("People"), People(1));
    // Execute succeeds only when the file may be replaced.
    QCOMPARE(engine->Execute(*document, "People List"), replace);
    QCOMPARE(stayed, !replace);
    // One question, naming just the file name and not its folder.
    QCOMPARE(prompt.Texts(), QStringList("People List.pdf already exists.\nDo you want to replace it?"));
    QCOMPARE(prompt.requests.first().kind, Prompt::Kind::YesNo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray now = file.readAll();
    QCOMPARE(now == earlier, !replace);
    if (replace)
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
    // Cancelling before any output sends no status line.
    QVERIFY(status.isEmpty());
}

void ReportLayerTest::printerWithoutPrinterFails()
{
    // Without a default printer, choosing Printer is expected to fail.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a printer");
    ReportOutputOptions *options = engine->OutputOptions();
    DialogScript script(options, [options] { options->Cancel->click(); });
    script.Then([options] {
        options->Printer->click();
        options->OK->click();
    });
    const auto document = ReportRenderer::Render(Layout("People"), People(1));
    // The failure comes as a thrown Exception, not a false result.
    QVERIFY_THROWS_EXCEPTION(Exception, engine->Execute(*document, "People List"));
    QCOMPARE(script.Shows(), 1);
}

void ReportLayerTest::previewShowsAtItsZoom()
{
    ReportOutputOptions *options = engine->OutputOptions();
    DialogScript chooser(options, [options] { options->Cancel->click(); });
    chooser.Then([options] { options->OK->click(); });   // Preview is the first choice
    QString title;
    qreal zoom = 0;
    int pages = 0;
    // The preview window is found by the name "ReportPreview".
    DialogScript shown("ReportPreview", [&shown] { shown.Shown()->close(); });
    shown.Then([&] {
        QWidget *preview = shown.Shown();
        title = preview->windowTitle();
        const auto *widget = preview->findChild<QPrintPreviewWidget *>();
        zoom = widget->zoomFactor();
        pages = widget->pageCount();
        preview->close();
    });
    const auto document = ReportRenderer::Render(Layout("People"), People(70));
    QVERIFY(engine->Execute(*document, "People List"));
    QCOMPARE(shown.Shows(), 1);
    QCOMPARE(title, QString("Report Preview"));
    // Zoom starts at 1.0, and 70 table rows take two pages.
    QCOMPARE(zoom, 1.0);
    QCOMPARE(pages, 2);
}

// Reports previewed one after another on one engine: each showing holds the pages of the report
// just run, at the engine's zoom and the report's orientation, whatever the user did in the
// preview before.
void ReportLayerTest::eachPreviewShowsTheReportJustRun()
{
    // One report run: the layout, how many People records, the orientation for Execute, and the
    // lines its preview must and must not show.
    struct Run
    {
        QString layout;
        int people;
        QPageLayout::Orientation orientation;
        QStringList shown, notShown;
    };
    const QList<Run> runs{
        {"People", 2, QPageLayout::Portrait, {"People List", "Person 1", "Person 2", "Page 1 of 1"}, {"Person 3"}},
        {"Person", 1, QPageLayout::Landscape, {"Person Card", "Origin", "Person 1"}, {"People List", "Person 2"}},
        // The same report again, its rows changed meanwhile.
        {"People", 3, QPageLayout::Portrait, {"People List", "Person 1", "Person 2", "Person 3"}, {"Person Card"}},
        {"People", 70, QPageLayout::Portrait, {"People List", "Person 70", "Page 2 of 2"}, {"Person Card"}},
    };
    ReportOutputOptions *options = engine->OutputOptions();
    DialogScript chooser(options, [options] { options->Cancel->click(); });
    DialogScript previews("ReportPreview", [&previews] { previews.Shown()->close(); });
    // Each run queues one chooser step and one preview step.
    for (const Run &run : runs) {
        chooser.Then([options] {
            options->Preview->click();
            options->OK->click();
        });
        // The count of previews so far, so each run must add exactly one showing.
        const int at = previews.Shows();
        QString text, title;
        qreal zoom = 0;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        int pages = 0;
        previews.Then([&] {
            QWidget *preview = previews.Shown();
            auto *widget = preview->findChild<QPrintPreviewWidget *>();
            title = preview->windowTitle();
            zoom = widget->zoomFactor();
            orientation = widget->orientation();
            pages = widget->pageCount();
            // The shown pages are written to a new PDF and read back as text.
            text = PreviewPages(preview, dir->filePath("shown" + QString::number(++files) + ".pdf"));
            // What the user leaves in one preview is not the next one's.
            widget->setZoomFactor(2.5);
            widget->setLandscapeOrientation();
            widget->setViewMode(QPrintPreviewWidget::AllPagesView);
            preview->close();
        });
        const auto document = ReportRenderer::Render(Layout(run.layout), People(run.people));
        QVERIFY(engine->Execute(*document, Layout(run.layout).title, run.orientation));
        QCOMPARE(previews.Shows(), at + 1);
        QCOMPARE(title, QString("Report Preview"));
        QCOMPARE(zoom, 1.0);
        QCOMPARE(orientation, run.orientation);
        // Only 70 rows need a second page; the other runs fit on one.
        QCOMPARE(pages, run.people == 70 ? 2 : 1);
        for (const QString &line : run.shown)
            QVERIFY2(text.contains(line), qPrintable(line + " not shown in:\n" + text));
        for (const QString &line : run.notShown)
            QVERIFY2(!text.contains(line), qPrintable(line + " shown in:\n" + text));
    }
}

// Turning the page in the preview asks for the pages again while the old ones are gone.
void ReportLayerTest::previewTurnedByTheUserShowsItsReportAgain()
{
    ReportOutputOptions *options = engine->OutputOptions();
    DialogScript chooser(options, [options] { options->Cancel->click(); });
    chooser.Then([options] { options->OK->click(); });   // Preview is the first choice
    DialogScript preview("ReportPreview", [&preview] { preview.Shown()->close(); });
    QString text;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    preview.Then([&] {
        auto *widget = preview.Shown()->findChild<QPrintPreviewWidget *>();
        // Turning to landscape while the preview is open asks the engine for the same document's
        // pages again.
        widget->setLandscapeOrientation();
        orientation = widget->orientation();
        text = PreviewPages(preview.Shown(), dir->filePath("turned.pdf"));
        preview.Shown()->close();
    });
    const auto document = ReportRenderer::Render(Layout("People"), People(70));
    QVERIFY(engine->Execute(*document, "People List"));
    QCOMPARE(preview.Shows(), 1);
    QCOMPARE(orientation, QPageLayout::Landscape);
    // "Person 1 " ends in a space, so that "Person 10" and later names do not match it.
    for (const QString &line : QStringList{"People List", "Person 1 ", "Person 70", "Page 2 of"})
        QVERIFY2(text.contains(line), qPrintable(line + " not shown in:\n" + text));
}

void ReportLayerTest::pagesTakeTheLayoutsOrientation_data()
{
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<bool>("wide");
    // No orientation in the layout gives portrait pages.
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
    // The layout's orientation is passed to Execute, and the page size read from the PDF decides
    // whether the page is wide.
    QVERIFY(engine->Execute(*document, layout.title, layout.orientation));
    const QSizeF page = PdfPageSize(path);
    QVERIFY2(!page.isEmpty(), qPrintable(path));
    QCOMPARE(page.width() > page.height(), wide);
    QVERIFY(PdfText(path).contains("Person 1"));
}

QTEST_MAIN(ReportLayerTest)
#include "ReportLayerTest.moc"
