#include "catalogue/CatProdUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZSqlUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/catalogue/ChangesScene.h"
#include "tests/support/HeldTableLock.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TreeReading.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
// What a change tells when it fails after one of its writes.
const QString partly = "Part of the change may have been saved.";
}

// Each change of the catalogue of several statements while a second client holds a lock on one
// of its tables longer than the program waits for a statement (2 s here): it is told as a busy
// database, as a change of which nothing was written, and nothing was; once the lock is gone, the
// same change completes. The table held is one that the change writes after its first write, so
// that without its locks the change would stop half-way. A change that writes one table only
// waits with the server's own limit lifted: its locks are ended once the program stops waiting,
// while a write that waited in their place would be waited for to its end and land.
class BusyCatalogueTest : public QObject
{
    Q_OBJECT

    const ScopedEnv timeout{"DOMUSTERRA_DB_COMMAND_TIMEOUT", "2"};
    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<ChangesScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;

    // The lock, held until the change has been refused: never granted while the program looks at
    // the session that waits for it when the server's limit is lifted.
    std::unique_ptr<HeldTableLock> Hold(const QString &tables) const
    {
        return std::make_unique<HeldTableLock>(world->database.Name(), tables);
    }

private Q_SLOTS:
    void initTestCase()
    {
        world = std::make_unique<ProgramWorld>();
        scene = std::make_unique<ChangesScene>(world->database);
    }

    void init() { prompt = std::make_unique<ScriptedPrompt>(); }

    void cleanup()
    {
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase()
    {
        scene.reset();
        world.reset();
    }

    void aChangeWaitsForItsLocksBeforeItWrites_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("clientsLimit");   // the server's limit of a lock wait lifted
        QTest::newRow("agent move") << "move agent 7 9" << "users READ" << false;
        QTest::newRow("category move") << "move category 9 14" << "categories READ" << false;
        QTest::newRow("dissolve") << "dissolve 9 4" << "categories READ" << false;
        QTest::newRow("agent delete, his sub-agents") << "delete agent 5" << "users READ" << false;
        QTest::newRow("agent delete, his transactions") << "delete agent 5" << "transactions READ" << false;
        QTest::newRow("product delete") << "delete product R" << "owner_details READ" << false;
        QTest::newRow("agent update") << "update agent 7" << "transactions READ" << false;
        QTest::newRow("rename") << "rename P7" << "transactions READ" << false;
        QTest::newRow("deactivation") << "deactivate 7" << "users READ" << true;
        QTest::newRow("category add") << "add category 4" << "categories READ" << true;
        QTest::newRow("agent add") << "add agent 7" << "users READ" << true;
    }

    void aChangeWaitsForItsLocksBeforeItWrites()
    {
        QFETCH(QString, change);
        QFETCH(QString, held);
        QFETCH(bool, clientsLimit);
        const QStringList whole = scene->Unstopped(change);
        scene->Seed();
        const QStringList before = scene->State();
        if (clientsLimit)
            QZSql::Execute("SET SESSION lock_wait_timeout = 60", {});
        {
            const auto lock = Hold(held);
            QZChange::Write("BusyCatalogueTest", partly, [&] { scene->Do(change); });
        }
        QCOMPARE(prompt->Texts(), QStringList{HeldTableLock::told});
        QCOMPARE(scene->State(), before);
        QCOMPARE(scene->Run(change), QString());
        QCOMPARE(scene->State(), whole);
    }

    // As the window meets it: a product deleted while another user holds the products, whose row
    // goes after its pictures and details.
    void theDialogDeletesAProductOnlyWithItsPictures()
    {
        scene->Seed();
        world->LogInAs(7);
        const QStringList before = scene->State();
        CatProdForm->show();
        QTreeWidgetItem *node = TreeReading::Node(CatProdForm->TreeView1, "R");
        QVERIFY(node);
        CatProdForm->TreeView1->setCurrentItem(node);
        prompt->Answer(Prompt::Answer::Yes);
        {
            const auto lock = Hold("products READ");
            CatProdForm->BitBtn4->click();
        }
        QCOMPARE(prompt->Texts().last(), HeldTableLock::told);
        QCOMPARE(scene->State(), before);
        QVERIFY(TreeReading::Node(CatProdForm->TreeView1, "R"));

        prompt->Answer(Prompt::Answer::Yes);
        CatProdForm->BitBtn4->click();
        QVERIFY(!TreeReading::Node(CatProdForm->TreeView1, "R"));
        QCOMPARE(scene->Scalar("SELECT COUNT(*) FROM products WHERE product_name='R'").toInt(), 0);
        QCOMPARE(scene->Scalar("SELECT COUNT(*) FROM product_images WHERE product_id<>0").toInt(), 0);
        CatProdForm->hide();
    }
};

QTEST_MAIN(BusyCatalogueTest)
#include "BusyCatalogueTest.moc"
