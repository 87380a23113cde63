/*
 * Exercises the main tree of the logged-in agent against the database of ProgramWorld. It covers
 * the tree's layout, what each node carries, how selecting a node fills the pages and ids of
 * mainFormDomusterra, and deactivation from the popup menu. init builds the scene, a
 * ScriptedPrompt and a RecordingTransactions recorder, then logs Ana in. The login also clears the
 * recorded calls, so each test sees only the calls made by its own actions. The helpers read the
 * main tree, an active flag and the selected captions.
 */
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZRadioGroupUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/catalogue/CatalogueScene.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingTransactions.h"
#include "tests/support/ScriptedPrompt.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace
{
// All tests here act on the main window's first tree.
QZTreeView *Tree()
{
    return MainForm->TreeView1;
}

// Returns the active column of one row. A missing row gives a null value, which toInt turns into
// 0.
int Active(const ProgramWorld &world, const QString &table, int id)
{
    return world.database.Scalar(QString("SELECT active FROM %1 WHERE id=%2").arg(table).arg(id)).toInt();
}

// Captions in the order Selection returns the nodes.
QStringList Selected()
{
    QStringList texts;
    for (QTreeWidgetItem *node : Tree()->Selection())
        texts << node->text(0);
    return texts;
}
}

// The main tree of the logged-in agent on the real server: what it holds, how a selection
// shows its record, and deactivation from its popup menu.
class MainTreeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Rebuilt in init for each test. Its ids resolve the names used in the data tables.
    std::unique_ptr<CatalogueScene> scene;
    // Collects the messages compared by the deactivation tests.
    std::unique_ptr<ScriptedPrompt> prompt;
    // Records calls such as InitTransactions. LogInAs clears it.
    std::unique_ptr<RecordingTransactions> transactions;

    // The recorded calls are cleared after the login, so calls the login makes are not counted
    // against the action under test.
    void LogInAs(int id)
    {
        world->LogInAs(id);
        transactions->calls.clear();
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        // transactions must exist before LogInAs, which clears its calls.
        scene = std::make_unique<CatalogueScene>(*world);
        prompt = std::make_unique<ScriptedPrompt>();
        transactions = std::make_unique<RecordingTransactions>();
        LogInAs(scene->ana);
    }

    void cleanup()
    {
        // The helpers are dropped and the login state is cleared. scene is replaced by the next
        // init.
        transactions.reset();
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void theTreeHoldsWhatTheUserMaySeeInOrder()
    {
        // Outline indents two spaces per level. Under Houses, the categories Attic and Flats come
        // before the products Cottage to Villa. Loose, a product in no category, comes after the
        // top-level category Land.
        QCOMPARE(CatalogueScene::Outline(Tree()), (QStringList{
                                                      "Ana",
                                                      "  Sub Agents",
                                                      "    Bob",
                                                      "    Zed",
                                                      "  Categories and Products",
                                                      "    Houses",
                                                      "      Attic",
                                                      "      Flats",
                                                      "      Cottage",
                                                      "      Mansion",
                                                      "      Barn",
                                                      "      Villa",
                                                      "    Land",
                                                      "    Loose",
                                                  }));
        // Only the root and "Categories and Products" are open; nothing is selected.
        QStringList expanded;
        // Collects the caption of every node Nodes returns that is open.
        for (QTreeWidgetItem *node : Tree()->Nodes())
            if (node->isExpanded())
                expanded << node->text(0);
        QCOMPARE(expanded, (QStringList{"Ana", "Categories and Products"}));
        QVERIFY(Tree()->Selection().isEmpty());
    }

    void everyKindOfNodeCarriesItsPayloadAndPicture_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("table");
        // isItem is 0 for the two group nodes, "Sub Agents" and "Categories and Products", and 1
        // for record nodes.
        QTest::addColumn<int>("isItem");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("parentId");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("rank");
        QTest::addColumn<QString>("categoryId");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("picture");
        // picture and selectedPicture are indices passed to CatalogueScene::TreeImage for the
        // normal and selected icon.
        QTest::addColumn<int>("selectedPicture");
        // Ids by name ("" is 0), resolved against the scene.
        QTest::newRow("root") << "Ana" << "users" << 1 << "ana" << "admin" << "/1/ana/" << 1 << "" << 0 << 2 << 2;
        // The "Sub Agents" group carries the root's id, parent, path and rank.
        QTest::newRow("Sub Agents") << "Sub Agents" << "users" << 0 << "ana" << "admin" << "/1/ana/" << 1 << "" << 0
                                    << 0 << 0;
        QTest::newRow("agent") << "Bob" << "users" << 1 << "bob" << "ana" << "/1/ana/bob/" << 1 << "" << 0 << 2 << 2;
        QTest::newRow("Categories and Products") << "Categories and Products" << "categories" << 0 << "" << ""
                                                 << "" << 0 << "" << 0 << 3 << 4;
        QTest::newRow("category") << "Flats" << "categories" << 1 << "flats" << "houses" << "/houses/flats/" << 0
                                  << "" << 0 << 3 << 4;
        // Products carry no path or parent. Their category id is the one row field that differs
        // between them.
        QTest::newRow("product") << "Mansion" << "products" << 1 << "mansion" << "" << "" << 0 << "houses" << 1 << 6
                                 << 6;
        QTest::newRow("product without category") << "Loose" << "products" << 1 << "loose" << "" << "" << 0 << ""
                                                  << 3 << 8 << 8;
    }

    void everyKindOfNodeCarriesItsPayloadAndPicture()
    {
        QFETCH(QString, text);
        QFETCH(QString, table);
        QFETCH(int, isItem);
        QFETCH(QString, id);
        QFETCH(QString, parentId);
        QFETCH(QString, path);
        QFETCH(int, rank);
        QFETCH(QString, categoryId);
        QFETCH(int, type);
        QFETCH(int, picture);
        QFETCH(int, selectedPicture);
        // Names in the data resolve to scene ids. "admin" is the fixed id 1, and "" is 0 for
        // fields that carry none.
        const QHash<QString, int> ids{{"", 0},
                                      {"admin", 1},
                                      {"ana", scene->ana},
                                      {"bob", scene->bob},
                                      {"houses", scene->houses},
                                      {"flats", scene->flats},
                                      {"mansion", scene->mansion},
                                      {"loose", scene->loose}};
        // Each "/name/" in the path becomes "/id/". With ana = 12 and bob = 13, "/1/ana/bob/"
        // becomes "/1/12/13/". The slashes are kept on both sides, so the result does not depend
        // on the hash's order. The empty key is skipped.
        QString expectedPath = path;
        for (auto it = ids.cbegin(); it != ids.cend(); ++it)
            if (!it.key().isEmpty())
                expectedPath.replace("/" + it.key() + "/", "/" + QString::number(it.value()) + "/");

        QTreeWidgetItem *node = CatalogueScene::Node(text);
        QVERIFY(node);
        const QZNodeInfo info = QZTreeView::Info(node);
        QCOMPARE(info.tableName, table);
        QCOMPARE(info.isItem, isItem);
        QCOMPARE(info.id, ids[id]);
        QCOMPARE(info.parentId, ids[parentId]);
        QCOMPARE(info.path, expectedPath);
        QCOMPARE(info.rank, rank);
        QCOMPARE(info.categoryId, ids[categoryId]);
        QCOMPARE(info.productType, type);
        // Only product nodes carry an agent, Ana, and the public flag 1. Every other node has 0
        // for both.
        QCOMPARE(info.agentId, table == "products" ? scene->ana : 0);
        QCOMPARE(info.isPublic, table == "products" ? 1 : 0);
        QCOMPARE(CatalogueScene::Picture(node), CatalogueScene::TreeImage(picture));
        QCOMPARE(CatalogueScene::Picture(node, QIcon::Selected), CatalogueScene::TreeImage(selectedPicture));
    }

    void anAdministratorShowsHisOwnPicture()
    {
        // Logged in as user 1, the root becomes "Administrator" with a different picture. Ana
        // appears under Sub Agents with her usual picture, together with her own sub-agents.
        LogInAs(1);
        QCOMPARE(CatalogueScene::Picture(CatalogueScene::Node("Administrator")), CatalogueScene::TreeImage(1));
        QCOMPARE(CatalogueScene::Picture(CatalogueScene::Node("Ana")), CatalogueScene::TreeImage(2));
        // Only the first eight lines are checked: the agents and the start of the categories.
        QCOMPARE(CatalogueScene::Outline(Tree()).mid(0, 8),
                 (QStringList{"Administrator", "  Sub Agents", "    Ana", "      Bob", "      Zed", "    Other",
                              "  Categories and Products", "    Houses"}));
    }

    void aLoopThroughTheUserEndsTheLoad()
    {
        // Ana's own row names Zed, below her, as her parent.
        world->database.Exec(QString("UPDATE users SET parent_id=%1 WHERE id=%2").arg(scene->zed).arg(scene->ana));
        MainForm->PMTV1Refresh->trigger();
        const QStringList outline = CatalogueScene::Outline(Tree());
        QCOMPARE(outline.mid(0, 5), (QStringList{"Ana", "  Sub Agents", "    Bob", "    Zed", "  Categories and Products"}));
        QCOMPARE(outline.count("Ana"), 1);
    }

    void refreshShowsTheTreeAsAfterLogin()
    {
        // The state is changed first: Barn is selected and loaded, and two nodes are opened. The
        // refresh must then undo all of it.
        Tree()->setCurrentItem(CatalogueScene::Node("Barn"));
        CatalogueScene::Node("Sub Agents")->setExpanded(true);
        CatalogueScene::Node("Houses")->setExpanded(true);
        QCOMPARE(MainForm->Edit15->text(), QString("Barn"));

        MainForm->PMTV1Refresh->trigger();

        QVERIFY(Tree()->Selection().isEmpty());
        QVERIFY(!CatalogueScene::Node("Sub Agents")->isExpanded());
        QVERIFY(CatalogueScene::Node("Categories and Products")->isExpanded());
        // After a refresh only "Categories and Products" stays open, as after the login. Houses
        // and Sub Agents are closed.
        QVERIFY(!CatalogueScene::Node("Houses")->isExpanded());
        for (QLineEdit *edit : {MainForm->Edit2, MainForm->Edit14, MainForm->Edit15})
            QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
        // All three ids return to 0 along with the cleared edits.
        QCOMPARE(mainFormDomusterra->AgentId, 0);
        QCOMPARE(mainFormDomusterra->CategoryId, 0);
        QCOMPARE(mainFormDomusterra->ProductId, 0);
    }

    void aSelectionShowsItsRecord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("page");
        // The three text columns are the expected contents of Edit2, Edit14 and Edit15.
        QTest::addColumn<QString>("agent");      // Edit2
        QTest::addColumn<QString>("category");   // Edit14
        QTest::addColumn<QString>("product");    // Edit15
        // The ids column gives the expected AgentId, CategoryId and ProductId as scene names, ""
        // being 0.
        QTest::addColumn<QStringList>("ids");    // AgentId, CategoryId, ProductId by name
        QTest::newRow("root") << "Ana" << 0 << "Ana" << "Land" << "Villa" << QStringList{"ana", "land", "villa"};
        QTest::newRow("Sub Agents") << "Sub Agents" << 0 << "Ana" << "Land" << "Villa"
                                    << QStringList{"ana", "land", "villa"};
        QTest::newRow("agent") << "Bob" << 0 << "Bob" << "Land" << "Villa" << QStringList{"bob", "land", "villa"};
        // Selecting the category group clears the category page and its id, while the agent and
        // product stay loaded.
        QTest::newRow("Categories and Products") << "Categories and Products" << 1 << "Zed" << "" << "Villa"
                                                 << QStringList{"zed", "", "villa"};
        QTest::newRow("category") << "Flats" << 1 << "Zed" << "Flats" << "Villa" << QStringList{"zed", "flats", "villa"};
        // A product also loads its category: selecting Barn shows Houses on Edit14.
        QTest::newRow("product with its category") << "Barn" << 2 << "Zed" << "Houses" << "Barn"
                                                   << QStringList{"zed", "houses", "barn"};
        // In no category: the Categories page shows none, as for the group node it hangs under.
        QTest::newRow("product without category") << "Loose" << 2 << "Zed" << "" << "Loose"
                                                  << QStringList{"zed", "", "loose"};
    }

    // Each case starts from Zed, Land and Villa loaded: a selection changes only its own page.
    void aSelectionShowsItsRecord()
    {
        QFETCH(QString, text);
        QFETCH(int, page);
        QFETCH(QString, agent);
        QFETCH(QString, category);
        QFETCH(QString, product);
        QFETCH(QStringList, ids);
        Tree()->expandAll();
        // Each start node is made current in turn. Villa, then Land, then Zed leave the product,
        // category and agent pages loaded before the case's own selection.
        for (const char *start : {"Villa", "Land", "Zed"})
            Tree()->setCurrentItem(CatalogueScene::Node(start));
        const QHash<QString, int> byName{{"", 0},          {"ana", scene->ana},     {"bob", scene->bob},
                                         {"zed", scene->zed}, {"land", scene->land},  {"flats", scene->flats},
                                         {"houses", scene->houses}, {"villa", scene->villa}, {"barn", scene->barn},
                                         {"loose", scene->loose}};

        // The one selection under test.
        Tree()->setCurrentItem(CatalogueScene::Node(text));

        QCOMPARE(MainForm->PageControl2->currentIndex(), page);
        QCOMPARE(MainForm->Edit2->text(), agent);
        QCOMPARE(MainForm->Edit14->text(), category);
        QCOMPARE(MainForm->Edit15->text(), product);
        // The three ids are compared as one list, so a failure shows all of them.
        QCOMPARE((QList<int>{mainFormDomusterra->AgentId, mainFormDomusterra->CategoryId, mainFormDomusterra->ProductId}),
                 (QList<int>{byName[ids[0]], byName[ids[1]], byName[ids[2]]}));
    }

    void aUserDeactivatesAgentCategoryAndProduct()
    {
        Tree()->expandAll();
        // Three nodes are selected in one walk: an agent, a category, and a product inside that
        // category.
        for (const char *text : {"Zed", "Houses", "Cottage"})
            CatalogueScene::Node(text)->setSelected(true);

        MainForm->PMTV1Deactivate->trigger();

        // Ana may not deactivate the category. She is told so once: Zed is deactivated and leaves
        // the tree, while Houses and Cottage keep their rows, and InitTransactions is called once.
        QCOMPARE(prompt->Texts(), QStringList{QZChecks::categoryRightsMessage});
        QCOMPARE(Active(*world, "users", scene->zed), 0);
        QCOMPARE(Active(*world, "categories", scene->houses), 1);
        QCOMPARE(Active(*world, "products", scene->cottage), 1);
        QVERIFY(!CatalogueScene::Node("Zed"));
        QVERIFY(CatalogueScene::Node("Houses"));
        QVERIFY(Tree()->Selection().isEmpty());
        QCOMPARE(transactions->calls, QStringList{"InitTransactions"});
    }

    void deactivationCases_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("deactivated");   // table:name of the rows now inactive
        QTest::addColumn<QStringList>("calls");
        // The user column is 0 to stay logged in as Ana from init, or an id to log in again.
        QTest::newRow("the root alone") << 0 << QStringList{"Ana"}
                                        << QStringList{"You cannot deactivate your own account."} << QStringList{}
                                        << QStringList{"InitTransactions"};
        // With nothing selected only the message is given, and InitTransactions is not called.
        QTest::newRow("nothing selected") << 0 << QStringList{} << QStringList{"Please select a node from tree."}
                                          << QStringList{} << QStringList{};
        QTest::newRow("group nodes change nothing") << 1 << QStringList{"Sub Agents", "Categories and Products"}
                                                    << QStringList{} << QStringList{}
                                                    << QStringList{"InitTransactions"};
        // User 1 deactivates Bob and Flats. Selecting its own root gives the own-account message,
        // and that row is left untouched.
        QTest::newRow("an Administrator deactivates each row") << 1 << QStringList{"Bob", "Flats", "Administrator"}
                                                               << QStringList{"You cannot deactivate your own account."}
                                                               << QStringList{"users:Bob", "categories:Flats"}
                                                               << QStringList{"InitTransactions"};
    }

    void deactivationCases()
    {
        QFETCH(int, user);
        QFETCH(QStringList, selection);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, deactivated);
        QFETCH(QStringList, calls);
        if (user != 0)
            LogInAs(user);
        Tree()->expandAll();
        for (const QString &text : selection)
            CatalogueScene::Node(text)->setSelected(true);

        MainForm->PMTV1Deactivate->trigger();

        QCOMPARE(prompt->Texts(), messages);
        QStringList inactive;
        // Names of every inactive row: users, then categories, then products, each in id order.
        // This is the same order as the deactivated column.
        for (const QString table : {"users", "categories", "products"}) {
            QSqlQuery query(world->database.Connection());
            query.exec("SELECT " + QString(table == "products" ? "product_name" : table == "users" ? "username" : "name")
                       + " FROM " + table + " WHERE active=0 ORDER BY id");
            while (query.next())
                inactive << table + ":" + query.value(0).toString();
        }
        // The rows the scene creates inactive. Removing them leaves only the rows this action
        // deactivated.
        const QStringList seeded{"users:Ghost", "categories:Closed", "products:Gone"};
        QStringList changed;
        for (const QString &row : inactive)
            if (!seeded.contains(row))
                changed << row;
        QCOMPARE(changed, deactivated);
        QCOMPARE(transactions->calls, calls);
    }

    void aFailedWriteIsToldAndEndsTheWalk()
    {
        Tree()->expandAll();
        for (const char *text : {"Bob", "Cottage", "Barn"})
            CatalogueScene::Node(text)->setSelected(true);
        // Writes to products fail while refused lives. Bob's users row is still deactivated, but
        // neither product changes, the user is told FailingWrites::told once, and Cottage stays in
        // the tree.
        FailingWrites refused(world->database, "products");

        MainForm->PMTV1Deactivate->trigger();

        QCOMPARE(prompt->Texts(), QStringList{FailingWrites::told});
        QCOMPARE(Active(*world, "users", scene->bob), 0);
        QCOMPARE(Active(*world, "products", scene->cottage), 1);
        QCOMPARE(Active(*world, "products", scene->barn), 1);
        QVERIFY(CatalogueScene::Node("Cottage"));
        QCOMPARE(transactions->calls, QStringList{"InitTransactions"});
    }

    void getNodeByIdFindsNodesUnderCollapsedParents()
    {
        // Houses is closed, so Barn is found under a collapsed parent.
        QVERIFY(!CatalogueScene::Node("Houses")->isExpanded());
        QCOMPARE(mainFormDomusterra->GetNodeById(scene->barn, "products"), CatalogueScene::Node("Barn"));
        QCOMPARE(mainFormDomusterra->GetNodeById(scene->zed, "users"), CatalogueScene::Node("Zed"));
        QCOMPARE(mainFormDomusterra->GetNodeById(scene->ana, "users"), CatalogueScene::Node("Ana"));
        // A product that is not in Ana's tree gives no node.
        QCOMPARE(mainFormDomusterra->GetNodeById(scene->foreign, "products"), nullptr);
        // The results show IsChildNode takes the ancestor first: Barn lies below Ana, and not the
        // other way round.
        QVERIFY(mainFormDomusterra->IsChildNode(CatalogueScene::Node("Ana"), CatalogueScene::Node("Barn")));
        QVERIFY(!mainFormDomusterra->IsChildNode(CatalogueScene::Node("Barn"), CatalogueScene::Node("Ana")));
    }

    void aRightClickKeepsTheSelectionAndOpensTheMenu()
    {
        Tree()->expandAll();
        Tree()->setCurrentItem(CatalogueScene::Node("Bob"));
        CatalogueScene::Node("Flats")->setSelected(true);
        // The window must be shown and exposed, so that visualItemRect gives real coordinates and
        // the mouse events reach the viewport.
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        const QPoint point = Tree()->visualItemRect(CatalogueScene::Node("Land")).center();

        // A right click: the press, the context menu it asks for, the release.
        QTest::mousePress(Tree()->viewport(), Qt::RightButton, {}, point);
        // The context-menu event is sent by hand between the press and the release, with the point
        // in both viewport and global coordinates.
        QContextMenuEvent menuWanted(QContextMenuEvent::Mouse, point, Tree()->viewport()->mapToGlobal(point));
        QApplication::sendEvent(Tree()->viewport(), &menuWanted);
        QTest::mouseRelease(Tree()->viewport(), Qt::RightButton, {}, point);

        // Waits until the popup menu is open. The right click on Land must leave Bob and Flats
        // selected and Bob current.
        QTRY_VERIFY(MainForm->PMTV1PopupMenu->isVisible());
        MainForm->PMTV1PopupMenu->close();
        QCOMPARE(Selected(), (QStringList{"Bob", "Flats"}));
        QCOMPARE(Tree()->currentItem(), CatalogueScene::Node("Bob"));
        // The menu is closed before this, and the window is hidden so later tests start with it
        // hidden.
        MainForm->hide();
    }
};

QTEST_MAIN(MainTreeTest)
#include "MainTreeTest.moc"
