#include "foundation/MainUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "tests/support/HeldTableLock.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
const QString busy = "The change could not be saved.\n\nThe database is busy: a table is locked by another user or "
                     "task, and the change could not wait for it any longer, so nothing of it was changed.\n\n"
                     "Please try again.";

QTreeWidgetItem *Node(const QString &text)
{
    return TransactionsScene::Node(text);
}
}

// "Open", "Finalize", "Abort" and the catalogue's "Add" while a second client holds table locks
// longer than the program waits for a statement (2 s here): each is told as a busy database,
// and once the locks are gone the database holds what it held before, then and a while later.
class BusyDatabaseTest : public QObject
{
    Q_OBJECT

    const ScopedEnv timeout{"DOMUSTERRA_DB_COMMAND_TIMEOUT", "2"};
    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;

    QString Rows(const QString &sql) const { return scene->Rows(sql); }

    // Everything the three buttons may write.
    QString Everything() const
    {
        return Rows("SELECT id, agent_id, public, transaction_type, transaction_executed, trs_associated_id FROM "
                    "products ORDER BY id")
               + "|" + Rows("SELECT id, main_id, second_id, executed FROM transactions ORDER BY id") + "|"
               + Rows("SELECT (SELECT COUNT(*) FROM product_details), (SELECT COUNT(*) FROM trans_product_details), "
                      "(SELECT COUNT(*) FROM trans_tax), (SELECT COUNT(*) FROM trans_contracts)");
    }

    // Cottage (priced) and Mansion on the page, opened when asked.
    void ShowPair(bool open) const
    {
        scene->Price(scene->cottage, "100");
        TransactionsScene::Select(Node("Mansion"));
        prompt->Answer(Prompt::Answer::Yes);
        TransactionsScene::DropOn(Node("Cottage"));
        if (open) {
            MainForm->BitBtn22->click();
            const int id = world->database.Scalar("SELECT MAX(id) FROM transactions").toInt();
            QVERIFY(id > 0);
            scene->TaxAndContract(id);
        }
        prompt->requests.clear();
    }

    // Presses the button while the second client holds the locks, and looks at the database
    // when they are gone and again a while later.
    void PressWhileLocked(QPushButton *button, const QString &tables) const
    {
        const QString before = Everything();
        {
            const HeldTableLock lock(world->database.Name(), tables, 4000);
            button->click();
        }
        QCOMPARE(prompt->Texts().filter("could not be saved"), QStringList{busy});
        QCOMPARE(Everything(), before);
        QThread::msleep(2000);
        QCOMPARE(Everything(), before);
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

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

    void openWhileLocked_data()
    {
        QTest::addColumn<QString>("tables");
        QTest::newRow("products read") << "products READ";
        QTest::newRow("transactions read") << "transactions READ";
        QTest::newRow("products write") << "products WRITE";
    }

    void openWhileLocked()
    {
        QFETCH(QString, tables);
        ShowPair(false);
        PressWhileLocked(MainForm->BitBtn22, tables);
        // Once the tables are free, the same page opens the pair.
        MainForm->BitBtn22->click();
        QCOMPARE(Rows(QString("SELECT transaction_executed, trs_associated_id FROM products WHERE id=%1").arg(scene->cottage)),
                 QString("1,%1").arg(scene->mansion));
    }

    void finalizeWhileLocked_data()
    {
        QTest::addColumn<QString>("tables");
        QTest::newRow("archive read") << "trans_product_details READ";
        QTest::newRow("products read") << "products READ";
    }

    void finalizeWhileLocked()
    {
        QFETCH(QString, tables);
        ShowPair(true);
        prompt->Answer(Prompt::Answer::Yes);
        PressWhileLocked(MainForm->BitBtn21, tables);
    }

    void abortWhileLocked()
    {
        ShowPair(true);
        PressWhileLocked(MainForm->BitBtn20, "products READ");
    }

    void addProductWhileLocked()
    {
        MainForm->TreeView1->setCurrentItem(TreeReading::Node(MainForm->TreeView1, "Houses"));
        MainForm->Edit15->setText("Aaa House");
        PressWhileLocked(MainForm->BitBtn15, "products READ");
    }
};

QTEST_MAIN(BusyDatabaseTest)
#include "BusyDatabaseTest.moc"
