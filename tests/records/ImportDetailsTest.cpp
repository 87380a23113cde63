/*
 * Exercises the details picker (ImportForm) through its widgets while it runs modally. Each test
 * seeds products, owner rows and contacts through the fixture, opens the picker with Visit, drives
 * it with SearchFor, and reads it back with Rows and Headers. The picker hands each import to the
 * free function Receive, which appends to the file-wide received list. Tests then compare the list
 * rows, the picker's detailsArray, received, and the prompt texts that the fixture's
 * ScriptedPrompt collected against expected values.
 */
#include "foundation/QZListViewUnit.h"
#include "records/ImportDetailsFormUnit.h"
#include "records/OwnerDetailsUnit.h"
#include "tests/records/ContactsScene.h"
#include "tests/support/ListReading.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
// The slots of a details array that hold text, by slot.
using Filled = QMap<int, QString>;

// What the picker handed over, one array per call.
QList<DetailsArray> received;

// Passed to QZShowModal as the import callback, so each hand-over appends one array; a test
// expecting a single import checks that received holds exactly one.
void Receive(const DetailsArray &details)
{
    received << details;
}

// The picker shown as an editor shows it; true when it was still open after inside.
bool Visit(const std::function<void()> &inside)
{
    // Starts the picker with Receive as its callback; ModalVisit runs inside while the picker is
    // shown.
    return ModalVisit(ImportForm, [] { ImportForm->QZShowModal(&Receive); }, inside);
}

// Chooses the source as the user does, then the column, types the text and presses "Search".
void SearchFor(const QString &source, const QString &column, const QString &text)
{
    const int index = ImportForm->ComboBox1->findText(source);
    // QComboBox emits activated only for user choices, never from setCurrentIndex, so it is
    // emitted by hand, and only when the source actually changes.
    if (index != ImportForm->ComboBox1->currentIndex()) {
        ImportForm->ComboBox1->setCurrentIndex(index);
        Q_EMIT ImportForm->ComboBox1->activated(index);
    }
    ImportForm->ComboBox2->setCurrentIndex(ImportForm->ComboBox2->findText(column));
    // findText gives -1 for a caption the chosen source does not offer, which clears the current
    // entry, so the check fails the search early instead of searching a wrong column.
    QVERIFY(ImportForm->ComboBox2->currentText() == column);
    ImportForm->Edit1->setText(text);
    ImportForm->BitBtn3->click();
}

QStringList Rows()
{
    return ListReading::Rows(ImportForm->ListView1);
}

// Reads the caption of every column from the header item, so tests can count columns per source,
// for example 15 for product details and 26 for owner details.
QStringList Headers()
{
    QStringList captions;
    for (int column = 0; column < ImportForm->ListView1->columnCount(); ++column)
        captions << ImportForm->ListView1->headerItem()->text(column);
    return captions;
}
}

// The details picker: its sources, what each search lists, the details array it hands over
// and the ways of leaving it.
class ImportDetailsTest : public QObject
{
    Q_OBJECT

    ContactsFixture fixture;
    // Id of Ana's Home product, set in init and used by the owner-editor test to open that editor
    // on it.
    int home = 0;
    // A reference to the fixture's own pointer, so it always sees whatever prompt the fixture
    // currently holds.
    std::unique_ptr<ScriptedPrompt> &prompt = fixture.prompt;

    // Splices columns and values into the statement unquoted, so text values must carry their own
    // SQL quotes, as every call here does; table defaults to product_details.
    void Details(int productId, const QString &columns, const QString &values, const QString &table = "product_details")
    {
        fixture.world->database.Exec(QString("INSERT INTO %1(product_id, %2) VALUES(%3, %4)")
                                 .arg(table, columns).arg(productId).arg(values));
    }

private Q_SLOTS:
    void initTestCase() { fixture.Begin(); }

    // Ana's private Home and Bare and her inactive Old; Other's public Shared and his private
    // Secret. Bare's details have no country. Ana's contacts Eva and the inactive Ina; Other's Oto.
    void init()
    {
        fixture.Start([this](const ContactsScene &seeded) {
            const Seed seed(seeded.database);
            const int houses = seed.Category("Houses");
            home = seed.Product("Home", seeded.ana, houses, 0, true, false, false);
            const int bare = seed.Product("Bare", seeded.ana, houses, 1, true, false, false);
            const int old = seed.Product("Old", seeded.ana, houses, 2, false, false, false);
            const int shared = seed.Product("Shared", seeded.other, houses, 3);
            const int secret = seed.Product("Secret", seeded.other, houses, 0, true, false, false);
            Details(home, "country, city, street_name, price, details", "'Romania', 'Cluj', 'Horea', 150, 'd1'");
            Details(bare, "city, price", "'Nowhere', 5");
            Details(old, "country, price", "'Spain', 75");
            Details(shared, "country, city, price", "'Chile', 'Santiago', 250");
            Details(secret, "country, price", "'Peru', 500");
            Details(home, "firstname, lastname, homephone, email",
                    "'Ion', 'Pop', '021-555-111-2222', 'ion@example.org'", "owner_details");
            Details(secret, "firstname", "'Sam'", "owner_details");
            seeded.Contact(seeded.ana, {{"firstname", "Eva"}, {"city", "Iasi"}, {"details", "friend"}});
            seeded.Contact(seeded.ana, {{"firstname", "Ina"}}, false);
            seeded.Contact(seeded.other, {{"firstname", "Oto"}});
        });
        // Needed because received is file-wide and Receive only appends; each test must see only
        // its own hand-overs.
        received.clear();
    }

    void cleanup() { fixture.Stop(); }
    void cleanupTestCase() { fixture.End(); }

    void everyShowingStartsAfresh()
    {
        // Each pass leaves a search, another source and a selected row behind, so the second pass
        // proves the picker resets all of them when shown again.
        for (int showing = 0; showing < 2; ++showing) {
            Visit([] {
                QCOMPARE(ImportForm->windowTitle(), QString("Import"));
                QVERIFY(ImportForm->Edit1->text().isEmpty());
                QCOMPARE(ListReading::Entries(ImportForm->ComboBox1),
                         (QStringList{"Product Details", "Owner Details", "Contacts"}));
                QCOMPARE(ImportForm->ComboBox1->currentText(), QString("Product Details"));
                QCOMPARE(ImportForm->ComboBox2->currentText(), QString("Country"));
                QCOMPARE(ImportForm->ComboBox2->count(), 21);
                QCOMPARE(Headers().size(), 15);
                QCOMPARE(Rows(), QStringList{});
                // Twenty-one empty slots, the same size every hand-over and every reset uses.
                QCOMPARE(ImportForm->detailsArray, DetailsArray(21));
                // Import with no row selected prompts and keeps the picker open; the row selected
                // afterwards is never imported, so received stays empty after both passes.
                ImportForm->BitBtn2->click();
                QVERIFY(ImportForm->isVisible());
                SearchFor("Contacts", "City", "Iasi");
                ImportForm->ListView1->topLevelItem(0)->setSelected(true);
            });
        }
        QCOMPARE(prompt->Texts(), QStringList(2, "Please select one row from list."));
        QCOMPARE(received.size(), 0);
    }

    void searchLists_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        // Lays out a 15-column product row: number, name, type, public flag and active flag in
        // columns 0 to 4, followed by the given detail cells at column 5 and beyond.
        const auto product = [](int number, const QString &name, const QString &type, const QString &isPublic,
                                const QString &active, const QMap<int, QString> &details) {
            QMap<int, QString> cells{{0, QString::number(number)}, {1, name}, {2, type}, {3, isPublic}, {4, active}};
            cells.insert(details);
            return ListReading::Row(15, cells);
        };
        const QMap<int, QString> homeCells{{5, "Romania"}, {7, "Cluj"}, {9, "Horea"}, {14, "d1"}};
        const QMap<int, QString> shared{{5, "Chile"}, {7, "Santiago"}};
        const QMap<int, QString> old{{5, "Spain"}};
        // Empty text lists Ana's products and the public Shared but not Other's private Secret.
        // Bare drops out because its country is NULL, and the inactive Old comes last.
        QTest::newRow("own and public products, not NULL, active first")
            << "Product Details" << "Country" << ""
            << QStringList{product(1, "Home", "Seller", "Not Public", "Active", homeCells),
                           product(2, "Shared", "Ask to Rent", "Public", "Active", shared),
                           product(3, "Old", "Offer for Rent", "Not Public", "Inactive", old)};
        // The spaced text still matches 150, 5, 250 and 75, so it must be trimmed before matching.
        // Secret's 500 stays hidden as another user's private product.
        QTest::newRow("a digit inside a price")
            << "Product Details" << "Price" << " 5 "
            << QStringList{product(1, "Bare", "Buyer", "Not Public", "Active", {{7, "Nowhere"}}),
                           product(2, "Home", "Seller", "Not Public", "Active", homeCells),
                           product(3, "Shared", "Ask to Rent", "Public", "Active", shared),
                           product(4, "Old", "Offer for Rent", "Not Public", "Inactive", old)};
        // Only Home is listed: Secret has an owner row, but it belongs privately to Other.
        QTest::newRow("owners of own and public products")
            << "Owner Details" << "First Name" << ""
            << QStringList{ListReading::Row(26, {{0, "1"}, {1, "Home"}, {2, "Seller"}, {3, "Not Public"}, {4, "Active"},
                                    {5, "Ion"}, {7, "Pop"}, {17, "021-555-111-2222"}, {20, "ion@example.org"}})};
        const QString eva = ListReading::Row(23, {{0, "1"}, {1, "Eva"}, {6, "Iasi"}, {21, "friend"}, {22, "Active"}});
        // Oto belongs to Other and is not listed. Eva is kept although her middle name is empty,
        // and the inactive Ina follows her.
        QTest::newRow("all own contacts, inactive last, whatever the column")
            << "Contacts" << "Middle Name" << ""
            << QStringList{eva, ListReading::Row(23, {{0, "2"}, {1, "Ina"}, {22, "Inactive"}})};
        // The text acts as a pattern: _ takes E and % takes the rest, so Eva matches while Ina,
        // with n second, does not.
        QTest::newRow("wildcards") << "Contacts" << "First Name" << "_v%" << QStringList{eva};
    }

    void searchLists()
    {
        QFETCH(QString, source);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        Visit([&] {
            SearchFor(source, column, text);
            QCOMPARE(Rows(), rows);
        });
    }

    void importHandsOverTheSelectedRowOnce_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Filled>("filled");
        // List columns and array slots differ: Home's country, city, street and details in columns
        // 5, 7, 9 and 14 land in slots 3, 5, 7 and 20, and its price is not handed over.
        QTest::newRow("product details: the address only")
            << "Product Details" << "Country" << "Rom"
            << Filled{{3, "Romania"}, {5, "Cluj"}, {7, "Horea"}, {20, "d1"}};
        // With empty text Home's owner is the only row; owner columns 5, 7, 17 and 20 map to slots
        // 0, 2, 12 and 15.
        QTest::newRow("owner details: every slot")
            << "Owner Details" << "Last Name" << ""
            << Filled{{0, "Ion"}, {2, "Pop"}, {12, "021-555-111-2222"}, {15, "ion@example.org"}};
        // "as" matches only Eva's Iasi; contact columns 1, 6 and 21 map to slots 0, 5 and 20.
        QTest::newRow("contacts: every slot") << "Contacts" << "City" << "as"
                                              << Filled{{0, "Eva"}, {5, "Iasi"}, {20, "friend"}};
    }

    void importHandsOverTheSelectedRowOnce()
    {
        QFETCH(QString, source);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(Filled, filled);
        // Visit returning false shows that the import closed the picker.
        QVERIFY(!Visit([&] {
            SearchFor(source, column, text);
            ImportForm->ListView1->topLevelItem(0)->setSelected(true);
            ImportForm->BitBtn2->click();
        }));
        // Slots not named in filled stay empty strings.
        DetailsArray expected(21);
        for (auto slot = filled.begin(); slot != filled.end(); ++slot)
            expected[slot.key()] = slot.value();
        QCOMPARE(received, QList<DetailsArray>{expected});
        // Once it has closed, the picker's own array is back to 21 empty slots.
        QCOMPARE(ImportForm->detailsArray, DetailsArray(21));
    }

    void changingTheSourceEmptiesRowsAndArray()
    {
        Visit([] {
            SearchFor("Contacts", "First Name", "Eva");
            ImportForm->ListView1->topLevelItem(0)->setSelected(true);
            // Selecting a row fills detailsArray at once, before any import: slot 5 takes Eva's
            // city.
            QCOMPARE(ImportForm->detailsArray.at(5), QString("Iasi"));
            ImportForm->ComboBox1->setCurrentIndex(1);
            // setCurrentIndex alone does not emit activated, so the switch to Owner Details is
            // signalled by hand.
            Q_EMIT ImportForm->ComboBox1->activated(1);
            QCOMPARE(Rows(), QStringList{});
            // Owner Details brings its own 26 columns, while the chosen column caption and the
            // search text carry over.
            QCOMPARE(Headers().size(), 26);
            QCOMPARE(ImportForm->ComboBox2->currentText(), QString("First Name"));
            QCOMPARE(ImportForm->Edit1->text(), QString("Eva"));
            QCOMPARE(ImportForm->detailsArray, DetailsArray(21));
            // With rows and array emptied, Import has nothing selected and prompts instead of
            // handing over.
            ImportForm->BitBtn2->click();
        });
        QCOMPARE(prompt->Texts(), QStringList{"Please select one row from list."});
        QCOMPARE(received.size(), 0);
    }

    void theOwnerEditorsImportFillsItsFields()
    {
        // The picker is opened from the owner editor's BitBtn3 on Home, so the imported contact
        // lands in that editor's fields.
        ModalVisit(OwnerDetailsForm, [this] { OwnerDetailsForm->QZShowModal(home, 0); }, [] {
            ModalVisit(ImportForm, [] { OwnerDetailsForm->BitBtn3->click(); }, [] {
                SearchFor("Contacts", "City", "asi");
                ImportForm->ListView1->topLevelItem(0)->setSelected(true);
                ImportForm->BitBtn2->click();
            });
            QCOMPARE(OwnerDetailsForm->fields->Edit1->text(), QString("Eva"));
            QCOMPARE(OwnerDetailsForm->fields->Edit4->text(), QString("Iasi"));
            QCOMPARE(OwnerDetailsForm->fields->Memo2->toPlainText(), QString("friend"));
        });
        // Importing only fills the editor's fields and writes no owner row for Eva.
        QCOMPARE(fixture.world->database.Scalar("SELECT COUNT(*) FROM owner_details WHERE firstname='Eva'").toInt(), 0);
    }

    void leavingWithoutImportCallsNothing_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Close") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }

    void leavingWithoutImportCallsNothing()
    {
        QFETCH(int, way);
        QVERIFY(!Visit([way] {
            SearchFor("Contacts", "First Name", "");
            ImportForm->ListView1->topLevelItem(0)->setSelected(true);
            // Way 0 presses Close, 1 sends Escape from the search field, and 2 closes the window
            // directly; each must leave with a row selected yet never call Receive.
            if (way == 0)
                ImportForm->BitBtn1->click();
            else if (way == 1)
                QTest::keyClick(ImportForm->Edit1, Qt::Key_Escape);
            else
                ImportForm->close();
        }));
        QCOMPARE(received.size(), 0);
    }

    void aColumnOutsideTheListSearchesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("another column") << "product_details" << "product_id";
        QTest::newRow("another source's column") << "owner_details" << "country";
    }

    void aColumnOutsideTheListSearchesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        Visit([&] {
            // Forges the data behind the first column entry, the one current when the picker
            // opens, so that it names a column the list does not offer; the search must then list
            // nothing.
            QZItemInfo info;
            info.valid = 1;
            info.tableName = table;
            info.columnName = column;
            ImportForm->ComboBox2->setItemData(0, QVariant::fromValue(info));
            ImportForm->BitBtn3->click();
            QCOMPARE(Rows(), QStringList{});
        });
    }
};

QTEST_MAIN(ImportDetailsTest)
#include "ImportDetailsTest.moc"
