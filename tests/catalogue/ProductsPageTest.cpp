/*
 * Qt Test suite that drives the main form's Products page as a user would: it selects tree nodes,
 * types a name into Edit15 and clicks Add (BitBtn15), Update (BitBtn16) or Deactivate (BitBtn14).
 * It then checks the products table, the tree, the page's fields, the prompt texts and the
 * transaction calls recorded. The ProgramWorld lives for the whole run, while each test gets a
 * fresh CatalogueScene, a login as Ana, an expanded tree and new recorders. Several cases act as a
 * second client by editing the database directly between the selection and the click.
 */
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZProductsStore.h"
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZRadioGroupUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/catalogue/CatalogueScene.h"
#include "tests/catalogue/RefusalTexts.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingTransactions.h"
#include "tests/support/ScriptedPrompt.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace
{
// Expected when Barn's agent_id was switched to another agent after the page showed it.
const QString notAssigned = "Product \"Barn\" is not assigned to you anymore.";

// The name is quoted trimmed but with the case as typed, so "  Barn \t" is told as "Barn" and
// "vILLA" stays "vILLA".
QString NameExists(const QString &name)
{
    return "This product name \"" + name + "\" already exists.\nPlease choose other \"Product Name\".";
}
}

// Adding, updating and deactivating the product of the Products page, in the database and in
// the main tree.
class ProductsPageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<CatalogueScene> scene;
    // Recreated in init and dropped in cleanup, so the requests and calls checked hold only the
    // current test's own.
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<RecordingTransactions> transactions;

    // The column text goes into the SQL as given, so callers pass CONCAT_WS expressions and
    // compare several fields as one string; for a deleted row the cases expect an empty string.
    QVariant Column(const QString &column, int id) const
    {
        return world->database.Scalar(QString("SELECT %1 FROM products WHERE id=%2").arg(column).arg(id));
    }

    // Compared before and after a refused action to show that nothing was inserted.
    int ProductCount() const { return world->database.Scalar("SELECT COUNT(*) FROM products").toInt(); }

    // The tests select by setCurrentItem rather than by a click; the checks on ProductId and
    // CategoryId after a selection depend on it.
    static void Select(const QString &caption) { MainForm->TreeView1->setCurrentItem(CatalogueScene::Node(caption)); }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        // Built before the login because LogInAs takes the scene's id for Ana.
        scene = std::make_unique<CatalogueScene>(*world);
        world->LogInAs(scene->ana);
        MainForm->TreeView1->expandAll();
        prompt = std::make_unique<ScriptedPrompt>();
        transactions = std::make_unique<RecordingTransactions>();
    }

    void cleanup()
    {
        transactions.reset();
        prompt.reset();
        // The scene is not reset here; the next init replaces it.
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void addRefusals_data()
    {
        QTest::addColumn<QString>("category");   // the node selected first; empty: none
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // A category must be the selected node, and the top group node does not count as one.
        QTest::newRow("no category") << "" << "Hut" << "Please select a category where the product will be assigned.";
        QTest::newRow("the group node") << "Categories and Products" << "Hut"
                                        << "Please select a category where the product will be assigned.";
        QTest::newRow("blanks only") << "Houses" << " \t " << "Please choose a \"Product Name\".";
        // Case is ignored when names are compared, and the deactivated "Gone" still holds its
        // name.
        QTest::newRow("another case") << "Houses" << "vILLA" << NameExists("vILLA");
        QTest::newRow("blanks around") << "Houses" << "  Barn \t" << NameExists("Barn");
        QTest::newRow("a deactivated product's") << "Flats" << "Gone" << NameExists("Gone");
    }

    void addRefusals()
    {
        QFETCH(QString, category);
        QFETCH(QString, name);
        QFETCH(QString, message);
        if (!category.isEmpty())
            Select(category);
        // Counted after the selection, so only the click itself is measured.
        const int before = ProductCount();
        MainForm->Edit15->setText(name);
        MainForm->BitBtn15->click();
        QCOMPARE(prompt->Texts(), QStringList{message});
        QCOMPARE(ProductCount(), before);
        // Refusals come before the transactions are set up, unlike a successful add, which records
        // InitTransactions.
        QVERIFY(transactions->calls.isEmpty());
    }

    // A second client deleted the user's row or the category's after the tree was built: the
    // add is told which row is gone, by its name, and writes nothing.
    void addWithARowGoneIsTold_data()
    {
        QTest::addColumn<bool>("category");   // else the user's row
        QTest::newRow("the category") << true;
        QTest::newRow("the user") << false;
    }

    void addWithARowGoneIsTold()
    {
        QFETCH(bool, category);
        // Attic stays in the tree while its row or Ana's row is deleted underneath it.
        Select("Attic");
        const int id = category ? scene->attic : scene->ana;
        // The table is chosen by the row, and the id comes from the same flag.
        world->database.Exec(QString("DELETE FROM %1 WHERE id=%2").arg(category ? "categories" : "users").arg(id));
        const int before = ProductCount();
        MainForm->Edit15->setText("Aaa House");
        MainForm->BitBtn15->click();
        QCOMPARE(prompt->Texts(), QStringList{category ? "Category \"Attic\" no longer exists: it may have been "
                                                         "deleted by another user."
                                                       : "Agent \"Ana\" no longer exists: he may have been deleted "
                                                         "by another user."});
        QCOMPARE(ProductCount(), before);
        QVERIFY(transactions->calls.isEmpty());
    }

    void addStoresTheProductAndSelectsItsNode_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("the Add button") << false;
        QTest::newRow("Enter in the name") << true;
    }

    void addStoresTheProductAndSelectsItsNode()
    {
        QFETCH(bool, byEnter);
        Select("Houses");
        // The padding is trimmed on store; the edit shows "Aaa House" afterwards.
        MainForm->Edit15->setText(" Aaa House ");
        // No type is chosen; the row stores type 0, and the radio group is then shown at 0.
        MainForm->RadioGroup1->SetItemIndex(-1);
        MainForm->CheckBox2->setChecked(false);
        if (byEnter)
            QTest::keyClick(MainForm->Edit15, Qt::Key_Return);
        else
            MainForm->BitBtn15->click();

        QVERIFY(prompt->requests.isEmpty());
        const int id = world->database.Scalar("SELECT id FROM products WHERE product_name='Aaa House'").toInt();
        QVERIFY(id > 0);
        // With Ana as 5 and Houses as 7, the expected text is "5,7,/1/5/,/7/,0,0,0,1,0": active is
        // 1 and public follows the cleared check box.
        QCOMPARE(world->database
                     .Scalar(QString("SELECT CONCAT_WS(',', agent_id, category_id, path_agent, path_category, type, "
                                     "transaction_type, transaction_executed, active, public) FROM products WHERE id=%1")
                                 .arg(id))
                     .toString(),
                 QString("%1,%2,/1/%1/,/%2/,0,0,0,1,0").arg(scene->ana).arg(scene->houses));

        QTreeWidgetItem *houses = CatalogueScene::Node("Houses");
        // The new node is expected as the last child of Houses.
        QTreeWidgetItem *node = houses->child(houses->childCount() - 1);
        QCOMPARE(node->text(0), QString("Aaa House"));
        QCOMPARE(QZTreeView::Info(node).id, id);
        QCOMPARE(QZTreeView::Info(node).productType, 0);
        QCOMPARE(MainForm->TreeView1->Selected(), node);
        QCOMPARE(mainFormDomusterra->ProductId, id);
        QCOMPARE(mainFormDomusterra->CategoryId, scene->houses);
        QCOMPARE(MainForm->PageControl2->currentIndex(), 2);
        QCOMPARE(MainForm->Edit15->text(), QString("Aaa House"));
        QCOMPARE(MainForm->RadioGroup1->ItemIndex(), 0);
        QVERIFY(!MainForm->CheckBox2->isChecked());
        QCOMPARE(MainForm->ListView1->topLevelItemCount(), 0);
        QCOMPARE(transactions->calls, QStringList{"InitTransactions"});
    }

    void updateKeepingTheNameChangesTypeAndFlag()
    {
        // With the name unchanged, only the type and the public flag are rewritten, giving
        // "Barn,3,0".
        Select("Barn");
        MainForm->RadioGroup1->SetItemIndex(3);
        MainForm->CheckBox2->setChecked(false);
        MainForm->BitBtn16->click();

        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(Column("CONCAT_WS(',', product_name, type, public)", scene->barn).toString(), QString("Barn,3,0"));
        QTreeWidgetItem *node = CatalogueScene::Node("Barn");
        QCOMPARE(QZTreeView::Info(node).productType, 3);
        QCOMPARE(MainForm->TreeView1->Selected(), node);
        QCOMPARE(transactions->calls, QStringList{"InitTransactions"});

        // Renaming to an existing product's name is refused, and the stored name stays Barn.
        MainForm->Edit15->setText("Cottage");
        MainForm->BitBtn16->click();
        QCOMPARE(prompt->Texts(), QStringList{NameExists("Cottage")});
        QCOMPARE(Column("product_name", scene->barn).toString(), QString("Barn"));
    }

    void aProductGivenAwayOrGoneIsRefused_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("change");    // by another client, the ids of #Other and #Barn written in
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("stored");    // Barn's name, type and state afterwards
        QTest::addColumn<QStringList>("calls");
        const QString givenAway = "UPDATE products SET agent_id=#Other WHERE id=#Barn";
        const QString deleted = "DELETE FROM products WHERE id=#Barn";
        // Update refuses before touching transactions, while Deactivate records InitTransactions
        // first; a deleted row reads back as "".
        QTest::newRow("Update, given away") << "BitBtn16" << givenAway << notAssigned << "Barn,2,1" << QStringList{};
        QTest::newRow("Deactivate, given away")
            << "BitBtn14" << givenAway << notAssigned << "Barn,2,1" << QStringList{"InitTransactions"};
        QTest::newRow("Update, deleted") << "BitBtn16" << deleted << RefusalTexts::productGone << "" << QStringList{};
        QTest::newRow("Deactivate, deleted")
            << "BitBtn14" << deleted << RefusalTexts::productGone << "" << QStringList{"InitTransactions"};
    }

    void aProductGivenAwayOrGoneIsRefused()
    {
        QFETCH(QString, button);
        QFETCH(QString, change);
        QFETCH(QString, told);
        QFETCH(QString, stored);
        QFETCH(QStringList, calls);
        Select("Barn");
        // The placeholders are filled with the scene's real ids before the statement runs.
        world->database.Exec(
            change.replace("#Other", QString::number(scene->other)).replace("#Barn", QString::number(scene->barn)));
        MainForm->Edit15->setText("Barn Two");
        // The button is found by its object name, so the same body serves Update and Deactivate.
        MainForm->findChild<QPushButton *>(button)->click();

        QCOMPARE(prompt->Texts(), QStringList{told});
        // After the refusal the product is dropped from the tree, from ProductId and from the name
        // edit.
        QVERIFY(!CatalogueScene::Node("Barn"));
        QCOMPARE(mainFormDomusterra->ProductId, 0);
        QVERIFY(MainForm->Edit15->text().isEmpty());
        QCOMPARE(Column("CONCAT_WS(',', product_name, type, active)", scene->barn).toString(), stored);
        QCOMPARE(transactions->calls, calls);
    }

    void writesChangeOnlyTheAgentsOwnProduct()
    {
        // Called directly with another agent's id, both writes report 0 rows and leave Barn as it
        // was; the same update with Ana's id reports 1.
        QCOMPARE(QZProductsStore::Update({scene->barn, scene->other, 0, "Barn Two", 1, 0}), 0);
        QCOMPARE(QZProductsStore::SetActive(scene->barn, scene->other, false), 0);
        QCOMPARE(Column("CONCAT_WS(',', product_name, type, active)", scene->barn).toString(), QString("Barn,2,1"));
        QCOMPARE(QZProductsStore::Update({scene->barn, scene->ana, 0, "Barn", 2, 1}), 1);
    }

    void deactivateRemovesTheProduct()
    {
        Select("Barn");
        MainForm->BitBtn14->click();
        QVERIFY(prompt->requests.isEmpty());
        // Deactivating keeps the row but sets active to 0, and the page is cleared as in the
        // refusals.
        QCOMPARE(Column("active", scene->barn).toInt(), 0);
        QVERIFY(!CatalogueScene::Node("Barn"));
        QCOMPARE(mainFormDomusterra->ProductId, 0);
        QVERIFY(MainForm->Edit15->text().isEmpty());
        QCOMPARE(transactions->calls, QStringList{"InitTransactions"});
    }

    void deactivateWithoutAProductWritesNothing()
    {
        Select("Houses");
        MainForm->Edit15->setText("typed");
        MainForm->BitBtn14->click();
        QCOMPARE(prompt->Texts(), QStringList{"Please select a product."});
        // Only the scene's already deactivated product is inactive, and the typed text is kept.
        QCOMPARE(world->database.Scalar("SELECT COUNT(*) FROM products WHERE active=0").toInt(), 1);
        QCOMPARE(MainForm->Edit15->text(), QString("typed"));
        QCOMPARE(transactions->calls, QStringList{"InitTransactions"});
    }
};

// Generates the main function that runs every private slot, including each data row.
QTEST_MAIN(ProductsPageTest)
#include "ProductsPageTest.moc"
