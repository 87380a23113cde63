/*
 * Tests how the "Transaction" page's two lists are filled from the database: FillTabSimpleProd
 * fills one product's block, FillTabTransactionData fills a pair by role, and picking a node of
 * TreeView2 fills whichever list that node's role takes. One ProgramWorld is kept for the whole
 * run, while init makes a fresh TransactionsScene, logs in as its user ana and makes a new
 * ScriptedPrompt for every test. Each test then reads the lists back through Rows or Names and
 * checks mainPrice, the ids through TransactionsScene::IdsShown, and the messages the prompt
 * caught.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QtTest>

#include <memory>

namespace
{
// Each row as "Name=Value" ("Name" alone for a row without a value).
QStringList Rows(const QZListView *list)
{
    QStringList rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        // A value counts as absent only when its text is empty and its display data is null, so a
        // row whose column was read as NULL still prints as "Country=". Blank separator rows and
        // headers such as "Product Details" print as the name alone.
        rows << (item->text(1).isEmpty() && item->data(1, Qt::DisplayRole).isNull() ? item->text(0)
                                                                                    : item->text(0) + "=" + item->text(1));
    }
    return rows;
}

// Only the first column, so the tests can compare the order and count of rows without their
// values.
QStringList Names(const QZListView *list)
{
    QStringList names;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        names << list->topLevelItem(row)->text(0);
    return names;
}

QZListView *Left()
{
    // Left is the main product's list: FillTabTransactionData(cottage, mansion) puts Cottage here
    // and Mansion in Right.
    return MainForm->ListView2;
}

QZListView *Right()
{
    return MainForm->ListView3;
}
}

// The "Transaction" page's lists: one product's block of rows, and which list and ids a
// product alone, a pair and a tree node fill.
class ProductListsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;

    // Writes straight to the test database, outside the program, to set up or remove rows before a
    // fill.
    void Exec(const QString &sql) const { world->database.Exec(sql); }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        // Each test gets new scene data and a new login under the scene's user.
        scene = std::make_unique<TransactionsScene>(*world);
        world->LogInAs(scene->ana);
        prompt = std::make_unique<ScriptedPrompt>();
    }

    void cleanup()
    {
        // The user's action ends, and with it what it has told.
        QCoreApplication::processEvents();
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void aBlockShowsWhatRowsExist_data()
    {
        QTest::addColumn<bool>("details");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<QStringList>("names");
        const QStringList productNames{"Country", "State", "City", "District", "Street Name", "Street Number",
                                       "Total Surface", "Level Surface", "Surface Unit", "Levels Number",
                                       "Sublevels Number", "Block Number", "Apartment Number", "Apartment Level",
                                       "Address Details", "Rooms Number", "Bathrooms Number", "Rent Period Start",
                                       "Rent Period End", "Rent Type", "Price", "Currency", "Details"};
        const QStringList ownerNames{"First Name", "Middle Name", "Last Name", "CNP(Personal Numerical Code)",
                                     "Seria", "Seria Number", "Social Security Number", "Country", "State", "City",
                                     "District", "Street Name", "Street Number", "Apartment Number", "Block Number",
                                     "Address Details", "Home Phone", "Office Phone", "Mobile Phone", "E-Mail",
                                     "Details"};
        // With neither details nor owner rows, the block holds only its three headers and two
        // blank separators. Row 0 carries the product's name as its value.
        QTest::newRow("name only") << false << false
                                   << QStringList{"Product Name", "", "Product Details", "", "Owner Details"};
        // 3 rows + 23 product fields + 2 rows + 21 owner fields make 49 rows.
        QTest::newRow("everything") << true << true
                                    << QStringList{"Product Name", "", "Product Details"} + productNames
                                           + QStringList{"", "Owner Details"} + ownerNames;
        QTest::newRow("owner only") << false << true
                                    << QStringList{"Product Name", "", "Product Details", "", "Owner Details"}
                                           + ownerNames;
    }

    void aBlockShowsWhatRowsExist()
    {
        QFETCH(bool, details);
        QFETCH(bool, owner);
        QFETCH(QStringList, names);
        // Only some columns are given, so the others are stored as NULL and their rows must still
        // appear.
        if (details)
            Exec(QString("INSERT INTO product_details (product_id, city, street_name, details) "
                         "VALUES (%1, 'Brasov', 'Long Street', 'Sunny')")
                     .arg(scene->cottage));
        if (owner)
            Exec(QString("INSERT INTO owner_details (product_id, firstname, email, details) "
                         "VALUES (%1, 'Ioana', 'ioana@example.org', 'Calls at noon')")
                     .arg(scene->cottage));
        mainFormTransactions->FillTabSimpleProd(scene->cottage);
        QCOMPARE(Names(Left()), names);
        QCOMPARE(Left()->topLevelItem(0)->text(1), QString("Cottage"));
        const QStringList rows = Rows(Left());
        if (details) {
            // Values as read; NULL columns give empty values and keep their rows.
            QVERIFY(rows.contains("City=Brasov"));
            QVERIFY(rows.contains("Street Name=Long Street"));
            QVERIFY(rows.contains("Country="));
            QVERIFY(rows.contains("Surface Unit=Metre"));
            // Index 25 is 3 header rows plus 22 fields, which is the product block's last field.
            // It is checked by position because "Details" also names the owner block's last row.
            QCOMPARE(rows.at(25), QString("Details=Sunny"));
        }
        if (owner) {
            QVERIFY(rows.contains("First Name=Ioana"));
            QVERIFY(rows.contains("E-Mail=ioana@example.org"));
            QVERIFY(rows.contains("Middle Name="));
            // The last row is the owner block's Details, not the product block's.
            QCOMPARE(rows.last(), QString("Details=Calls at noon"));
        }
        QCOMPARE(Right()->topLevelItemCount(), 0);
        // A single fill sets only the main id: the second and pair ids stay 0.
        TransactionsScene::IdsShown(scene->cottage, 0, 0);
    }

    // Amounts in fixed form, never "1e+05": the surfaces and the price of both products of a pair.
    void amountsShowInFixedForm_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a round hundred thousand") << "100000" << "100000";
        // 1234567.5 needs eight significant digits, more than a short general format keeps without
        // rounding or an exponent.
        QTest::newRow("a million and a half") << "1234567.5" << "1234567.5";
        QTest::newRow("a fraction") << "0.25" << "0.25";
    }

    void amountsShowInFixedForm()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // The same value goes into three columns of both products (%2 is used three times), so one
        // expected string checks both lists.
        for (const int product : {scene->cottage, scene->mansion})
            Exec(QString("INSERT INTO product_details (product_id, total_surface, level_surface, price) "
                         "VALUES (%1, %2, %2, %2)")
                     .arg(product)
                     .arg(stored));
        mainFormTransactions->FillTabTransactionData(scene->cottage, scene->mansion);
        for (const QZListView *list : {Left(), Right()}) {
            const QStringList rows = Rows(list);
            for (const char *name : {"Total Surface", "Level Surface", "Price"})
                QVERIFY2(rows.contains(QString(name) + "=" + shown), qPrintable(rows.join("|")));
        }
    }

    void theMainPriceComesOnlyFromTheMainList()
    {
        scene->Price(scene->cottage, "300");
        scene->Price(scene->mansion, "500");
        mainFormTransactions->FillTabSimpleProd(scene->mansion);
        // Mansion fills the right list (see aFreeBuyerAfterAPairStandsAlone), so its price of 500
        // does not become the main price.
        QCOMPARE(mainFormTransactions->mainPrice, 0.0);
        mainFormTransactions->FillTabSimpleProd(scene->cottage);
        QCOMPARE(mainFormTransactions->mainPrice, 300.0);
        // A pair is shown by role: the second product's price is not the main price, and a main
        // product without details has none, whatever was shown before.
        mainFormTransactions->FillTabTransactionData(scene->barn, scene->mansion);
        // Barn has no product_details row yet, so the main price drops to 0 even though Cottage's
        // 300 was shown before.
        QCOMPARE(mainFormTransactions->mainPrice, 0.0);
        // A NULL price reads as 0.
        Exec(QString("INSERT INTO product_details (product_id, price) VALUES (%1, NULL)").arg(scene->barn));
        mainFormTransactions->FillTabTransactionData(scene->barn, scene->mansion);
        QCOMPARE(mainFormTransactions->mainPrice, 0.0);
    }

    void aFreeBuyerAfterAPairStandsAlone()
    {
        // Client belongs to the scene's pair, so selecting it shows Shop as main, Client as second
        // and the pair's id.
        MainForm->TreeView2->setCurrentItem(TransactionsScene::Node("Client"));
        TransactionsScene::IdsShown(scene->shop, scene->client, scene->pairId);
        // Mansion belongs to no pair: the left list and the pair id are cleared and only the
        // second role is filled.
        MainForm->TreeView2->setCurrentItem(TransactionsScene::Node("Mansion"));
        QCOMPARE(Left()->topLevelItemCount(), 0);
        QCOMPARE(Right()->topLevelItem(0)->text(1), QString("Mansion"));
        TransactionsScene::IdsShown(0, scene->mansion, 0);
    }

    void anInitiatedPairShowsBothByRole()
    {
        mainFormTransactions->FillTabTransactionData(scene->cottage, scene->mansion);
        QCOMPARE(Left()->topLevelItem(0)->text(1), QString("Cottage"));
        QCOMPARE(Right()->topLevelItem(0)->text(1), QString("Mansion"));
        TransactionsScene::IdsShown(scene->cottage, scene->mansion, 0);
    }

    void refreshingTheSecondProductLeavesTheMainOne()
    {
        mainFormTransactions->FillTabTransactionData(scene->shop, scene->client);
        // The left list is captured before the change, so the later compare proves the refresh did
        // not touch it.
        const QStringList left = Rows(Left());
        Exec(QString("INSERT INTO owner_details (product_id, firstname) VALUES (%1, 'Radu')").arg(scene->client));
        // A product that is the shown pair's second goes back into the right list, and the pair id
        // is kept.
        mainFormTransactions->FillTabSimpleProd(scene->client);
        QCOMPARE(Rows(Left()), left);
        QVERIFY(Rows(Right()).contains("First Name=Radu"));
        TransactionsScene::IdsShown(scene->shop, scene->client, scene->pairId);
    }

    void anUnknownProductAddsNothingAndIsTold()
    {
        mainFormTransactions->FillTabTransactionData(scene->shop, scene->client);
        const QStringList left = Rows(Left()), right = Rows(Right());
        // No product has this id. Both lists and all three ids must stay as they were, and one
        // message is shown.
        mainFormTransactions->FillTabSimpleProd(999999);
        QCOMPARE(Rows(Left()), left);
        QCOMPARE(Rows(Right()), right);
        TransactionsScene::IdsShown(scene->shop, scene->client, scene->pairId);
        QCOMPARE(prompt->Texts(), QStringList{"The product no longer exists: it may have been finalized or deleted "
                                              "by another user."});
    }

    // A product of a pair that is gone when its list is shown again takes its list and its id
    // with it; the other product stays.
    void aProductGoneFromAShownPairLeavesItsListEmpty()
    {
        mainFormTransactions->FillTabTransactionData(scene->shop, scene->client);
        const QStringList left = Rows(Left());
        // The row is removed as another user would remove it, between the pair's fill and the
        // refresh of its second product.
        Exec(QString("DELETE FROM products WHERE id=%1").arg(scene->client));
        mainFormTransactions->FillTabSimpleProd(scene->client);
        QCOMPARE(Rows(Left()), left);
        QCOMPARE(Right()->topLevelItemCount(), 0);
        // Only the second id is cleared: the main id and the pair id stay.
        TransactionsScene::IdsShown(scene->shop, 0, scene->pairId);
        QCOMPARE(prompt->Texts().size(), 1);
    }
};

// Runs initTestCase once, then init, the test and cleanup for each test and data row, then
// cleanupTestCase.
QTEST_MAIN(ProductListsTest)
#include "ProductListsTest.moc"
