/*
 * Drives the report launchers of QZReportsDomusterra (agents, categories and products, live and
 * archived) against a scratch database that is rebuilt for every test function and data row. Each
 * test seeds rows with SQL through Seed, runs a launcher through Printed, and matches the returned
 * PDF text against ordered patterns with VerifyInOrder. Messages the program would show are
 * captured by ScriptedPrompt, and the output-options and preview windows are driven by
 * DialogScript. init must build the world before the prompt and the printer, and cleanup tears
 * them down in the reverse order. The last group of cases reaches the same reports through the
 * main window's tree and its Print Details action.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZReportChainUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/ado/AdoQuery.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportOutputOptions.h"
#include "records/QZReportsDomusterraUnit.h"
#include "tests/foundation/StartupSteps.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/DialogScript.h"
#include "tests/support/PdfText.h"
#include "tests/support/PreviewPages.h"
#include "tests/support/ReportPrinting.h"
#include "tests/support/ScriptedPrompt.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <functional>

// The launchers of the agents', categories' and products' reports on the main window's report
// chain, against a scratch database, printed into PDF files whose text is read back.
class ReportsDomusterraTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and before each row of a data-driven one, so
    // every case starts from a fresh database, a fresh prompt recorder and the Administrator as
    // the current user.
    void init();
    // Releases the printer first, because it was built from the world's environment, then the
    // prompt, then the world.
    void cleanup();

    // Each _data function below feeds the rows of the test of the same name. Each column is read
    // back there with QFETCH.
    void agentsSmallReportListsTheUserAndHisSubtree();
    void agentsDetailsPrintEveryFieldWithDates();
    void agentReportPrintsAnyAgentAndNoRecordsForAnUnknownId();
    void categoryReportsListEveryCategoryByName();
    void menuEntriesRunTheirReports_data();
    void menuEntriesRunTheirReports();
    void liveProduct_data();
    void liveProduct();
    void archivedProduct_data();
    void archivedProduct();
    void failuresAreShownAndCloseTheChain_data();
    void failuresAreShownAndCloseTheChain();
    void aFailedReportIsNamedByItsTitle_data();
    void aFailedReportIsNamedByItsTitle();
    void eachReportComesFromItsOwnFile();
    void cancelledOutputIsNoFailure();
    void eachPreviewShowsTheReportJustAskedFor();
    void everyReportPrintsRowsOnEveryPage_data();
    void everyReportPrintsRowsOnEveryPage();
    void printDetailsFromTheMainTree_data();
    void printDetailsFromTheMainTree();
    void printDetailsOfTwoNodesPrintsNothing();

private:
    // Runs the launch into a PDF file of its own and returns the file's text (empty: no file).
    QString Printed(const std::function<void()> &launch);
    void Seed(const QStringList &statements);
    // Fails with the first pattern that MissingInOrder reports and with the whole text. The
    // patterns are written as regular expressions, where " +" spans the gap between a label and
    // its value.
    static void VerifyInOrder(const QString &text, const QStringList &patterns);

    // Owns the scratch environment, with its program folder and database, that every other piece
    // uses.
    std::unique_ptr<ProgramWorld> world;
    // Records each message the program asks to show, so tests can assert that there was none, or
    // exactly one, and what it said.
    std::unique_ptr<ScriptedPrompt> prompt;
    // Runs a launch with its output sent to a PDF file and reads that file's text back.
    std::unique_ptr<ReportPrinting> printing;
};

void ReportsDomusterraTest::init()
{
    world = std::make_unique<ProgramWorld>();
    // The launchers read their report definitions from this project file in the program folder.
    // The failure tests delete or overwrite it after this copy.
    world->environment.CopyShippedFile("ReportsDomusterra.rav");
    prompt = std::make_unique<ScriptedPrompt>();
    printing = std::make_unique<ReportPrinting>(world->environment);
    // mainConfig is global and tests change it, so it is reset here. Rank 0 is the rank that
    // prints as "Administrator" in these reports.
    mainConfig->currentUserId = 1;
    mainConfig->currentUserRank = 0;
}

void ReportsDomusterraTest::cleanup()
{
    printing.reset();
    prompt.reset();
    world.reset();
}

void ReportsDomusterraTest::Seed(const QStringList &statements)
{
    for (const QString &statement : statements)
        world->database.Exec(statement);
}

QString ReportsDomusterraTest::Printed(const std::function<void()> &launch)
{
    // Returns an empty string when the launch produced no file, for example when the report failed
    // and only showed a message.
    return printing->Printed(launch);
}

void ReportsDomusterraTest::VerifyInOrder(const QString &text, const QStringList &patterns)
{
    const QString missing = MissingInOrder(text, patterns);
    QVERIFY2(missing.isEmpty(), qPrintable("\"" + missing + "\" not found in order in:\n" + text));
}

namespace
{
// Builds an INSERT for one user. The name fills the username, "First <name>", "Last <name>" and
// the e-mail address. The birth date is fixed, so it prints as "02 June 1975". The path is the
// chain of ancestor ids, such as "/1/2/" for user 2 under user 1.
QString Agent(int id, int parentId, int active, int rank, const QString &name, const QString &path)
{
    return QString("INSERT INTO users (id, parent_id, active, `rank`, sex, username, password, firstname, lastname, "
                   "email, borndate, path) VALUES (%1, %2, %3, %4, 0, '%5', '', 'First %5', 'Last %5', "
                   "'%5@example.invalid', '1975-06-02 10:00:00', '%6')")
        .arg(id).arg(parentId).arg(active).arg(rank).arg(name, path);
}

// Builds an INSERT for a top-level category: parent_id 0 and a path holding only its own id, e.g.
// "/90/" for id 90.
QString Category(int id, int active, const QString &name, const QString &details)
{
    return QString("INSERT INTO categories (id, parent_id, active, name, path, details) VALUES (%1, 0, %2, '%3', "
                   "'/%1/', '%4')")
        .arg(id).arg(active).arg(name, details);
}

// The launcher of a report, by the name of the report with the case in which it runs.
std::function<void()> Launch(const QString &report)
{
    // Built once. Each suffix fixes the arguments: AgReport(1) prints the Administrator,
    // CatReport(90) prints the category the tests seed as 90, "sale" and "rent" print live
    // products 10 and 12, and "archived" prints product 10 from the archived tables with the third
    // argument set to 1.
    static const QHash<QString, std::function<void()>> launches{
        {"AgSmallReport", QZReportsDomusterra::AgSmallReport},
        {"AgDetailsReport", QZReportsDomusterra::AgDetailsReport},
        {"AgReport", [] { QZReportsDomusterra::AgReport(1); }},
        {"CatSmallReport", QZReportsDomusterra::CatSmallReport},
        {"CatDetailsReport", QZReportsDomusterra::CatDetailsReport},
        {"CatReport", [] { QZReportsDomusterra::CatReport(90); }},
        {"ProdReport sale", [] { QZReportsDomusterra::ProdReport(10, false, 0); }},
        {"ProdReport rent", [] { QZReportsDomusterra::ProdReport(12, false, 0); }},
        {"ProdReport archived", [] { QZReportsDomusterra::ProdReport(10, true, 1); }}};
    // An unknown name yields an empty std::function, and calling it throws std::bad_function_call,
    // so the row names must match these keys exactly.
    return launches.value(report);
}

// Builds an INSERT for an active product owned by agent 1 in category 1. Both paths are "/1/".
QString Product(int id, int type, int isPublic, int transactionType, const QString &name)
{
    return QString("INSERT INTO products (id, agent_id, category_id, active, type, public, transaction_type, "
                   "product_name, path_agent, path_category) VALUES (%1, 1, 1, 1, %2, %3, %4, '%5', '/1/', '/1/')")
        .arg(id).arg(type).arg(isPublic).arg(transactionType).arg(name);
}
}

void ReportsDomusterraTest::agentsSmallReportListsTheUserAndHisSubtree()
{
    // User 2 ("boss") has zed and amy below him, and cid below amy. "other" and "twelve" hang from
    // user 1 instead, and twelve's id contains the digit 2 although its path "/1/12/" does not lie
    // under "/1/2/".
    Seed({Agent(2, 1, 1, 1, "boss", "/1/2/"), Agent(3, 2, 1, 0, "zed", "/1/2/3/"), Agent(4, 2, 0, 1, "amy", "/1/2/4/"),
          Agent(5, 4, 1, 1, "cid", "/1/2/4/5/"), Agent(6, 1, 1, 1, "other", "/1/6/"),
          Agent(12, 1, 1, 1, "twelve", "/1/12/")});
    // Lowers the current user to user 2 with rank 1, so the listing is limited to his own subtree.
    mainConfig->currentUserId = 2;
    mainConfig->currentUserRank = 1;
    const QString text = Printed(QZReportsDomusterra::AgSmallReport);
    // The expected order puts zed (rank 0, printed as Administrator) first, then the rank-1 agents
    // by user name. amy is listed although her active flag is 0.
    VerifyInOrder(text, {"Agents", "User Name +First Name +Middle Name +Last Name +E-Mail +Rank",
                         "zed +First zed +Last zed +zed@example.invalid +Administrator",
                         "amy +First amy +Last amy +amy@example.invalid +User", "boss .* User", "cid .* User"});
    // Agents outside user 2's path, and the Administrator above him, must not appear.
    for (const char *outside : {"other", "twelve", "Last Administrator"})
        QVERIFY2(!text.contains(outside), qPrintable(outside));
    QVERIFY(prompt->requests.isEmpty());
}

void ReportsDomusterraTest::agentsDetailsPrintEveryFieldWithDates()
{
    // Fills every optional column of user 2. Inactive with sex=1 must print "Inactive" and "Male",
    // and the leap-day creation date must print as "29 February 2008".
    Seed({Agent(2, 1, 0, 1, "boss", "/1/2/"),
          "UPDATE users SET middlename='Middle', cnp='123', seria='AB', seria_number='456', "
          "social_security_number='789', homephone='111-111-111-1111', officephone='222-222-222-2222', "
          "mobilephone='333-333-333-3333', address='Main Street 1', details='Reliable', sex=1, "
          "creationdate='2008-02-29 12:00:00' WHERE id=2"});
    mainConfig->currentUserId = 2;
    const QString text = Printed(QZReportsDomusterra::AgDetailsReport);
    // The parenthesis in the CNP label is escaped because the pattern is a regular expression.
    VerifyInOrder(text, {"Agent Details", "User Name +boss", "First Name +First boss", "Middle Name +Middle",
                         "Last Name +Last boss", "CNP\\(Personal +123", "Seria +AB",
                         "Number +456", "Social Security Number +789", "Home Phone +111-111-111-1111",
                         "Office Phone +222-222-222-2222", "Mobile Phone +333-333-333-3333",
                         "E-Mail +boss@example.invalid", "Born Date +02 June 1975", "Creation Date +29 February 2008",
                         "Address +Main Street 1", "Details +Reliable", "Active +Inactive", "Rank +User",
                         "Sex +Male"});
}

void ReportsDomusterraTest::agentReportPrintsAnyAgentAndNoRecordsForAnUnknownId()
{
    Seed({Agent(2, 1, 1, 1, "boss", "/1/2/")});
    // Whoever asks: a user below the Administrator prints him.
    mainConfig->currentUserId = 2;
    // AgReport takes an explicit id, so user 2 can print user 1, who ranks above him.
    const QString administrator = Printed([] { QZReportsDomusterra::AgReport(1); });
    VerifyInOrder(administrator, {"Agent Details", "User Name +Administrator", "Rank +Administrator", "Sex +Male"});

    // An id with no row prints the report's heading and "No records.", and none of the field
    // labels.
    const QString unknown = Printed([] { QZReportsDomusterra::AgReport(999); });
    VerifyInOrder(unknown, {"Agent Details", "No records."});
    QVERIFY(!unknown.contains("User Name"));
}

void ReportsDomusterraTest::categoryReportsListEveryCategoryByName()
{
    // The DELETE removes the categories the scratch database starts with, so only these three are
    // listed. They are inserted out of name order, and one of them is inactive.
    Seed({"DELETE FROM categories", Category(1, 1, "Land", "Fields and woods"), Category(2, 0, "Apartments", "Closed"),
          Category(3, 1, "Houses", "With gardens")});
    // The rows come out sorted by name, Apartments, Houses, Land, whatever their ids, and inactive
    // ones are included.
    VerifyInOrder(Printed(QZReportsDomusterra::CatSmallReport),
                  {"Categories", "Name +Active", "Apartments +Inactive", "Houses +Active", "Land +Active"});
    VerifyInOrder(Printed(QZReportsDomusterra::CatDetailsReport),
                  {"Category Details", "Name +Apartments", "Active +Inactive", "Details +Closed", "Name +Houses",
                   "Details +With gardens", "Name +Land", "Details +Fields and woods"});
    // CatReport prints only the one category asked for, so the other names must be absent.
    const QString one = Printed([] { QZReportsDomusterra::CatReport(2); });
    VerifyInOrder(one, {"Category Details", "Name +Apartments", "Active +Inactive"});
    QVERIFY(!one.contains("Houses"));
}

void ReportsDomusterraTest::menuEntriesRunTheirReports_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("line");
    // entry is the object name of a main-window QAction, and line is a row expected after the
    // title. "1 Room" comes from the categories the scratch database starts with.
    QTest::newRow("agents, small") << "MMRptAgSmallReport" << "Agents" << "Administrator +Administrator";
    QTest::newRow("agents, all details") << "MMRptAgAllDetails" << "Agent Details" << "User Name +Administrator";
    QTest::newRow("categories, small") << "MMRptCatSmallReport" << "Categories" << "Name +Active";
    QTest::newRow("categories, all details") << "MMRptCatAllDetails" << "Category Details" << "Name +1 Room";
}

void ReportsDomusterraTest::menuEntriesRunTheirReports()
{
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(QString, line);
    // Finds the menu action by its object name. A renamed action fails here rather than printing
    // nothing.
    auto *action = MainForm->findChild<QAction *>(entry);
    QVERIFY(action);
    VerifyInOrder(Printed([action] { action->trigger(); }), {title, line});
    // The PDF's document title is "Rave Report", whichever report is printed.
    QCOMPARE(PdfTitle(printing->Path()), QString("Rave Report"));
}

void ReportsDomusterraTest::liveProduct_data()
{
    QTest::addColumn<QStringList>("seed");
    QTest::addColumn<int>("productId");
    QTest::addColumn<QStringList>("lines");
    // Product 10 is type 0, public, transaction 1; 11 is type 1, not public, transaction 2; 12 is
    // type 2, transaction 0. The rows below map these to Seller/Sell, Buyer/Buy and Offer for
    // Rent/None.
    const QStringList sale = {Product(10, 0, 1, 1, "Villa"), Product(11, 1, 0, 2, "Family"),
                              Product(12, 2, 1, 0, "Free Flat")};
    // With no detail or owner rows, the sections still print their labels with empty values. "
    // *\\n" asserts that nothing follows the second label on its line.
    QTest::newRow("without details") << sale << 12
                                     << QStringList{"Product Details", "Product Name +Free Flat",
                                                    "Type +Offer for Rent", "Active +Active", "Public +Public",
                                                    "Transaction +None", "Product Details",
                                                    "Country +State *\\n", "Currency +Comments *\\n",
                                                    "Owner Details", "First Name +Middle Name *\\n",
                                                    "Mobile Phone +E-Mail *\\n"};
    QTest::newRow("main product of an open sale")
        << sale << 10 << QStringList{"Product Name +Villa", "Type +Seller", "Transaction +Sell"};
    QTest::newRow("second product of an open sale")
        << sale << 11 << QStringList{"Product Name +Family", "Type +Buyer", "Public +Not Public", "Transaction +Buy"};
    // Detail and owner rows are joined to the product through product_id 10.
    QTest::newRow("with details")
        << (QStringList(sale)
            << "INSERT INTO product_details (product_id, country, city, street_name, price, currency, "
               "rent_period_start) VALUES (10, 'Romania', 'Cluj', 'Lake Street', 250000, 'Euro', '2009-04-01')"
            << "INSERT INTO owner_details (product_id, firstname, lastname, email) VALUES (10, 'Ann', 'Lee', "
               "'ann@example.invalid')")
        << 10
        << QStringList{"Product Name +Villa", "Country +Romania", "City +Cluj", "Street Name +Lake Street",
                       "Price +250000", "Currency +Euro", "Owner Details", "First Name +Ann", "Last Name +Lee",
                       "E-Mail +ann@example.invalid"};
    // Product 12 is for rent, so its rent fields print, with the start date 2009-04-01 shown as
    // "01 April 2009".
    QTest::newRow("for rent, with its rent fields")
        << (QStringList(sale)
            << "INSERT INTO product_details (product_id, city, rent_period_start, rent_type) VALUES (12, 'Cluj', "
               "'2009-04-01', 'monthly')")
        << 12
        << QStringList{"Product Name +Free Flat", "City +Cluj", "Rent", "Rent Period Start +01 April 2009",
                       "Rent Payment Type +monthly", "Owner Details"};
}

void ReportsDomusterraTest::liveProduct()
{
    QFETCH(QStringList, seed);
    QFETCH(int, productId);
    QFETCH(QStringList, lines);
    Seed(seed);
    const QString text = Printed([productId] { QZReportsDomusterra::ProdReport(productId, false, 0); });
    VerifyInOrder(text, lines);
    // A live product always has its products row, so "No records." must not appear even when the
    // detail tables are empty.
    QVERIFY(!text.contains("No records."));
}

void ReportsDomusterraTest::archivedProduct_data()
{
    QTest::addColumn<int>("transactionType");
    QTest::addColumn<int>("active");
    QTest::addColumn<bool>("isMain");
    QTest::addColumn<int>("productId");
    QTest::addColumn<QStringList>("lines");
    // Each row fixes the archived transaction's type and active flag, and whether the product
    // asked for is that transaction's main (20) or second (21) product. Transaction type 0 prints
    // Sell, 1 Buy and 2 Offer for Rent.
    QTest::newRow("main product of a sale")
        << 0 << 1 << true << 20
        << QStringList{"Product Name +O'Brien's House", "Type +Seller", "Active +Active", "Public +Not Public",
                       "Transaction +Sell", "City +Cluj", "Owner Details", "First Name +Ann"};
    QTest::newRow("second product of a sale")
        << 0 << 1 << false << 21
        << QStringList{"Product Name +Buyer \"Quote\"", "Type +Buyer", "Public +Not Public", "Transaction +Sell"};
    QTest::newRow("main product of a rental")
        << 2 << 1 << true << 20 << QStringList{"Type +Offer for Rent", "Transaction +Offer for Rent"};
    QTest::newRow("second product of a rental")
        << 2 << 1 << false << 21 << QStringList{"Type +Ask to Rent", "Transaction +Offer for Rent"};
    QTest::newRow("inactive transaction") << 1 << 0 << true << 20
                                          << QStringList{"Type +Seller", "Active +Inactive", "Transaction +Buy"};
    // Product 22 is the main product of the second transaction but has no archived detail row, so
    // the report prints "No records.".
    QTest::newRow("no archived details") << 0 << 1 << true << 22 << QStringList{"Product Details", "No records."};
}

void ReportsDomusterraTest::archivedProduct()
{
    QFETCH(int, transactionType);
    QFETCH(int, active);
    QFETCH(bool, isMain);
    QFETCH(int, productId);
    QFETCH(QStringList, lines);
    // The product names hold a single quote, doubled for SQL, and double quotes. They must print
    // unchanged, as "O'Brien's House" and "Buyer \"Quote\"".
    Seed({QString("INSERT INTO transactions (active, main_id, second_id, main_cat_id, second_cat_id, agent_id, "
                  "transaction_type, executed, main_prod_name, second_prod_name, agent_username) VALUES (%1, 20, 21, "
                  "1, 1, 1, %2, 1, "
                  "'O''Brien''s House', 'Buyer \"Quote\"', 'Administrator')")
              .arg(active)
              .arg(transactionType),
          "INSERT INTO transactions (active, main_id, second_id, main_cat_id, second_cat_id, agent_id, "
          "transaction_type, executed, main_prod_name, second_prod_name, agent_username) VALUES (1, 22, 23, 1, 1, 1, "
          "0, 1, 'Bare', 'Other', "
          "'Administrator')",
          "INSERT INTO trans_product_details (product_id, city) VALUES (20, 'Cluj'), (21, 'Iasi')",
          "INSERT INTO trans_owner_details (product_id, firstname) VALUES (20, 'Ann')"});
    // The archived tables are read with a third argument of 1. isMain tells whether productId is
    // the transaction's main or second product.
    const QString text = Printed([=] { QZReportsDomusterra::ProdReport(productId, isMain, 1); });
    // An archived product prints without any message. Any request's text is shown if this fails.
    QVERIFY2(prompt->requests.isEmpty(), qPrintable(prompt->Texts().join('\n')));
    VerifyInOrder(text, lines);
}

void ReportsDomusterraTest::failuresAreShownAndCloseTheChain_data()
{
    // project is empty to delete the project file, "shipped" to keep the copied file, or else JSON
    // written in its place. damage is SQL run first, named is the message's opening, and reason
    // must appear in it.
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("reason");
    // A file that cannot give the report's title leaves it untitled.
    QTest::newRow("missing project file") << "" << "" << "The report" << "does not exist.";
    QTest::newRow("no report of that name")
        << R"({"reports": []})" << "" << "The report" << "has no report \"CatSmallReport\".";
    // Dropping the categories table makes the report's statement fail. The title still comes from
    // the shipped file, and the database error names the table.
    QTest::newRow("failed statement") << "shipped" << "DROP TABLE categories" << "The report \"Categories\""
                                      << "categories";
    // The report exists but asks for a column its statement does not return. The title given in
    // this file is the one that names it.
    QTest::newRow("field missing from the data")
        << R"({"reports": [{"name": "CatSmallReport", "title": "Categories by Colour", "style": "table",
               "sections": [{"fields": [["c_colour", "Colour"]]}]}]})"
        << "" << "The report \"Categories by Colour\"" << "Field 'c_colour' not found";
}

void ReportsDomusterraTest::failuresAreShownAndCloseTheChain()
{
    QFETCH(QString, project);
    QFETCH(QString, damage);
    QFETCH(QString, named);
    QFETCH(QString, reason);
    const QString file = world->environment.ProgramFolder() + "ReportsDomusterra.rav";
    if (project.isEmpty())
        QFile::remove(file);
    else if (project != "shipped")
        StartupSteps::WriteFile(file, project.toUtf8());
    if (!damage.isEmpty())
        Seed({damage});

    // A failure prints no file.
    QVERIFY(Printed(QZReportsDomusterra::CatSmallReport).isEmpty());
    // Exactly one message is shown for a failure, not one per step.
    QCOMPARE(prompt->requests.size(), 1);
    const QString message = prompt->requests.first().text;
    // The message opens with the report's name and a blank line, then gives the reason.
    QVERIFY2(message.startsWith(named + " could not be printed.\n\n") && message.contains(reason), qPrintable(message));

    // Once the file is there, the next launch works on the same chain.
    if (!project.isEmpty())
        return;
    // Restores the shipped file that the "missing project file" row deleted.
    world->environment.CopyShippedFile("ReportsDomusterra.rav");
    QVERIFY(Printed(QZReportsDomusterra::CatSmallReport).contains("Categories"));
}

void ReportsDomusterraTest::aFailedReportIsNamedByItsTitle_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("title");
    QTest::newRow("agents, small") << "AgSmallReport" << "Agents";
    QTest::newRow("agents, all details") << "AgDetailsReport" << "Agent Details";
    QTest::newRow("one category") << "CatReport" << "Category Details";
    QTest::newRow("a product") << "ProdReport sale" << "Product Details";
}

// The output cannot be made: the report is named as the user knows it, by its title.
void ReportsDomusterraTest::aFailedReportIsNamedByItsTitle()
{
    QFETCH(QString, report);
    QFETCH(QString, title);
    // Seeds category 90 and product 10 so the CatReport and ProdReport launchers have rows to
    // print and fail only on the output.
    Seed({Category(90, 1, "Houses", "With gardens"), Product(10, 0, 1, 1, "Villa")});
    // A folder that does not exist, so the PDF output cannot be started.
    const QString nowhere = world->environment.Root() + "no such folder/report.pdf";
    MainForm->RvSystemDomusterra->SetPdfInto(nowhere);
    // Called directly instead of through Printed, so the redirection to the unreachable path set
    // above stays in effect.
    Launch(report)();
    QCOMPARE(prompt->requests.size(), 1);
    const QString message = prompt->requests.first().text;
    QVERIFY2(message.startsWith("The report \"" + title + "\" could not be printed.\n\n")
                 && message.contains("The output \"" + nowhere + "\" cannot be started."),
             qPrintable(message));
    // After the failure, the query is closed and the connection dropped.
    QVERIFY(!MainForm->ADOQuery1->Active());
    QVERIFY(!MainForm->ADOConnection1->Connected());
}

void ReportsDomusterraTest::eachReportComesFromItsOwnFile()
{
    // A second project file defines a report with the same name, CatSmallReport, but with another
    // title and only a Name column.
    StartupSteps::WriteFile(world->environment.ProgramFolder() + "ReportsOther.rav",
                            R"({"reports": [{"name": "CatSmallReport", "title": "Other Categories",
                                 "style": "table", "sections": [{"fields": [["c_name", "Name"]]}]}]})");
    Seed({"DELETE FROM categories", Category(1, 1, "Land", "")});
    const auto other = [] {
        // Launches the chain directly with this file, that report name and a statement returning
        // only c_name. The second member of the statement is left empty.
        QZReportChain::Print("Test", "ReportsOther.rav", "CatSmallReport",
                             [] { return QZReportStatement{"SELECT name AS c_name FROM categories", {}}; });
    };
    // Alternating shipped, other, shipped: the third run must use the shipped file again and not
    // the one loaded just before it.
    const QString first = Printed(QZReportsDomusterra::CatSmallReport);
    const QString second = Printed(other);
    const QString third = Printed(QZReportsDomusterra::CatSmallReport);
    QVERIFY(first.contains("Categories") && !first.contains("Other"));
    QVERIFY(second.contains("Other Categories") && !second.contains("Active"));
    QVERIFY(third.contains("Categories") && !third.contains("Other"));
    QVERIFY(prompt->requests.isEmpty());
}

void ReportsDomusterraTest::cancelledOutputIsNoFailure()
{
    // With no PDF path set, the launcher shows the Output Options dialog instead of writing a
    // file.
    MainForm->RvSystemDomusterra->SetPdfInto(QString());
    ReportOutputOptions *options = MainForm->RvSystemDomusterra->OutputOptions();
    // Cancel is scripted for the first show, and a second Cancel is queued. Shows() == 1 then
    // proves that a cancel does not reopen the chooser.
    DialogScript script(options, [options] { options->Cancel->click(); });
    script.Then([options] { options->Cancel->click(); });
    QZReportsDomusterra::CatDetailsReport();
    QCOMPARE(script.Shows(), 1);
    QCOMPARE(options->windowTitle(), QString("Output Options"));
    // A cancel shows no message, yet the query and the connection are still closed.
    QVERIFY(prompt->requests.isEmpty());
    QVERIFY(!MainForm->ADOQuery1->Active());
    QVERIFY(!MainForm->ADOConnection1->Connected());
}

// Previews in one run: each shows the report just asked for, with the rows the database holds
// then, whatever was previewed before.
void ReportsDomusterraTest::eachPreviewShowsTheReportJustAskedFor()
{
    Seed({"DELETE FROM categories", Category(1, 1, "Land", "")});
    MainForm->RvSystemDomusterra->SetPdfInto(QString());
    ReportOutputOptions *options = MainForm->RvSystemDomusterra->OutputOptions();
    // One chooser script and one preview script, each counting its shows across all four launches.
    DialogScript chooser(options, [options] { options->Cancel->click(); });
    DialogScript previews("ReportPreview", [&previews] { previews.Shown()->close(); });
    // Each call queues what the chooser and the preview window do on their next show: choose
    // Preview, then OK; then save the preview's pages and close it. The launch runs the preview
    // before it returns, so pages is filled by then.
    const auto previewed = [&](const std::function<void()> &launch) {
        chooser.Then([options] {
            options->Preview->click();
            options->OK->click();
        });
        QString pages;
        previews.Then([&] {
            // Numbered by the show count, so every capture gets a file of its own.
            const QString path = world->environment.Root() + "preview" + QString::number(previews.Shows()) + ".pdf";
            pages = PreviewPages(previews.Shown(), path);
            previews.Shown()->close();
        });
        launch();
        return pages;
    };
    const QString agents = previewed(QZReportsDomusterra::AgSmallReport);
    const QString categories = previewed(QZReportsDomusterra::CatSmallReport);
    // Rows added after the first two previews must show up in the next two, so each preview reads
    // the database again.
    Seed({Agent(2, 1, 1, 1, "newcomer", "/1/2/"), Category(2, 0, "Apartments", "")});
    const QString agentsAgain = previewed(QZReportsDomusterra::AgSmallReport);
    const QString categoriesAgain = previewed(QZReportsDomusterra::CatSmallReport);
    // Four launches give four choosers and four previews. A preview that reused a window would
    // break these counts.
    QCOMPARE(chooser.Shows(), 4);
    QCOMPARE(previews.Shows(), 4);

    VerifyInOrder(agents, {"Agents", "Administrator"});
    VerifyInOrder(categories, {"Categories", "Land Active"});
    VerifyInOrder(agentsAgain, {"Agents", "Administrator", "newcomer"});
    VerifyInOrder(categoriesAgain, {"Categories", "Apartments Inactive", "Land Active"});
    for (const QString &text : {agents, agentsAgain})
        QVERIFY2(!text.contains("Categories") && !text.contains("Land"), qPrintable(text));
    for (const QString &text : {categories, categoriesAgain})
        QVERIFY2(!text.contains("Agents") && !text.contains("Administrator"), qPrintable(text));
    QVERIFY2(!agents.contains("newcomer"), qPrintable(agents));
    QVERIFY2(!categories.contains("Apartments"), qPrintable(categories));
    QVERIFY(prompt->requests.isEmpty());
}

void ReportsDomusterraTest::everyReportPrintsRowsOnEveryPage_data()
{
    QTest::addColumn<QString>("report");
    // Each row names a key of Launch, which maps it to a launcher and its arguments.
    for (const char *report : {"AgSmallReport", "AgDetailsReport", "AgReport", "CatSmallReport", "CatDetailsReport",
                               "CatReport", "ProdReport sale", "ProdReport rent", "ProdReport archived"})
        QTest::newRow(report) << report;
}

// Every report with every field filled as a user leaves it: no page holds only headings, a
// phone left empty prints empty, a product for sale prints no rent fields.
void ReportsDomusterraTest::everyReportPrintsRowsOnEveryPage()
{
    QFETCH(QString, report);
    // "000-000-000-0000" stands for a phone left empty throughout this seed. The Administrator
    // keeps one real office phone.
    QStringList seed{"UPDATE users SET homephone='000-000-000-0000', officephone='040-123-456-7890', "
                     "mobilephone='000-000-000-0000', details='Head of the agency' WHERE id=1",
                     Category(90, 1, "Houses", "With gardens")};
    for (int agent = 2; agent <= 6; ++agent)
        seed << Agent(agent, 1, 1, 1, "agent" + QString::number(agent), "/1/" + QString::number(agent) + "/");
    // Fills every optional user column for agents 2 to 6. Product 10 is for sale and 12, with
    // transaction type 3, is for rent.
    seed << "UPDATE users SET middlename='M', cnp='1750602123456', seria='AB', seria_number='123456', "
            "social_security_number='987', homephone='000-000-000-0000', officephone='000-000-000-0000', "
            "mobilephone='000-000-000-0000', address='Main Street 1', details='Agent' WHERE id>1"
         << Product(10, 0, 1, 1, "Villa") << Product(12, 2, 1, 3, "Flat");
    // The same detail rows go into the live and the archived tables, so "ProdReport archived"
    // finds product 10 too. Product 10 has rent fields filled, although it is for sale.
    for (const char *details : {"product_details", "trans_product_details"})
        seed << QString("INSERT INTO %1 (product_id, country, state, city, district, street_name, street_number, "
                        "total_surface, level_surface, levels_number, sublevels_number, block_number, "
                        "apartment_number, apartment_level, address_details, rooms_number, bathrooms_number, "
                        "rent_period_start, rent_period_end, rent_type, price, currency, details) VALUES "
                        "(10, 'Romania', 'Cluj', 'Cluj-Napoca', 'Centre', 'Lake Street', '12', 180, 90, 2, 1, 'B2', "
                        "'7', 3, 'By the lake', 5, 2, '2009-04-01', '2010-04-01', 'monthly', 250000, 'Euro', "
                        "'Quiet'), (12, 'Romania', 'Cluj', 'Cluj-Napoca', 'Centre', 'Hill Street', '3', 60, 60, 1, "
                        "0, 'C1', '12', 4, '', 2, 1, '2009-04-01', '2010-04-01', 'monthly', 400, 'Euro', '')")
                     .arg(details);
    for (const char *owner : {"owner_details", "trans_owner_details"})
        seed << QString("INSERT INTO %1 (product_id, firstname, middlename, lastname, cnp, seria, seria_number, "
                        "social_security_number, country, state, city, district, street_name, street_number, "
                        "apartment_number, block_number, address_details, homephone, officephone, mobilephone, "
                        "email, details) VALUES (10, 'Ann', 'B', 'Lee', '2800101123456', 'CJ', '654321', '321', "
                        "'Romania', 'Cluj', 'Cluj-Napoca', 'Centre', 'Oak Street', '4', '9', 'A1', '', "
                        "'000-000-000-0000', '000-000-000-0000', '074-000-111-2222', 'ann@example.invalid', "
                        "'Owner since 2001'), (12, 'Dan', '', 'Pop', '', '', '', '', 'Romania', '', 'Cluj', '', "
                        "'', '', '', '', '', '000-000-000-0000', '000-000-000-0000', '000-000-000-0000', '', '')")
                     .arg(owner);
    // Makes product 10 the main product of an archived sale, which is what the archived launch
    // asks for.
    seed << "INSERT INTO transactions (active, main_id, second_id, main_cat_id, second_cat_id, agent_id, "
            "transaction_type, executed, main_prod_name, second_prod_name, agent_username) VALUES "
            "(1, 10, 11, 1, 1, 1, 0, 1, 'Villa', 'Family', 'Administrator')";
    Seed(seed);
    const QString text = Printed(Launch(report));
    QVERIFY2(prompt->requests.isEmpty(), qPrintable(prompt->Texts().join('\n')));
    QVERIFY(!text.isEmpty());
    // Every page holds a row: a line of a label and its value, or of a table's values, not only its
    // heading's labels.
    static const QStringList headings{"User Name", "First Name", "Middle Name", "Last Name", "E-Mail", "Rank",
                                      "Name", "Active"};
    // Cells on a printed line are separated by two or more spaces, while single spaces stay inside
    // a value such as "Main Street 1".
    static const QRegularExpression gap(" {2,}");
    // A line counts as a row when it has at least two cells and one of them is not a heading
    // label. "Name  Active" is only a heading, while "Land  Active" is a row, because "Land" is no
    // label.
    const auto isRow = [](const QString &line) {
        const QStringList cells = line.trimmed().split(gap);
        return cells.size() > 1
               && std::any_of(cells.cbegin(), cells.cend(), [](const QString &cell) { return !headings.contains(cell); });
    };
    // Pages are split on form feeds. SkipEmptyParts drops the empty piece after the last one.
    for (const QString &page : text.split('\f', Qt::SkipEmptyParts)) {
        const QStringList lines = page.split('\n');
        QVERIFY2(std::any_of(lines.cbegin(), lines.cend(), isRow), qPrintable("a page without rows:\n" + page));
    }
    QVERIFY2(!text.contains("000-000-000-0000"), qPrintable(text));
    // Product 10's rent columns are filled, yet a sale must print no "Rent" line.
    if (report == "ProdReport sale" || report == "ProdReport archived") {
        QVERIFY2(!text.contains("Rent"), qPrintable(text));
        VerifyInOrder(text, {"Product Name +Villa", "Price +250000", "Owner Details", "Mobile Phone +074-000-111-2222"});
    }
    if (report == "ProdReport rent")
        VerifyInOrder(text, {"Product Name +Flat", "Rent Period Start +01 April 2009", "Rent Payment Type +monthly"});
}

// Generates main(), which runs every private slot of the class as a test.
QTEST_MAIN(ReportsDomusterraTest)

namespace
{
// The Administrator with one agent, one category and one of his products, all in the main tree.
const QStringList treeRows = {
    "INSERT INTO users (id, parent_id, active, `rank`, username, password, path) "
    "VALUES (2, 1, 1, 1, 'Bianca', '', '/1/2/')",
    "INSERT INTO categories (id, parent_id, active, name, path) VALUES (50, 0, 1, 'Cabins', '/50/')",
    "INSERT INTO products (id, agent_id, category_id, active, type, public, product_name, path_agent, "
    "path_category) VALUES (60, 1, 50, 1, 0, 1, 'Lakeside', '/1/', '/50/')"};

// Looks up the tree node for a row by id and table name, or returns null when none is found.
QTreeWidgetItem *MainTreeNode(int id, const QString &table)
{
    return MainForm->TreeView1->GetNodeById(id, table, true);
}
}

void ReportsDomusterraTest::printDetailsFromTheMainTree_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("agent") << 2 << "users" << QStringList{"Agent Details", "User Name +Bianca"};
    QTest::newRow("category") << 50 << "categories" << QStringList{"Category Details", "Name +Cabins"};
    QTest::newRow("product") << 60 << "products" << QStringList{"Product Details", "Product Name +Lakeside"};
    // id 0 chooses the first child of the first top-level node, a grouping node and not a record.
    // The table value only names the row. Nothing is printed and no message is shown.
    QTest::newRow("group node") << 0 << "Sub Agents" << QStringList();
}

void ReportsDomusterraTest::printDetailsFromTheMainTree()
{
    QFETCH(int, id);
    QFETCH(QString, table);
    QFETCH(QStringList, lines);
    Seed(treeRows);
    // Logging in builds the main tree that holds the seeded rows.
    world->LogInAs(1);
    QTreeWidgetItem *node = id != 0 ? MainTreeNode(id, table)
                                    : MainForm->TreeView1->topLevelItem(0)->child(0);
    // A missing node fails here, before the print action runs with some other selection.
    QVERIFY(node);
    MainForm->TreeView1->setCurrentItem(node);
    const QString text = Printed([] { MainForm->PMTV1PrintDetails->trigger(); });
    if (lines.isEmpty())
        QVERIFY2(text.isEmpty(), qPrintable(text));
    else
        VerifyInOrder(text, lines);
    // Printing from the tree shows no message, even for the grouping node that prints nothing.
    QVERIFY2(prompt->requests.isEmpty(), qPrintable(prompt->Texts().join('\n')));
}

void ReportsDomusterraTest::printDetailsOfTwoNodesPrintsNothing()
{
    Seed(treeRows);
    world->LogInAs(1);
    // The current category plus the selected product make two selected nodes.
    MainForm->TreeView1->setCurrentItem(MainTreeNode(50, "categories"));
    MainTreeNode(60, "products")->setSelected(true);
    QVERIFY(Printed([] { MainForm->PMTV1PrintDetails->trigger(); }).isEmpty());
    // Nothing is printed, and exactly this one message is shown.
    QCOMPARE(prompt->Texts(),
             QStringList{"You can print details for one single node at a time.\nPlease select one single node."});
}

#include "ReportsDomusterraTest.moc"
