#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/catalogue/CatalogueScene.h"
#include "tests/support/HeldRowLock.h"
#include "tests/support/ProgramAction.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedTrigger.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/WaitInSight.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
QString MayNotHaveBeenSaved()
{
    return "The change may not have been saved.\n\n" + db->connection->FinishedText()
           + "\n\nLook at the data before you try again.";
}
}

// A change of the Products page whose write runs past the program's wait for its answer (2 s
// here: the write waits for a row that a second client holds, then ends on its own): the user
// is told that it may not have been saved, and then the window shows what the database holds,
// in both trees and on the page.
class LostAnswerWindowTest : public QObject
{
    Q_OBJECT

    const ScopedEnv timeout{"DOMUSTERRA_DB_COMMAND_TIMEOUT", "2"};
    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<CatalogueScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;

    QString Rows(const QString &sql) const { return world->database.Scalar(sql).toString(); }

    // The product's write of that name passes row 1 of gate, which a second client can hold, then
    // does after (trigger SQL over NEW: fail it, change it more, or nothing more).
    std::unique_ptr<ScopedTrigger> SlowWrite(const QString &write, const QString &name, const QString &after) const
    {
        world->database.Exec("CREATE TABLE IF NOT EXISTS gate (id INT PRIMARY KEY, passed INT NOT NULL DEFAULT 0) "
                             "ENGINE=InnoDB");
        world->database.Exec("REPLACE INTO gate (id) VALUES (1)");
        return std::make_unique<ScopedTrigger>(
            world->database, "slow_product",
            QString("BEFORE %1 ON `products` FOR EACH ROW IF NEW.product_name = '%2' THEN UPDATE gate SET passed = "
                    "passed + 1 WHERE id = 1; %3 END IF")
                .arg(write, name, after));
    }

    // Clicks button as the user does while the second client holds the gate, until the program
    // shows that it waits for the write past its answer's time.
    void ClickPastTheWait(QPushButton *button) const
    {
        HeldRowLock held(world->database, "gate WHERE id = 1");
        const WaitInSight sight([&held] { held.Release(); });
        RunAsAction([button] { button->click(); });
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<CatalogueScene>(*world);
        world->LogInAs(scene->ana);
        MainForm->TreeView1->expandAll();
        prompt = std::make_unique<ScriptedPrompt>();
    }

    void cleanup()
    {
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    // The product was saved once: both trees show it, its page shows it, and Add again says that
    // the name exists, because it does, once.
    void aProductWhoseAddWasLostIsShown()
    {
        const auto slow = SlowWrite("INSERT", "Aaa House", QString());
        MainForm->TreeView1->setCurrentItem(CatalogueScene::Node("Houses"));
        MainForm->Edit15->setText("Aaa House");
        ClickPastTheWait(MainForm->BitBtn15);

        QCOMPARE(prompt->Texts(), QStringList{MayNotHaveBeenSaved()});
        const int id = world->database.Scalar("SELECT id FROM products WHERE product_name='Aaa House'").toInt();
        QVERIFY(id > 0);
        QCOMPARE(TreeReading::PlaceOf(MainForm->TreeView1, "Aaa House").section(',', 0, 0), QString("Houses"));
        QVERIFY(TreeReading::Node(MainForm->TreeView2, "Aaa House"));

        MainForm->TreeView1->setCurrentItem(CatalogueScene::Node("Aaa House"));
        QCOMPARE(mainFormDomusterra->ProductId, id);
        QCOMPARE(MainForm->Edit15->text(), QString("Aaa House"));

        prompt->requests.clear();
        MainForm->TreeView1->setCurrentItem(CatalogueScene::Node("Houses"));
        MainForm->Edit15->setText("Aaa House");
        MainForm->BitBtn15->click();
        QCOMPARE(prompt->Texts(), QStringList{"This product name \"Aaa House\" already exists.\nPlease choose other "
                                              "\"Product Name\"."});
        QCOMPARE(Rows("SELECT COUNT(*) FROM products WHERE product_name='Aaa House'"), QString("1"));
    }

    // Whether the update landed or not, the tree and the page show the product as stored, and the
    // page still shows that product; a product that has left the tree meanwhile is shown nowhere,
    // and no node is highlighted.
    void aProductWhoseUpdateWasLostIsShownAsStored_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("inTree");
        QTest::newRow("the update landed") << QString() << "Cottage Two" << true;
        QTest::newRow("the update failed after the wait")
            << "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Not saved.';" << "Cottage" << true;
        QTest::newRow("the update landed, and the product is no longer active")
            << "SET NEW.active = 0;" << "Cottage Two" << false;
    }

    void aProductWhoseUpdateWasLostIsShownAsStored()
    {
        QFETCH(QString, after);
        QFETCH(QString, stored);
        QFETCH(bool, inTree);
        const auto slow = SlowWrite("UPDATE", "Cottage Two", after);
        MainForm->TreeView1->setCurrentItem(CatalogueScene::Node("Cottage"));
        MainForm->Edit15->setText("Cottage Two");
        ClickPastTheWait(MainForm->BitBtn16);

        QCOMPARE(prompt->Texts(), QStringList{MayNotHaveBeenSaved()});
        QCOMPARE(Rows(QString("SELECT product_name FROM products WHERE id=%1").arg(scene->cottage)), stored);
        const QTreeWidgetItem *current = MainForm->TreeView1->currentItem();
        if (!inTree) {
            QCOMPARE(TreeReading::PlaceOf(MainForm->TreeView1, stored), QString("nowhere"));
            QVERIFY(!current);
            QVERIFY(MainForm->TreeView1->selectedItems().isEmpty());
            QCOMPARE(mainFormDomusterra->ProductId, 0);
            QCOMPARE(MainForm->Edit15->text(), QString());
            return;
        }
        QVERIFY(current);
        QCOMPARE(QZTreeView::Info(current).id, scene->cottage);
        QCOMPARE(current->text(0), stored);
        QCOMPARE(mainFormDomusterra->ProductId, scene->cottage);
        QCOMPARE(MainForm->Edit15->text(), stored);
    }
};

QTEST_MAIN(LostAnswerWindowTest)
#include "LostAnswerWindowTest.moc"
