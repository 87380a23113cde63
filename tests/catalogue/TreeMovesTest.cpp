/*
 * Drives drag and drop in the main tree against the program's real database and checks what each
 * drop leaves behind. Every test gets a fresh CatalogueScene, prompt and transaction recorder,
 * then logs in and expands the tree. It drags one node onto a target and compares the prompt
 * texts, the stored rows, the tree outline, the node's place, the ids the pages hold and the
 * recorded Transactions calls. Refusals must leave a snapshot of rows and outline unchanged. Moves
 * must set the new parent and leave no unsound paths. Failed writes, forced with FailingWrites,
 * must leave the node where it was, and the same drop repeated must then complete the move.
 */
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/catalogue/CatalogueScene.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingTransactions.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/SoundPaths.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace
{
// The main form's tree view; the static helpers below reach the tree only through this.
QZTreeView *Tree()
{
    return MainForm->TreeView1;
}
}

// Drag and drop in the main tree on the real server: the refusals in their order, and the moves
// of agents, categories and products, rows first and then the node.
class TreeMovesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Rebuilt by init for every test, so rows seeded by one test do not reach the next, while
    // world lives for the whole run.
    std::unique_ptr<CatalogueScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    // Records calls that rebuild the Transactions tab; LogInAs empties it so that only calls made
    // by the drag are compared.
    std::unique_ptr<RecordingTransactions> transactions;

    void Exec(const QString &sql) { world->database.Exec(sql); }
    QVariant Scalar(const QString &sql) { return world->database.Scalar(sql); }

    // Every row of the three tables as stored, to tell that nothing changed.
    QString Rows()
    {
        // GROUP_CONCAT with several arguments joins each row's columns with no separator and the
        // rows with commas, and CONCAT joins the three tables with '|'. The result is only
        // compared for equality before and after a drag, never parsed.
        return Scalar("SELECT CONCAT((SELECT GROUP_CONCAT(id, parent_id, `rank`, path ORDER BY id) FROM users), '|', "
                      "(SELECT GROUP_CONCAT(id, parent_id, path ORDER BY id) FROM categories), '|', "
                      "(SELECT GROUP_CONCAT(id, agent_id, category_id, path_agent, path_category ORDER BY id) "
                      "FROM products))")
            .toString();
    }

    // Every move test expects an empty list here, taken as all stored paths agreeing with the
    // parent columns.
    QStringList Unsound() { return UnsoundPaths(world->database); }

    int ParentOf(const QString &table, int id)
    {
        // A NULL parent_id converts to 0, which equals IdOf("") because QHash::value returns 0 for
        // a missing key, so a top-level category compares equal to an empty expected parent.
        return Scalar(QString("SELECT parent_id FROM %1 WHERE id=%2").arg(table).arg(id)).toInt();
    }

    void LogInAs(int id)
    {
        world->LogInAs(id);
        // Expanding every node lets Drag and CatalogueScene::Node find nodes at any depth.
        Tree()->expandAll();
        // Cleared after the login so that any transaction call made while loading the tree is not
        // counted against the drop.
        transactions->calls.clear();
    }

    int IdOf(const QString &name)
    {
        // Names not listed here, such as "Sub Agents", "Categories and Products" or an empty
        // string, map to 0.
        const QHash<QString, int> ids{{"Administrator", 1},     {"Ana", scene->ana},     {"Bob", scene->bob},
                                      {"Zed", scene->zed},      {"Other", scene->other}, {"Houses", scene->houses},
                                      {"Flats", scene->flats},  {"Attic", scene->attic}, {"Land", scene->land},
                                      {"Cottage", scene->cottage}};
        return ids.value(name);
    }

    static void Drag(const QString &dragged, const QString &target)
    {
        // An empty target stands for the empty space below the nodes, as the refusal data uses it.
        TreeReading::Drag(Tree(), dragged, target);
    }

    // Returns the node's parent text and position, in the form "Bob, last" that the data rows
    // expect.
    static QString PlaceOf(const QString &text) { return TreeReading::PlaceOf(Tree(), text); }

private Q_SLOTS:
    // A single ProgramWorld serves every test; only the scene, prompt and recorder are recreated
    // per test.
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<CatalogueScene>(*world);
        prompt = std::make_unique<ScriptedPrompt>();
        transactions = std::make_unique<RecordingTransactions>();
    }

    void cleanup()
    {
        transactions.reset();
        prompt.reset();
        // The scene is not reset here: the next init replaces it, and clearing the login state
        // makes each test log in afresh.
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void aDropIsRefused_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("change");   // made after the tree was loaded; %1 Ana, %2 Bob, %3 Other, %4 Zed
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");   // empty: the empty space below the nodes
        QTest::addColumn<QString>("message");
        const QString dropOverItem = "Please drop over a valid \"Item\".";
        const QString dragItem = "Please drag a valid \"Item\".";
        const QString parentUnderChild = "You cannot move a parent under a child.";
        const QString overAgent = "Please drop over an \"Agent\" node.";
        const QString overCategory = "Please drop over a \"Category\" node.";
        // Expected when the stored rank of the dragged user is Administrator and that of the
        // target is User.
        const QString administratorUnderUser =
            "You cannot move an user with rank \"Administrator\" under an user with rank \"User\".";
        // Bob is dropped on nothing, so the refusal is the same one given for a product dropped on
        // the group node.
        QTest::newRow("empty space") << "Ana" << "" << "Bob" << "" << dropOverItem;
        QTest::newRow("Sub Agents dragged") << "Ana" << "" << "Sub Agents" << "Bob" << dragItem;
        QTest::newRow("Categories and Products dragged") << "Ana" << "" << "Categories and Products" << "Land"
                                                         << dragItem;
        QTest::newRow("the root onto an agent") << "Ana" << "" << "Ana" << "Bob" << parentUnderChild;
        QTest::newRow("the root onto Sub Agents") << "Ana" << "" << "Ana" << "Sub Agents" << parentUnderChild;
        QTest::newRow("the root onto a product") << "Ana" << "" << "Ana" << "Cottage" << parentUnderChild;
        QTest::newRow("a category onto its own product") << "Ana" << "" << "Houses" << "Mansion" << parentUnderChild;
        QTest::newRow("a category onto its sub-category") << "Administrator" << "" << "Houses" << "Flats"
                                                          << parentUnderChild;
        QTest::newRow("an agent onto a category") << "Ana" << "" << "Bob" << "Land" << overAgent;
        QTest::newRow("an agent onto the group node") << "Ana" << "" << "Bob" << "Categories and Products"
                                                      << overAgent;
        QTest::newRow("a User's category onto a category") << "Ana" << "" << "Flats" << "Land"
                                                           << QZChecks::categoryMoveRightsMessage;
        QTest::newRow("a User's category onto an agent") << "Ana" << "" << "Flats" << "Bob" << overCategory;
        // Rank is changed to 1 after the login, so the check must read the rank as stored, not as
        // the tree loaded it.
        QTest::newRow("a category of one demoted since the login")
            << "Administrator" << "UPDATE users SET `rank`=1 WHERE id=1" << "Flats" << "Land"
            << QZChecks::categoryMoveRightsMessage;
        QTest::newRow("a product onto Categories and Products") << "Ana" << "" << "Cottage"
                                                                << "Categories and Products" << dropOverItem;
        QTest::newRow("a product onto an agent") << "Ana" << "" << "Cottage" << "Bob" << overCategory;
        // The tree loaded him as a User.
        QTest::newRow("an Administrator, as stored, onto a User")
            << "Administrator" << "UPDATE users SET `rank`=0 WHERE id=%3" << "Other" << "Ana" << administratorUnderUser;
        // Bob is moved under Other, with a path rebuilt to match: with Other as 7 and Bob as 5,
        // the path becomes '/1/7/5/', outside Ana's subtree.
        QTest::newRow("an agent moved out of the user's subtree")
            << "Ana" << "UPDATE users SET parent_id=%3, path=CONCAT('/1/', %3, '/', %2, '/') WHERE id=%2" << "Bob"
            << "Zed" << "Agent \"Bob\" is no longer one of your agents.";
        // Here Zed, the target, is moved under Other instead, so the refusal names the target
        // rather than the dragged agent.
        QTest::newRow("a target moved out of the user's subtree")
            << "Ana" << "UPDATE users SET parent_id=%3, path=CONCAT('/1/', %3, '/', %4, '/') WHERE id=%4" << "Bob"
            << "Zed" << "Agent \"Zed\" is no longer one of your agents.";
    }

    // Nothing is written, no node moves and the Transactions tab is left alone.
    void aDropIsRefused()
    {
        QFETCH(QString, login);
        QFETCH(QString, change);
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(QString, message);
        LogInAs(IdOf(login));
        const QList<int> ids{scene->ana, scene->bob, scene->other, scene->zed};
        // Replaces "%1" to "%4" in order with the ids of Ana, Bob, Other and Zed; for n = 0 the
        // pattern "%1" becomes Ana's id.
        for (int n = 0; n < ids.size(); ++n)
            change.replace(QString("%%1").arg(n + 1), QString::number(ids.at(n)));
        if (!change.isEmpty())
            Exec(change);
        // The snapshots are taken after the change, so only the drag itself is compared.
        const QString rows = Rows();
        const QStringList outline = CatalogueScene::Outline(Tree());
        Drag(dragged, target);
        // Exactly one message, the expected refusal, and no other prompt.
        QCOMPARE(prompt->Texts(), QStringList{message});
        QCOMPARE(Rows(), rows);
        QCOMPARE(CatalogueScene::Outline(Tree()), outline);
        QVERIFY(transactions->calls.isEmpty());
    }

    // Dropping the root on itself is not a refusal: no prompt is shown at all.
    void theRootDroppedOnItselfDoesNothing()
    {
        LogInAs(scene->ana);
        const QString rows = Rows();
        const QStringList outline = CatalogueScene::Outline(Tree());
        Drag("Ana", "Ana");
        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(Rows(), rows);
        QCOMPARE(CatalogueScene::Outline(Tree()), outline);
        QVERIFY(transactions->calls.isEmpty());
    }

    void anAgentMoves_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("parent");   // his parent as stored
        QTest::addColumn<QString>("place");
        QTest::newRow("a User onto a User") << "Ana" << "Zed" << "Bob" << "Bob" << "Bob, last";
        QTest::newRow("onto the root") << "Administrator" << "Bob" << "Administrator" << "Administrator"
                                       << "Sub Agents, last";
        QTest::newRow("onto Sub Agents") << "Administrator" << "Zed" << "Sub Agents" << "Administrator"
                                         << "Sub Agents, last";
        QTest::newRow("a User with his subtree onto a User") << "Administrator" << "Ana" << "Other" << "Other"
                                                             << "Other, last";
        // Bob is already under Ana; the drop still re-places him as the last child.
        QTest::newRow("to where he is, last") << "Ana" << "Bob" << "Ana" << "Ana" << "Sub Agents, last";
    }

    // His rows and those below him follow; the node follows, the tabs keep what they showed and
    // the Transactions tab is not rebuilt.
    void anAgentMoves()
    {
        QFETCH(QString, login);
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(QString, parent);
        QFETCH(QString, place);
        const Seed seed(world->database);
        // Someone below him with products, and products of his own.
        const int below = seed.Agent("Below", IdOf(dragged));
        seed.Product("Below's", below, scene->land);
        seed.Product(dragged + "'s", IdOf(dragged), scene->flats);
        LogInAs(IdOf(login));
        // Selecting him first fills the Agents page, so the test can check that the move keeps
        // what the page showed.
        Tree()->setCurrentItem(CatalogueScene::Node(dragged));
        const QString shown = MainForm->Edit2->text();
        QCOMPARE(shown, dragged);

        Drag(dragged, target);
        // On failure the message shows every prompt text joined by '|'.
        QVERIFY2(prompt->requests.isEmpty(), qPrintable(prompt->Texts().join('|')));
        QCOMPARE(ParentOf("users", IdOf(dragged)), IdOf(parent));
        QCOMPARE(Unsound(), QStringList());
        QCOMPARE(PlaceOf(dragged), place);
        // The new parent is expanded so that the moved node stays visible.
        QVERIFY(CatalogueScene::Node(dragged)->parent()->isExpanded());
        QCOMPARE(MainForm->Edit2->text(), shown);
        QCOMPARE(mainFormDomusterra->AgentId, IdOf(dragged));
        QCOMPARE(Tree()->currentItem(), CatalogueScene::Node(dragged));
        // Agent moves never rebuild the Transactions tab, unlike category and product moves.
        QVERIFY(transactions->calls.isEmpty());
    }

    void aCategoryMoves_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("parent");   // empty: the top level
        QTest::addColumn<QString>("place");
        QTest::newRow("with its subtree under another") << "Houses" << "Land" << "Land" << "Land, last";
        QTest::newRow("to the top level") << "Flats" << "Categories and Products" << ""
                                          << "Categories and Products, last";
        QTest::newRow("onto its own parent") << "Attic" << "Houses" << "Houses" << "Houses, last";
    }

    void aCategoryMoves()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(QString, parent);
        QFETCH(QString, place);
        const Seed seed(world->database);
        // A sub-category of Flats holding a product gives the moved subtree a deeper level and a
        // product path to rewrite.
        seed.Product("Flat 1", scene->ana, seed.Category("Upper", scene->flats));
        // Logs in as id 1, the Administrator, since a User's category move is refused with
        // categoryMoveRightsMessage.
        LogInAs(1);
        Drag(dragged, target);
        QVERIFY2(prompt->requests.isEmpty(), qPrintable(prompt->Texts().join('|')));
        QCOMPARE(ParentOf("categories", IdOf(dragged)), IdOf(parent));
        // A category at the top level must also get a path holding only its own id, e.g. "/4/" for
        // id 4.
        if (parent.isEmpty())
            QCOMPARE(Scalar(QString("SELECT path FROM categories WHERE id=%1").arg(IdOf(dragged))).toString(),
                     QString("/%1/").arg(IdOf(dragged)));
        QCOMPARE(Unsound(), QStringList());
        QCOMPARE(PlaceOf(dragged), place);
        QCOMPARE(mainFormDomusterra->CategoryId, IdOf(dragged));
        QCOMPARE(MainForm->PageControl2->currentIndex(), 1);
        // A category move rebuilds the Transactions tab exactly once.
        QCOMPARE(transactions->calls, QStringList{"InitTransactions"});
    }

    void aCategoryDroppedOnItselfStays()
    {
        LogInAs(1);
        const QString rows = Rows();
        const QStringList outline = CatalogueScene::Outline(Tree());
        // Unlike the agent case, the category is dropped on itself rather than the root, and it
        // too must pass without a prompt.
        Drag("Flats", "Flats");
        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(Rows(), rows);
        QCOMPARE(CatalogueScene::Outline(Tree()), outline);
        QVERIFY(transactions->calls.isEmpty());
    }

    void aProductMoves_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("place");
        QTest::newRow("into another category") << "Land" << "Land, last";
        QTest::newRow("onto its own category") << "Houses" << "Houses, last";
    }

    // Its category columns change, its agent's stay.
    void aProductMoves()
    {
        QFETCH(QString, target);
        QFETCH(QString, place);
        LogInAs(scene->ana);
        // Selecting the product first fills Edit15, so the test can check that the move keeps the
        // page's contents.
        Tree()->setCurrentItem(CatalogueScene::Node("Cottage"));
        QCOMPARE(MainForm->Edit15->text(), QString("Cottage"));
        Drag("Cottage", target);
        QVERIFY2(prompt->requests.isEmpty(), qPrintable(prompt->Texts().join('|')));
        QCOMPARE(Scalar(QString("SELECT category_id FROM products WHERE id=%1").arg(scene->cottage)).toInt(),
                 IdOf(target));
        // Only the category columns change; the owning agent stays Ana.
        QCOMPARE(Scalar(QString("SELECT agent_id FROM products WHERE id=%1").arg(scene->cottage)).toInt(), scene->ana);
        QCOMPARE(Unsound(), QStringList());
        QCOMPARE(PlaceOf("Cottage"), place);
        QCOMPARE(MainForm->Edit15->text(), QString("Cottage"));
        QCOMPARE(mainFormDomusterra->ProductId, scene->cottage);
        QCOMPARE(transactions->calls, QStringList{"InitTransactions"});
    }

    void aProductGivenAwayMeanwhileIsTakenOut()
    {
        LogInAs(scene->ana);
        Tree()->setCurrentItem(CatalogueScene::Node("Cottage"));
        // The product is given to Other after the tree was loaded, so the tree still shows it
        // under Ana.
        Exec(QString("UPDATE products SET agent_id=%1 WHERE id=%2").arg(scene->other).arg(scene->cottage));
        const QString rows = Rows();
        Drag("Cottage", "Land");
        QCOMPARE(prompt->Texts(), QStringList{"Product \"Cottage\" is not assigned to you anymore."});
        QCOMPARE(Rows(), rows);
        // The refused product is taken out of the tree, and its page is emptied.
        QVERIFY(!CatalogueScene::Node("Cottage"));
        QCOMPARE(mainFormDomusterra->ProductId, 0);
        QVERIFY(MainForm->Edit15->text().isEmpty());
        QVERIFY(transactions->calls.isEmpty());
    }

    void aFailedMoveLeavesTheNodeAndTheSameDropCompletesIt_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("table");
        // table names the table whose writes fail; parentTable names the table holding the moved
        // node's parent column.
        QTest::addColumn<QString>("parentTable");   // empty: a product, its category changes
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("an agent") << "Ana" << "Zed" << "Bob" << "products" << "users" << QStringList();
        QTest::newRow("an agent, his own path") << "Ana" << "Zed" << "Bob" << "users" << "users" << QStringList();
        QTest::newRow("a category") << "Administrator" << "Houses" << "Land" << "products" << "categories"
                                    << QStringList{"InitTransactions"};
        QTest::newRow("a category, its own path") << "Administrator" << "Houses" << "Land" << "categories"
                                                  << "categories" << QStringList{"InitTransactions"};
        // A product has no parentTable: its parent is category_id, and the move is one statement.
        QTest::newRow("a product") << "Ana" << "Cottage" << "Land" << "products" << "" << QStringList{"InitTransactions"};
    }

    void aFailedMoveLeavesTheNodeAndTheSameDropCompletesIt()
    {
        QFETCH(QString, login);
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(QString, table);
        QFETCH(QString, parentTable);
        QFETCH(QStringList, calls);
        // A product of Zed gives an agent move a products row to rewrite, so the failure on
        // "products" is reached.
        Seed(world->database).Product("Zed's", scene->zed, scene->land);
        LogInAs(IdOf(login));
        const QString place = PlaceOf(dragged);
        // The position among siblings is kept, so the test can check that a failed move does not
        // reorder the node.
        const int index = CatalogueScene::Node(dragged)->parent()->indexOfChild(CatalogueScene::Node(dragged));
        // For a product the parent is its category_id; otherwise it is the parent_id column of
        // parentTable.
        const QString movedParent = parentTable.isEmpty()
                                        ? QString("SELECT category_id FROM products WHERE id=%1").arg(IdOf(dragged))
                                        : QString("SELECT parent_id FROM %1 WHERE id=%2").arg(parentTable).arg(IdOf(dragged));
        const int parentBefore = Scalar(movedParent).toInt();
        {
            // Writes to the table fail only inside this block; FailingWrites is destroyed before
            // the drop is repeated.
            const FailingWrites failing(world->database, table);
            Drag(dragged, target);
        }
        // A move of a subtree may have written some of its paths; a product's is one statement.
        const QString told = parentTable.isEmpty() ? FailingWrites::told
                                                   : "The move may have been partly saved.\n\nPlease move it again to "
                                                     "complete it.\n\n" + FailingWrites::message;
        QCOMPARE(prompt->Texts(), QStringList{told});
        // Even when paths were partly written, the parent column still holds its old value.
        QCOMPARE(Scalar(movedParent).toInt(), parentBefore);
        QCOMPARE(PlaceOf(dragged), place);
        QCOMPARE(CatalogueScene::Node(dragged)->parent()->indexOfChild(CatalogueScene::Node(dragged)), index);
        // A failed move makes no transaction calls, even for the cases whose success expects
        // InitTransactions.
        QVERIFY(transactions->calls.isEmpty());

        // The same drop, now with writes allowed, must finish the move left half done.
        Drag(dragged, target);
        // The texts are unchanged, so the repeated drop adds no message of its own.
        QCOMPARE(prompt->Texts(), QStringList{told});
        QCOMPARE(Scalar(movedParent).toInt(), IdOf(target));
        QVERIFY2(Unsound().isEmpty(), qPrintable(Unsound().join('|')));
        QCOMPARE(PlaceOf(dragged), target + ", last");
        // Agent moves expect no calls; category and product moves expect one InitTransactions.
        QCOMPARE(transactions->calls, calls);
    }
};

QTEST_MAIN(TreeMovesTest)
#include "TreeMovesTest.moc"
