#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "records/ProductDetailsUnit.h"
#include "tests/support/HeldTableLock.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/QZMainFormTransactionsUnit.h"
#include "transactions/TransactionDetailsUnit.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
const QString noTransaction = "There is no transaction opened.";
const QString noMainProduct = "Please select the \"Main Product\".";
const QString priceNeeded = "Please set a price for the main product before opening a transaction.";

// Every row that the pages' buttons may write.
QString Everything(const TransactionsScene &scene)
{
    return QStringList{scene.Rows("SELECT id, agent_id, type, public, transaction_type, transaction_executed, "
                                  "trs_associated_id FROM products ORDER BY id"),
                       scene.Rows("SELECT id, main_id, second_id, executed, active, details FROM transactions ORDER BY id"),
                       scene.Rows("SELECT id, transaction_id, name FROM trans_tax ORDER BY id"),
                       scene.Rows("SELECT id, transaction_id, name FROM trans_contracts ORDER BY id")}
        .join("|");
}

// The product details editor shown saves an address and a price while a second client holds the
// owners' table: the page that shows the product cannot read it again.
void SaveDetailsWhileOwnersHeld(const QString &database)
{
    ProductDetailsForm->ComboBox1->setEditText("Norway");
    ProductDetailsForm->Edit1->setText("Oslo");
    ProductDetailsForm->Edit3->setText("Main Street");
    ProductDetailsForm->Edit14->setText("100");
    const HeldTableLock lock(database, "owner_details WRITE");
    ProductDetailsForm->BitBtn2->click();
}
}

// The "Transaction" page with its "Transaction Details" page, and the details dialog of a
// finalized transaction, when what the user chose cannot be read (a second client holds a
// write lock on its table past the time the program waits for a statement, 2 s here) or was
// removed by a second client: nothing of what was shown before stays, the ids are 0, the user
// is told once, and the buttons act on nothing; unread, the pages are greyed.
class UnreadTransactionPagesTest : public QObject
{
    Q_OBJECT

    const ScopedEnv timeout{"DOMUSTERRA_DB_COMMAND_TIMEOUT", "2"};
    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;

    void Exec(const QString &sql) const { world->database.Exec(sql); }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        scene->Price(scene->shop, "1000");
        scene->TaxAndContract(scene->pairId);
        Exec(QString("UPDATE transactions SET details='Keys on Monday' WHERE id=%1").arg(scene->pairId));
        Exec("DELETE FROM tax");
        Seed(world->database).Tax("Stamp", 0, "5");
        world->LogInAs(scene->ana);
        prompt = std::make_unique<ScriptedPrompt>();
    }

    void cleanup()
    {
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void thePagesKeepNothingOfARowTheyCannotShow_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("locks");      // held while the node is selected
        QTest::addColumn<QString>("meanwhile");  // else done before, by a second client, on the rows named
        QTest::addColumn<QString>("told");
        QTest::newRow("a free product that cannot be read")
            << "Cottage" << "products WRITE" << "" << HeldTableLock::Unread("The product");
        QTest::newRow("a free product deleted meanwhile")
            << "Cottage" << "" << "DELETE FROM products WHERE id={cottage}"
            << "The product no longer exists: it may have been finalized or deleted by another user.";
        QTest::newRow("an opened pair that cannot be read")
            << "Client" << "transactions WRITE" << "" << HeldTableLock::Unread("The transaction");
        QTest::newRow("an opened pair finalized meanwhile")
            << "Client" << "" << "DELETE FROM products WHERE id IN ({shop}, {client})"
            << "The transaction no longer exists: it may have been aborted or finalized by another user.";
    }

    void thePagesKeepNothingOfARowTheyCannotShow()
    {
        QFETCH(QString, node);
        QFETCH(QString, locks);
        QFETCH(QString, meanwhile);
        QFETCH(QString, told);
        TransactionsScene::Select(TransactionsScene::Node("Shop"));
        QCoreApplication::processEvents();
        TransactionsScene::IdsShown(scene->shop, scene->client, scene->pairId);
        QCOMPARE(MainForm->Memo3->toPlainText(), QString("Keys on Monday"));
        QVERIFY(prompt->requests.isEmpty());

        if (!meanwhile.isEmpty())
            Exec(QString(meanwhile)
                     .replace("{cottage}", QString::number(scene->cottage))
                     .replace("{shop}", QString::number(scene->shop))
                     .replace("{client}", QString::number(scene->client)));
        {
            const auto lock = locks.isEmpty() ? nullptr
                                              : std::make_unique<HeldTableLock>(world->database.Name(), locks);
            TransactionsScene::Select(TransactionsScene::Node(node));
        }
        QCoreApplication::processEvents();

        QCOMPARE(prompt->Texts(), QStringList{told});
        TransactionsScene::IdsShown(0, 0, 0);
        QCOMPARE(mainFormTransactions->mainPrice, 0.0);
        for (const QTreeWidget *list : {MainForm->ListView2, MainForm->ListView3, MainForm->ListView4, MainForm->ListView5})
            QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(MainForm->Memo3->toPlainText().isEmpty());
        QCOMPARE(MainForm->Label27->text(), QString("Transaction Opened on Date:"));

        // Nothing that the buttons write reaches a row; unread, they are greyed.
        const bool unread = !locks.isEmpty();
        const QString before = Everything(*scene);
        MainForm->Memo3->setPlainText("Typed over");
        MainForm->ComboBox2->setCurrentIndex(MainForm->ComboBox2->findText("Stamp"));
        for (QPushButton *button : {MainForm->BitBtn28, MainForm->BitBtn27, MainForm->BitBtn22, MainForm->BitBtn21,
                                    MainForm->BitBtn20}) {
            QCOMPARE(button->isEnabled(), !unread);
            button->click();
            QCoreApplication::processEvents();
        }
        QCOMPARE(Everything(*scene), before);
        const QStringList refusals{noTransaction, noTransaction, noMainProduct, noMainProduct};
        QCOMPARE(prompt->Texts(), QStringList{told} + (unread ? QStringList() : refusals));
    }

    // "Abort", "Finalize" and "Open" are off while one of them runs. The page greyed before it,
    // or while it runs, greys them no longer than itself: once a pair is read they act.
    void theButtonsActOnceThePageIsReadAgain_data()
    {
        QTest::addColumn<QString>("greyed");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("before a type change aborts the product shown")
            << "before" << QStringList{HeldTableLock::Unread("The product")};
        QTest::newRow("while opening a pair asks for its price")
            << "meanwhile" << QStringList{priceNeeded, HeldTableLock::Unread("The product")};
    }

    void theButtonsActOnceThePageIsReadAgain()
    {
        QFETCH(QString, greyed);
        QFETCH(QStringList, told);
        const QString database = world->database.Name();
        const auto save = [&database] { SaveDetailsWhileOwnersHeld(database); };
        if (greyed == "before") {
            TransactionsScene::Select(TransactionsScene::Node("Cottage"));
            MainForm->TreeView1->setCurrentItem(TreeReading::Node(MainForm->TreeView1, "Cottage"));
            ModalVisit(ProductDetailsForm, [] { MainForm->BitBtn18->click(); }, save);
            QCoreApplication::processEvents();
            QVERIFY(!MainForm->TabSheet9->isEnabled());
            QCOMPARE(MainForm->TreeView2->Selected(), TransactionsScene::Node("Cottage"));
            MainForm->PMTV2Buyer->trigger();
            QCOMPARE(scene->Rows(QString("SELECT type FROM products WHERE id=%1").arg(scene->cottage)), QString("1"));
            QVERIFY(MainForm->TabSheet9->isEnabled());
        } else {
            // Cottage, with no price, and Mansion: "Open" shows the editor of Cottage's details.
            TransactionsScene::Select(TransactionsScene::Node("Mansion"));
            prompt->Answer(Prompt::Answer::Yes);
            TransactionsScene::DropOn(TransactionsScene::Node("Cottage"));
            prompt->requests.clear();
            ModalVisit(ProductDetailsForm, [] { MainForm->BitBtn22->click(); }, save);
            QCoreApplication::processEvents();
            QVERIFY(!MainForm->TabSheet9->isEnabled());
        }
        QCOMPARE(prompt->Texts(), told);

        TransactionsScene::Select(TransactionsScene::Node("Shop"));
        QCoreApplication::processEvents();
        TransactionsScene::IdsShown(scene->shop, scene->client, scene->pairId);
        for (QPushButton *button : {MainForm->BitBtn20, MainForm->BitBtn21, MainForm->BitBtn22})
            QVERIFY2(button->isEnabled(), qPrintable(button->text()));
        MainForm->BitBtn20->click();
        QCOMPARE(prompt->Texts(), told);
        QCOMPARE(scene->Rows(QString("SELECT transaction_executed, trs_associated_id FROM products WHERE id IN (%1, %2)")
                                 .arg(scene->shop)
                                 .arg(scene->client)),
                 QString("0,0;0,0"));
        QCOMPARE(scene->Rows(QString("SELECT id FROM transactions WHERE id=%1").arg(scene->pairId)), QString());
    }

    // A product shown again after an editor's save, whose owner row cannot be read: none of its
    // rows stays, read before the failure or not, nor its id; the other product stays.
    void aListShownAgainThatCannotBeReadIsEmptied()
    {
        TransactionsScene::Select(TransactionsScene::Node("Shop"));
        QCoreApplication::processEvents();
        const int shopRows = MainForm->ListView2->topLevelItemCount();
        {
            const HeldTableLock lock(world->database.Name(), "owner_details WRITE");
            mainFormTransactions->FillTabSimpleProd(scene->client);
        }
        QCoreApplication::processEvents();
        QCOMPARE(prompt->Texts(), QStringList{HeldTableLock::Unread("The product")});
        QCOMPARE(MainForm->ListView3->topLevelItemCount(), 0);
        QCOMPARE(MainForm->ListView2->topLevelItemCount(), shopRows);
        TransactionsScene::IdsShown(scene->shop, 0, scene->pairId);
    }

    void aFinalizedTransactionThatCannotBeShownClosesItsDialog_data()
    {
        QTest::addColumn<QString>("locks");
        QTest::addColumn<QString>("told");
        QTest::newRow("it cannot be read") << "transactions WRITE" << HeldTableLock::Unread("The transaction");
        QTest::newRow("it was deleted meanwhile")
            << "" << "The transaction no longer exists: it may have been deleted by another user.";
    }

    void aFinalizedTransactionThatCannotBeShownClosesItsDialog()
    {
        QFETCH(QString, locks);
        QFETCH(QString, told);
        Exec(QString("UPDATE transactions SET executed=1 WHERE id=%1").arg(scene->pairId));
        if (locks.isEmpty())
            Exec(QString("DELETE FROM transactions WHERE id=%1").arg(scene->pairId));
        const QString before = Everything(*scene);
        const auto show = [this] { TransactionDetailsForm->QZShowModal(scene->pairId, scene->shop, scene->client); };
        // It closes by itself: nothing shown is left to act on.
        const auto inside = [] { QTRY_VERIFY_WITH_TIMEOUT(!TransactionDetailsForm->isVisible(), 5000); };
        {
            const auto lock = locks.isEmpty() ? nullptr
                                              : std::make_unique<HeldTableLock>(world->database.Name(), locks);
            QVERIFY(!ModalVisit(TransactionDetailsForm, show, inside));
        }
        QCOMPARE(prompt->Texts(), QStringList{told});
        QCOMPARE(TransactionDetailsForm->transactionId, 0);
        QVERIFY(TransactionDetailsForm->Memo1->toPlainText().isEmpty());
        QCOMPARE(Everything(*scene), before);
    }
};

QTEST_MAIN(UnreadTransactionPagesTest)
#include "UnreadTransactionPagesTest.moc"
