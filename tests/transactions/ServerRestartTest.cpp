#include "foundation/MainUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/TaxesFormUnit.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
const QString unreachable = "The database could not be reached, so your rights could not be checked.";
const QString treeUnread = "The transactions could not be read from the database.";
}

// The program on a server of the test's own, which is stopped under it and started again:
// a read that fails is told as a failure of the database, never as a refusal, and nothing is
// written; once the server is back the same action goes through.
class ServerRestartTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateServer> server;
    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;

    int Taxes() const { return world->database.Scalar("SELECT COUNT(*) FROM tax WHERE name='Fee'").toInt(); }

    void Restart() const
    {
        server->Start();
        world->database.Reconnect();
    }

private Q_SLOTS:
    void initTestCase()
    {
        server = std::make_unique<PrivateServer>();
        world = std::make_unique<ProgramWorld>();
    }

    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        world->database.Exec("DELETE FROM tax");
        prompt = std::make_unique<ScriptedPrompt>();
        // The seeded Administrator, active.
        world->LogInAs(1);
    }

    void cleanup()
    {
        TaxesForm->reject();
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase()
    {
        world.reset();
        server.reset();
    }

    void aTaxSavedWhileTheServerIsGoneIsNoRefusal()
    {
        TaxesForm->show();
        TaxesForm->Edit1->setText("Fee");
        TaxesForm->Edit2->setText("10");
        TaxesForm->ComboBox1->setCurrentIndex(0);
        server->Stop();
        TaxesForm->BitBtn2->click();
        QCOMPARE(prompt->Texts().size(), 1);
        QVERIFY2(prompt->Texts().first().startsWith(unreachable), qPrintable(prompt->Texts().first()));
        QVERIFY(!prompt->Texts().first().contains("right to save"));

        Restart();
        QCOMPARE(Taxes(), 0);
        TaxesForm->BitBtn2->click();
        QCOMPARE(prompt->Texts().size(), 1);
        QCOMPARE(Taxes(), 1);
    }

    void theTreeTellsAFailedReadAndIsReadAgainWhenUsed()
    {
        server->Stop();
        MainForm->PMTV2Refresh->trigger();
        QCOMPARE(prompt->Texts().size(), 1);
        QVERIFY2(prompt->Texts().first().startsWith(treeUnread), qPrintable(prompt->Texts().first()));
        QCOMPARE(MainForm->TreeView2->topLevelItemCount(), 0);

        Restart();
        QTest::mouseClick(MainForm->TreeView2->viewport(), Qt::LeftButton);
        QCOMPARE(prompt->Texts().size(), 1);
        QCOMPARE(TransactionsScene::Outline().value(0), QString("Categories and Products"));
        QVERIFY(TransactionsScene::Node("Houses"));
    }

    // A tree that was read is not read again by using it.
    void aTreeThatWasReadStays()
    {
        MainForm->PMTV2Refresh->trigger();
        QTreeWidgetItem *root = MainForm->TreeView2->topLevelItem(0);
        QVERIFY(root);
        QTest::mouseClick(MainForm->TreeView2->viewport(), Qt::LeftButton);
        QCOMPARE(MainForm->TreeView2->topLevelItem(0), root);
        QCOMPARE(prompt->Texts(), QStringList{});
    }
};

QTEST_MAIN(ServerRestartTest)
#include "ServerRestartTest.moc"
