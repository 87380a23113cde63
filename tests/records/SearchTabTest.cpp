/*
 * Drives the main form's Search tab through its own widgets and checks the result against the rows
 * that SearchScene seeds: the column choices, the listed rows with their payloads, the popup item
 * states and the printouts. init builds a fresh ProgramWorld under a US English default locale,
 * seeds the scene into its database, installs a ScriptedPrompt and logs in as Bella; cleanup drops
 * them in reverse order and restores the C locale. The static helpers reach the form through
 * MainForm. Choose and SearchFor pick the entity, column and text and click the search button,
 * while Cells, Headers and PopupStates read back what the tab shows.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZReportChainUnit.h"
#include "platform/report/ReportEngine.h"
#include "tests/records/SearchScene.h"
#include "tests/support/PdfText.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

// The Search tab driven through its controls, against a scratch database, under a pinned locale.
class SearchTabTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void loginResetsTheTab();
    void entitiesOfferTheirColumns_data();
    void entitiesOfferTheirColumns();
    void searchLists_data();
    void searchLists();
    void theTextIsSearchedAsTyped_data();
    void theTextIsSearchedAsTyped();
    void rowsAreNumberedWithDatesOfTheLocale_data();
    void rowsAreNumberedWithDatesOfTheLocale();
    void rowsCarryTheirPayload();
    void popupStatesFollowTheSearchedEntity_data();
    void popupStatesFollowTheSearchedEntity();
    void anotherEntityWithoutSearchChangesTheColumnsOnly();
    void printItemsPrintTheSelectedRow_data();
    void printItemsPrintTheSelectedRow();
    void columnOutsideTheListSearchesNothing_data();
    void columnOutsideTheListSearchesNothing();

private:
    // Chooses the entity as the user does, then the column, types the text and presses "Search".
    static void SearchFor(const QString &entity, const QString &column, const QString &text);
    static void Choose(const QString &entity);
    static QStringList Cells(int column);
    static QStringList Headers();
    static QList<bool> PopupStates();

    // Held in unique_ptr so that init can build, and cleanup drop, a new world, scene and prompt
    // for each test function.
    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<SearchScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
};

// The order is fixed: the scene needs the world's database, and the login needs the id the scene
// gives Bella.
void SearchTabTest::init()
{
    // Every test starts from this locale; rowsAreNumberedWithDatesOfTheLocale switches it for its
    // own rows.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    world = std::make_unique<ProgramWorld>();
    scene = std::make_unique<SearchScene>(*world);
    prompt = std::make_unique<ScriptedPrompt>();
    world->LogInAs(scene->bella);
}

void SearchTabTest::cleanup()
{
    prompt.reset();
    scene.reset();
    world.reset();
    QLocale::setDefault(QLocale::c());
}

// Setting the index alone would not run what the user's choice runs, so activated is emitted too;
// entitiesOfferTheirColumns relies on this to refill the column box.
void SearchTabTest::Choose(const QString &entity)
{
    QComboBox *combo = MainForm->ComboBox5;
    const int index = combo->findText(entity);
    // A QVERIFY failure returns from this helper only, so the test is marked failed while the
    // caller goes on.
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// The text is set without typing signals; only the click on BitBtn55 runs the search. QVERIFY2
// names the caption that was not found.
void SearchTabTest::SearchFor(const QString &entity, const QString &column, const QString &text)
{
    Choose(entity);
    const int index = MainForm->ComboBox6->findText(column);
    QVERIFY2(index >= 0, qPrintable(column));
    MainForm->ComboBox6->setCurrentIndex(index);
    MainForm->Edit18->setText(text);
    MainForm->BitBtn55->click();
}

// Rows come back in list order; an empty list gives an empty result.
QStringList SearchTabTest::Cells(int column)
{
    QStringList cells;
    for (int row = 0; row < MainForm->ListView10->topLevelItemCount(); ++row)
        cells << MainForm->ListView10->topLevelItem(row)->text(column);
    return cells;
}

QStringList SearchTabTest::Headers()
{
    QStringList captions;
    const QTreeWidgetItem *header = MainForm->ListView10->headerItem();
    for (int column = 0; column < MainForm->ListView10->columnCount(); ++column)
        captions << header->text(column);
    return captions;
}

// The order is product details, owner details, then print agent, category and product, matching
// the lists in popupStatesFollowTheSearchedEntity_data. The Print submenu is checked on its own.
QList<bool> SearchTabTest::PopupStates()
{
    QList<bool> states;
    for (const QAction *item : {MainForm->PMLV10ProductDetails, MainForm->PMLV10OwnerDetails,
                                MainForm->PMLV10PrintAgentDetails, MainForm->PMLV10PrintCategoryDetails,
                                MainForm->PMLV10PrintProductDetails})
        states << item->isEnabled();
    return states;
}

namespace
{
// Twenty captions: index 17 is Born Date and 18 Creation Date, the indices read in
// rowsAreNumberedWithDatesOfTheLocale.
const QStringList agentHeaders{"Id", "User Name", "First Name", "Middle Name", "Last Name", "Active", "Rank",
                               "Address", "Home Phone", "Office Phone", "Mobile Phone", "E-Mail",
                               "CNP (Personal Numerical Code)", "Seria", "Seria Number", "Social Security Number",
                               "Sex", "Born Date", "Creation Date", "Details"};
}

// A separate world, fresh, is built so the states can be read before anyone logs in.
void SearchTabTest::loginResetsTheTab()
{
    // Right after start, before anybody logs in, the five action items are off; "Print" is not.
    ProgramWorld fresh;
    QCOMPARE(PopupStates(), (QList<bool>{false, false, false, false, false}));
    QVERIFY(MainForm->PMLV10Print->menuAction()->isEnabled());

    SearchScene again(fresh);
    // Text and a row are left in place before the login, so the checks below show that logging in
    // clears both.
    MainForm->Edit18->setText("left over");
    MainForm->ListView10->AddNumberedRow({"left over"});
    fresh.LogInAs(again.bella);

    QVERIFY(MainForm->Edit18->text().isEmpty());
    // Exactly three entities, Agents first, with Agents selected and User Name as its first
    // column.
    QCOMPARE(MainForm->ComboBox5->count(), 3);
    QCOMPARE(MainForm->ComboBox5->itemText(0) + "," + MainForm->ComboBox5->itemText(1) + "," +
                 MainForm->ComboBox5->itemText(2),
             QString("Agents,Categories,Products"));
    QCOMPARE(MainForm->ComboBox5->currentText(), QString("Agents"));
    QCOMPARE(MainForm->ComboBox6->currentText(), QString("User Name"));
    QCOMPARE(Headers(), agentHeaders);
    QCOMPARE(MainForm->ListView10->Columns().at(0).width, 50);
    QCOMPARE(MainForm->ListView10->Columns().at(1).width, 80);
    QCOMPARE(MainForm->ListView10->topLevelItemCount(), 0);
    QCOMPARE(PopupStates(), (QList<bool>{false, false, false, false, false}));
}

void SearchTabTest::entitiesOfferTheirColumns_data()
{
    QTest::addColumn<QString>("entity");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("samples");   // caption, table, column of the first, one inside, the last
    QTest::newRow("agents") << "Agents" << 14
                            << QStringList{"User Name", "users", "username", "Social Security Number", "users",
                                           "social_security_number", "Details", "users", "details"};
    QTest::newRow("categories") << "Categories" << 2
                                << QStringList{"Name", "categories", "name", "Name", "categories", "name", "Details",
                                               "categories", "details"};
    QTest::newRow("products") << "Products" << 43
                              << QStringList{"Product Name (Products)", "products", "product_name",
                                             "Details (Product Details)", "product_details", "details",
                                             "E-Mail (Owner Details)", "owner_details", "email"};
}

void SearchTabTest::entitiesOfferTheirColumns()
{
    QFETCH(QString, entity);
    QFETCH(int, count);
    QFETCH(QStringList, samples);
    Choose(entity);
    QComboBox *columns = MainForm->ComboBox6;
    QCOMPARE(columns->count(), count);
    QCOMPARE(columns->currentIndex(), 0);
    // Steps by three, so each pass reads one caption and checks the table and column stored in
    // that entry's item data.
    for (int sample = 0; sample < samples.size(); sample += 3) {
        const int index = columns->findText(samples.at(sample));
        QVERIFY2(index >= 0, qPrintable(samples.at(sample)));
        const auto info = columns->itemData(index).value<QZItemInfo>();
        QCOMPARE(info.valid, 1);
        QCOMPARE(info.tableName, samples.at(sample + 1));
        QCOMPARE(info.columnName, samples.at(sample + 2));
    }
    // samples.at(6) is the third triple's caption, so it must be the entry at count - 1.
    QCOMPARE(columns->itemText(count - 1), samples.at(6));
    // The owners' free text is not offered.
    QCOMPARE(columns->findText("Details (Owner Details)"), -1);
}

void SearchTabTest::searchLists_data()
{
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");   // the second column, in order

    QTest::newRow("every agent, any state and subtree")
        << "Agents" << "User Name" << "" << QStringList{"Administrator", "Bella", "Carl", "Dora"};
    // Carl's firstname is NULL, so he is left out even by the empty text, which matches every
    // other name.
    QTest::newRow("a NULL first name never matches")
        << "Agents" << "First Name" << "" << QStringList{"Adam", "Bella", "Dora"};
    QTest::newRow("a NULL first name, whatever the text") << "Agents" << "First Name" << "a" << QStringList{"Adam", "Bella", "Dora"};
    QTest::newRow("every category, active or not") << "Categories" << "Name" << "" << QStringList{"Closed", "Houses", "Land"};
    QTest::newRow("every product, any owner or state")
        << "Products" << "Product Name (Products)" << "" << QStringList{"Cottage", "Loose", "Mansion", "Villa"};
    // Blanks and tabs are trimmed first, leaving "ell", which only Bella contains.
    QTest::newRow("blanks around the text") << "Agents" << "User Name" << " \t ell  " << QStringList{"Bella"};
    // The text is matched literally: read as LIKE patterns, B%a would find Bella and C_rl Carl,
    // yet both find nothing.
    QTest::newRow("% stands for itself") << "Agents" << "User Name" << "B%a" << QStringList{};
    QTest::newRow("_ stands for itself") << "Agents" << "User Name" << "C_rl" << QStringList{};
    QTest::newRow("no match") << "Categories" << "Details" << "" << QStringList{};
    // Cottage and Loose have no details row and are absent; Villa appears once for each of its two
    // rows.
    QTest::newRow("once per details row, never without one")
        << "Products" << "City (Product Details)" << "" << QStringList{"Villa", "Mansion", "Villa"};
    QTest::newRow("by an owner's column") << "Products" << "First Name (Owner Details)" << "olg" << QStringList{"Mansion"};
    // Type is matched by its stored number: Mansion is a Buyer with type 1, so the word Buyer
    // finds nothing.
    QTest::newRow("type by its number") << "Products" << "Type (Products)" << "1" << QStringList{"Mansion"};
    QTest::newRow("type not by its word") << "Products" << "Type (Products)" << "Buyer" << QStringList{};
}

void SearchTabTest::searchLists()
{
    QFETCH(QString, entity);
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    SearchFor(entity, column, text);
    // For First Name, column 2 is compared, because column 1 holds user names and the
    // Administrator's first name is Adam.
    if (column == "First Name")
        QCOMPARE(Cells(2), names);
    else
        QCOMPARE(Cells(1), names);
    // None of these searches may raise a prompt, the empty ones included.
    QCOMPARE(prompt->requests.size(), 0);
}

// Names that hold LIKE's wildcards and its escape character, beside names that do not.
void SearchTabTest::theTextIsSearchedAsTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("_") << "_" << QStringList{"A_b"};
    QTest::newRow("%") << "%" << QStringList{"A%b"};
    // In C++ source "\\" is one backslash, so the seeded name is G\ave.
    QTest::newRow("\\") << "\\" << QStringList{"G\\ave"};
    QTest::newRow("G\\") << "G\\" << QStringList{"G\\ave"};
    QTest::newRow("A_") << "A_" << QStringList{"A_b"};
    QTest::newRow("\\a") << "\\a" << QStringList{"G\\ave"};
    // No seeded name contains a backslash followed by %, so finding nothing shows the backslash is
    // not read as an escape.
    QTest::newRow("\\%") << "\\%" << QStringList{};
}

void SearchTabTest::theTextIsSearchedAsTyped()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    const Seed seed(world->database);
    // Aab and Gave sit beside the names holding special characters: read as LIKE, "_" and "A_"
    // would also find Aab, and "\\a" would find Aab and Gave.
    for (const char *name : {"A_b", "A%b", "G\\ave", "Aab", "Gave"})
        seed.Category(name);
    SearchFor("Categories", "Name", text);
    QCOMPARE(Cells(1), names);
    QCOMPARE(prompt->requests.size(), 0);
}

void SearchTabTest::rowsAreNumberedWithDatesOfTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("born");        // Bella's
    QTest::addColumn<QString>("firstBorn");   // the Administrator's
    // Dates are year, month and day joined by the locale's separator, which is always the fifth
    // character of the expected text.
    QTest::newRow("slashes") << QLocale(QLocale::English, QLocale::UnitedStates) << "2007/01/01" << "1970/05/06";
    QTest::newRow("dots") << QLocale(QLocale::German, QLocale::Germany) << "2007.01.01" << "1970.05.06";
}

void SearchTabTest::rowsAreNumberedWithDatesOfTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, born);
    QFETCH(QString, firstBorn);
    // Overrides init's default for this row only, so the list formats its dates with it; cleanup
    // restores the C locale.
    QLocale::setDefault(locale);
    SearchFor("Agents", "User Name", "");
    // Column 0 numbers the rows from 1 rather than showing ids: the four agents give 1 to 4.
    QCOMPARE(Cells(0), (QStringList{"1", "2", "3", "4"}));
    // Column 17 is Born Date, and the first row is the Administrator, reseeded as born 1970-05-06.
    QCOMPARE(Cells(17).first(), firstBorn);

    QStringList bella;
    for (int column = 0; column < MainForm->ListView10->columnCount(); ++column)
        bella << MainForm->ListView10->topLevelItem(1)->text(column);
    // For example, "2007.01.01".mid(4, 1) is ".", and it is escaped before going into the pattern.
    const QString separator = born.mid(4, 1);
    QVERIFY2(QRegularExpression("^\\d{4}" + QRegularExpression::escape(separator) + "\\d{2}" +
                                QRegularExpression::escape(separator) + "\\d{2}$")
                 .match(bella.at(18))
                 .hasMatch(),
             qPrintable(bella.at(18)));
    // The creation date depends on when the row was seeded, so only its shape is checked before it
    // is replaced and the whole row is compared.
    bella[18] = "created";
    // Bella was seeded born 2007-01-01 08:30:00; the Born Date column shows only the date.
    QCOMPARE(bella, (QStringList{"2", "Bella", "Bella", "", "Stone", "Active", "User", "", "", "", "",
                                 "Bella@example.invalid", "", "", "", "", "Male", born, "created", ""}));
    // Row 2 is Carl, seeded inactive; row 3 is Dora, ranked Administrator.
    QCOMPARE(Cells(5).at(2), QString("Inactive"));
    QCOMPARE(Cells(6).at(3), QString("Administrator"));
}

void SearchTabTest::rowsCarryTheirPayload()
{
    SearchFor("Agents", "User Name", "Carl");
    QZItemInfo agent = QZListView::Info(MainForm->ListView10->topLevelItem(0));
    QCOMPARE(agent.valid, 1);
    QCOMPARE(agent.id, scene->carl);
    QCOMPARE(agent.parentId, scene->bella);
    QCOMPARE(agent.active, 0);
    QCOMPARE(agent.rank, 1);
    // The path runs from the Administrator down to the row itself, so with ids 5 and 6 for Bella
    // and Carl it would read /1/5/6/.
    QCOMPARE(agent.agentPath, QString("/1/%1/%2/").arg(scene->bella).arg(scene->carl));
    QCOMPARE(agent.tableName, QString("users"));

    SearchFor("Categories", "Name", "Closed");
    const QZItemInfo category = QZListView::Info(MainForm->ListView10->topLevelItem(0));
    QCOMPARE(category.id, scene->closed);
    QCOMPARE(category.active, 0);
    QCOMPARE(category.categoryPath, QString("/%1/").arg(scene->closed));
    QCOMPARE(category.tableName, QString("categories"));

    // Found through a details table, the row still carries the product's own id.
    SearchFor("Products", "City (Product Details)", "Berlin");
    const QZItemInfo product = QZListView::Info(MainForm->ListView10->topLevelItem(0));
    QCOMPARE(product.valid, 1);
    QCOMPARE(product.id, scene->mansion);
    QCOMPARE(product.agentId, scene->bella);
    QCOMPARE(product.categoryId, scene->houses);
    QCOMPARE(product.type, 1);
    QCOMPARE(product.isPublic, 1);
    QCOMPARE(product.active, 1);
    QCOMPARE(product.agentPath, QString("/1/%1/").arg(scene->bella));
    QCOMPARE(product.categoryPath, QString("/%1/").arg(scene->houses));
    // Product rows leave tableName empty, while the agent and category rows above carry theirs.
    QVERIFY(product.tableName.isEmpty());
    // Column 2 shows the word for the type, Buyer for type 1.
    QCOMPARE(Cells(2), QStringList{"Buyer"});

    SearchFor("Products", "Product Name (Products)", "Cottage");
    // Dora's Cottage was seeded as a Seller, neither public nor active, so all three columns show
    // their off words.
    QCOMPARE(MainForm->ListView10->topLevelItem(0)->text(2) + "," + MainForm->ListView10->topLevelItem(0)->text(3) +
                 "," + MainForm->ListView10->topLevelItem(0)->text(4),
             QString("Seller,Not Public,Inactive"));
}

void SearchTabTest::popupStatesFollowTheSearchedEntity_data()
{
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QList<bool>>("states");   // product, owner; print agent, category, product
    QTest::newRow("agents") << "Agents" << "User Name" << QList<bool>{false, false, true, false, false};
    QTest::newRow("categories") << "Categories" << "Name" << QList<bool>{false, false, false, true, false};
    QTest::newRow("products") << "Products" << "Product Name (Products)" << QList<bool>{true, true, false, false, true};
    QTest::newRow("products, nothing found") << "Products" << "Currency (Product Details)"
                                             << QList<bool>{true, true, false, false, true};
}

void SearchTabTest::popupStatesFollowTheSearchedEntity()
{
    QFETCH(QString, entity);
    QFETCH(QString, column);
    QFETCH(QList<bool>, states);
    // From the states of another entity's search.
    SearchFor(entity == "Agents" ? "Products" : "Agents", entity == "Agents" ? "Product Name (Products)" : "User Name", "");
    SearchFor(entity, column, "");
    QCOMPARE(PopupStates(), states);
    // The Print submenu stays enabled whatever entity was searched.
    QVERIFY(MainForm->PMLV10Print->menuAction()->isEnabled());
}

void SearchTabTest::anotherEntityWithoutSearchChangesTheColumnsOnly()
{
    // After a Categories search, choosing Products without clicking search refills only the column
    // box; the headers, rows and popup states stay as they were.
    SearchFor("Categories", "Name", "");
    const QList<bool> states = PopupStates();
    Choose("Products");
    QCOMPARE(MainForm->ComboBox6->currentText(), QString("Product Name (Products)"));
    QCOMPARE(MainForm->ComboBox6->count(), 43);
    QCOMPARE(Headers(), (QStringList{"Id", "Name", "Active", "Details"}));
    QCOMPARE(Cells(1), (QStringList{"Closed", "Houses", "Land"}));
    QCOMPARE(PopupStates(), states);

    // The Contacts tab's column list refills the Search tab's as well.
    MainForm->ComboBox5->setCurrentIndex(0);
    MainForm->ComboBox7->addItem("any");
    Q_EMIT MainForm->ComboBox7->activated(0);
    QCOMPARE(MainForm->ComboBox6->count(), 14);
    QCOMPARE(Cells(1), (QStringList{"Closed", "Houses", "Land"}));
}

void SearchTabTest::printItemsPrintTheSelectedRow_data()
{
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("title");
    QTest::newRow("agent") << "Agents" << "User Name" << "Dora" << "PMLV10PrintAgentDetails" << "Agent Details";
    QTest::newRow("category") << "Categories" << "Name" << "Closed" << "PMLV10PrintCategoryDetails" << "Category Details";
    QTest::newRow("product offered for rent") << "Products" << "Product Name (Products)" << "Villa"
                                              << "PMLV10PrintProductDetails" << "Product Details";
    QTest::newRow("product of a buyer") << "Products" << "Product Name (Products)" << "Mansion"
                                        << "PMLV10PrintProductDetails" << "Product Details";
}

void SearchTabTest::printItemsPrintTheSelectedRow()
{
    QFETCH(QString, entity);
    QFETCH(QString, column);
    QFETCH(QString, name);
    QFETCH(QString, item);
    QFETCH(QString, title);
    // The shipped report file is copied into the world's root, and PDF output goes to a file there
    // so the printed text can be read back.
    world->environment.CopyShippedFile("ReportsDomusterra.rav");
    const QString path = world->environment.Root() + "search.pdf";
    MainForm->RvSystemDomusterra->SetPdfInto(path);
    auto *action = MainForm->findChild<QAction *>(item);
    QVERIFY(action);

    SearchFor(entity, column, name);
    QCOMPARE(MainForm->ListView10->topLevelItemCount(), 1);
    // With one row but no current item, triggering the action must not write the PDF.
    action->trigger();
    QVERIFY2(!QFile::exists(path), "printed without a selection");

    // Once the row is selected, the same action must print a PDF naming both the report title and
    // the row.
    MainForm->ListView10->setCurrentItem(MainForm->ListView10->topLevelItem(0));
    action->trigger();
    const QString text = PdfText(path);
    QVERIFY2(text.contains(title) && text.contains(name), qPrintable(text));
    QVERIFY(prompt->requests.isEmpty());
}

void SearchTabTest::columnOutsideTheListSearchesNothing_data()
{
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    // Each row names a table and column pair that the entity does not offer; the last one puts a
    // whole quoted fragment in place of the table name.
    QTest::newRow("a column not offered") << "Agents" << "users" << "password";
    QTest::newRow("another entity's column") << "Categories" << "users" << "username";
    QTest::newRow("the owners' free text") << "Products" << "owner_details" << "details";
    QTest::newRow("a statement for a name") << "Agents" << "users` WHERE 1=1 OR `username" << "username";
}

void SearchTabTest::columnOutsideTheListSearchesNothing()
{
    QFETCH(QString, entity);
    QFETCH(QString, table);
    QFETCH(QString, column);
    // A normal search fills the list first, so the empty list later shows that the forged search
    // cleared it.
    SearchFor(entity, entity == "Agents" ? "User Name" : entity == "Categories" ? "Name" : "Product Name (Products)",
              "");
    QVERIFY(MainForm->ListView10->topLevelItemCount() > 0);

    QZItemInfo forged;
    forged.valid = 1;
    forged.tableName = table;
    forged.columnName = column;
    // Only the item data of entry 0 is replaced; its caption stays, and the search is clicked with
    // the empty text left from the first search.
    MainForm->ComboBox6->setItemData(0, QVariant::fromValue(forged));
    MainForm->ComboBox6->setCurrentIndex(0);
    MainForm->BitBtn55->click();
    QCOMPARE(MainForm->ListView10->topLevelItemCount(), 0);
    // The rows are cleared, but the headers keep the entity's layout, still starting with Id.
    QCOMPARE(Headers().first(), QString("Id"));
}

// Generates a main that runs each private slot as a test, calling init before and cleanup after
// each one; the moc include supplies the Q_OBJECT code for a class declared in this .cpp.
QTEST_MAIN(SearchTabTest)
#include "SearchTabTest.moc"
