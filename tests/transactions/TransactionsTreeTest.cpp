/*
 * Qt Test cases for the transactions tree (TreeView2) that the program builds for the logged-in
 * agent. One ProgramWorld serves the whole case. Before each test, init reseeds the shared
 * catalogue through TransactionsScene, installs a ScriptedPrompt to capture message texts, and
 * logs in as Ana, so each test begins with a freshly built tree. The tests drive the form through
 * its menu actions, through selections and drops, and through direct calls on
 * mainFormTransactions. They then compare the tree outline, node payloads, list views, stored
 * product types and the prompt texts.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace
{
// The transactions tree that every check here reads or drives.
QZTreeView *Tree()
{
    return MainForm->TreeView2;
}

using TreeReading::Picture;
using TreeReading::TreeImage;

// "Product Type" is a submenu, so its enabled state is read from the menu's own action rather than
// from one of its entries.
bool ProductTypeEnabled()
{
    return MainForm->PMTV2ProductType->menuAction()->isEnabled();
}
}

// The transactions tree of the logged-in agent on the real server: what it holds, what a
// selection shows, the checks of a drop and the change of a product's type.
class TransactionsTreeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Rebuilt in each init, so rows that one test changes or deletes never reach the next test.
    std::unique_ptr<TransactionsScene> scene;
    // Reset in cleanup before the login state is cleared, so it holds only the texts raised during
    // one test.
    std::unique_ptr<ScriptedPrompt> prompt;

    // Reads the stored type straight from the database rather than from a node, so the tests see
    // what was actually written.
    int Type(int productId) const
    {
        return world->database.Scalar(QString("SELECT type FROM products WHERE id=%1").arg(productId)).toInt();
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    // The scene is seeded before the login because logging in builds the tree from whatever the
    // database holds at that moment.
    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        prompt = std::make_unique<ScriptedPrompt>();
        world->LogInAs(scene->ana);
    }

    void cleanup()
    {
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    // Compared with the scene, the outline leaves out the inactive Gone, Other's private Private,
    // Secret under the inactive Closed, and Other's opened Depot and Renter. Lodge is still shown
    // although its partner row is gone, and Client hangs under Shop rather than under Land.
    void theLoginBuildsTheTreeOfWhatTheAgentMayPair()
    {
        // Categories come first, then products: type 0 (Shop, Cottage, Foreign), then type 1
        // (Mansion), then type 2 (Barn, Villa).
        QCOMPARE(TransactionsScene::Outline(), (QStringList{
                                                   "Categories and Products",
                                                   "  Houses",
                                                   "    Attic",
                                                   "    Flats",
                                                   "    Shop",
                                                   "      Client",
                                                   "    Cottage",
                                                   "    Foreign",
                                                   "    Mansion",
                                                   "    Barn",
                                                   "    Villa",
                                                   "  Land",
                                                   "    Lodge",
                                                   "  Loose",
                                               }));
        // Only the root is open; nothing is selected; the page is the first and empty.
        QVERIFY(Tree()->topLevelItem(0)->isExpanded());
        QVERIFY(!TransactionsScene::Node("Houses")->isExpanded());
        QVERIFY(Tree()->Selection().isEmpty());
        QCOMPARE(MainForm->PageControl3->currentIndex(), 0);
        QCOMPARE(MainForm->ListView2->topLevelItemCount(), 0);
        QVERIFY(!ProductTypeEnabled());
    }

    // Ids are given as names and resolved only in the test body, because the scene's ids exist
    // only after init has run.
    void everyKindOfNodeCarriesItsPayloadAndPicture_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("isItem");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("parentId");
        QTest::addColumn<QString>("categoryId");
        QTest::addColumn<QString>("agentId");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("isPublic");
        QTest::addColumn<int>("inTransaction");
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("selectedPicture");
        // Ids by name ("" is 0), resolved against the scene.
        QTest::newRow("root") << "Categories and Products" << "categories" << 0 << "" << "" << "" << "" << 0 << 0 << 0
                              << 3 << 4;
        // Flats has Houses as its parent, so its expected path is built from both ids.
        QTest::newRow("category") << "Flats" << "categories" << 1 << "flats" << "houses" << "" << "" << 0 << 0 << 0
                                  << 3 << 4;
        QTest::newRow("main product of a pair") << "Shop" << "products" << 1 << "shop" << "" << "houses" << "ana"
                                                << 0 << 1 << 1 << 5 << 5;
        // Client is stored in Land but carries Houses as its category, which is the category of
        // its main product Shop.
        QTest::newRow("second product of a pair") << "Client" << "products" << 1 << "client" << "" << "houses"
                                                  << "other" << 1 << 1 << 1 << 6 << 6;
        QTest::newRow("own free product") << "Mansion" << "products" << 1 << "mansion" << "" << "houses" << "ana" << 1
                                          << 0 << 0 << 6 << 6;
        // Foreign belongs to Other, yet it is listed because it is public.
        QTest::newRow("another agent's public product") << "Foreign" << "products" << 1 << "foreign" << "" << "houses"
                                                        << "other" << 0 << 1 << 0 << 5 << 5;
        // Loose has no category, so its category id is 0 and it hangs directly under the root.
        QTest::newRow("product without category") << "Loose" << "products" << 1 << "loose" << "" << "" << "ana" << 3
                                                  << 1 << 0 << 8 << 8;
        QTest::newRow("offer for rent") << "Villa" << "products" << 1 << "villa" << "" << "houses" << "ana" << 2 << 1
                                        << 0 << 7 << 7;
    }

    void everyKindOfNodeCarriesItsPayloadAndPicture()
    {
        QFETCH(QString, text);
        QFETCH(QString, table);
        QFETCH(int, isItem);
        QFETCH(QString, id);
        QFETCH(QString, parentId);
        QFETCH(QString, categoryId);
        QFETCH(QString, agentId);
        QFETCH(int, type);
        QFETCH(int, isPublic);
        QFETCH(int, inTransaction);
        QFETCH(int, picture);
        QFETCH(int, selectedPicture);
        // An empty name maps to 0, which is the id expected for the root and for absent parents or
        // agents.
        const QHash<QString, int> ids{{"", 0},          {"ana", scene->ana},         {"other", scene->other},
                                      {"houses", scene->houses}, {"flats", scene->flats}, {"shop", scene->shop},
                                      {"client", scene->client}, {"mansion", scene->mansion},
                                      {"foreign", scene->foreign}, {"loose", scene->loose}, {"villa", scene->villa}};

        QTreeWidgetItem *node = TransactionsScene::Node(text);
        QVERIFY(node);
        const QZNodeInfo info = QZTreeView::Info(node);
        QCOMPARE(info.tableName, table);
        QCOMPARE(info.isItem, isItem);
        QCOMPARE(info.id, ids[id]);
        QCOMPARE(info.parentId, ids[parentId]);
        QCOMPARE(info.categoryId, ids[categoryId]);
        QCOMPARE(info.agentId, ids[agentId]);
        QCOMPARE(info.productType, type);
        QCOMPARE(info.isPublic, isPublic);
        QCOMPARE(info.inTransaction, inTransaction);
        QCOMPARE(info.rank, 0);
        // Only category items carry a path. For Flats under Houses the expected value is "/<houses
        // id>/<flats id>/"; the root and all products expect an empty path.
        QCOMPARE(info.path, table == "categories" && isItem == 1 ? QString("/%1/%2/").arg(scene->houses).arg(scene->flats)
                                                                 : QString());
        // In these rows a product's picture is 5 plus its type: Shop (0) gets 5, Mansion (1) gets
        // 6, Villa (2) gets 7 and Loose (3) gets 8. Categories and the root get 3, or 4 when
        // selected.
        QCOMPARE(Picture(node), TreeImage(picture));
        QCOMPARE(Picture(node, QIcon::Selected), TreeImage(selectedPicture));
    }

    void theNodeLookUpsTellTablesApart()
    {
        // The same id as a category and as a product.
        const int shared = 900001;
        // Land's products are moved to the new id before Land itself takes it, so Lodge and Client
        // still sit under Land after the rebuild.
        for (const QString &sql : {QString("UPDATE products SET id=%1 WHERE id=%2").arg(shared).arg(scene->loose),
                                   QString("UPDATE products SET category_id=%1 WHERE category_id=%2").arg(shared).arg(scene->land),
                                   QString("UPDATE categories SET id=%1 WHERE id=%2").arg(shared).arg(scene->land)})
            world->database.Exec(sql);
        // The tree is rebuilt here because changed ids only show after a fresh InitTransactions.
        mainFormTransactions->InitTransactions();
        // Id 0 in "categories" finds the root.
        QCOMPARE(mainFormTransactions->GetNodeById(0, "categories"), Tree()->topLevelItem(0));
        QCOMPARE(mainFormTransactions->GetNodeById(shared, "categories"), TransactionsScene::Node("Land"));
        QCOMPARE(mainFormTransactions->GetNodeById(shared, "products"), TransactionsScene::Node("Loose"));
        // Shop's first child is its paired Client. Lodge has no child because its partner row is
        // gone.
        QCOMPARE(mainFormTransactions->GetFirstChildTV2(TransactionsScene::Node("Shop")),
                 TransactionsScene::Node("Client"));
        QVERIFY(!mainFormTransactions->GetFirstChildTV2(TransactionsScene::Node("Lodge")));
        // The ancestor comes first: the root contains Client, but not the other way round.
        QVERIFY(mainFormTransactions->IsChildNode(Tree()->topLevelItem(0), TransactionsScene::Node("Client")));
        QVERIFY(!mainFormTransactions->IsChildNode(TransactionsScene::Node("Client"), Tree()->topLevelItem(0)));
        // With nothing selected the result is 0. Selecting Mansion yields the category of its
        // node, Houses.
        QCOMPARE(mainFormTransactions->GetSelectedProdCatId(), 0);
        TransactionsScene::Select(TransactionsScene::Node("Mansion"));
        QCOMPARE(mainFormTransactions->GetSelectedProdCatId(), scene->houses);
    }

    void aSelectionShowsWhatTheNodeStandsFor()
    {
        // A free product alone, with "Product Type" enabled.
        TransactionsScene::Select(TransactionsScene::Node("Cottage"));
        QVERIFY(ProductTypeEnabled());
        QCOMPARE(MainForm->ListView2->topLevelItem(0)->text(1), QString("Cottage"));
        QCOMPARE(mainFormTransactions->mainId, scene->cottage);
        // A category leaves the page as it was and disables "Product Type".
        TransactionsScene::Select(TransactionsScene::Node("Houses"));
        QVERIFY(!ProductTypeEnabled());
        QCOMPARE(mainFormTransactions->mainId, scene->cottage);
        QCOMPARE(MainForm->ListView2->topLevelItem(0)->text(1), QString("Cottage"));
        // Either product of a pair shows both, main left, with the transaction.
        for (const char *text : {"Client", "Shop"}) {
            TransactionsScene::Select(TransactionsScene::Node(text));
            QVERIFY(!ProductTypeEnabled());
            QCOMPARE(MainForm->ListView2->topLevelItem(0)->text(1), QString("Shop"));
            QCOMPARE(MainForm->ListView3->topLevelItem(0)->text(1), QString("Client"));
            QCOMPARE(mainFormTransactions->mainId, scene->shop);
            QCOMPARE(mainFormTransactions->secondId, scene->client);
            QCOMPARE(mainFormTransactions->transactionId, scene->pairId);
        }
        // A main product whose partner is gone: both lists empty, no ids.
        TransactionsScene::Select(TransactionsScene::Node("Lodge"));
        QCOMPARE(MainForm->ListView2->topLevelItemCount() + MainForm->ListView3->topLevelItemCount(), 0);
        QCOMPARE(mainFormTransactions->mainId + mainFormTransactions->secondId + mainFormTransactions->transactionId, 0);
    }

    void refreshRebuildsTheTabFromTheDatabase()
    {
        TransactionsScene::Select(TransactionsScene::Node("Cottage"));
        // Deactivating Houses removes its whole subtree, including the Shop/Client pair, and the
        // refresh also clears the page and the selection.
        world->database.Exec(QString("UPDATE categories SET active=0 WHERE id=%1").arg(scene->houses));
        MainForm->PMTV2Refresh->trigger();
        QCOMPARE(TransactionsScene::Outline(), (QStringList{"Categories and Products", "  Land", "    Lodge", "  Loose"}));
        QCOMPARE(MainForm->ListView2->topLevelItemCount(), 0);
        QCOMPARE(mainFormTransactions->mainId, 0);
    }

    void theCatalogueRebuildsTheTab()
    {
        world->database.Exec(QString("UPDATE products SET active=0 WHERE id=%1").arg(scene->cottage));
        // The rebuild here goes through the link's current instance rather than through
        // mainFormTransactions.
        QZTransactionsLink::Current().InitTransactions();
        QVERIFY(!TransactionsScene::Node("Cottage"));
    }

    // Each row is built so that only the first failing check can speak. An empty message means the
    // drop is dropped silently, as when a category is dragged or a product is dropped on itself.
    void aDropIsCheckedInOrder_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("on empty space") << "Cottage" << "" << "Please drop over a valid \"Item\".";
        QTest::newRow("the root dragged") << "Categories and Products" << "Cottage" << "Please drag a valid \"Item\".";
        QTest::newRow("a main product on its second")
            << "Shop" << "Client" << "You cannot move a parent under a child.";
        QTest::newRow("a category on its descendant") << "Houses" << "Attic" << "You cannot move a parent under a child.";
        QTest::newRow("a category dragged") << "Land" << "Cottage" << "";
        QTest::newRow("on a category") << "Cottage" << "Flats" << "Please drop over a \"Product\" node.";
        QTest::newRow("on the root") << "Cottage" << "Categories and Products" << "Please drop over a \"Product\" node.";
        QTest::newRow("on itself") << "Cottage" << "Cottage" << "";
    }

    void aDropIsCheckedInOrder()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(QString, message);
        TransactionsScene::Select(TransactionsScene::Node(dragged));
        // Whatever the message, no drop in this table may change the tree.
        const QStringList before = TransactionsScene::Outline();
        // A null target makes DropOn aim below the last node, where no item lies.
        TransactionsScene::DropOn(target.isEmpty() ? nullptr : TransactionsScene::Node(target));
        QCOMPARE(prompt->Texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(TransactionsScene::Outline(), before);
    }

    void aFreeProductChangesItsType()
    {
        TransactionsScene::Select(TransactionsScene::Node("Cottage"));
        // This text stands in for what the Products page holds, so the test can check that the
        // page is emptied.
        MainForm->Edit15->setText("shown on the Products page");
        MainForm->PMTV2AskToRent->trigger();

        QCOMPARE(Type(scene->cottage), 3);
        QVERIFY(prompt->Texts().isEmpty());
        // The tab is rebuilt with the product selected that it shows, moved to its new place.
        QCOMPARE(Tree()->Selection(), QList<QTreeWidgetItem *>{TransactionsScene::Node("Cottage")});
        // After the rebuild the outline is root, Houses, Attic, Flats, Shop, Client, and then the
        // five free products from index 6. Cottage, now type 3, follows Villa.
        QStringList houses = TransactionsScene::Outline().mid(6, 5);
        QCOMPARE(houses, (QStringList{"    Foreign", "    Mansion", "    Barn", "    Villa", "    Cottage"}));
        QCOMPARE(Picture(TransactionsScene::Node("Cottage")), TreeImage(8));
        QCOMPARE(QZTreeView::Info(TransactionsScene::Node("Cottage")).productType, 3);
        // The product alone, in the list of its new type; the Products page emptied.
        QCOMPARE(MainForm->ListView2->topLevelItemCount(), 0);
        QCOMPARE(MainForm->ListView3->topLevelItem(0)->text(1), QString("Cottage"));
        QCOMPARE(mainFormTransactions->secondId, scene->cottage);
        QCOMPARE(mainFormTransactions->mainId, 0);
        QVERIFY(MainForm->Edit15->text().isEmpty());
        // The main tree was rebuilt too: it shows the new type.
        QTreeWidgetItem *inMainTree = TreeReading::Node(MainForm->TreeView1, "Cottage");
        QVERIFY(inMainTree);
        QCOMPARE(Picture(inMainTree), TreeImage(8));
    }

    // Each change is written behind the form's back after the node is selected, so the node's
    // payload is stale when SetProductType checks the stored row.
    void aTypeChangeWritesOnlyAFreeVisibleProduct_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("message");
        QTest::newRow("put into a transaction by another connection")
            << "Foreign" << "UPDATE products SET transaction_executed=1, transaction_type=1 WHERE id=%1"
            << "You cannot change the product type because this product has already opened a transation.";
        QTest::newRow("made private by its agent")
            << "Foreign" << "UPDATE products SET public=0 WHERE id=%1"
            << "Product \"Foreign\" is not anymore available for transaction.";
        QTest::newRow("deactivated by another connection")
            << "Cottage" << "UPDATE products SET active=0 WHERE id=%1"
            << "Product \"Cottage\" is not anymore available for transaction.";
        // Shop needs no outside change, because its node already belongs to an opened transaction.
        QTest::newRow("a node of an opened transaction") << "Shop" << ""
            << "You cannot change the product type because this product has already opened a transation.";
    }

    void aTypeChangeWritesOnlyAFreeVisibleProduct()
    {
        QFETCH(QString, text);
        QFETCH(QString, meanwhile);
        QFETCH(QString, message);
        QTreeWidgetItem *node = TransactionsScene::Node(text);
        const int id = QZTreeView::Info(node).id;
        const int type = Type(id);
        TransactionsScene::Select(node);
        if (!meanwhile.isEmpty())
            world->database.Exec(meanwhile.arg(id));
        // Called directly with type 2, the same path that the menu entries take.
        mainFormTransactions->SetProductType(2);
        QCOMPARE(Type(id), type);
        QCOMPARE(prompt->Texts(), QStringList{message});
        // After such a refusal the tab is rebuilt from the database, so the changed product is no
        // longer listed.
        if (!meanwhile.isEmpty())
            QVERIFY(!TransactionsScene::Node(text));
    }

    void aRefusedWriteIsToldAndChangesNothing()
    {
        TransactionsScene::Select(TransactionsScene::Node("Cottage"));
        {
            // Writes to "products" fail only while this object lives. The braces end its life
            // before Type reads the row.
            const FailingWrites failing(world->database, "products");
            MainForm->PMTV2Buyer->trigger();
        }
        QCOMPARE(Type(scene->cottage), 0);
        QCOMPARE(prompt->Texts(),
                 QStringList{FailingWrites::told});
        // The node keeps its old type too, so a failed write changes neither the row nor the tree.
        QCOMPARE(QZTreeView::Info(TransactionsScene::Node("Cottage")).productType, 0);
    }

    void aCategoryIsNoProductToRetype()
    {
        // A product and a category with the same id: only a product's node retypes a product.
        const int shared = 900002;
        // Same order as above: the products follow Land before Land takes Cottage's new id.
        for (const QString &sql :
             {QString("UPDATE products SET id=%1 WHERE id=%2").arg(shared).arg(scene->cottage),
              QString("UPDATE products SET category_id=%1 WHERE category_id=%2").arg(shared).arg(scene->land),
              QString("UPDATE categories SET id=%1 WHERE id=%2").arg(shared).arg(scene->land)})
            world->database.Exec(sql);
        mainFormTransactions->InitTransactions();
        TransactionsScene::Select(TransactionsScene::Node("Land"));
        // Land's node has the same id as Cottage, yet the call must neither touch Cottage nor
        // raise a prompt.
        mainFormTransactions->SetProductType(3);
        QCOMPARE(Type(shared), 0);
        QVERIFY(prompt->Texts().isEmpty());
    }

    // Foreign belongs to Other, but because it is public Ana can still make it a Buyer, and it is
    // then shown in ListView3.
    void anotherAgentsPublicProductStaysChangeable()
    {
        TransactionsScene::Select(TransactionsScene::Node("Foreign"));
        MainForm->PMTV2Buyer->trigger();
        QCOMPARE(Type(scene->foreign), 1);
        QCOMPARE(MainForm->ListView3->topLevelItem(0)->text(1), QString("Foreign"));
    }
};

// QTEST_MAIN creates the application and runs every private slot in order. The moc include is
// needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TransactionsTreeTest)
#include "TransactionsTreeTest.moc"
