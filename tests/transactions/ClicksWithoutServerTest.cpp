/*
 * Checks what the user is told when the database server is stopped and he chooses an agent,
 * category or product in the main tree, a product or pair in the transactions tree, or a contact's
 * or finalized transaction's details. Each row first prepares its choice while the server runs,
 * then stops the server, makes the choice and expects exactly one prompt. That prompt must start
 * by naming what was chosen and end with a request to try again, and neither details dialog may be
 * visible. cleanup starts the server again before the next row's init writes to the database.
 */
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "records/ContactDetailsUnit.h"
#include "tests/support/FinalizedArchive.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"
#include "tests/support/TreeReading.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/QZMainFormTransactionsUnit.h"
#include "transactions/TransactionDetailsUnit.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
// A row of a list of the main window chosen as the user chooses it.
void Choose(QZListView *list, int row)
{
    // Clearing first leaves no earlier selection beside the chosen row, so a button acting on the
    // list's selection sees only that row.
    list->clearSelection();
    list->setCurrentItem(list->topLevelItem(row));
}
}

// What the user is told when he chooses a row to look at while the server is stopped: the
// failure names what he chose, as the pages and dialogs show it, whatever else the choice reads.
class ClicksWithoutServerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateServer> server;
    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;

private Q_SLOTS:
    void initTestCase()
    {
        server = std::make_unique<PrivateServer>();
        world = std::make_unique<ProgramWorld>();
    }

    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        world->database.Exec("DELETE FROM contacts");
        world->database.Exec(
            QString("INSERT INTO contacts (agent_id, active, public, firstname) VALUES (%1, 1, 0, 'Dana')").arg(scene->ana));
        // One finalized pair of Ana's, archived under fixed ids, gives the finalized list on the
        // page exactly one row to choose.
        SeedFinalized sold;
        sold.agentId = scene->ana;
        sold.agentName = "Ana";
        sold.mainName = "Sold";
        sold.secondName = "Bought";
        sold.mainId = 900001;
        sold.secondId = 900002;
        FinalizedArchive::Write(world->database, Seed(world->database).Finalized(sold), sold.mainId, sold.secondId);
        world->LogInAs(scene->ana);
        MainForm->TreeView1->expandAll();
        MainForm->TreeView2->expandAll();
        prompt = std::make_unique<ScriptedPrompt>();
    }

    void cleanup()
    {
        // A row ends with the server stopped: it is started again and the fixture's connection
        // reconnected before prompt and login state are reset.
        server->Start();
        world->database.Reconnect();
        QCoreApplication::processEvents();
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase()
    {
        // Released in the reverse order of initTestCase, so the world goes before the server it
        // was created after.
        world.reset();
        server.reset();
    }

    void theFailureNamesWhatWasChosen_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("told");
        QTest::newRow("an agent in the main tree") << "main tree: Ana" << "The agent";
        QTest::newRow("a category in the main tree") << "main tree: Flats" << "The category";
        QTest::newRow("a product in the main tree") << "main tree: Cottage" << "The product";
        QTest::newRow("a product in the transactions tree") << "transactions tree: Cottage" << "The product";
        QTest::newRow("a pair in the transactions tree") << "transactions tree: Shop" << "The transaction";
        QTest::newRow("a contact's details") << "contact" << "The contact";
        QTest::newRow("a finalized transaction's details") << "finalized" << "The transaction";
    }

    void theFailureNamesWhatWasChosen()
    {
        QFETCH(QString, choice);
        QFETCH(QString, told);
        std::function<void()> choose;
        // The choice names a tree and a node label. For example, "main tree: Flats" picks
        // TreeView1 and the node found by the label after ": ", here "Flats".
        if (choice.contains("tree: ")) {
            QZTreeView *tree = choice.startsWith("main") ? MainForm->TreeView1 : MainForm->TreeView2;
            QTreeWidgetItem *node = TreeReading::Node(tree, choice.section(": ", 1));
            QVERIFY(node);
            choose = [tree, node] { tree->setCurrentItem(node); };
        } else if (choice == "contact") {
            QCOMPARE(MainForm->ListView11->topLevelItemCount(), 1);
            Choose(MainForm->ListView11, 0);
            choose = [] { MainForm->BitBtn59->click(); };
        } else {
            // The refresh runs while the server is still up, filling the finalized list with the
            // single archived pair.
            MainForm->PMLV9Refresh->trigger();
            QCOMPARE(MainForm->ListView9->topLevelItemCount(), 1);
            Choose(MainForm->ListView9, 0);
            choose = [] { MainForm->BitBtn53->click(); };
        }
        // Nothing has been asked before the stop, so the one prompt counted below comes from the
        // choice.
        QCOMPARE(prompt->Texts(), QStringList{});

        server->Stop();
        choose();
        // Lets any prompt queued by the failed read be shown before the texts are counted.
        QCoreApplication::processEvents();
        QCOMPARE(prompt->Texts().size(), 1);
        const QString text = prompt->Texts().first();
        // For example, "The agent could not be read from the database." followed by a blank line;
        // the text between this start and the closing line is not checked.
        QVERIFY2(text.startsWith(told + " could not be read from the database.\n\n"), qPrintable(text));
        QVERIFY2(text.endsWith("\n\nPlease try again."), qPrintable(text));
        QVERIFY(!ContactDetailsForm->isVisible());
        QVERIFY(!TransactionDetailsForm->isVisible());
    }
};

QTEST_MAIN(ClicksWithoutServerTest)
#include "ClicksWithoutServerTest.moc"
