#include "catalogue/QZChecksUnit.h"
#include "catalogue/TransRenameProdUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/ChangedMeanwhile.h"
#include "tests/support/ListReading.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/QZMainFormTransactionsUnit.h"
#include "transactions/TransactionDetailsUnit.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
const QString transactionGone =
    "This transaction no longer exists: it may have been aborted or deleted by another user.";
const QString finalizedGone = "The transaction no longer exists: it may have been deleted by another user.";
const QString nameInUse = "This \"Product Name\" is already in use.\n\nPlease choose other \"Product Name\".";

// The name of the product the list shows, or "-".
QString NameIn(const QZListView *list)
{
    return list->topLevelItemCount() > 0 ? list->topLevelItem(0)->text(1) : QString("-");
}
}

// A row that a second client took away, or renamed, while a window of the transactions offered
// it: the user acts on it, is told that it is gone, and the window no longer offers it (it reads
// its list, tree or page again), or shows the row as it is now.
class GoneRowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    int finalized = 0;

    void Exec(const QString &sql) const { world->database.Exec(sql); }
    QString Id(int id) const { return QString::number(id); }

    // Shows the finalized transaction's dialog from the Finalized Transactions page and runs inside
    // while it is open. True when it was still open afterwards.
    bool InDetailsDialog(const std::function<void()> &inside) const
    {
        QZListView *list = MainForm->ListView9;
        list->clearSelection();
        list->topLevelItem(0)->setSelected(true);
        return ModalVisit(TransactionDetailsForm, [] { MainForm->BitBtn53->click(); }, inside);
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        Exec("DELETE FROM tax");
        const Seed seed(world->database);
        seed.Tax("Stamp", 0, "5");
        seed.Tax("VAT", 1, "19");
        finalized = scene->Finalized("Keys");
        world->LogInAs(scene->ana);
        MainForm->TreeView2->expandAll();
        prompt = std::make_unique<ScriptedPrompt>();
    }

    void cleanup()
    {
        QCoreApplication::processEvents();
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void aTaxGoneFromTheCatalogueLeavesThePickList_data()
    {
        QTest::addColumn<bool>("dialog");   // the finalized transaction's dialog, else the Transaction Details page
        QTest::addColumn<QString>("held");  // none: deleted before the click; else while the write waits for its locks
        QTest::newRow("the page, before the click") << false << "";
        QTest::newRow("the page, after the check") << false << "products READ";
        QTest::newRow("the dialog, before the click") << true << "";
        QTest::newRow("the dialog, after the check") << true << "products READ";
    }

    void aTaxGoneFromTheCatalogueLeavesThePickList()
    {
        QFETCH(bool, dialog);
        QFETCH(QString, held);
        const QString deleted = "DELETE FROM tax WHERE name='VAT'";
        QStringList offered;
        const auto add = [&](QComboBox *combo, QPushButton *button) {
            QCOMPARE(ListReading::Entries(combo), (QStringList{"Stamp", "VAT"}));
            combo->setCurrentIndex(combo->findText("VAT"));
            const QString failure =
                ChangedMeanwhile::Around(world->database, held, deleted, [button] { button->click(); });
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            offered = ListReading::Entries(combo);
        };
        if (dialog) {
            QVERIFY(InDetailsDialog(
                [&] { add(TransactionDetailsForm->ComboBox1, TransactionDetailsForm->BitBtn5); }));
        } else {
            TransactionsScene::Select(TransactionsScene::Node("Shop"));
            add(MainForm->ComboBox2, MainForm->BitBtn27);
        }
        QCOMPARE(prompt->Texts(), QStringList{"Tax \"VAT\" is not anymore available."});
        QCOMPARE(offered, QStringList{"Stamp"});
        QCOMPARE(world->database.Scalar("SELECT COUNT(*) FROM trans_tax").toInt(), 0);
    }

    // Another client aborted the opened pair: the tab shows its products as they are now.
    void aTransactionGoneLeavesThePage()
    {
        TransactionsScene::Select(TransactionsScene::Node("Shop"));
        TransactionsScene::IdsShown(scene->shop, scene->client, scene->pairId);
        Exec("DELETE FROM transactions WHERE id=" + Id(scene->pairId));
        Exec(QString("UPDATE products SET transaction_executed=0, transaction_type=0, trs_associated_id=0 WHERE id IN "
                     "(%1, %2)")
                 .arg(scene->shop)
                 .arg(scene->client));
        MainForm->BitBtn27->click();
        QCoreApplication::processEvents();

        QCOMPARE(prompt->Texts(), QStringList{transactionGone});
        TransactionsScene::IdsShown(scene->shop, 0, 0);
        QCOMPARE(QZTreeView::Info(TransactionsScene::Node("Shop")).inTransaction, 0);
        QVERIFY(TransactionsScene::Node("Client"));
        QCOMPARE(QZTreeView::Info(TransactionsScene::Node("Client")).inTransaction, 0);
    }

    // Another client deleted the finalized transaction: its dialog closes, and the page it was
    // chosen from no longer lists it.
    void aFinalizedTransactionGoneLeavesItsDialogAndThePage_data()
    {
        QTest::addColumn<bool>("shown");   // the dialog shows it when it goes, else it goes before the dialog opens
        QTest::newRow("before the dialog opens") << false;
        QTest::newRow("while the dialog shows it") << true;
    }

    void aFinalizedTransactionGoneLeavesItsDialogAndThePage()
    {
        QFETCH(bool, shown);
        QCOMPARE(MainForm->ListView9->topLevelItemCount(), 1);
        const QString deleted = "DELETE FROM transactions WHERE id=" + Id(finalized);
        if (!shown)
            Exec(deleted);
        QVERIFY(!InDetailsDialog([&] {
            if (shown) {
                Exec(deleted);
                TransactionDetailsForm->ComboBox1->setCurrentIndex(0);
                TransactionDetailsForm->BitBtn5->click();
            }
            QTRY_VERIFY_WITH_TIMEOUT(!TransactionDetailsForm->isVisible(), 5000);
        }));
        QCOMPARE(prompt->Texts(), QStringList{shown ? transactionGone : finalizedGone});
        QCOMPARE(MainForm->ListView9->topLevelItemCount(), 0);
    }

    void aRowGoneWhenItsNodeIsChosenLeavesTheTree_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("told");
        QTest::newRow("a free product deleted")
            << "Cottage" << "DELETE FROM products WHERE product_name='Cottage'" << QZChecks::productGoneMessage;
        QTest::newRow("an opened pair finalized")
            << "Shop" << "DELETE FROM products WHERE product_name IN ('Shop', 'Client')"
            << "The transaction no longer exists: it may have been aborted or finalized by another user.";
    }

    void aRowGoneWhenItsNodeIsChosenLeavesTheTree()
    {
        QFETCH(QString, node);
        QFETCH(QString, meanwhile);
        QFETCH(QString, told);
        Exec(meanwhile);
        TransactionsScene::Select(TransactionsScene::Node(node));
        QCoreApplication::processEvents();
        QCOMPARE(prompt->Texts(), QStringList{told});
        QVERIFY(!TransactionsScene::Node(node));
        QVERIFY(TransactionsScene::Node("Villa"));
        TransactionsScene::IdsShown(0, 0, 0);
    }

    // The pair shown was initiated by a drop; its main product may no longer take part.
    void aProductNoLongerAvailableLeavesThePage()
    {
        TransactionsScene::Select(TransactionsScene::Node("Mansion"));
        prompt->Answer(Prompt::Answer::Yes);
        TransactionsScene::DropOn(TransactionsScene::Node("Foreign"));
        TransactionsScene::IdsShown(scene->foreign, scene->mansion, 0);
        Exec("UPDATE products SET public=0 WHERE id=" + Id(scene->foreign));
        MainForm->BitBtn22->click();
        QCoreApplication::processEvents();

        QCOMPARE(prompt->Texts().mid(1), QStringList{"Product \"Foreign\" is not anymore available for transaction."});
        QVERIFY(!TransactionsScene::Node("Foreign"));
        TransactionsScene::IdsShown(0, scene->mansion, 0);
        QCOMPARE(NameIn(MainForm->ListView2), QString("-"));
        QCOMPARE(NameIn(MainForm->ListView3), QString("Mansion"));
    }

    // The Transaction page shows Cottage, which another client renamed Chalet; its rename from
    // the page is refused.
    void aRenameRefusedShowsTheProductAsItIsNow_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("held");       // as ChangedMeanwhile::Around takes it
        QTest::addColumn<QString>("meanwhile");  // the second client's, with %1 for Villa's id
        QTest::addColumn<QString>("told");
        QTest::newRow("a name in use") << "Villa" << "" << "" << nameInUse;
        QTest::newRow("its name taken after the check")
            << "Manor" << "WRITE" << "UPDATE products SET product_name='Manor' WHERE id=%1"
            << "This product name \"Manor\" already exists.\nPlease choose other \"Product Name\".";
    }

    void aRenameRefusedShowsTheProductAsItIsNow()
    {
        QFETCH(QString, typed);
        QFETCH(QString, held);
        QFETCH(QString, meanwhile);
        QFETCH(QString, told);
        TransactionsScene::Select(TransactionsScene::Node("Cottage"));
        QCOMPARE(NameIn(MainForm->ListView2), QString("Cottage"));
        Exec("UPDATE products SET product_name='Chalet' WHERE id=" + Id(scene->cottage));
        const auto rename = [&typed] {
            ModalVisit(TransRenameProdForm, [] { MainForm->PMLV2Rename->trigger(); }, [&typed] {
                TransRenameProdForm->Edit1->setText(typed);
                TransRenameProdForm->BitBtn1->click();
            });
        };
        if (meanwhile.isEmpty()) {
            rename();
        } else {
            const QString failure =
                ChangedMeanwhile::Around(world->database, held, meanwhile.arg(scene->villa), rename);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        QCoreApplication::processEvents();

        QCOMPARE(prompt->Texts(), QStringList{told});
        QCOMPARE(NameIn(MainForm->ListView2), QString("Chalet"));
        TransactionsScene::IdsShown(scene->cottage, 0, 0);
        QCOMPARE(world->database.Scalar("SELECT product_name FROM products WHERE id=" + Id(scene->cottage)).toString(),
                 QString("Chalet"));
    }

    // The product shown was deleted by another client: the rename has nothing to show.
    void aRenameOfAProductGoneLeavesThePage()
    {
        TransactionsScene::Select(TransactionsScene::Node("Cottage"));
        Exec("DELETE FROM products WHERE id=" + Id(scene->cottage));
        QVERIFY(!ModalVisit(TransRenameProdForm, [] { MainForm->PMLV2Rename->trigger(); },
                            [] { QTRY_VERIFY_WITH_TIMEOUT(!TransRenameProdForm->isVisible(), 5000); }));
        QCoreApplication::processEvents();

        QCOMPARE(prompt->Texts(), QStringList{QZChecks::productGoneMessage});
        TransactionsScene::IdsShown(0, 0, 0);
        QCOMPARE(NameIn(MainForm->ListView2), QString("-"));
        QVERIFY(!TransactionsScene::Node("Cottage"));
    }
};

QTEST_MAIN(GoneRowsTest)
#include "GoneRowsTest.moc"
