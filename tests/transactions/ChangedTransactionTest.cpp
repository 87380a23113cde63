#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "tests/support/ClientAtLockWait.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/AssignContToTransUnit.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

// A tax or a contract hung under the opened transaction of the Transaction Details page while a
// second client deletes the transaction (before the click: the page still shows it) or takes
// the name between the program's check and its write (while the program waits for its table
// locks): refused with what changed, nothing written, the page's list read again.
class ChangedTransactionTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;

    // The second client's statements, the pair's transaction for %1; run now, or once the
    // program waits for its locks while another client holds held.
    void Meanwhile(const QString &held, const QStringList &statements, const std::function<void()> &act) const
    {
        QStringList bound;
        for (const QString &statement : statements)
            bound << statement.arg(scene->pairId);
        if (held.isEmpty()) {
            for (const QString &statement : bound)
                world->database.Exec(statement);
            act();
            return;
        }
        const QString failure = ClientAtLockWait::During(world->database.Name(), held, bound, act);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        world->database.Exec("DELETE FROM tax");
        world->database.Exec("DELETE FROM contracts");
        prompt = std::make_unique<ScriptedPrompt>();
        world->LogInAs(scene->ana);
    }

    void cleanup()
    {
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void aRowIsNotHungUnderATransactionThatChanged_data()
    {
        QTest::addColumn<bool>("tax");              // else a contract
        QTest::addColumn<QString>("held");          // none: the second client acts before the click
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rows");              // the transaction's rows of that name afterwards

        const QString gone = "This transaction no longer exists: it may have been aborted or deleted by another user.";
        QTest::newRow("tax, the transaction deleted")
            << true << QString() << QStringList{"DELETE FROM transactions WHERE id=%1"} << gone << 0;
        QTest::newRow("tax, its name assigned after the check")
            << true << "tax READ"
            << QStringList{"INSERT INTO trans_tax (transaction_id, type, value, name) VALUES (%1, 0, 5, 'VAT')"}
            << "This tax is already assigned." << 1;
        QTest::newRow("contract, the transaction deleted")
            << false << QString() << QStringList{"DELETE FROM transactions WHERE id=%1"} << gone << 0;
        QTest::newRow("contract, its name assigned after the check")
            << false << "contracts READ"
            << QStringList{"INSERT INTO trans_contracts (transaction_id, name, contract) VALUES (%1, 'Lease', 'other')"}
            << "Contract \"Lease\" is already assigned to this transaction: it may have been assigned by another user "
               "meanwhile."
            << 1;
    }

    void aRowIsNotHungUnderATransactionThatChanged()
    {
        QFETCH(bool, tax);
        QFETCH(QString, held);
        QFETCH(QStringList, statements);
        QFETCH(QString, message);
        QFETCH(int, rows);
        const Seed seed(world->database);
        if (tax)
            seed.Tax("VAT", 1, "19");
        else
            seed.Contract("Lease", "lease");
        mainFormTransactions->FillCombobox2();
        MainForm->TreeView2->setCurrentItem(TransactionsScene::Node("Shop"));
        QCOMPARE(mainFormTransactions->transactionId, scene->pairId);
        if (tax) {
            Meanwhile(held, statements, [] { MainForm->BitBtn27->click(); });
        } else {
            // The dialog takes the transaction when it opens: the second client acts after that.
            ModalVisit(AssignContToTransForm, [] { MainForm->BitBtn23->click(); }, [&] {
                QZListView *list = AssignContToTransForm->ListView1;
                list->topLevelItem(0)->setSelected(true);
                Meanwhile(held, statements, [] { AssignContToTransForm->BitBtn2->click(); });
            });
        }
        QCOMPARE(prompt->Told(), QStringList{message});
        const QString table = tax ? "trans_tax" : "trans_contracts";
        const QString name = tax ? "VAT" : "Lease";
        QCOMPARE(world->database
                     .Scalar(QString("SELECT COUNT(*) FROM %1 WHERE name='%2' AND transaction_id IN (%3, 0)")
                                 .arg(table, name)
                                 .arg(scene->pairId))
                     .toInt(),
                 rows);
        // The page's list shows what the database holds.
        QCOMPARE((tax ? MainForm->ListView5 : MainForm->ListView4)->topLevelItemCount(), rows);
    }
};

QTEST_MAIN(ChangedTransactionTest)
#include "ChangedTransactionTest.moc"
