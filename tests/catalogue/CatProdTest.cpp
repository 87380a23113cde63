/*
 * Tests the categories and products dialog and its new-parent companion against a seeded database.
 * initTestCase builds the world once. init reseeds every table and makes a fresh ScriptedPrompt
 * and RecordingTransactions, so no test sees what an earlier one wrote. A test logs in, opens the
 * dialog with Open, selects nodes with Select, then clicks a button or triggers a menu action. It
 * then compares the prompt texts, the Rows fingerprint, the dialog's tree, the recorded
 * transaction calls, and whether the main window's tree was rebuilt. cleanup closes the dialog and
 * drops the recorders before the login state is cleared.
 */
#include "catalogue/CatAssignChildrenUnit.h"
#include "catalogue/CatProdUnit.h"
#include "catalogue/QZChecksUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/catalogue/RefusalTexts.h"
#include "tests/support/DialogScript.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingTransactions.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"
#include "tests/support/SoundPaths.h"
#include "tests/support/TreeReading.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
// The dialog's own tree, which every helper below reads.
QZTreeView *Tree()
{
    return CatProdForm->TreeView1;
}

// Finds a node of the dialog's tree by its caption; tests read a null result as the row being
// absent from the tree.
QTreeWidgetItem *Node(const QString &text)
{
    return TreeReading::Node(Tree(), text);
}

// The nodes named, selected; the first is the current one.
void Select(const QStringList &names)
{
    // Both the selection and the current item are cleared first, so nothing picked by an earlier
    // step stays picked; with an empty list the tree is left with no selection and no current
    // item.
    Tree()->clearSelection();
    Tree()->setCurrentItem(nullptr);
    for (const QString &name : names) {
        QTreeWidgetItem *node = Node(name);
        // QVERIFY2 returns only from this helper, so a missing name fails the test but the
        // caller's remaining steps still run.
        QVERIFY2(node, qPrintable(name));
        if (name == names.first())
            Tree()->setCurrentItem(node);
        node->setSelected(true);
    }
}

// A picture of the dialog's image list at 16 pixels, as an image, so it can be compared with what
// TreeReading::Picture reads from a node.
QImage Image(int index)
{
    return CatProdForm->TV1ImageList->Icon(index).pixmap(16).toImage();
}

// The refusal for a delete of an active row; aDeleteOfARowActivatedMeanwhileSaysSo also expects it
// appended after the "active again" text.
const QString deactivateFirst =
    "If you want to delete a \"Category\" or \"Product\" you have to deactivate it first.\n\nNo action has been taken.";

// The main tree's root carries this mark until the tree is built anew.
const int mark = Qt::UserRole + 100;
}

// The categories and products administration dialog and its new-parent companion, on the real
// server: what the tree lists, activation and deactivation, the refusals of a delete in their
// order, and the deletes, rows first and then the nodes.
class CatProdTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Records every question or message the program asks; a test can queue answers and a step to
    // run while the question is open.
    std::unique_ptr<ScriptedPrompt> prompt;
    // Records calls such as "InitTransactions", so a test can tell which steps went on to rebuild
    // transactions.
    std::unique_ptr<RecordingTransactions> transactions;

    // Agents: Ana (User) and Other (User) under the Administrator, Boss (Administrator) with Bob.
    // Categories: Houses (Flats; inactive Attic with inactive Loft), inactive Land with Field,
    // inactive Old, Shared, and Mixed with inactive Deep.
    int ana = 0, boss = 0, bob = 0, other = 0;
    // Row ids filled in by Seed on every init; they stay zero until then.
    int houses = 0, flats = 0, attic = 0, loft = 0, land = 0, field = 0, old = 0, shared = 0, mixed = 0, deep = 0;
    int cottage = 0, mansion = 0, sold = 0, villa = 0, shed = 0, plot = 0, hut = 0, cabin = 0, barn = 0, tent = 0;

    // Exec and Scalar run on the test database directly, acting as the second client that the
    // dialog does not know about.
    void Exec(const QString &sql) { world->database.Exec(sql); }
    QVariant Scalar(const QString &sql) { return world->database.Scalar(sql); }
    // Reads one column of the row with the given id; the result is null when no row has that id,
    // which the delete tests use as proof of the delete.
    QVariant Column(const QString &table, const QString &column, int id)
    {
        return Scalar(QString("SELECT %1 FROM %2 WHERE id=%3").arg(column, table).arg(id));
    }
    // A child category's path is its parent's path followed by its own id and "/", as the tests of
    // a moved sub-category check.
    QString PathOf(int category) { return Column("categories", "path", category).toString(); }

    // One string that holds the whole catalogue state. Comparing it before and after a step proves
    // the step wrote nothing.
    QString Rows()
    {
        // Lists each category as id.parent.active followed by its path, then each product as
        // id.agent.category.active followed by its category path. The counts of images, details
        // and owner details follow the last "|" with no separator between them, so only equality
        // of two fingerprints means anything.
        return Scalar("SELECT CONCAT((SELECT GROUP_CONCAT(id, '.', parent_id, '.', active, path ORDER BY id) FROM "
                      "categories), '|', (SELECT GROUP_CONCAT(id, '.', agent_id, '.', category_id, '.', active, "
                      "path_category ORDER BY id) FROM products), '|', (SELECT COUNT(*) FROM product_images), "
                      "(SELECT COUNT(*) FROM product_details), (SELECT COUNT(*) FROM owner_details))")
            .toString();
    }

    void Seed()
    {
        // Every row except user 1 and the images of product id 0 is removed, and user 1 is reset
        // to the root with path '/1/'. The new rows therefore start from a known tree.
        for (const char *sql : {"DELETE FROM users WHERE id<>1", "DELETE FROM categories", "DELETE FROM products",
                                "DELETE FROM product_details", "DELETE FROM owner_details",
                                "DELETE FROM product_images WHERE product_id<>0",
                                "UPDATE users SET parent_id=0, `rank`=0, path='/1/', active=1 WHERE id=1"})
            Exec(sql);
        // Qualified with :: because inside the class the bare name Seed finds this method rather
        // than the helper type.
        const ::Seed seed(world->database);
        // Ana, Boss and Other are placed under user 1, and Bob under Boss. Bob is therefore Boss's
        // sub-user, while Other is not.
        ana = seed.Agent("Ana", 1);
        boss = seed.Agent("Boss", 1, 0);
        bob = seed.Agent("Bob", boss);
        other = seed.Agent("Other", 1);

        // The second argument is the parent category, with 0 for a top-level one. Passing false
        // gives the inactive categories named in the comment above.
        houses = seed.Category("Houses");
        flats = seed.Category("Flats", houses);
        attic = seed.Category("Attic", houses, false);
        loft = seed.Category("Loft", attic, false);
        land = seed.Category("Land", 0, false);
        field = seed.Category("Field", land);
        old = seed.Category("Old", 0, false);
        shared = seed.Category("Shared", 0, false);
        mixed = seed.Category("Mixed", 0, false);
        deep = seed.Category("Deep", mixed, false);

        // Only Cottage is active. Sold is left out of the tree as being in an open transaction.
        // Barn, Hut and Cabin belong to Other, so Boss has no rights over their categories. Tent,
        // Bob's, sits directly in Mixed.
        cottage = seed.Product("Cottage", ana, houses, 0);
        mansion = seed.Product("Mansion", ana, houses, 1, false);
        sold = seed.Product("Sold", ana, houses, 0, false, true);
        villa = seed.Product("Villa", ana, flats, 2, false);
        shed = seed.Product("Shed", 1, attic, 0, false);
        plot = seed.Product("Plot", 1, land, 3, false);
        hut = seed.Product("Hut", other, shared, 0, false);
        cabin = seed.Product("Cabin", other, deep, 0, false);
        barn = seed.Product("Barn", other, attic, 0, false);
        tent = seed.Product("Tent", bob, mixed, 0, false);
    }

    // Logged in, the dialog open, nothing recorded yet; the main tree's root marked.
    void Open(int userId)
    {
        // Logging in comes first so the dialog is shown for that user.
        world->LogInAs(userId);
        // The mark is set on the current root item. A rebuilt main tree has a new root without it,
        // which MainTreeRebuilt detects.
        MainForm->TreeView1->topLevelItem(0)->setData(0, mark, true);
        CatProdForm->show();
        // The whole tree is expanded so outlines and node lookups reach every level.
        Tree()->expandAll();
        // The records are cleared after login and show, so the test compares only what its own
        // step caused.
        transactions->calls.clear();
        prompt->requests.clear();
    }

    // The root's mark reads false once the root has been replaced, so the function returns true.
    // The main tree must have a root item here.
    static bool MainTreeRebuilt() { return !MainForm->TreeView1->topLevelItem(0)->data(0, mark).toBool(); }

    // The captions under a node, in order.
    static QStringList ChildrenOf(const QString &text)
    {
        // Returns an empty list when no node has the caption, because the loop's condition checks
        // for the node first.
        QStringList captions;
        const QTreeWidgetItem *node = Node(text);
        for (int index = 0; node && index < node->childCount(); ++index)
            captions << node->child(index)->text(0);
        return captions;
    }

private Q_SLOTS:
    // The world is built once per test case; the per-test state comes from init.
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        // The rows are reseeded before the recorders are made, so the recorders see only the
        // test's own steps.
        Seed();
        prompt = std::make_unique<ScriptedPrompt>();
        transactions = std::make_unique<RecordingTransactions>();
    }

    void cleanup()
    {
        // Closes the dialog between tests. theMenuOpensTheTreeOfCategoriesAndOwnProducts shows
        // that closing leaves its tree empty.
        CatProdForm->reject();
        transactions.reset();
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    // Checks what is in place before any use: both windows exist and are hidden, with their
    // titles, captions, popup menu items in order, and picture counts.
    void theWindowsAreMadeAtTheirPlaces()
    {
        QCOMPARE(ProgramWorld::RegisteredAmong({8, 9}), QList<int>({8, 9}));
        QVERIFY(CatProdForm && CatAssignChildrenForm);
        QVERIFY(!CatProdForm->isVisible() && !CatAssignChildrenForm->isVisible());
        QCOMPARE(CatProdForm->windowTitle(), QString("Activate / Deactivate / Delete Categories and Products"));
        QCOMPARE((QStringList{CatProdForm->BitBtn1->text(), CatProdForm->BitBtn2->text(),
                              CatProdForm->BitBtn3->text(), CatProdForm->BitBtn4->text()}),
                 (QStringList{"Close", "Activate", "Deactivate", "Delete"}));
        QStringList items;
        for (const QAction *action : CatProdForm->TV1PopupMenu->actions())
            items << action->objectName() + "=" + action->text();
        QCOMPARE(items, QStringList({"SelectAll1=Select All", "DeselectAll1=Deselect All", "Refresh1=Refresh",
                                     "Activate1=Activate", "Deactivate1=Deactivate", "Separator1=_________",
                                     "Delete1=Delete"}));
        QVERIFY(!CatProdForm->Separator1->isEnabled());
        // The dialog holds 12 pictures and the companion 4; the loop below checks that each of the
        // dialog's 12 loads.
        QCOMPARE(CatProdForm->TV1ImageList->Count(), 12);
        QCOMPARE(CatAssignChildrenForm->TV1ImageList->Count(), 4);
        for (int index = 0; index < 12; ++index)
            QVERIFY(!Image(index).isNull());
        // The companion's texts are compared character for character, so any edit to them must be
        // made here too.
        QCOMPARE(CatAssignChildrenForm->Label1->text(), QString("This category do not have a valid parent."));
        QCOMPARE(CatAssignChildrenForm->Label2->text(),
                 QString("Please choose a new category parent for  sub categories and products."));
        QCOMPARE((QStringList{CatAssignChildrenForm->BitBtn1->text(), CatAssignChildrenForm->BitBtn2->text()}),
                 (QStringList{"Close", "Delete"}));
    }

    // Changes the rows behind the dialog's back, then Refresh. Old now shows the active picture 0,
    // and Mansion, now in a transaction, drops out of the tree.
    void refreshShowsTheRowsAsTheyNowStand()
    {
        Open(ana);
        Exec(QString("UPDATE categories SET active=1 WHERE id=%1").arg(old));
        Exec(QString("UPDATE products SET transaction_executed=1 WHERE id=%1").arg(mansion));
        CatProdForm->Refresh1->trigger();
        QCOMPARE(TreeReading::Picture(Node("Old")), Image(0));
        QVERIFY(!Node("Mansion"));
        QVERIFY(Node("Cottage"));
    }

    // The Then step runs while the dialog opened from the main menu is up: it expands the tree,
    // reads the outline and closes the dialog with Escape. Shows confirms the dialog was shown
    // exactly once.
    void theMenuOpensTheTreeOfCategoriesAndOwnProducts()
    {
        world->LogInAs(ana);
        QStringList outline;
        DialogScript script(CatProdForm, [] { CatProdForm->reject(); });
        script.Then([&outline] {
            Tree()->expandAll();
            outline = TreeReading::Outline(Tree());
            QTest::keyClick(Tree(), Qt::Key_Escape);
        });
        MainForm->MMCategoriesandProducts->trigger();
        QCOMPARE(script.Shows(), 1);
        QVERIFY(!CatProdForm->isVisible());
        // Inactive rows included; Sold, in an open transaction, and the others' products left out.
        QCOMPARE(outline, QStringList({"Categories and Products", "  Houses", "    Attic", "      Loft", "    Flats",
                                       "      Villa", "    Cottage", "    Mansion", "  Land", "    Field", "  Mixed",
                                       "    Deep", "  Old", "  Shared"}));
        QCOMPARE(Tree()->topLevelItemCount(), 0);   // closing empties it
    }

    // Categories use 0 when active and 1 when inactive, or 2 and 3 when selected. The products
    // checked here show 4 for Cottage (active), 7 for Mansion and 9 for Villa (both inactive);
    // after activation, tests below expect 6 for Mansion and 8 for Villa.
    void picturesTellKindAndState()
    {
        Open(ana);
        QCOMPARE(TreeReading::Picture(Node("Houses")), Image(0));
        QCOMPARE(TreeReading::Picture(Node("Houses"), QIcon::Selected), Image(2));
        QCOMPARE(TreeReading::Picture(Node("Attic")), Image(1));
        QCOMPARE(TreeReading::Picture(Node("Attic"), QIcon::Selected), Image(3));
        QCOMPARE(TreeReading::Picture(Node("Cottage")), Image(4));
        QCOMPARE(TreeReading::Picture(Node("Mansion")), Image(7));
        QCOMPARE(TreeReading::Picture(Node("Villa")), Image(9));
        QVERIFY(Image(0) != Image(1));
        QVERIFY(Image(6) != Image(7));
    }

    // Ana, a User, activates her two products, but the inactive category Land stays as it was. She
    // is told once about category rights, and neither the main tree nor the transactions are
    // touched.
    void aUserActivatesProductsUntilTheCategory()
    {
        Open(ana);
        Select({"Mansion", "Villa", "Land"});
        CatProdForm->BitBtn2->click();
        QCOMPARE(Column("products", "active", mansion).toInt(), 1);
        QCOMPARE(Column("products", "active", villa).toInt(), 1);
        QCOMPARE(Column("categories", "active", land).toInt(), 0);
        QCOMPARE(TreeReading::Picture(Node("Mansion")), Image(6));
        QCOMPARE(TreeReading::Picture(Node("Villa")), Image(8));
        QCOMPARE(prompt->Texts(), QStringList{QZChecks::categoryRightsMessage});
        QVERIFY(!MainTreeRebuilt());
        QVERIFY(transactions->calls.isEmpty());
    }

    void nothingSelectedStillRebuilds_data()
    {
        QTest::addColumn<bool>("activate");
        QTest::newRow("Activate") << true;
        QTest::newRow("Deactivate") << false;
    }

    // With nothing selected, Activate and Deactivate change no row and ask nothing. They still
    // rebuild the main tree and call InitTransactions once.
    void nothingSelectedStillRebuilds()
    {
        QFETCH(bool, activate);
        Open(1);
        const QString rows = Rows();
        Select({});
        (activate ? CatProdForm->Activate1 : CatProdForm->Deactivate1)->trigger();
        QCOMPARE(Rows(), rows);
        QVERIFY(prompt->requests.isEmpty());
        QVERIFY(MainTreeRebuilt());
        QCOMPARE(transactions->calls, QStringList{"InitTransactions"});
    }

    // The Administrator deactivates Houses and Attic (Attic already inactive) with no question
    // asked. Only the selected rows change, and the selected picture of an inactive category
    // becomes 3.
    void aCategoryChangesAloneItsChildrenKeepTheirState()
    {
        Open(1);
        Select({"Houses", "Attic"});
        CatProdForm->BitBtn3->click();
        QCOMPARE(Column("categories", "active", houses).toInt(), 0);
        QCOMPARE(TreeReading::Picture(Node("Houses")), Image(1));
        QCOMPARE(TreeReading::Picture(Node("Houses"), QIcon::Selected), Image(3));
        QCOMPARE(Column("categories", "active", flats).toInt(), 1);
        QCOMPARE(Column("categories", "active", loft).toInt(), 0);
        QCOMPARE(Column("products", "active", cottage).toInt(), 1);
        QVERIFY(prompt->requests.isEmpty());
        QVERIFY(MainTreeRebuilt());

        // Activating Attic on its own leaves Loft and its product Shed inactive, so activation
        // does not spread down the tree.
        Select({"Attic"});
        CatProdForm->BitBtn2->click();
        QCOMPARE(Column("categories", "active", attic).toInt(), 1);
        QCOMPARE(TreeReading::Picture(Node("Attic")), Image(0));
        QCOMPARE(Column("categories", "active", loft).toInt(), 0);
        QCOMPARE(Column("products", "active", shed).toInt(), 0);
    }

    // Each row gives one selection and the messages expected in order. Nothing selected is refused
    // silently. Shared is refused to Boss because Hut, inside it, belongs to Other, who is not his
    // sub-user.
    void aDeleteIsRefused_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        QTest::newRow("nothing selected") << "Ana" << none << none;
        QTest::newRow("two nodes") << "Ana" << QStringList{"Old", "Shared"}
                                   << QStringList{"Please select only one node.\nOnly one node at a time can be deleted."};
        QTest::newRow("the root") << "Ana" << QStringList{"Categories and Products"}
                                  << QStringList{"Please select a valid node."};
        QTest::newRow("an active product") << "Ana" << QStringList{"Cottage"} << QStringList{deactivateFirst};
        QTest::newRow("a User on an active category") << "Ana" << QStringList{"Houses"} << QStringList{deactivateFirst};
        QTest::newRow("a User on an inactive category") << "Ana" << QStringList{"Old"}
                                                        << QStringList{QZChecks::categoryRightsMessage};
        QTest::newRow("an outsider's product in it")
            << "Boss" << QStringList{"Shared"}
            << QStringList{"You do not have the right to delete category \"Shared\".\n\nOne or more users that are not "
                           "your sub-users are using this category.\nPlease ask your administrator to delete the "
                           "category."};
    }

    // A refusal must leave both the rows and the tree's outline exactly as they were.
    void aDeleteIsRefused()
    {
        QFETCH(QString, login);
        QFETCH(QStringList, selection);
        QFETCH(QStringList, messages);
        Open(login == "Ana" ? ana : boss);
        const QString rows = Rows();
        const QStringList before = TreeReading::Outline(Tree());
        Select(selection);
        CatProdForm->BitBtn4->click();
        QCOMPARE(prompt->Texts(), messages);
        QCOMPARE(Rows(), rows);
        QCOMPARE(TreeReading::Outline(Tree()), before);
    }

    // A second client activates the row that the dialog shows inactive: the refusal says so, and
    // the dialog shows the row as it is.
    void aDeleteOfARowActivatedMeanwhileSaysSo_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("activate");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("shownBefore");
        QTest::addColumn<int>("shownAfter");
        QTest::newRow("category") << "Old" << "UPDATE categories SET active=1 WHERE name='Old'"
                                  << "Category \"Old\" is active again: it may have been activated by another user."
                                  << 1 << 0;
        QTest::newRow("product") << "Mansion" << "UPDATE products SET active=1 WHERE product_name='Mansion'"
                                 << "Product \"Mansion\" is active again: it may have been activated by another user."
                                 << 7 << 6;
    }

    // The row is activated after Open, so the tree still shows it inactive (1 for Old, 7 for
    // Mansion). The refusal joins the "active again" text to deactivateFirst with a blank line,
    // and the node's picture is then refreshed to the active one (0, 6).
    void aDeleteOfARowActivatedMeanwhileSaysSo()
    {
        QFETCH(QString, node);
        QFETCH(QString, activate);
        QFETCH(QString, told);
        QFETCH(int, shownBefore);
        QFETCH(int, shownAfter);
        Open(ana);
        QCOMPARE(TreeReading::Picture(Node(node)), Image(shownBefore));
        Exec(activate);
        const QString rows = Rows();
        Select({node});
        CatProdForm->BitBtn4->click();
        QCOMPARE(prompt->Texts(), QStringList{told + "\n\n" + deactivateFirst});
        QCOMPARE(Rows(), rows);
        QCOMPARE(TreeReading::Picture(Node(node)), Image(shownAfter));
    }

    void deleteRightsLookAtTheCategoryItself_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("rights");
        QTest::newRow("an outsider's product in it") << "Boss" << "Shared" << false;
        QTest::newRow("an outsider's product in a sub-category") << "Boss" << "Mixed" << true;
        QTest::newRow("the sub-category that holds it") << "Boss" << "Deep" << false;
        QTest::newRow("the root Administrator") << "Administrator" << "Shared" << true;
    }

    // Calls the rights check directly with the node's id. Boss may delete Mixed, although its
    // sub-category Deep holds Other's Cabin, but not Deep itself; user 1 may delete Shared.
    void deleteRightsLookAtTheCategoryItself()
    {
        QFETCH(QString, login);
        QFETCH(QString, category);
        QFETCH(bool, rights);
        Open(login == "Boss" ? boss : 1);
        QCOMPARE(CatProdForm->HaveDeleteRights(QZTreeView::Info(Node(category)).id), rights);
    }

    void aChildlessCategoryIsDeleted_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }

    // The Delete menu action asks with the caption "Confirmation!". Without a queued Yes, the
    // question is answered otherwise and the rows stay. A childless category's delete rebuilds
    // neither the main tree nor the transactions.
    void aChildlessCategoryIsDeleted()
    {
        QFETCH(bool, yes);
        Open(1);
        const QString rows = Rows();
        const int categories = Scalar("SELECT COUNT(*) FROM categories").toInt();
        if (yes)
            prompt->Answer(Prompt::Answer::Yes);
        Select({"Old"});
        CatProdForm->Delete1->trigger();
        QCOMPARE(prompt->Texts(), QStringList{"You choose to delete category \"Old\".\nDeleted data cannot be "
                                              "retreived.\n\nDo you want to continue?"});
        QCOMPARE(prompt->requests.first().caption, QString("Confirmation!"));
        if (yes) {
            QCOMPARE(Scalar("SELECT COUNT(*) FROM categories").toInt(), categories - 1);
            QVERIFY(Column("categories", "id", old).isNull());
            QVERIFY(!Node("Old"));
        } else {
            QCOMPARE(Rows(), rows);
            QVERIFY(Node("Old"));
        }
        QVERIFY(!MainTreeRebuilt());
        QVERIFY(transactions->calls.isEmpty());
    }

    // A second client gives the category a child while the question is asked: nothing is deleted
    // or orphaned, the user learns why and the tree shows the rows.
    void aCategoryGivenAChildMeanwhileStays_data()
    {
        QTest::addColumn<bool>("product");
        QTest::newRow("a product") << true;
        QTest::newRow("a sub-category") << false;
    }

    void aCategoryGivenAChildMeanwhileStays()
    {
        QFETCH(bool, product);
        Open(1);
        int child = 0;
        // The step runs while the confirmation is open, adding Newcomer under Old as a second
        // client would. When Yes arrives, Old already has a child.
        prompt->OnQuestion([&] {
            const ::Seed seed(world->database);
            child = product ? seed.Product("Newcomer", 1, old, 0, false) : seed.Category("Newcomer", old, false);
        });
        prompt->Answer(Prompt::Answer::Yes);
        Select({"Old"});
        CatProdForm->Delete1->trigger();
        // The delete is refused. Old and its new child keep their link, every path stays sound,
        // and the tree shows Newcomer under Old.
        QCOMPARE(prompt->Texts().last(), QString("Category \"Old\" holds sub-categories or products now: they may "
                                                 "have been added by another user."));
        QCOMPARE(Column("categories", "id", old).toInt(), old);
        QCOMPARE(product ? Column("products", "category_id", child).toInt() : Column("categories", "parent_id", child).toInt(),
                 old);
        QVERIFY(UnsoundPaths(world->database).isEmpty());
        QCOMPARE(ChildrenOf("Old"), QStringList{"Newcomer"});
    }

    // Attic's children move to its parent, Houses. Loft's path becomes the Houses path followed by
    // Loft's id and "/", and Shed and Barn take the Houses path as their category path. This
    // question puts its blank line in a different place from the childless delete's.
    void aSubCategoryHandsItsChildrenToItsParent()
    {
        Open(1);
        const QString housesPath = PathOf(houses);
        prompt->Answer(Prompt::Answer::Yes);
        Select({"Attic"});
        CatProdForm->BitBtn4->click();
        QCOMPARE(prompt->Texts(), QStringList{"You choose to delete category \"Attic\".\n\nDeleted data cannot be "
                                              "retreived.\nDo you want to continue?"});
        QVERIFY(Column("categories", "id", attic).isNull());
        QCOMPARE(Column("categories", "parent_id", loft).toInt(), houses);
        QCOMPARE(PathOf(loft), housesPath + QString::number(loft) + "/");
        for (int product : {shed, barn}) {
            QCOMPARE(Column("products", "category_id", product).toInt(), houses);
            QCOMPARE(Column("products", "path_category", product).toString(), housesPath);
        }
        QVERIFY(UnsoundPaths(world->database).isEmpty());
        // Barn is moved but not listed, because it belongs to Other and the tree shows only the
        // logged-in user's products.
        QCOMPARE(ChildrenOf("Houses"), QStringList({"Flats", "Loft", "Shed"}));
        QVERIFY(!Node("Attic"));
        QVERIFY(MainTreeRebuilt());
        QCOMPARE(transactions->calls, QStringList{"InitTransactions"});
    }

    void aTopLevelCategoryAsksForANewParent()
    {
        Open(1);
        const QString rows = Rows();
        QStringList outline;
        DialogScript script(CatAssignChildrenForm, [] { CatAssignChildrenForm->reject(); });
        QZTreeView *companion = CatAssignChildrenForm->TreeView1;
        // Makes the named node of the companion's tree the current one, with nothing else
        // selected.
        const auto pick = [companion](const QString &text) {
            companion->clearSelection();
            companion->setCurrentItem(TreeReading::Node(companion, text));
        };
        // First round: Delete with nothing picked says "Please select a node.". The root
        // "Categories" says "Please select a valid node." and leaves the companion open. Flats
        // leads to the confirmation, which has no queued Yes, so nothing is deleted.
        script.Then([&] {
            companion->expandAll();
            outline = TreeReading::Outline(companion);
            companion->clearSelection();
            companion->setCurrentItem(nullptr);
            CatAssignChildrenForm->BitBtn2->click();
            pick("Categories");
            CatAssignChildrenForm->BitBtn2->click();
            QVERIFY(CatAssignChildrenForm->isVisible());
            pick("Flats");
            CatAssignChildrenForm->BitBtn2->click();   // answered No
        });
        Select({"Land"});
        CatProdForm->BitBtn4->click();
        QCOMPARE(script.Shows(), 1);
        QVERIFY(!CatAssignChildrenForm->isVisible());
        QCOMPARE(CatAssignChildrenForm->windowTitle(), QString("Please choose a new parent"));
        // The companion lists categories only, and Land itself, the one being deleted, is left out
        // together with its sub-category Field.
        QCOMPARE(outline, QStringList({"Categories", "  Houses", "    Attic", "      Loft", "    Flats", "  Mixed",
                                       "    Deep", "  Old", "  Shared"}));
        QCOMPARE(prompt->Texts(), QStringList({"Please select a node.", "Please select a valid node.",
                                               "You choose to delete category \"Land\".\n\nDeleted data cannot be "
                                               "retreived.\nDo you want to continue?"}));
        QCOMPARE(Rows(), rows);
        QVERIFY(!MainTreeRebuilt());

        // The earlier requests are cleared so the second round's prompts stand alone. The new Then
        // step serves the companion's second showing.
        prompt->requests.clear();
        prompt->Answer(Prompt::Answer::Yes);
        script.Then([&] {
            pick("Flats");
            CatAssignChildrenForm->BitBtn2->click();
        });
        Select({"Land"});
        CatProdForm->BitBtn4->click();
        QCOMPARE(script.Shows(), 2);
        // With Yes, Land goes. Its product Plot and its sub-category Field move under Flats with
        // matching paths, and the main tree is rebuilt.
        QVERIFY(Column("categories", "id", land).isNull());
        QCOMPARE(Column("products", "category_id", plot).toInt(), flats);
        QCOMPARE(Column("products", "path_category", plot).toString(), PathOf(flats));
        QCOMPARE(Column("categories", "parent_id", field).toInt(), flats);
        QCOMPARE(PathOf(field), PathOf(flats) + QString::number(field) + "/");
        QVERIFY(UnsoundPaths(world->database).isEmpty());
        QVERIFY(MainTreeRebuilt());
        // Closing the companion rebuilt the dialog's tree from the rows.
        Tree()->expandAll();
        QVERIFY(!Node("Land"));
        QCOMPARE(ChildrenOf("Flats"), QStringList({"Field", "Plot"}));
    }

    // Escape on the companion's tree closes it without any question. Land stays, and the main
    // dialog remains open.
    void escapeClosesTheCompanion()
    {
        Open(1);
        DialogScript script(CatAssignChildrenForm, [] { CatAssignChildrenForm->reject(); });
        script.Then([] { QTest::keyClick(CatAssignChildrenForm->TreeView1, Qt::Key_Escape); });
        Select({"Land"});
        CatProdForm->BitBtn4->click();
        QCOMPARE(script.Shows(), 1);
        QVERIFY(!CatAssignChildrenForm->isVisible());
        QVERIFY(prompt->requests.isEmpty());
        QVERIFY(Node("Land"));
        QVERIFY(CatProdForm->isVisible());
    }

    void aProductNoLongerOwnedIsNotDeleted()
    {
        // Mansion gets one row in each detail table and is then handed to Other behind the
        // dialog's back.
        Open(ana);
        for (const char *table : {"product_details", "owner_details"})
            Exec(QString("INSERT INTO %1 (product_id) VALUES (%2)").arg(table).arg(mansion));
        Exec(QString("INSERT INTO product_images (product_id, image_name) VALUES (%1, 'a.jpg')").arg(mansion));
        Exec(QString("UPDATE products SET agent_id=%1 WHERE id=%2").arg(other).arg(mansion));
        const QString rows = Rows();
        prompt->Answer(Prompt::Answer::Yes);
        Select({"Mansion"});
        CatProdForm->BitBtn4->click();
        // The delete is refused without removing anything. Rows therefore still counts Mansion's
        // detail rows, and the tree, read again, drops Mansion as no longer Ana's.
        QCOMPARE(prompt->Texts().last(), QString("Product \"Mansion\" is not assigned to you anymore."));
        QCOMPARE(Rows(), rows);
        // The tree read again shows what the database holds.
        QVERIFY(!Node("Mansion"));
    }

    // A second client reactivates the product, or opens a transaction with it, while the
    // question is asked: its row and every row of its details stay.
    void aProductTakenBackMeanwhileKeepsItsDetails_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("shown");    // by the tree read again
        QTest::newRow("reactivated") << "active=1"
                                     << "Product \"Mansion\" is active again: it may have been activated by another user."
                                     << true;
        QTest::newRow("in a transaction")
            << "transaction_executed=1"
            << RefusalTexts::ProductPaired("Mansion") << false;
    }

    // The change is made while the confirmation is open. The product row and each of its three
    // detail rows must still be there. shown tells whether the reread tree lists it: a reactivated
    // product still does, one in a transaction does not.
    void aProductTakenBackMeanwhileKeepsItsDetails()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(bool, shown);
        Open(ana);
        for (const char *table : {"product_details", "owner_details"})
            Exec(QString("INSERT INTO %1 (product_id) VALUES (%2)").arg(table).arg(mansion));
        Exec(QString("INSERT INTO product_images (product_id, image_name) VALUES (%1, 'a.jpg')").arg(mansion));
        prompt->OnQuestion([&] { Exec(QString("UPDATE products SET %1 WHERE id=%2").arg(change).arg(mansion)); });
        prompt->Answer(Prompt::Answer::Yes);
        Select({"Mansion"});
        CatProdForm->BitBtn4->click();
        QCOMPARE(prompt->Texts().last(), message);
        QCOMPARE(Column("products", "id", mansion).toInt(), mansion);
        for (const char *table : {"product_images", "product_details", "owner_details"})
            QCOMPARE(Scalar(QString("SELECT COUNT(*) FROM %1 WHERE product_id=%2").arg(table).arg(mansion)).toInt(), 1);
        QCOMPARE(Node("Mansion") != nullptr, shown);
    }

    // A write of Activate that fails, or that finds no row because a second client deleted it,
    // is told.
    void aStateChangeThatFailsIsTold_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("deleted");   // else the write fails
        QTest::addColumn<QString>("told");
        const auto failed = [](const QString &reason) {
            return "The change could not be saved.\n\n" + reason + "\n\nPlease try again.";
        };
        QTest::newRow("category refused") << "Old" << false << failed(FailingWrites::message);
        QTest::newRow("category gone") << "Old" << true
                                       << "Category \"Old\" no longer exists: it may have been deleted by another user.";
        QTest::newRow("product refused") << "Mansion" << false << failed(FailingWrites::message);
        QTest::newRow("product gone") << "Mansion" << true
                                      << "Product %1 no longer exists: it may have been finalized or deleted by "
                                         "another user.";
    }

    // Either the row is deleted first, or FailingWrites makes the UPDATE of that one row fail, its
    // text then carrying FailingWrites::message. failing lives to the end of the test, so it is
    // still in place when Activate runs.
    void aStateChangeThatFailsIsTold()
    {
        QFETCH(QString, node);
        QFETCH(bool, deleted);
        QFETCH(QString, told);
        const bool category = node == "Old";
        Open(category ? 1 : ana);
        Select({node});
        const QString table = category ? "categories" : "products";
        const int id = category ? old : mansion;
        std::unique_ptr<FailingWrites> failing;
        if (deleted)
            Exec(QString("DELETE FROM %1 WHERE id=%2").arg(table).arg(id));
        else
            failing = std::make_unique<FailingWrites>(world->database, table, "UPDATE", QString("OLD.id=%1").arg(id));
        const QString rows = Rows();
        CatProdForm->Activate1->trigger();
        // A product gone is refused under the locks, and told alone.
        QCOMPARE(prompt->Texts(), QStringList{QString(told).replace("%1", QString::number(id))});
        QCOMPARE(Rows(), rows);
    }

    // Deleting Ana's inactive Mansion removes its row and every row of its images, details and
    // owner details. The main tree is not rebuilt.
    void anOwnInactiveProductIsDeletedWithItsRows()
    {
        Open(ana);
        for (const char *table : {"product_details", "owner_details"})
            Exec(QString("INSERT INTO %1 (product_id) VALUES (%2)").arg(table).arg(mansion));
        Exec(QString("INSERT INTO product_images (product_id, image_name) VALUES (%1, 'a.jpg')").arg(mansion));
        prompt->Answer(Prompt::Answer::Yes);
        Select({"Mansion"});
        CatProdForm->BitBtn4->click();
        QCOMPARE(prompt->Texts(), QStringList{"You choose to delete product \"Mansion\".\nDeleted data cannot be "
                                              "retreived.\n\nDo you want to continue?"});
        QVERIFY(Column("products", "id", mansion).isNull());
        for (const char *table : {"product_images", "product_details", "owner_details"})
            QCOMPARE(Scalar(QString("SELECT COUNT(*) FROM %1 WHERE product_id=%2").arg(table).arg(mansion)).toInt(), 0);
        QVERIFY(!Node("Mansion"));
        QVERIFY(!MainTreeRebuilt());
    }

    // Inside the braces, any UPDATE that changes a category's path fails. Attic's delete stops
    // part-way and says so, and Attic keeps its place under Houses along with Loft and Shed.
    void aFailedPathStepLeavesTheCategoryForTheNextDelete()
    {
        Open(1);
        {
            const FailingWrites failing(world->database, "categories", "UPDATE", "NEW.path<>OLD.path");
            prompt->Answer(Prompt::Answer::Yes);
            Select({"Attic"});
            CatProdForm->BitBtn4->click();
            QCOMPARE(prompt->Texts().last(),
                     "Category \"Attic\" may have been partly deleted: some of its sub-categories and products may be "
                     "below their new parent already.\n\nPlease delete it again to complete it.\n\n"
                         + FailingWrites::message);
            QCOMPARE(Column("categories", "id", attic).toInt(), attic);
            QCOMPARE(Column("categories", "parent_id", loft).toInt(), attic);
            QCOMPARE(Node("Attic")->parent()->text(0), QString("Houses"));
            QCOMPARE(ChildrenOf("Attic"), QStringList({"Loft", "Shed"}));
            QVERIFY(!MainTreeRebuilt());
        }
        // The braces have ended, so FailingWrites is gone. Deleting Attic again completes with
        // only the confirmation asked, which is the one request counted.
        prompt->requests.clear();
        prompt->Answer(Prompt::Answer::Yes);
        Select({"Attic"});
        CatProdForm->BitBtn4->click();
        QCOMPARE(prompt->requests.size(), 1);
        QVERIFY(Column("categories", "id", attic).isNull());
        QCOMPARE(Column("categories", "parent_id", loft).toInt(), houses);
        QCOMPARE(Column("products", "category_id", barn).toInt(), houses);
        QVERIFY(UnsoundPaths(world->database).isEmpty());
        QCOMPARE(ChildrenOf("Houses"), QStringList({"Flats", "Loft", "Shed"}));
    }

    void selectAllTakesEveryNode()
    {
        Open(ana);
        // The tree is collapsed first to show that Select All takes the nodes under collapsed
        // parents too: the selection count must equal the count of all nodes.
        Tree()->collapseAll();
        CatProdForm->SelectAll1->trigger();
        QCOMPARE(Tree()->Selection().size(), Tree()->Nodes().size());
        CatProdForm->DeselectAll1->trigger();
        QVERIFY(Tree()->Selection().isEmpty());
    }
};

// QTEST_MAIN makes the application and runs every private slot as a test. The moc include is
// needed because this .cpp declares a Q_OBJECT class.
QTEST_MAIN(CatProdTest)
#include "CatProdTest.moc"
