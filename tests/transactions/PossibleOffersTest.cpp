/*
 * Drives the Possible Offers search on the main form against a scratch database. It covers the
 * price and approximation inputs, the price window around a price, the sixteen shared-field boxes
 * and which products each shown product finds. Each test seeds products through the scene and
 * Seed, and shows a product by selecting its node in the transactions tree. It then sets the
 * inputs, clicks the search button, and reads ListView6 and the scripted prompt's texts. The world
 * lasts for the whole run, while scene and prompt are made anew for each test, and the price mode
 * and login are reset after it.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZRadioGroupUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QtTest>

#include <memory>

namespace
{
// The sixteen fields a counterpart may share, in the order of CheckBox3 to CheckBox18.
const QStringList sharedColumns{"country",         "state",         "city",          "district",
                                "street_name",     "street_number", "block_number",  "apartment_number",
                                "apartment_level", "total_surface", "level_surface", "surface_unit",
                                "levels_number",   "sublevels_number", "rooms_number", "bathrooms_number"};

// What Cottage, the shown main product, has in them.
const QString referenceValues = "'Romania', 'Cluj', 'Turda', 'Center', 'Lake Street', '12', 'B4', '7', 3, 120.5, "
                                "60.25, 'Metre', 2, 1, 4, 2";

QCheckBox *Box(int index)
{
    // Maps a position in sharedColumns to its box: index 0 (country) is CheckBox3 and index 15
    // (bathrooms_number) is CheckBox18.
    return MainForm->findChild<QCheckBox *>(QString("CheckBox%1").arg(index + 3));
}

// The rows of ListView6, each as its cells joined by "|".
QStringList Listed()
{
    QStringList rows;
    for (int row = 0; row < MainForm->ListView6->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = MainForm->ListView6->topLevelItem(row);
        QStringList cells;
        for (int column = 0; column < item->columnCount(); ++column)
            cells << item->text(column);
        // Joining every column lets whole rows be compared, such as
        // "1|Mansion|No|Buyer|Houses|Ana", where column 0 is the row number.
        rows << cells.join('|');
    }
    return rows;
}

// The product names of ListView6.
QStringList Names()
{
    QStringList names;
    for (int row = 0; row < MainForm->ListView6->topLevelItemCount(); ++row)
        names << MainForm->ListView6->topLevelItem(row)->text(1);
    return names;
}
}

// The "Possible Offers" page: the price inputs, the price window, the shared fields and the
// products that a shown main or second product finds, against a scratch database.
class PossibleOffersTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Made anew in init for every test and, for the prompt, dropped in cleanup; only world is
    // built once in initTestCase.
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;

    void Exec(const QString &sql) const { world->database.Exec(sql); }

    void Details(int productId, const QString &columns, const QString &values) const
    {
        // Columns and values go into the SQL as given, so text values must come quoted and NULL
        // can be passed as a bare word.
        Exec(QString("INSERT INTO product_details (product_id, %1) VALUES (%2, %3)").arg(columns).arg(productId).arg(values));
    }

    // A free buyer of Ana's in Houses.
    int Buyer(const QString &name) const { return Seed(world->database).Product(name, scene->ana, scene->houses, 1); }

    // Shows the product as a click on its node of the transactions tree does.
    static void Show(const QString &name)
    {
        QTreeWidgetItem *node = TransactionsScene::Node(name);
        // Fails with the product's name when the tree has no node for it.
        QVERIFY2(node, qPrintable(name));
        TransactionsScene::Select(node);
    }

    // A row the list had before the search.
    static void MarkList() { MainForm->ListView6->AddNumberedRow({"earlier"}); }

    // BitBtn32 is the page's search button; every search below runs through it.
    static void Find() { MainForm->BitBtn32->click(); }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        // The prompt is created after the login, so its texts start empty for the test.
        scene = std::make_unique<TransactionsScene>(*world);
        world->LogInAs(scene->ana);
        prompt = std::make_unique<ScriptedPrompt>();
    }

    void cleanup()
    {
        prompt.reset();
        // The page keeps its price mode across resets, so it is set back to 2 here to keep one
        // test's mode out of the next.
        MainForm->RadioGroup2->SetItemIndex(2);
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void theButtonsTickAndResetThePage()
    {
        // BitBtn29 ticks all sixteen boxes and BitBtn30 clears them.
        MainForm->BitBtn29->click();
        for (int index = 0; index < sharedColumns.size(); ++index)
            QVERIFY(Box(index)->isChecked());
        MainForm->BitBtn30->click();
        for (int index = 0; index < sharedColumns.size(); ++index)
            QVERIFY(!Box(index)->isChecked());

        // Puts a value in every control the reset covers, plus an "earlier" row in the list, so
        // verifyReset can see each one cleared.
        const auto dirty = [] {
            MainForm->Edit16->setText("12");
            MainForm->Edit17->setText("3");
            MainForm->ComboBox3->setCurrentIndex(0);
            MainForm->ComboBox4->setCurrentIndex(1);
            MainForm->RadioGroup2->SetItemIndex(1);
            Box(0)->setChecked(true);
            Box(15)->setChecked(true);
            MarkList();
        };
        const auto verifyReset = [] {
            QCOMPARE(MainForm->Edit16->text(), QString());
            QCOMPARE(MainForm->Edit17->text(), QString());
            QCOMPARE(MainForm->ComboBox3->currentText(), QString(" +/-"));
            QCOMPARE(MainForm->ComboBox4->currentText(), QString("Fix Value"));
            QVERIFY(!Box(0)->isChecked() && !Box(15)->isChecked());
            QCOMPARE(MainForm->ListView6->topLevelItemCount(), 0);
            // The price mode is the user's to keep.
            QCOMPARE(MainForm->RadioGroup2->ItemIndex(), 1);
        };
        dirty();
        // BitBtn31 is the page's reset button.
        MainForm->BitBtn31->click();
        verifyReset();
        // Every rebuild of the Transactions tab resets the page too.
        dirty();
        mainFormTransactions->InitTransactions();
        verifyReset();
        // Neither reset path asks anything of the user.
        QVERIFY(prompt->requests.isEmpty());
    }

    void priceInputs_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("approximation");
        QTest::addColumn<QString>("priceAfter");
        QTest::addColumn<QString>("approximationAfter");
        QTest::addColumn<QString>("message");
        const QString notPrice = "Please insert only numbers for \"Price\".";
        const QString notApproximation = "Please insert only numbers for \"Approximation\".";
        // Blanks become "0" and a leading minus is dropped before checking, and the texts are
        // rewritten even when a message stops the search: here the blank approximation turns to
        // "0" while "ten" stays and raises the price message.
        QTest::newRow("blank approximation, no price") << 1 << "ten" << " \t" << "ten" << "0" << notPrice;
        QTest::newRow("blank price, no approximation") << 1 << "  " << "x" << "0" << "x" << notApproximation;
        QTest::newRow("negative price, no approximation") << 1 << "-250" << "x" << "250" << "x" << notApproximation;
        // " -250 " and "-10" are trimmed and turned into "250" and "10", so no message is raised.
        QTest::newRow("negatives turned") << 1 << " -250 " << "-10" << "250" << "10" << "";
        QTest::newRow("both blank") << 1 << "" << "" << "0" << "0" << "";
        // A non-number price raises its message in every mode, including mode 2, which otherwise
        // searches without a price.
        for (int mode : {0, 1, 2})
            QTest::addRow("no price in mode %d", mode) << mode << "12a" << "5" << "12a" << "5" << notPrice;
    }

    // A message stops the search: the list keeps its rows and the rewritten texts stay.
    void priceInputs()
    {
        QFETCH(int, mode);
        QFETCH(QString, price);
        QFETCH(QString, approximation);
        QFETCH(QString, priceAfter);
        QFETCH(QString, approximationAfter);
        QFETCH(QString, message);
        Show("Cottage");
        MainForm->RadioGroup2->SetItemIndex(mode);
        MainForm->Edit16->setText(price);
        MainForm->Edit17->setText(approximation);
        MarkList();
        Find();
        QCOMPARE(MainForm->Edit16->text(), priceAfter);
        QCOMPARE(MainForm->Edit17->text(), approximationAfter);
        QCOMPARE(prompt->Texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // Without a message the search ran and left the list empty; with one, the "earlier" row is
        // still there.
        QCOMPARE(Names(), message.isEmpty() ? QStringList() : QStringList{"earlier"});
    }

    void priceWindow_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("approximation");
        QTest::addColumn<int>("side");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("priceAfter");
        // Cottage costs 200 and the buyers sit at 0, 179.99, 180, 200, 220 and 220.01; an
        // approximation of 10 is 10% of 200, a window from 180 to 220 with both ends kept. Side 2
        // takes both halves, side 0 only 200 to 220, side 1 only 180 to 200.
        QTest::newRow("custom, both sides") << "Cottage" << 1 << "200" << "10" << 2
                                            << QStringList{"At 180", "At 200", "At 220"} << "200";
        QTest::newRow("custom, above") << "Cottage" << 1 << "200" << "10" << 0 << QStringList{"At 200", "At 220"}
                                       << "200";
        QTest::newRow("custom, below") << "Cottage" << 1 << "200" << "10" << 1 << QStringList{"At 180", "At 200"}
                                       << "200";
        QTest::newRow("no approximation") << "Cottage" << 1 << "200" << "0" << 2 << QStringList{"At 200"} << "200";
        // Mode 0 uses the shown product's own price, so the typed 999 is replaced by 200 in
        // Edit16.
        QTest::newRow("product price over the typed one")
            << "Cottage" << 0 << "999" << "10" << 2 << QStringList{"At 180", "At 200", "At 220"} << "200";
        // Barn has no details, so its price counts as 0 and only the buyer at 0 matches.
        QTest::newRow("product without details") << "Barn" << 0 << "999" << "10" << 2 << QStringList{"At 0"} << "0";
        // Mode 2 searches without a price: all six buyers match and the typed 999 is left in
        // Edit16.
        QTest::newRow("without price") << "Cottage" << 2 << "999" << "0" << 2
                                       << QStringList{"At 0", "At 179.99", "At 180", "At 200", "At 220", "At 220.01"}
                                       << "999";
    }

    void priceWindow()
    {
        QFETCH(QString, shown);
        QFETCH(int, mode);
        QFETCH(QString, price);
        QFETCH(QString, approximation);
        QFETCH(int, side);
        QFETCH(QStringList, names);
        QFETCH(QString, priceAfter);
        scene->Price(scene->cottage, "200");
        for (const char *at : {"0", "179.99", "180", "200", "220", "220.01"})
            scene->Price(Buyer(QString("At ") + at), at);
        Show(shown);
        MainForm->RadioGroup2->SetItemIndex(mode);
        MainForm->Edit16->setText(price);
        MainForm->Edit17->setText(approximation);
        MainForm->ComboBox3->setCurrentIndex(side);
        // The approximation is a percentage whatever this combo shows.
        MainForm->ComboBox4->setCurrentIndex(0);
        Find();
        QCOMPARE(Names(), names);
        MainForm->ComboBox4->setCurrentIndex(1);
        Find();
        QCOMPARE(Names(), names);
        // Checked only after both searches; in mode 0 each search rewrites Edit16 to the shown
        // product's price.
        QCOMPARE(MainForm->Edit16->text(), priceAfter);
        QVERIFY(prompt->requests.isEmpty());
    }

    void sharedFields_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("other");
        QTest::newRow("none ticked") << -1 << "";
        // Each value differs from its counterpart in referenceValues, so writing it into Differs
        // breaks exactly that one field.
        const QStringList others{"'Hungary'", "'Alba'", "'Dej'", "'North'", "'Hill Road'", "'13'", "'C1'", "'8'",
                                 "4", "120.75", "60.5", "'Foot'", "3", "0", "5", "1"};
        for (int index = 0; index < sharedColumns.size(); ++index)
            QTest::addRow("%s", qPrintable(sharedColumns.at(index))) << index << others.at(index);
    }

    // Two buyers that differ only in one field: the ticked box keeps the one that shares it.
    void sharedFields()
    {
        QFETCH(int, box);
        QFETCH(QString, other);
        const QString columns = sharedColumns.join(", ");
        Details(scene->cottage, columns, referenceValues);
        Details(Buyer("Same"), columns, referenceValues);
        const int differs = Buyer("Differs");
        Details(differs, columns, referenceValues);
        // For index 1 this writes the second entry of others into the state column of Differs and
        // ticks CheckBox4, so only Same still shares the ticked field.
        if (box >= 0) {
            Exec(QString("UPDATE product_details SET %1=%2 WHERE product_id=%3")
                     .arg(sharedColumns.at(box), other)
                     .arg(differs));
            Box(box)->setChecked(true);
        }
        // With no box ticked both buyers match, listed as Differs then Same.
        const QStringList names = box >= 0 ? QStringList{"Same"} : QStringList{"Differs", "Same"};
        Show("Cottage");
        Find();
        QCOMPARE(Names(), names);
        // All boxes ticked: the same product still matches in every field.
        MainForm->BitBtn29->click();
        Find();
        QCOMPARE(Names(), names);
    }

    void withoutDetailsOnlyEmptyTextsMatch()
    {
        const Seed seed(world->database);
        // Barn has no details row; with the country box ticked only the buyer whose country is the
        // empty text matches, while a named country and NULL do not.
        Details(seed.Product("Empty", scene->ana, scene->houses, 1), "country", "''");
        Details(seed.Product("Named", scene->ana, scene->houses, 1), "country", "'Romania'");
        Details(seed.Product("Unknown", scene->ana, scene->houses, 1), "country", "NULL");
        Show("Barn");
        Box(0)->setChecked(true);
        Find();
        QCOMPARE(Names(), QStringList{"Empty"});
    }

    void resultsByRole_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("rows");
        // A main product finds buyers and requests to rent; a second product finds sellers and
        // rent offers, including Foreign, which belongs to another agent.
        QTest::newRow("main product") << "Cottage"
                                      << QStringList{"1|Mansion|No|Buyer|Houses|Ana", "2|Tenant|Yes|Ask to Rent|Houses|Ana"};
        QTest::newRow("second product")
            << "Mansion"
            << QStringList{"1|Barn|Yes|Offer for Rent|Houses|Ana", "2|Cottage|Yes|Seller|Houses|Ana",
                           "3|Foreign|Yes|Seller|Houses|Other", "4|Villa|Yes|Offer for Rent|Houses|Ana"};
    }

    // Never another category, an inactive product, one in a transaction, another agent's
    // private product or one without details.
    void resultsByRole()
    {
        QFETCH(QString, shown);
        QFETCH(QStringList, rows);
        const Seed seed(world->database);
        // Tenant is seeded with type 3, listed as "Ask to Rent"; Flat Buyer sits in another
        // category and No Details has no details row, so neither of them may appear.
        const int tenant = seed.Product("Tenant", scene->ana, scene->houses, 3);
        const int flatBuyer = seed.Product("Flat Buyer", scene->ana, scene->flats, 1);
        seed.Product("No Details", scene->ana, scene->houses, 1);
        // Every product gets price 100, so the price window cannot be what keeps one out of the
        // results.
        for (int product : {scene->villa, scene->cottage, scene->barn, scene->mansion, scene->gone, scene->foreign,
                            scene->privateOne, scene->shop, scene->depot, scene->renter, tenant, flatBuyer})
            scene->Price(product, "100");
        Show(shown);
        Find();
        QCOMPARE(Listed(), rows);
        QVERIFY(prompt->requests.isEmpty());

        // Each row carries its product.
        const QZItemInfo info = QZListView::Info(MainForm->ListView6->topLevelItem(0));
        const bool main = shown == "Cottage";
        QCOMPARE(info.valid, 1);
        // Row 0 is Mansion, type 1, when Cottage is shown, and Barn, type 2, when Mansion is
        // shown.
        QCOMPARE(info.id, main ? scene->mansion : scene->barn);
        QCOMPARE(info.categoryId, scene->houses);
        QCOMPARE(info.agentId, scene->ana);
        QCOMPARE(info.type, main ? 1 : 2);
        QCOMPARE(info.tableName, QString("products"));
    }

    void whatTheSelectionSearches_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("messages");
        // With nothing shown, the search stops with a message; with Cottage shown but Villa
        // selected, it stops silently.
        QTest::newRow("nothing shown") << "" << "" << QStringList{"Please choose a product."};
        QTest::newRow("another product selected") << "Cottage" << "Villa" << QStringList();
    }

    // Only the shown product's own node searches: otherwise the page is left as it was.
    void whatTheSelectionSearches()
    {
        QFETCH(QString, shown);
        QFETCH(QString, selected);
        QFETCH(QStringList, messages);
        scene->Price(scene->cottage, "100");
        scene->Price(Buyer("Match"), "100");
        if (!shown.isEmpty())
            Show(shown);
        if (!selected.isEmpty()) {
            // Selected without showing it.
            const QSignalBlocker quiet(MainForm->TreeView2);
            MainForm->TreeView2->setCurrentItem(TransactionsScene::Node(selected));
        }
        MarkList();
        Find();
        QCOMPARE(prompt->Texts(), messages);
        // The "earlier" row and the untouched empty price show that no search ran in either case.
        QCOMPARE(Names(), QStringList{"earlier"});
        QCOMPARE(MainForm->Edit16->text(), QString());
    }
};

QTEST_MAIN(PossibleOffersTest)
#include "PossibleOffersTest.moc"
