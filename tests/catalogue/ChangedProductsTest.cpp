#include "catalogue/CatProdUnit.h"
#include "catalogue/TransRenameProdUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZRadioGroupUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/catalogue/CatalogueScene.h"
#include "tests/catalogue/RefusalTexts.h"
#include "tests/support/ChangedMeanwhile.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingTransactions.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TreeReading.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace
{
QString NotAssigned(const QString &name)
{
    return "Product \"" + name + "\" is not assigned to you anymore.";
}

// The second client's statements that change the product.
QString ToOther(const QString &name)
{
    return "UPDATE products SET agent_id=(SELECT id FROM users WHERE username='Other') WHERE product_name='" + name
           + "'";
}

QString Set(const QString &assignment, const QString &name)
{
    return "UPDATE products SET " + assignment + " WHERE product_name='" + name + "'";
}

// An open transaction that names the product as its second one, written as the opening writes
// it (its row before its claims), by id, so that it reads nothing of products.
QString Opened(const QString &name)
{
    return "INSERT INTO transactions (main_id, second_id, main_cat_id, second_cat_id, agent_id, executed, "
           "main_prod_name, second_prod_name, agent_username) VALUES (#Cottage, #"
           + name + ", 0, 0, #Ana, 0, 'Cottage', '" + name + "', 'Ana')";
}

// A finalized transaction that names the product as its main one: its pair's finalization began.
// It names the product by its id, written in at the run (#Barn, #Gone), so that it reads nothing
// of products, which the program waits for.
QString Finalized(const QString &name)
{
    return "INSERT INTO transactions (main_id, second_id, main_cat_id, second_cat_id, agent_id, executed, "
           "main_prod_name, second_prod_name, agent_username) VALUES (#"
           + name + ", 0, 0, 0, #Ana, 1, '" + name + "', 'X', 'Ana')";
}
}

// A write of a product, or of a row hung under it, from the window while a second client changes
// the product: before the click, where the window still shows it as it was and looks at nothing
// of what changed, or between the window's checks and its write, while the program waits for its
// table locks. The write is refused with a message that says what changed, told alone, and
// nothing is written; one that may still be made decides from the rows as they are then.
class ChangedProductsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<CatalogueScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<RecordingTransactions> transactions;
    std::unique_ptr<QTemporaryDir> files;

    QString Picture() const
    {
        return TestPictures::GifFile(files->filePath("new.gif"));
    }

    static void SelectIn(QZTreeView *tree, const QString &caption)
    {
        tree->expandAll();
        QTreeWidgetItem *node = TreeReading::Node(tree, caption);
        QVERIFY2(node, qPrintable(caption));
        tree->clearSelection();
        tree->setCurrentItem(node);
        node->setSelected(true);
    }

    // The action as the user takes it; the tree or the dialog it acts in is shown already.
    void Act(const QString &action)
    {
        if (action == "update") {
            SelectIn(MainForm->TreeView1, "Barn");
            MainForm->Edit15->setText("Barn2");
            MainForm->BitBtn16->click();
        } else if (action == "deactivate on the page") {
            SelectIn(MainForm->TreeView1, "Barn");
            MainForm->BitBtn14->click();
        } else if (action == "retype") {
            SelectIn(MainForm->TreeView1, "Cottage");
            MainForm->RadioGroup1->SetItemIndex(1);
            MainForm->BitBtn16->click();
        } else if (action == "add picture") {
            SelectIn(MainForm->TreeView1, "Barn");
            prompt->Pick({Picture()});
            MainForm->BitBtn17->click();
        } else if (action == "deactivate in the tree") {
            SelectIn(MainForm->TreeView1, "Barn");
            MainForm->PMTV1Deactivate->trigger();
        } else if (action == "drop") {
            MainForm->TreeView1->expandAll();
            TreeReading::Drag(MainForm->TreeView1, "Cottage", "Flats");
        } else if (action == "rename") {
            // The Transaction page shows Barn as it was read: on its own, on the main side.
            transactions->mainId = scene->barn;
            ModalVisit(
                TransRenameProdForm, [this] { TransRenameProdForm->QZShowModal(scene->barn, false, 0); },
                [] {
                    TransRenameProdForm->Edit1->setText("Barn2");
                    TransRenameProdForm->BitBtn1->click();
                });
        } else if (action == "delete retired") {
            SelectIn(CatProdForm->TreeView1, "Gone");
            prompt->Answer(Prompt::Answer::Yes);
            CatProdForm->BitBtn4->click();
        } else if (action == "deactivate in the dialog") {
            SelectIn(CatProdForm->TreeView1, "Barn");
            CatProdForm->Deactivate1->trigger();
        } else if (action == "activate") {
            SelectIn(CatProdForm->TreeView1, "Gone");
            CatProdForm->Activate1->trigger();
        } else {
            qFatal("no such action: %s", qPrintable(action));
        }
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        world->database.Exec("DELETE FROM transactions");
        scene = std::make_unique<CatalogueScene>(*world);
        prompt = std::make_unique<ScriptedPrompt>();
        transactions = std::make_unique<RecordingTransactions>();
        files = std::make_unique<QTemporaryDir>();
        world->LogInAs(scene->ana);
    }

    void cleanup()
    {
        CatProdForm->hide();
        files.reset();
        transactions.reset();
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void aProductChangedMeanwhileTakesNoWrite_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("held");      // as ChangedMeanwhile::Around takes it
        QTest::addColumn<QString>("statement"); // the second client's, with the ids of #Barn, #Cottage, #Gone, #Ana
        QTest::addColumn<QString>("message");   // empty: the write is made, nothing told
        QTest::addColumn<QString>("rows");      // what the database holds of the write afterwards
        QTest::addColumn<QString>("expected");

        const QString barns = "SELECT GROUP_CONCAT(product_name) FROM products WHERE product_name LIKE 'Barn%'";
        const QString pictures = "SELECT COUNT(*) FROM product_images WHERE image_name='new.gif'";
        const QString cottageIn = "SELECT c.name FROM products p JOIN categories c ON c.id=p.category_id "
                                  "WHERE p.product_name='Cottage'";
        const QString goneKept = "SELECT CONCAT(COUNT(*), ' ', MAX(active)) FROM products WHERE product_name='Gone'";
        const QString barnInactive = RefusalTexts::NotActive("Product", "Barn");
        const QString barnActive = "SELECT active FROM products WHERE product_name='Barn'";
        // Barn and Cottage become a pair, as the opening claims them.
        const QString paired = "UPDATE products SET transaction_executed=1, trs_associated_id=IF(id=#Barn, #Cottage, "
                               "#Barn) WHERE id IN (#Barn, #Cottage)";
        const QString barnPaired = RefusalTexts::ProductPaired("Barn");
        // The Products page.
        QTest::newRow("update, the product deactivated")
            << "update" << QString() << Set("active=0", "Barn") << barnInactive << barns << "Barn";
        const QString taken = "INSERT INTO products (product_name, agent_id, category_id, path_agent, path_category, "
                              "active) VALUES ('Barn2', 0, 0, '/', '/', 1)";
        const QString takenMessage = "This product name \"Barn2\" already exists.\nPlease choose other \"Product Name\".";
        const QString barnsById = "SELECT GROUP_CONCAT(product_name ORDER BY id) FROM products WHERE product_name LIKE "
                                  "'Barn%'";
        QTest::newRow("update, the name taken after the check")
            << "update" << "WRITE" << taken << takenMessage << barnsById << "Barn,Barn2";
        QTest::newRow("update of the type, the product paired")
            << "retype" << QString() << Set("transaction_executed=1", "Cottage")
            << "You cannot change the product type because this product has already opened a transation."
            << "SELECT type FROM products WHERE product_name='Cottage'" << "0";
        QTest::newRow("add picture, the product deactivated after the check")
            << "add picture" << "product_images READ" << Set("active=0", "Barn") << barnInactive << pictures << "0";
        QTest::newRow("add picture, the product given to another agent after the check")
            << "add picture" << "product_images READ" << ToOther("Barn") << NotAssigned("Barn") << pictures << "0";

        // The main tree.
        QTest::newRow("deactivate, the product given to another agent after the check")
            << "deactivate in the tree" << "WRITE" << "UPDATE products SET agent_id=0 WHERE id=#Barn"
            << NotAssigned("Barn") << barnActive << "1";
        QTest::newRow("deactivate, the product paired before the click")
            << "deactivate in the tree" << QString() << paired << barnPaired << barnActive << "1";
        QTest::newRow("deactivate, the product paired after the check")
            << "deactivate in the tree" << "WRITE" << paired << barnPaired << barnActive << "1";
        QTest::newRow("deactivate on the page, the product paired after the check")
            << "deactivate on the page" << "WRITE" << paired << barnPaired << barnActive << "1";
        QTest::newRow("drop, the product given to another agent after the check")
            << "drop" << "categories READ" << ToOther("Cottage") << NotAssigned("Cottage") << cottageIn << "Houses";
        QTest::newRow("drop, the product paired after the check")
            << "drop" << "categories READ" << Set("transaction_executed=1", "Cottage")
            << RefusalTexts::ProductPaired("Cottage") << cottageIn << "Houses";

        // The Transaction page's rename.
        QTest::newRow("rename, the product deleted")
            << "rename" << QString() << "DELETE FROM products WHERE product_name='Barn'" << RefusalTexts::productGone
            << "SELECT COUNT(*) FROM products WHERE product_name LIKE 'Barn%'" << "0";
        QTest::newRow("rename, the product deactivated")
            << "rename" << QString() << Set("active=0", "Barn") << barnInactive << barns << "Barn";
        QTest::newRow("rename, the name taken after the check")
            << "rename" << "WRITE" << taken << takenMessage << barnsById << "Barn,Barn2";
        QTest::newRow("rename, the pair's finalization begun after the check")
            << "rename" << "products READ" << Finalized("Barn") << RefusalTexts::ProductPartlyFinalized("Barn")
            << "SELECT CONCAT(p.product_name, '/', t.main_prod_name) FROM products p JOIN transactions t ON "
               "t.main_id=p.id"
            << "Barn/Barn";
        const QString barnAsSecond = "SELECT CONCAT(p.product_name, '/', t.second_prod_name) FROM products p JOIN "
                                     "transactions t ON t.second_id=p.id";
        QTest::newRow("rename, the product paired before the click")
            << "rename" << QString() << Opened("Barn") << QString() << barnAsSecond << "Barn2/Barn2";
        QTest::newRow("rename, the product paired after the check")
            << "rename" << "products READ" << Opened("Barn") << QString() << barnAsSecond << "Barn2/Barn2";

        // The categories and products dialog.
        QTest::newRow("delete, the product given to another agent after the check")
            << "delete retired" << "owner_details READ" << ToOther("Gone") << NotAssigned("Gone") << goneKept
            << "1 0";
        QTest::newRow("delete, the product activated after the check")
            << "delete retired" << "owner_details READ" << Set("active=1", "Gone")
            << "Product \"Gone\" is active again: it may have been activated by another user." << goneKept << "1 1";
        QTest::newRow("activate, the pair's finalization begun after the check")
            << "activate" << "products READ" << Finalized("Gone") << RefusalTexts::ProductPartlyFinalized("Gone")
            << goneKept << "1 0";
        QTest::newRow("deactivate in the dialog, the product paired after the check")
            << "deactivate in the dialog" << "WRITE" << paired << barnPaired << barnActive << "1";
    }

    void aProductChangedMeanwhileTakesNoWrite()
    {
        QFETCH(QString, action);
        QFETCH(QString, held);
        QFETCH(QString, statement);
        QFETCH(QString, message);
        QFETCH(QString, rows);
        QFETCH(QString, expected);
        statement.replace("#Barn", QString::number(scene->barn))
            .replace("#Cottage", QString::number(scene->cottage))
            .replace("#Gone", QString::number(scene->gone))
            .replace("#Ana", QString::number(scene->ana));
        if (action == "delete retired" || action == "activate" || action == "deactivate in the dialog")
            CatProdForm->show();
        const QString failure = ChangedMeanwhile::Around(world->database, held, statement, [&] { Act(action); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QStringList told = prompt->Told();
        QCOMPARE(told.isEmpty() ? QString() : told.last(), message);
        QCOMPARE(told.count(message), message.isEmpty() ? 0 : 1);
        QCOMPARE(world->database.Scalar(rows).toString(), expected);
    }
};

QTEST_MAIN(ChangedProductsTest)
#include "ChangedProductsTest.moc"
