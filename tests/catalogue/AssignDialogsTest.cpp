/*
 * Tests the two drag-and-drop dialogs that reassign agents, categories and products, against a
 * live database held by ProgramWorld. Before each test function, init reseeds the three tables
 * with fixed ids and replaces the scripted prompt and the recorder of Transactions-tab calls.
 * After it, cleanup rejects whatever dialog Open set, drops both helpers and clears the login
 * state. A test opens a dialog for a login with Open, which also empties the main tree and the
 * recorded calls, so Rebuilt and NothingRebuilt can later tell whether a drop refreshed the main
 * window. Drops go through TreeReading::Drag, and results are read back as SQL scalars, tree
 * outlines and node places.
 */
#include "catalogue/AssignProductsToAgentsUnit.h"
#include "catalogue/AssignProductsToCategoriesUnit.h"
#include "catalogue/QZChecksUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingTransactions.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"
#include "tests/support/SoundPaths.h"
#include "tests/support/TreeReading.h"
#include "tests/support/WindowRestore.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
// Expected prompt texts, each compared whole with QCOMPARE, so any change in the dialogs' wording
// must be matched here.
const QString dropOverItem = "Please drop over a valid \"Item\".";
const QString parentUnderChild = "You cannot move a parent under a child.";
const QString overCategory = "Please drop over a \"Category\" node.";

// Refusal text for a product whose row changed after the tree loaded; the name goes between
// literal quotes, so Loft gives: Product "Loft" was not moved: it is in an open transaction or no
// longer belongs to your agents.
QString NotMoved(const QString &name)
{
    return "Product \"" + name + "\" was not moved: it is in an open transaction or no longer belongs to your agents.";
}
}

// The two dialogs that move products, agents and categories by drag and drop, on the real
// server. The catalogue, with fixed ids beside the seeded Administrator (1):
//   agents     Carl 3 and Eve 5 (Users) under the Administrator; Gus 7 under Eve, Ivy 9 under
//              Gus; Hal 13 under Eve is inactive; Ada 11 and Bea 17 are Administrators under 1
//   categories Homes 4 with Flats 12, Studios 30 under Flats; Land 20; Closed 22 is inactive
//   products   Eve's Cottage (Seller) in Homes, Sold (in an open transaction) and Idle
//              (inactive, Buyer) in Land; Gus's Loft in Flats; Ivy's Den in Studios; Hal's Shed
//              in Land; Carl's Farm in Land
class AssignDialogsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Replaced in init for every test, so Texts() and requests hold only what the current test's
    // drops asked.
    std::unique_ptr<ScriptedPrompt> prompt;
    // Open clears its calls, so whatever is recorded afterwards was caused by the drop under test.
    std::unique_ptr<RecordingTransactions> transactions;
    // Set by Open and read by every tree helper below, so those helpers need Open first; cleanup
    // rejects the dialog and sets this back to null.
    QZAssignTreeForm *form = nullptr;

    // Thin wrappers over the test database; Text and Int read one value through Scalar, so each
    // query used with them should select a single column of a single row.
    void Exec(const QString &sql) { world->database.Exec(sql); }
    QVariant Scalar(const QString &sql) { return world->database.Scalar(sql); }
    QString Text(const QString &sql) { return Scalar(sql).toString(); }
    int Int(const QString &sql) { return Scalar(sql).toInt(); }

    void SeedCatalogue()
    {
        // Keeps only the Administrator row and puts it back at the top with rank 0, path /1/ and
        // active, so every test starts from the same catalogue whatever the previous one wrote.
        for (const char *sql : {"DELETE FROM users WHERE id<>1", "DELETE FROM categories", "DELETE FROM products",
                                "UPDATE users SET parent_id=0, `rank`=0, path='/1/', active=1 WHERE id=1"})
            Exec(sql);
        const ::Seed seed(world->database);
        // Arguments as used here: name, parent id, rank (0 for the Administrators Ada and Bea, 1
        // for Users), active flag, fixed id; each parent is seeded before its children, Eve before
        // Gus before Ivy.
        seed.Agent("Carl", 1, 1, true, 3);
        seed.Agent("Eve", 1, 1, true, 5);
        seed.Agent("Gus", 5, 1, true, 7);
        seed.Agent("Ivy", 7, 1, true, 9);
        seed.Agent("Ada", 1, 0, true, 11);
        seed.Agent("Hal", 5, 1, false, 13);
        seed.Agent("Bea", 1, 0, true, 17);
        // Name, parent id (0 is the top level), active flag, fixed id; Closed is the only inactive
        // category.
        seed.Category("Homes", 0, true, 4);
        seed.Category("Flats", 4, true, 12);
        seed.Category("Studios", 12, true, 30);
        seed.Category("Land", 0, true, 20);
        seed.Category("Closed", 0, false, 22);
        // The first two numbers are the agent and category ids, so Cottage belongs to Eve 5 in
        // Homes 4. Sold's trailing flags put it in an open transaction, and Idle's false makes it
        // inactive.
        seed.Product("Cottage", 5, 4, 0);
        seed.Product("Sold", 5, 20, 0, true, true);
        seed.Product("Idle", 5, 20, 1, false);
        seed.Product("Loft", 7, 12, 2);
        seed.Product("Den", 9, 30, 3);
        seed.Product("Shed", 13, 20);
        seed.Product("Farm", 3, 20);
    }

    // The name is pasted into the SQL unquoted-escaped, which only works because the seeded names
    // contain no quotes.
    int ProductId(const QString &name) { return Int("SELECT id FROM products WHERE product_name='" + name + "'"); }

    // Every row of the three tables as stored, to tell that nothing changed.
    QString Rows()
    {
        // GROUP_CONCAT joins each row's columns with no separator, so the string is only for
        // comparing before and after, not for parsing; user 7 under 5 with rank 1, for example,
        // contributes 751 followed by its path.
        return Text("SELECT CONCAT((SELECT GROUP_CONCAT(id, parent_id, `rank`, path ORDER BY id) FROM users), '|', "
                    "(SELECT GROUP_CONCAT(id, parent_id, path ORDER BY id) FROM categories), '|', "
                    "(SELECT GROUP_CONCAT(id, agent_id, category_id, path_agent, path_category ORDER BY id) "
                    "FROM products))");
    }

    // The dialog shown for the agent, its tree open; the main tree emptied, so that a rebuild shows.
    void Open(QZAssignTreeForm *dialog, int login)
    {
        // Logs in first, so that the tree built for the dialog is the one this login may see.
        world->LogInAs(login);
        form = dialog;
        form->show();
        form->TreeView1->expandAll();
        // With the main tree emptied and the recorded calls cleared, a later count of one
        // top-level item and an InitTransactions call can only come from the drop.
        MainForm->TreeView1->clear();
        transactions->calls.clear();
    }

    QTreeWidgetItem *Node(const QString &text) const { return TreeReading::Node(form->TreeView1, text); }
    QStringList Outline() const { return TreeReading::Outline(form->TreeView1); }

    void Drag(const QString &dragged, const QString &target) { TreeReading::Drag(form->TreeView1, dragged, target); }
    QString PlaceOf(const QString &text) const { return TreeReading::PlaceOf(form->TreeView1, text); }

    // Both the main tree and the Transactions tab were built again, or neither was.
    bool Rebuilt() const
    {
        // Needs exactly one root in the main tree and exactly one recorded call, InitTransactions;
        // no call, or a second call, fails it.
        return MainForm->TreeView1->topLevelItemCount() == 1 && transactions->calls == QStringList{"InitTransactions"};
    }
    bool NothingRebuilt() const
    {
        // The counterpart of Rebuilt: the main tree still empty and no Transactions-tab call at
        // all.
        return MainForm->TreeView1->topLevelItemCount() == 0 && transactions->calls.isEmpty();
    }

    // A drop refused with the message: nothing written, no node moved, nothing rebuilt.
    void Refused(const QString &dragged, const QString &target, const QString &message)
    {
        // Snapshots the rows and the outline before the drop, so the refusal can be shown to have
        // changed neither the database nor the dialog's tree.
        const QString rows = Rows();
        const QStringList outline = Outline();
        Drag(dragged, target);
        // Exactly one prompt with this text; any second message shown by the drop fails the
        // comparison.
        QCOMPARE(prompt->Texts(), QStringList{message});
        QCOMPARE(Rows(), rows);
        QCOMPARE(Outline(), outline);
        QVERIFY(NothingRebuilt());
    }

private Q_SLOTS:
    // One world for the whole run; init reseeds the tables, so tests share it without seeing each
    // other's rows.
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        SeedCatalogue();
        prompt = std::make_unique<ScriptedPrompt>();
        transactions = std::make_unique<RecordingTransactions>();
    }

    void cleanup()
    {
        // A test that never called Open leaves form null and skips the reject.
        if (form)
            form->reject();
        form = nullptr;
        transactions.reset();
        prompt.reset();
        // Clears the login so that the next test's LogInAs does not inherit the previous user.
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void theDialogsAreMadeAtTheirPlacesInTheStartupOrder()
    {
        // The registered places must come back exactly as {10, 11}, both present and in that
        // order.
        QCOMPARE(ProgramWorld::RegisteredAmong({10, 11}), (QList<int>{10, 11}));
        for (QZAssignTreeForm *dialog : {static_cast<QZAssignTreeForm *>(AssignProductsToAgentsForm),
                                         static_cast<QZAssignTreeForm *>(AssignProductsToCategoriesForm)}) {
            QVERIFY(!dialog->isVisible());
            QVERIFY(dialog->isModal());
            // Each dialog's picture list holds 12 icons; the tree tests below compare nodes
            // against indexes inside this range.
            QCOMPARE(dialog->TV1ImageList->Count(), 12);
        }
    }

    // The menu entries show their dialogs modally with the tree built; Escape or "Close" closes
    // and empties it.
    void theMenuShowsEachDialog_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("escape");   // else "Close"
        // Each row gives the action's object name, the expected window title and the first root's
        // text; the agents root is Eve because the test logs in as 5.
        QTest::newRow("agents, Escape") << "MMAssignProductstoAgents" << "Assign Products to Agents" << "Eve" << true;
        QTest::newRow("agents, Close") << "MMAssignProductstoAgents" << "Assign Products to Agents" << "Eve" << false;
        QTest::newRow("categories, Escape") << "MMAssignProductstoCategories" << "Assign Products to Categories"
                                            << "Categories and Products" << true;
        QTest::newRow("categories, Close") << "MMAssignProductstoCategories" << "Assign Products to Categories"
                                           << "Categories and Products" << false;
    }

    void theMenuShowsEachDialog()
    {
        QFETCH(QString, entry);
        QFETCH(QString, caption);
        QFETCH(QString, root);
        QFETCH(bool, escape);
        // Logged in as Eve, so the agents dialog's root is her node rather than the
        // Administrator's.
        world->LogInAs(5);
        auto *action = MainForm->findChild<QAction *>(entry);
        QVERIFY(action);
        // Picks the dialog by the end of the action name: only the agents entry ends in Agents,
        // the other in Categories.
        QDialog *dialog = entry.endsWith("Agents") ? static_cast<QDialog *>(AssignProductsToAgentsForm)
                                                   : AssignProductsToCategoriesForm;
        auto *shown = static_cast<QZAssignTreeForm *>(dialog);
        // ModalVisit triggers the action and runs the checks while the dialog is showing; the
        // boolean it returns is expected false once Escape or Close has shut the dialog.
        const bool open = ModalVisit(dialog, [action] { action->trigger(); }, [&] {
            QCOMPARE(dialog->windowTitle(), caption);
            QCOMPARE(shown->TreeView1->topLevelItem(0)->text(0), root);
            QVERIFY(shown->TreeView1->topLevelItem(0)->isExpanded());
            QCOMPARE(shown->BitBtn1->text(), QString("Close"));
            QCOMPARE(shown->Refresh1->text(), QString("Refresh"));
            // The tree shows the drag cursor while a drag lasts.
            Q_EMIT shown->TreeView1->DragStarted();
            QCOMPARE(shown->TreeView1->cursor().shape(), Qt::DragMoveCursor);
            Q_EMIT shown->TreeView1->DragEnded();
            QVERIFY(!shown->TreeView1->testAttribute(Qt::WA_SetCursor));
            if (escape)
                QTest::keyClick(shown->TreeView1, Qt::Key_Escape);
            else
                shown->BitBtn1->click();
        });
        // After closing, the tree must also be emptied, which the next showing relies on to build
        // it afresh.
        QVERIFY(!open);
        QCOMPARE(shown->TreeView1->topLevelItemCount(), 0);
    }

    // Restored after it was minimised, a dialog shows its tree as the user left it: the row
    // chosen, the branches opened and closed.
    void aRestoredDialogKeepsItsTree_data()
    {
        QTest::addColumn<bool>("agents");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("closed");
        // The chosen node sits three levels deep, and the closed branch has children (Hal holds
        // Shed, Land holds Shed and Idle), so re-expanding it would change the outline.
        QTest::newRow("agents") << true << "Ivy" << "Hal";
        QTest::newRow("categories") << false << "Studios" << "Land";
    }

    void aRestoredDialogKeepsItsTree()
    {
        QFETCH(bool, agents);
        QFETCH(QString, chosen);
        QFETCH(QString, closed);
        Open(agents ? static_cast<QZAssignTreeForm *>(AssignProductsToAgentsForm) : AssignProductsToCategoriesForm, 5);
        // Collapses a branch that Open had expanded and selects a deep node, so a restore that
        // rebuilt or re-expanded the tree would not match the saved outline.
        Node(closed)->setExpanded(false);
        form->TreeView1->setCurrentItem(Node(chosen));
        const QStringList outline = Outline();
        // MinimiseAndRestore must report success before the tree is compared with the outline
        // saved before minimising.
        QVERIFY(MinimiseAndRestore(form));
        QCOMPARE(Outline(), outline);
        QVERIFY(form->TreeView1->currentItem());
        QCOMPARE(form->TreeView1->currentItem()->text(0), chosen);
        QVERIFY(Node(chosen)->isSelected());
        // The chosen node's parent must still be open, so the selection stays visible.
        QVERIFY(Node(chosen)->parent()->isExpanded());
        QVERIFY(!Node(closed)->isExpanded());
    }

    // Eve's subtree, inactive agents and products included, open transactions left out; her
    // sub-agents first, then her products, each with its picture; Carl's Farm is not hers.
    void theAgentsTreeIsTheUsersSubtree()
    {
        Open(AssignProductsToAgentsForm, 5);
        // At each level, sub-agents come before products: Gus before Hal, and under Gus, Ivy's
        // branch before Loft. Sold is absent because it is in an open transaction, and Hal and
        // Idle appear although inactive.
        QCOMPARE(Outline(), (QStringList{"Eve", "  Gus", "    Ivy", "      Den", "    Loft", "  Hal", "    Shed",
                                         "  Cottage", "  Idle"}));
        // Node text mapped to the index of the icon it must show; each is compared as a 16-pixel
        // image taken from the dialog's own list.
        const QHash<QString, int> pictures{{"Eve", 2}, {"Gus", 2}, {"Hal", 3}, {"Cottage", 4}, {"Idle", 7},
                                           {"Loft", 8}, {"Den", 10}};
        for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
            QCOMPARE(TreeReading::Picture(Node(it.key())), form->TV1ImageList->Icon(it.value()).pixmap(16).toImage());
        // Refresh shows rows changed meanwhile.
        Exec("UPDATE products SET transaction_executed=1 WHERE product_name='Cottage'");
        form->Refresh1->trigger();
        QVERIFY(!Node("Cottage"));
    }

    void anAgentsDropIsRefused_data()
    {
        QTest::addColumn<int>("login");
        QTest::addColumn<QString>("change");   // made after the tree was loaded
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");   // empty: the empty space below the nodes
        QTest::addColumn<QString>("message");
        const QString overAgent = "Please drop over an \"Agent\" node.";
        // Login 1 sees the whole tree from the Administrator; an empty target drops on the space
        // below the last node.
        QTest::newRow("empty space") << 1 << "" << "Gus" << "" << dropOverItem;
        QTest::newRow("the root dragged") << 1 << "" << "Administrator" << "Carl" << parentUnderChild;
        QTest::newRow("agent 5 onto his sub-agent 7") << 1 << "" << "Eve" << "Gus" << parentUnderChild;
        QTest::newRow("an Administrator onto a User")
            << 1 << "" << "Ada" << "Carl"
            << "You cannot move an user with rank \"Administrator\" under an user with rank \"User\".";
        // Carl was seeded as a User, so the tree still shows him as one; the update after loading
        // makes him an Administrator, and the refusal follows the stored rank.
        QTest::newRow("an Administrator as stored, a User in the tree, onto a User")
            << 1 << "UPDATE users SET `rank`=0 WHERE id=3" << "Carl" << "Eve"
            << "You cannot move an user with rank \"Administrator\" under an user with rank \"User\".";
        QTest::newRow("an agent onto a product") << 1 << "" << "Gus" << "Farm" << overAgent;
        // This case expects its own literal wording rather than overAgent.
        QTest::newRow("a product onto a product") << 1 << "" << "Loft" << "Farm"
                                                  << "Please drop over a \"Agent\" node.";
        // Logged in as Eve, the update moves Gus under Carl after the tree loaded; Gus, still
        // shown in her tree, is refused as a target for an agent and for a product alike.
        QTest::newRow("an agent onto one moved out of the subtree")
            << 5 << "UPDATE users SET parent_id=3, path='/1/3/7/' WHERE id=7" << "Ivy" << "Gus"
            << "Agent \"Gus\" is no longer one of your agents.";
        QTest::newRow("a product onto one moved out of the subtree")
            << 5 << "UPDATE users SET parent_id=3, path='/1/3/7/' WHERE id=7" << "Cottage" << "Gus"
            << "Agent \"Gus\" is no longer one of your agents.";
    }

    void anAgentsDropIsRefused()
    {
        QFETCH(int, login);
        QFETCH(QString, change);
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(QString, message);
        // The change runs after Open, so the dialog's tree is stale with respect to the database
        // when the drop happens.
        Open(AssignProductsToAgentsForm, login);
        if (!change.isEmpty())
            Exec(change);
        Refused(dragged, target, message);
    }

    void anAgentDroppedOnHimselfDoesNothing()
    {
        Open(AssignProductsToAgentsForm, 1);
        const QString rows = Rows();
        const QStringList outline = Outline();
        // Dropping an agent on himself asks nothing, writes nothing and, unlike an Administrator's
        // category dropped on itself, rebuilds nothing.
        Drag("Gus", "Gus");
        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(Rows(), rows);
        QCOMPARE(Outline(), outline);
        QVERIFY(NothingRebuilt());
    }

    void anAgentMoves_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("parent");
        // parent is the seeded id of the target, which the dragged agent's parent_id must hold
        // afterwards; the last row shows an inactive agent is accepted as a target.
        QTest::newRow("a User onto a User") << "Eve" << "Carl" << 3;
        QTest::newRow("a User onto an Administrator") << "Carl" << "Ada" << 11;
        QTest::newRow("an Administrator onto an Administrator") << "Ada" << "Bea" << 17;
        QTest::newRow("onto an inactive agent") << "Carl" << "Hal" << 13;
    }

    void anAgentMoves()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(int, parent);
        Open(AssignProductsToAgentsForm, 1);
        Drag(dragged, target);
        // On failure, prints every prompt text joined by | to show what the drop refused.
        QVERIFY2(prompt->requests.isEmpty(), qPrintable(prompt->Texts().join('|')));
        QCOMPARE(Int("SELECT parent_id FROM users WHERE username='" + dragged + "'"), parent);
        // An empty list from UnsoundPaths is required after every successful move.
        QCOMPARE(UnsoundPaths(world->database), QStringList());
        // The moved node ends as the target's last child, and the target is expanded to show it.
        QCOMPARE(PlaceOf(dragged), target + ", last");
        QVERIFY(Node(target)->isExpanded());
        QVERIFY(Rebuilt());
    }

    // His subtree and the products in it follow; the products stay his and his agents'.
    void agent7MovesWithHisSubtreeUnderAgent3()
    {
        Open(AssignProductsToAgentsForm, 1);
        Drag("Gus", "Carl");
        QVERIFY(prompt->requests.isEmpty());
        // Gus's path becomes Carl's /1/3/ plus 7/, and Ivy's follows as /1/3/7/9/, while Cottage
        // under Eve keeps /1/5/.
        QCOMPARE(Text("SELECT CONCAT(parent_id, ' ', path) FROM users WHERE id=7"), QString("3 /1/3/7/"));
        QCOMPARE(Text("SELECT CONCAT(parent_id, ' ', path) FROM users WHERE id=9"), QString("7 /1/3/7/9/"));
        QCOMPARE(Text("SELECT CONCAT(agent_id, ' ', path_agent) FROM products WHERE product_name='Loft'"),
                 QString("7 /1/3/7/"));
        QCOMPARE(Text("SELECT CONCAT(agent_id, ' ', path_agent) FROM products WHERE product_name='Den'"),
                 QString("9 /1/3/7/9/"));
        QCOMPARE(Text("SELECT path_agent FROM products WHERE product_name='Cottage'"), QString("/1/5/"));
        QCOMPARE(UnsoundPaths(world->database), QStringList());
        QCOMPARE(PlaceOf("Gus"), QString("Carl, last"));
        // Ivy, an agent, stays ahead of Loft, a product, under Gus after the move.
        QCOMPARE(PlaceOf("Ivy"), QString("Gus, not last"));
        QCOMPARE(PlaceOf("Loft"), QString("Gus, last"));
        QVERIFY(Rebuilt());
    }

    void aProductGoesToAnotherAgent()
    {
        Open(AssignProductsToAgentsForm, 1);
        // Saved before the drop to show that moving a product to another agent leaves its category
        // and category path alone.
        const QString category = Text("SELECT CONCAT(category_id, ' ', path_category) FROM products "
                                      "WHERE product_name='Loft'");
        Drag("Loft", "Carl");
        QVERIFY(prompt->requests.isEmpty());
        // Loft's agent path becomes Carl's own path, /1/3/.
        QCOMPARE(Text("SELECT CONCAT(agent_id, ' ', path_agent) FROM products WHERE product_name='Loft'"),
                 QString("3 /1/3/"));
        QCOMPARE(Text("SELECT CONCAT(category_id, ' ', path_category) FROM products WHERE product_name='Loft'"),
                 category);
        QCOMPARE(PlaceOf("Loft"), QString("Carl, last"));
        QVERIFY(Rebuilt());
    }

    void aProductThatMayNoLongerMoveStays_data()
    {
        QTest::addColumn<bool>("categories");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("target");
        // categories chooses the dialog; the target is Eve in the agents tree and Land in the
        // categories tree.
        QTest::newRow("put into an open transaction")
            << false << "UPDATE products SET transaction_executed=1 WHERE product_name='Loft'" << "Eve";
        QTest::newRow("its agent moved out of the subtree")
            << false << "UPDATE users SET parent_id=3, path='/1/3/7/' WHERE id=7" << "Eve";
        QTest::newRow("put into an open transaction, categories")
            << true << "UPDATE products SET transaction_executed=1 WHERE product_name='Loft'" << "Land";
        QTest::newRow("its agent moved out of the subtree, categories")
            << true << "UPDATE users SET parent_id=3, path='/1/3/7/' WHERE id=7" << "Land";
    }

    // The dialog's tree is stale: the product is told not moved and stays; the main trees are
    // built again from what the database holds.
    void aProductThatMayNoLongerMoveStays()
    {
        QFETCH(bool, categories);
        QFETCH(QString, change);
        QFETCH(QString, target);
        // Opened as Eve, then changed behind the dialog, so the tree still offers Loft as movable.
        if (categories)
            Open(AssignProductsToCategoriesForm, 5);
        else
            Open(AssignProductsToAgentsForm, 5);
        Exec(change);
        const QString rows = Rows();
        const QString place = PlaceOf("Loft");
        Drag("Loft", target);
        QCOMPARE(prompt->Texts(), QStringList{NotMoved("Loft")});
        QCOMPARE(Rows(), rows);
        QCOMPARE(PlaceOf("Loft"), place);
        // Unlike a refused drop, this one rebuilds the main trees so that they show the database's
        // state.
        QVERIFY(Rebuilt());
    }

    void aFailedMoveIsToldAndTheSameDropCompletesIt_data()
    {
        QTest::addColumn<bool>("categories");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("parent");   // of the dragged row
        QTest::addColumn<int>("targetId");
        const QString agentParent = "SELECT parent_id FROM users WHERE id=7";
        const QString categoryParent = "SELECT parent_id FROM categories WHERE id=12";
        const QString agent = "SELECT agent_id FROM products WHERE product_name='Loft'";
        const QString category = "SELECT category_id FROM products WHERE product_name='Loft'";
        // table names the table whose writes fail during the first drop; a subtree move is tried
        // with either the products' rows or the moved row itself failing.
        QTest::newRow("an agent, the products' paths") << false << "products" << "Gus" << "Carl" << agentParent << 3;
        QTest::newRow("an agent, his own path") << false << "users" << "Gus" << "Carl" << agentParent << 3;
        QTest::newRow("a product to an agent") << false << "products" << "Loft" << "Carl" << agent << 3;
        QTest::newRow("a category, the products' paths") << true << "products" << "Flats" << "Land" << categoryParent
                                                         << 20;
        QTest::newRow("a category, its own path") << true << "categories" << "Flats" << "Land" << categoryParent << 20;
        QTest::newRow("a product into a category") << true << "products" << "Loft" << "Land" << category << 20;
    }

    // The node stays and the main trees show what was written; a path rewrite left part-way is
    // completed by the same drop once the writes go through.
    void aFailedMoveIsToldAndTheSameDropCompletesIt()
    {
        QFETCH(bool, categories);
        QFETCH(QString, table);
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(QString, parent);
        QFETCH(int, targetId);
        if (categories)
            Open(AssignProductsToCategoriesForm, 1);
        else
            Open(AssignProductsToAgentsForm, 1);
        const int parentBefore = Int(parent);
        const QStringList outline = Outline();
        {
            // Writes to the table fail only while this object lives, inside the braces; the second
            // drop below runs with writes working.
            const FailingWrites failing(world->database, table);
            Drag(dragged, target);
        }
        // A move of a subtree may have written some of its paths; a product's is one statement.
        const QString told = dragged == "Loft" ? FailingWrites::told
                                               : "The move may have been partly saved.\n\nPlease move it again to "
                                                 "complete it.\n\n" + FailingWrites::message;
        QCOMPARE(prompt->Texts(), QStringList{told});
        // The dragged row's parent is unchanged, and the dialog's tree keeps the node where it
        // was.
        QCOMPARE(Int(parent), parentBefore);
        QCOMPARE(Outline(), outline);
        QVERIFY(Rebuilt());

        // Cleared again, so that Rebuilt below reflects the second drop only.
        MainForm->TreeView1->clear();
        transactions->calls.clear();
        Drag(dragged, target);
        // prompt was not replaced between the drops, so holding only the first message proves the
        // second drop showed none.
        QCOMPARE(prompt->Texts(), QStringList{told});
        // The same drop now completes the move, leaving no unsound path behind.
        QCOMPARE(Int(parent), targetId);
        QCOMPARE(UnsoundPaths(world->database), QStringList());
        QCOMPARE(PlaceOf(dragged), target + ", last");
        QVERIFY(Rebuilt());
    }

    // Every category, inactive ones too, with the open products of Eve's subtree, each with its
    // picture; Carl's Farm is not listed.
    void theCategoriesTreeHoldsTheSubtreesProducts()
    {
        Open(AssignProductsToCategoriesForm, 5);
        // Categories come before products at each level; inactive Closed is listed, Sold is
        // absent, and Carl's Farm in Land is not shown to Eve.
        QCOMPARE(Outline(), (QStringList{"Categories and Products", "  Closed", "  Homes", "    Flats", "      Studios",
                                         "        Den", "      Loft", "    Cottage", "  Land", "    Shed", "    Idle"}));
        const QHash<QString, int> pictures{{"Homes", 0}, {"Closed", 1}, {"Cottage", 4}, {"Idle", 7},
                                           {"Loft", 8},  {"Den", 10}};
        for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
            QCOMPARE(TreeReading::Picture(Node(it.key())), form->TV1ImageList->Icon(it.value()).pixmap(16).toImage());
        // Closed shows icon 3 when selected, distinct from the icon 1 it shows otherwise.
        QCOMPARE(TreeReading::Picture(Node("Closed"), QIcon::Selected),
                 form->TV1ImageList->Icon(3).pixmap(16).toImage());
    }

    void aCategoriesDropIsRefused_data()
    {
        QTest::addColumn<int>("login");
        QTest::addColumn<QString>("change");   // made after the tree was loaded
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty space") << 1 << "" << "Flats" << "" << dropOverItem;
        // The root cannot be dragged, and its message says drag where the others say drop.
        QTest::newRow("the root dragged") << 1 << "" << "Categories and Products" << "Homes"
                                          << "Please drag a valid \"Item\".";
        // Eve, a User, may not move a category at all, even onto itself, and the refusal reuses
        // QZChecks' message.
        QTest::newRow("a User's category onto a category") << 5 << "" << "Flats" << "Land"
                                                           << QZChecks::categoryMoveRightsMessage;
        QTest::newRow("a User's category onto itself") << 5 << "" << "Flats" << "Flats"
                                                       << QZChecks::categoryMoveRightsMessage;
        QTest::newRow("a User's category onto a product") << 5 << "" << "Flats" << "Shed" << overCategory;
        QTest::newRow("a category onto its own sub-category") << 1 << "" << "Flats" << "Studios" << parentUnderChild;
        // The Administrator is demoted after the tree loaded, so the rights check follows the
        // stored rank.
        QTest::newRow("a category of one demoted since the dialog opened")
            << 1 << "UPDATE users SET `rank`=1 WHERE id=1" << "Flats" << "Land" << QZChecks::categoryMoveRightsMessage;
        // The root accepts categories but not products.
        QTest::newRow("a product onto the root") << 1 << "" << "Loft" << "Categories and Products" << dropOverItem;
        QTest::newRow("a product onto a product") << 1 << "" << "Loft" << "Shed" << overCategory;
    }

    void aCategoriesDropIsRefused()
    {
        QFETCH(int, login);
        QFETCH(QString, change);
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(QString, message);
        Open(AssignProductsToCategoriesForm, login);
        if (!change.isEmpty())
            Exec(change);
        Refused(dragged, target, message);
    }

    // Category 12 with its sub-category 30 to the top level: their paths and their products'.
    void category12MovesToTheTopLevel()
    {
        Open(AssignProductsToCategoriesForm, 1);
        // Dropping on the root makes Flats top level: parent 0 and path /12/, with Studios below
        // it at /12/30/, and their products' category paths rewritten to match.
        Drag("Flats", "Categories and Products");
        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(Text("SELECT CONCAT(parent_id, ' ', path) FROM categories WHERE id=12"), QString("0 /12/"));
        QCOMPARE(Text("SELECT CONCAT(parent_id, ' ', path) FROM categories WHERE id=30"), QString("12 /12/30/"));
        QCOMPARE(Text("SELECT path_category FROM products WHERE product_name='Loft'"), QString("/12/"));
        QCOMPARE(Text("SELECT path_category FROM products WHERE product_name='Den'"), QString("/12/30/"));
        QCOMPARE(UnsoundPaths(world->database), QStringList());
        QCOMPARE(PlaceOf("Flats"), QString("Categories and Products, last"));
        QVERIFY(Rebuilt());
    }

    void anAdministratorsCategoryOnItselfRebuildsOnly()
    {
        Open(AssignProductsToCategoriesForm, 1);
        const QString rows = Rows();
        const QStringList outline = Outline();
        // An Administrator's category dropped on itself writes nothing and asks nothing, yet the
        // main trees are still rebuilt.
        Drag("Flats", "Flats");
        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(Rows(), rows);
        QCOMPARE(Outline(), outline);
        QVERIFY(Rebuilt());
    }

    void aProductGoesIntoAnotherCategory_data()
    {
        QTest::addColumn<int>("login");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("category");
        // category is the target's seeded id; a User may move products of his sub-agents, and an
        // inactive category is accepted.
        QTest::newRow("an Administrator's move into 30") << 1 << "Cottage" << "Studios" << 30;
        QTest::newRow("a User moves his own") << 5 << "Cottage" << "Studios" << 30;
        QTest::newRow("a User moves his sub-agent's") << 5 << "Den" << "Land" << 20;
        QTest::newRow("into an inactive category") << 5 << "Loft" << "Closed" << 22;
    }

    void aProductGoesIntoAnotherCategory()
    {
        QFETCH(int, login);
        QFETCH(QString, product);
        QFETCH(QString, target);
        QFETCH(int, category);
        Open(AssignProductsToCategoriesForm, login);
        // Saved before the drop to show that the product's agent and agent path are unchanged by
        // the move.
        const QString agent = Text("SELECT CONCAT(agent_id, ' ', path_agent) FROM products WHERE product_name='"
                                   + product + "'");
        Drag(product, target);
        QVERIFY2(prompt->requests.isEmpty(), qPrintable(prompt->Texts().join('|')));
        QCOMPARE(Int("SELECT category_id FROM products WHERE product_name='" + product + "'"), category);
        QCOMPARE(Text("SELECT CONCAT(agent_id, ' ', path_agent) FROM products WHERE product_name='" + product + "'"),
                 agent);
        QCOMPARE(UnsoundPaths(world->database), QStringList());
        QCOMPARE(PlaceOf(product), target + ", last");
        QVERIFY(Rebuilt());
    }
};

// QTEST_MAIN provides main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(AssignDialogsTest)
#include "AssignDialogsTest.moc"
