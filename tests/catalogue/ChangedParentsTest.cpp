#include "catalogue/AgentsUnit.h"
#include "catalogue/AssignProductsToAgentsUnit.h"
#include "catalogue/AssignProductsToCategoriesUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/catalogue/CatalogueScene.h"
#include "tests/support/ClientAtLockWait.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingTransactions.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TreeReading.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
QString NotActive(const QString &kind, const QString &name)
{
    return kind + " \"" + name + "\" is not active any more: " + (kind == "Agent" ? "he" : "it")
           + " may have been deactivated by another user.";
}

QString Gone(const QString &kind, const QString &name)
{
    return kind + " \"" + name + "\" no longer exists: " + (kind == "Agent" ? "he" : "it")
           + " may have been deleted by another user.";
}
}

// A row hung under an agent or a category from the window while a second client changes that
// parent (or takes the name), either before the click, where the window still shows the parent
// as it was, or between the program's checks and its write, while the program waits for its
// table locks: the write is refused with a message that says what changed, nothing is written,
// and the tree is read again.
class ChangedParentsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<CatalogueScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<RecordingTransactions> transactions;

    // The tree that the action works in, shown and open.
    QZTreeView *Tree(const QString &action) const
    {
        QDialog *dialog = nullptr;
        if (action == "drop on an agent")
            dialog = AssignProductsToAgentsForm;
        else if (action == "drop in a category")
            dialog = AssignProductsToCategoriesForm;
        else if (action == "delete an agent")
            dialog = AgentsForm;
        if (!dialog)
            return MainForm->TreeView1;
        dialog->show();
        auto *tree = dialog->findChild<QZTreeView *>("TreeView1");
        tree->expandAll();
        return tree;
    }

    // The action as the user takes it in tree.
    void Act(const QString &action, QZTreeView *tree) const
    {
        const auto select = [tree](const QString &caption) {
            tree->setCurrentItem(TreeReading::Node(tree, caption));
        };
        if (action == "add product") {
            select("Houses");
            MainForm->Edit15->setText("Hut");
            MainForm->BitBtn15->click();
        } else if (action == "add agent") {
            select("Bob");
            MainForm->Edit2->setText("Newbie");
            MainForm->BitBtn9->click();
        } else if (action == "add category") {
            select("Houses");
            MainForm->Edit14->setText("Shed");
            MainForm->BitBtn12->click();
        } else if (action == "drop in the main tree" || action == "drop in a category") {
            TreeReading::Drag(tree, "Cottage", "Flats");
        } else if (action == "drop on an agent") {
            TreeReading::Drag(tree, "Cottage", "Zed");
        } else if (action == "delete an agent") {
            select("Ghost");
            prompt->Answer(Prompt::Answer::Yes);
            AgentsForm->BitBtn4->click();
        } else {
            qFatal("no such action: %s", qPrintable(action));
        }
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<CatalogueScene>(*world);
        prompt = std::make_unique<ScriptedPrompt>();
        transactions = std::make_unique<RecordingTransactions>();
    }

    void cleanup()
    {
        for (QDialog *dialog : {static_cast<QDialog *>(AgentsForm), static_cast<QDialog *>(AssignProductsToAgentsForm),
                                static_cast<QDialog *>(AssignProductsToCategoriesForm)})
            dialog->hide();
        transactions.reset();
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void aRowIsNotHungUnderAParentThatChanged_data()
    {
        QTest::addColumn<bool>("administrator");    // logged in as the seeded Administrator, else as Ana
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("held");          // a table another client holds while the second acts; none:
                                                    // the second acts before the click
        QTest::addColumn<QStringList>("statements"); // the second client's
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("rows");          // what the database holds of the write afterwards
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("gone");          // a node that the tree read again no longer shows

        const QString hut = "SELECT COUNT(*) FROM products WHERE product_name='Hut'";
        const QString cottageIn = "SELECT c.name FROM products p JOIN categories c ON c.id=p.category_id "
                                  "WHERE p.product_name='Cottage'";
        QTest::newRow("product, its category deactivated")
            << false << "add product" << QString() << QStringList{"UPDATE categories SET active=0 WHERE name='Houses'"}
            << NotActive("Category", "Houses") << hut << "0" << "Houses";
        QTest::newRow("product, its agent deactivated")
            << false << "add product" << QString() << QStringList{"UPDATE users SET active=0 WHERE username='Ana'"}
            << NotActive("Agent", "Ana") << hut << "0" << QString();
        QTest::newRow("product, its name taken after the check")
            << false << "add product" << "categories READ"
            << QStringList{"INSERT INTO products (product_name, agent_id, category_id, path_agent, path_category, "
                           "active) SELECT 'Hut', id, 0, path, '/', 1 FROM users WHERE username='Other'"}
            << "This product name \"Hut\" already exists.\nPlease choose other \"Product Name\"."
            << "SELECT GROUP_CONCAT(u.username) FROM products p JOIN users u ON u.id=p.agent_id WHERE "
               "p.product_name='Hut'"
            << "Other" << QString();
        QTest::newRow("sub-agent, his agent deactivated")
            << false << "add agent" << QString() << QStringList{"UPDATE users SET active=0 WHERE username='Bob'"}
            << NotActive("Agent", "Bob") << "SELECT COUNT(*) FROM users WHERE username='Newbie'" << "0" << "Bob";
        QTest::newRow("sub-category, its category deactivated")
            << true << "add category" << QString() << QStringList{"UPDATE categories SET active=0 WHERE name='Houses'"}
            << NotActive("Category", "Houses") << "SELECT COUNT(*) FROM categories WHERE name='Shed'" << "0"
            << "Houses";
        QTest::newRow("product dropped in the main tree, the category deactivated")
            << false << "drop in the main tree" << QString()
            << QStringList{"UPDATE categories SET active=0 WHERE name='Flats'"} << NotActive("Category", "Flats")
            << cottageIn << "Houses" << "Flats";
        QTest::newRow("product dropped in the dialog, the category deleted")
            << false << "drop in a category" << QString() << QStringList{"DELETE FROM categories WHERE name='Flats'"}
            << Gone("Category", "Flats") << cottageIn << "Houses" << "Flats";
        QTest::newRow("product dropped on an agent who left the user's agents after the check")
            << false << "drop on an agent" << "products READ"
            << QStringList{"UPDATE users SET parent_id=1, path=CONCAT('/1/', id, '/') WHERE username='Zed'"}
            << "Agent \"Zed\" is no longer one of your agents."
            << "SELECT u.username FROM products p JOIN users u ON u.id=p.agent_id WHERE p.product_name='Cottage'"
            << "Ana" << "Zed";
        QTest::newRow("agent deleted, activated after the check")
            << false << "delete an agent" << "contacts READ"
            << QStringList{"UPDATE users SET active=1 WHERE username='Ghost'"}
            << "Agent \"Ghost\" is active again: he may have been activated by another user.\n\nYou may delete only "
               "inactive agents."
            << "SELECT COUNT(*) FROM users WHERE username='Ghost' OR parent_id IN (SELECT id FROM users WHERE "
               "username='Ghost')"
            << "2" << QString();
    }

    void aRowIsNotHungUnderAParentThatChanged()
    {
        QFETCH(bool, administrator);
        QFETCH(QString, action);
        QFETCH(QString, held);
        QFETCH(QStringList, statements);
        QFETCH(QString, message);
        QFETCH(QString, rows);
        QFETCH(QString, expected);
        QFETCH(QString, gone);
        world->LogInAs(administrator ? 1 : scene->ana);
        MainForm->TreeView1->expandAll();
        QZTreeView *tree = Tree(action);
        QVERIFY(gone.isEmpty() || TreeReading::Node(tree, gone));
        if (held.isEmpty()) {
            for (const QString &statement : statements)
                world->database.Exec(statement);
            Act(action, tree);
        } else {
            const QString failure =
                ClientAtLockWait::During(world->database.Name(), held, statements, [&] { Act(action, tree); });
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        const QStringList told = prompt->Told();
        QCOMPARE(told.isEmpty() ? QString() : told.last(), message);
        QCOMPARE(told.count(message), 1);
        QCOMPARE(world->database.Scalar(rows).toString(), expected);
        if (!gone.isEmpty()) {
            tree->expandAll();
            QVERIFY(!TreeReading::Node(tree, gone));
        }
    }
};

QTEST_MAIN(ChangedParentsTest)
#include "ChangedParentsTest.moc"
