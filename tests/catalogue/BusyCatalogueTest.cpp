#include "catalogue/CatProdUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZMainConfigUnit.h"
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
// of its tables (one that it writes after another) longer than the program waits for a
// statement (2 s here): it is told as a busy database, as a change of which nothing was written,
// and nothing was; once the lock is gone, the same change completes.
class BusyCatalogueTest : public QObject
{
    Q_OBJECT

    const ScopedEnv timeout{"DOMUSTERRA_DB_COMMAND_TIMEOUT", "2"};
    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<ChangesScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;

    // The lock held a little longer than the program waits for it.
    std::unique_ptr<HeldTableLock> Hold(const QString &tables) const
    {
        return std::make_unique<HeldTableLock>(world->database.Name(), tables, 2500);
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
        QTest::newRow("agent move") << "move agent 7 9" << "users READ";
        QTest::newRow("category move") << "move category 9 14" << "categories READ";
        QTest::newRow("dissolve") << "dissolve 9 4" << "categories READ";
        QTest::newRow("agent delete, his sub-agents") << "delete agent 5" << "users READ";
        QTest::newRow("agent delete, his transactions") << "delete agent 5" << "transactions READ";
        QTest::newRow("product delete") << "delete product R" << "owner_details READ";
        QTest::newRow("agent update") << "update agent 5" << "transactions READ";
        QTest::newRow("rename") << "rename P7" << "transactions READ";
        QTest::newRow("deactivation") << "deactivate 7" << "users READ";
        QTest::newRow("category add") << "add category 9" << "categories READ";
        QTest::newRow("agent add") << "add agent 7" << "users READ";
    }

    void aChangeWaitsForItsLocksBeforeItWrites()
    {
        QFETCH(QString, change);
        QFETCH(QString, held);
        const QStringList whole = scene->Unstopped(change);
        scene->Seed();
        const QStringList before = scene->State();
        {
            const auto lock = Hold(held);
            QZChange::Write("BusyCatalogueTest", partly, [&] { scene->Do(change); });
        }
        QCOMPARE(prompt->Texts(), QStringList{HeldTableLock::told});
        QCOMPARE(scene->State(), before);
        QCOMPARE(scene->Run(change), QString());
        QCOMPARE(scene->State(), whole);
    }

    // As the window meets it: a product deleted while another user holds its pictures.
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
            const auto lock = Hold("product_images READ");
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
