#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/HeldTableLock.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"
#include "tests/support/TabReveal.h"
#include "tests/support/TreeReading.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace
{
const QString selectAgent = "Please select an \"Agent\" from tree.";
const QString selectCategory = "Please select a \"Category\" from tree.";
}

// The main tree and the Agents, Categories and Products pages beside it, driven as a user does:
// the mouse on the tree's nodes, the page's tabs and its buttons. After every action the tree
// highlights the node that the page shows, whose id the page acts on, or no node beside empty
// pages; an action that needs a node shown asks for one.
//   agents     Ana (User) under the logged-in Administrator, Bob under her
//   categories Land; Zorilor with A above B
//   products   the Administrator's Garden in A, Loft in B and Studio in Zorilor
class TreeAndPagesTest : public QObject
{
    Q_OBJECT

    const ScopedEnv timeout{"DOMUSTERRA_DB_COMMAND_TIMEOUT", "2"};
    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<ScriptedPrompt> prompt;
    QHash<QString, QHash<int, QString>> names;   // table: id to name

    static QZTreeView *Tree() { return MainForm->TreeView1; }
    static QTreeWidgetItem *Node(const QString &text) { return TreeReading::Node(Tree(), text); }

    // One step of the user: "click <node>", "tab <page>", "type <field> <text>", "press <button>",
    // "menu <entry>" (the tree's menu opened over the node Land), or "meanwhile <SQL>" run by a
    // second client.
    void Do(const QString &step)
    {
        const QString what = step.section(' ', 0, 0);
        const QString which = step.section(' ', 1);
        if (what == "click") {
            TreeReading::Click(Tree(), which);
        } else if (what == "tab") {
            QTabBar *tabs = MainForm->PageControl2->findChild<QTabBar *>();
            for (int tab = 0; tab < tabs->count(); ++tab)
                if (tabs->tabText(tab) == which)
                    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
            QCOMPARE(MainForm->PageControl2->tabText(MainForm->PageControl2->currentIndex()), which);
        } else if (what == "type") {
            auto *field = MainForm->findChild<QLineEdit *>(which.section(' ', 0, 0));
            field->clear();
            QTest::keyClicks(field, which.section(' ', 1));
        } else if (what == "press") {
            auto *button = MainForm->findChild<QPushButton *>(which);
            QVERIFY2(button && button->isVisible(), qPrintable(which));
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (what == "menu") {
            TreeReading::ChooseFromMenu(Tree(), MainForm->PMTV1PopupMenu, "Land", which);
        } else if (what == "meanwhile") {
            world->database.Exec(which);
        } else {
            QFAIL(qPrintable("no such step: " + step));
        }
        // What the action sets off afterwards (the focus coming back from a menu) happens too.
        QTest::qWait(20);
    }

    QString Name(const QString &table, int id) const { return id == 0 ? "-" : names[table].value(id, "?"); }

    // The node current and those highlighted, the page in front, the names on the three pages
    // and the ids they act on.
    QString Seen() const
    {
        const QTabWidget *pages = MainForm->PageControl2;
        const QZMainFormDomusterra *shown = mainFormDomusterra;
        return QString("%1 | %2 | agent %3, category %4, product %5 | ids %6,%7,%8")
            .arg(TreeReading::Highlight(Tree()), pages->tabText(pages->currentIndex()), MainForm->Edit2->text(),
                 MainForm->Edit14->text(), MainForm->Edit15->text(), Name("users", shown->AgentId),
                 Name("categories", shown->CategoryId), Name("products", shown->ProductId));
    }

    // The page of a node shown, alone highlighted; none: nothing highlighted and the pages empty.
    QString Shown(const QString &node, const QString &page, const QString &agent, const QString &category,
                  const QString &product) const
    {
        const auto id = [](const QString &name) { return name.isEmpty() ? QString("-") : name; };
        return QString("%1/%1 | %2 | agent %3, category %4, product %5 | ids %6,%7,%8")
            .arg(node, page, agent, category, product, id(agent), id(category), id(product));
    }

    static QString None(const QString &page) { return "none/ | " + page + " | agent , category , product  | ids -,-,-"; }

    QString Rows() const
    {
        QStringList rows;
        for (const char *sql : {"SELECT GROUP_CONCAT(id, parent_id, active, username, password ORDER BY id) FROM users",
                                "SELECT GROUP_CONCAT(id, parent_id, active, name ORDER BY id) FROM categories",
                                "SELECT GROUP_CONCAT(id, category_id, active, product_name ORDER BY id) FROM products"})
            rows << world->database.Scalar(sql).toString();
        return rows.join('\n');
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        const ScratchDatabase &database = world->database;
        for (const char *sql : {"DELETE FROM users WHERE id<>1", "DELETE FROM categories", "DELETE FROM products",
                                "UPDATE users SET parent_id=0, `rank`=0, path='/1/', active=1 WHERE id=1"})
            database.Exec(sql);
        const Seed seed(database);
        names.clear();
        names["users"][1] = database.Scalar("SELECT username FROM users WHERE id=1").toString();
        const int ana = seed.Agent("Ana", 1);
        names["users"][ana] = "Ana";
        names["users"][seed.Agent("Bob", ana)] = "Bob";
        names["categories"][seed.Category("Land")] = "Land";
        const int zorilor = seed.Category("Zorilor");
        names["categories"][zorilor] = "Zorilor";
        const int a = seed.Category("A", zorilor);
        const int b = seed.Category("B", zorilor);
        names["categories"][a] = "A";
        names["categories"][b] = "B";
        names["products"][seed.Product("Garden", 1, a)] = "Garden";
        names["products"][seed.Product("Loft", 1, b)] = "Loft";
        names["products"][seed.Product("Studio", 1, zorilor)] = "Studio";

        prompt = std::make_unique<ScriptedPrompt>();
        world->LogInAs(1);
        ShowInFront(Tree());
        Tree()->expandAll();
        QCOMPARE(Seen(), None("Agents"));
    }

    void cleanup()
    {
        MainForm->PMTV1PopupMenu->close();
        MainForm->hide();
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    // The selected node goes with a deactivation: no other node is highlighted in its place, and
    // the pages, the product's among them, are empty. The next click shows its node.
    void aDeactivatedNodeLeavesNoneHighlighted_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("seen");   // after each step
        QTest::newRow("B, then A above it")
            << QStringList{"click B", "press BitBtn11", "click A", "press BitBtn11", "click Land"}
            << QStringList{Shown("B", "Categories", "", "B", ""), None("Categories"),
                           Shown("A", "Categories", "", "A", ""), None("Categories"),
                           Shown("Land", "Categories", "", "Land", "")};
        QTest::newRow("a product's category, on the Categories page")
            << QStringList{"click Garden", "tab Categories", "press BitBtn11", "click Loft"}
            << QStringList{Shown("Garden", "Products", "", "A", "Garden"),
                           "Garden/Garden | Categories | agent , category A, product Garden | ids -,A,Garden",
                           None("Categories"), Shown("Loft", "Products", "", "B", "Loft")};
        QTest::newRow("a product, the last below its category")
            << QStringList{"click Studio", "press BitBtn14", "click B"}
            << QStringList{Shown("Studio", "Products", "", "Zorilor", "Studio"), None("Products"),
                           Shown("B", "Categories", "", "B", "")};
        QTest::newRow("an agent, on his page")
            << QStringList{"click Bob", "press BitBtn8"}
            << QStringList{Shown("Bob", "Agents", "Bob", "", ""), None("Agents")};
        QTest::newRow("a category, from the tree's menu")
            << QStringList{"click B", "menu Deactivate"} << QStringList{Shown("B", "Categories", "", "B", ""), None("Categories")};
    }

    void aDeactivatedNodeLeavesNoneHighlighted()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, seen);
        for (qsizetype step = 0; step < steps.size() && !QTest::currentTestFailed(); ++step) {
            Do(steps.at(step));
            QCOMPARE(Seen() + " after " + steps.at(step), seen.at(step) + " after " + steps.at(step));
        }
        QVERIFY2(prompt->requests.isEmpty(), qPrintable(prompt->Texts().join('|')));
    }

    // A deactivation that could not be saved leaves the node highlighted and its page shown.
    void aFailedDeactivationLeavesTheNodeShown()
    {
        Do("click B");
        {
            const FailingWrites failing(world->database, "categories");
            Do("press BitBtn11");
        }
        QCOMPARE(prompt->Texts(), QStringList{FailingWrites::told});
        QCOMPARE(Seen(), Shown("B", "Categories", "", "B", ""));
    }

    // The box "Administrator" may be changed only for an agent right below an Administrator:
    // the box follows the agent clicked.
    void theRankBoxFollowsTheAgentClicked()
    {
        const QStringList clicked{"Ana", "Bob", "Sub Agents", "Ana", "Bob"};
        const QList<bool> enabled{true, false, false, true, false};
        for (qsizetype click = 0; click < clicked.size(); ++click) {
            Do("click " + clicked.at(click));
            QCOMPARE(MainForm->CheckBox1->isEnabled() ? clicked.at(click) + " enabled" : clicked.at(click),
                     enabled.at(click) ? clicked.at(click) + " enabled" : clicked.at(click));
        }
    }

    // A click on the highlighted node brings its page to the front, showing it.
    void aClickOnTheHighlightedNodeShowsIt_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("other");   // the page the user turned to meanwhile
        QTest::addColumn<QString>("seen");
        QTest::newRow("a category") << "B" << "Agents" << Shown("B", "Categories", "", "B", "");
        QTest::newRow("a product") << "Garden" << "Agents" << Shown("Garden", "Products", "", "A", "Garden");
        QTest::newRow("an agent") << "Bob" << "Categories" << Shown("Bob", "Agents", "Bob", "", "");
        QTest::newRow("\"Categories and Products\"")
            << "Categories and Products" << "Products"
            << "Categories and Products/Categories and Products | Categories | agent , category , product  | ids -,-,-";
    }

    void aClickOnTheHighlightedNodeShowsIt()
    {
        QFETCH(QString, node);
        QFETCH(QString, other);
        QFETCH(QString, seen);
        Do("click " + node);
        QCOMPARE(Seen(), seen);
        Do("tab " + other);
        Do("click " + node);
        QCOMPARE(Seen(), seen);
        QVERIFY(prompt->requests.isEmpty());
    }

    // What Update, Deactivate and Add say when the page shows none of its kind while the tree
    // shows another node chosen; nothing is written.
    void anActionWithNothingShownAsksForANode_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("told");
        QTest::newRow("Update of a category, \"Categories and Products\" chosen")
            << QStringList{"click Categories and Products", "type Edit14 Farms", "press BitBtn13"} << selectCategory;
        QTest::newRow("Deactivate of a category, \"Categories and Products\" chosen")
            << QStringList{"click Categories and Products", "press BitBtn11"} << selectCategory;
        QTest::newRow("Add of a category, an agent chosen")
            << QStringList{"click Bob", "tab Categories", "type Edit14 Farms", "press BitBtn12"}
            << "Please select a node from tree.";
        QTest::newRow("Add of an agent, a category chosen")
            << QStringList{"click Land", "tab Agents", "type Edit2 Newbie", "press BitBtn9"} << selectAgent;
        QTest::newRow("Deactivate of an agent, none chosen") << QStringList{"press BitBtn8"} << selectAgent;
        QTest::newRow("Change Password, none chosen") << QStringList{"press BitBtn7"} << "Please select an \"Agent\".";
        QTest::newRow("Deactivate of a product, a category chosen")
            << QStringList{"click Land", "tab Products", "press BitBtn14"} << "Please select a product.";
    }

    void anActionWithNothingShownAsksForANode()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, told);
        const QString before = Rows();
        for (const QString &step : steps)
            Do(step);
        QCOMPARE(prompt->Texts(), QStringList{told});
        QCOMPARE(Rows(), before);
    }

    // A node whose row could not be read is left unhighlighted beside empty pages, its own greyed:
    // Change Password does nothing. Clicked again once the row can be read, it is shown.
    void aNodeThatCouldNotBeShownIsNotHighlighted()
    {
        {
            const HeldTableLock lock(world->database.Name(), "users WRITE");
            Do("click Bob");
        }
        QCOMPARE(prompt->Texts(), QStringList{HeldTableLock::Unread("The agent")});
        QCOMPARE(Seen(), None("Agents"));

        const QString before = Rows();
        MainForm->Edit3->setText("s3cret");
        MainForm->Edit4->setText("s3cret");
        prompt->Answer(Prompt::Answer::Yes);
        Do("press BitBtn7");
        QVERIFY(!MainForm->BitBtn7->isEnabled());
        QCOMPARE(prompt->Texts().size(), 1);
        QCOMPARE(Rows(), before);

        Do("click Bob");
        QCOMPARE(Seen(), Shown("Bob", "Agents", "Bob", "", ""));
        QVERIFY(MainForm->BitBtn7->isEnabled());
        QCOMPARE(prompt->Texts().size(), 1);
    }

    // The node shown is deleted by a second client: chosen again, it is told gone and left
    // unhighlighted beside empty pages; the tree read again from its menu no longer holds it, and
    // the focus coming back from the menu shows no node.
    void aNodeDeletedMeanwhileIsToldAndGoesWithTheRefresh()
    {
        Do("click B");
        Do("meanwhile DELETE FROM categories WHERE name='B'");
        Do("click Land");
        Do("click B");
        QCOMPARE(prompt->Texts(),
                 QStringList{"The category no longer exists: it may have been deleted by another user."});
        QCOMPARE(Seen(), None("Categories"));
        Do("menu Refresh");
        QVERIFY(!Node("B") && !Node("Loft") && Node("A"));
        QCOMPARE(Seen(), None("Categories"));
        QCOMPARE(prompt->Texts().size(), 1);
    }
};

QTEST_MAIN(TreeAndPagesTest)
#include "TreeAndPagesTest.moc"
