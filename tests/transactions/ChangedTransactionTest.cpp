#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/AssignContToTransUnit.h"
#include "transactions/QZMainFormTransactionsUnit.h"
#include "transactions/TransactionDetailsUnit.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
const QString gone = "This transaction no longer exists: it may have been aborted or deleted by another user.";
const QString notYours = "This transaction is no longer yours: it may have been handed over to another agent.";
const QString partlyFinalized = "This transaction has been partly finalized and cannot be changed any more.\n\n"
                                "Please \"Finalize\" it again to complete its finalization.";

// What the second client does to the transaction %1.
const QString deleted = "DELETE FROM transactions WHERE id=%1";
const QString marked = "UPDATE transactions SET executed=1 WHERE id=%1";
const QString copied = "INSERT INTO trans_product_details (product_id) SELECT main_id FROM transactions WHERE id=%1";
const QString handedOver =
    "UPDATE transactions SET agent_id=(SELECT id FROM users WHERE username='Other') WHERE id=%1";

// The rows of transaction %1 that each action writes.
const QString taxes = "SELECT GROUP_CONCAT(name ORDER BY name) FROM trans_tax WHERE transaction_id=%1";
const QString contracts = "SELECT GROUP_CONCAT(name ORDER BY name) FROM trans_contracts WHERE transaction_id=%1";
const QString details = "SELECT IFNULL(details, 'none') FROM transactions WHERE id=%1";

}

// A tax, a contract or the details text written for a transaction while a second client
// changes it: deletes it or hands it to another agent, or partly finalizes the opened one,
// either before the click (the window still shows it as it was) or between the program's
// checks and its write (while the program waits for its table locks). The write is refused
// with what changed, nothing is written, and the list it changes shows what the database holds;
// the page no longer shows a transaction that is gone.
// The transaction is the opened one of the Transaction Details page (Ana's Shop with Client),
// or a finalized one of Ana's in the transaction-details dialog; each holds the tax Fee and the
// contract deal.txt, and the catalogue the tax VAT and the template Lease.
class ChangedTransactionTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    int finalized = 0;

    QString Rows(const QString &sql, int id) const { return world->database.Scalar(sql.arg(id)).toString(); }

    // The action on the page or in the dialog, whose controls are given; the second client
    // acts once the action is under way.
    static void Act(const QString &action, bool dialog,
                    const std::function<void(const std::function<void()> &)> &meanwhile)
    {
        QPushButton *add = dialog ? TransactionDetailsForm->BitBtn5 : MainForm->BitBtn27;
        QPushButton *removeTax = dialog ? TransactionDetailsForm->BitBtn6 : MainForm->BitBtn26;
        QPushButton *removeContract = dialog ? TransactionDetailsForm->BitBtn4 : MainForm->BitBtn24;
        QPushButton *assign = dialog ? TransactionDetailsForm->BitBtn3 : MainForm->BitBtn23;
        QZListView *taxList = dialog ? TransactionDetailsForm->ListView4 : MainForm->ListView5;
        QZListView *contractList = dialog ? TransactionDetailsForm->ListView3 : MainForm->ListView4;
        if (action == "add tax") {
            meanwhile([add] { add->click(); });
        } else if (action == "remove tax") {
            taxList->topLevelItem(0)->setSelected(true);
            meanwhile([removeTax] { removeTax->click(); });
        } else if (action == "remove contract") {
            contractList->topLevelItem(0)->setSelected(true);
            meanwhile([removeContract] { removeContract->click(); });
        } else if (action == "save details") {
            (dialog ? TransactionDetailsForm->Memo1 : MainForm->Memo3)->setPlainText("Changed");
            QPushButton *save = dialog ? TransactionDetailsForm->BitBtn2 : MainForm->BitBtn28;
            meanwhile([save] { save->click(); });
        } else if (action == "assign contract") {
            // The dialog takes the transaction when it opens: the second client acts after that.
            ModalVisit(AssignContToTransForm, [assign] { assign->click(); }, [&] {
                AssignContToTransForm->ListView1->topLevelItem(0)->setSelected(true);
                meanwhile([] { AssignContToTransForm->BitBtn2->click(); });
            });
        } else {
            qFatal("no such action: %s", qPrintable(action));
        }
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        world->database.Exec("DELETE FROM tax");
        world->database.Exec("DELETE FROM contracts");
        finalized = scene->Finalized("Keys");
        prompt = std::make_unique<ScriptedPrompt>();
        world->LogInAs(scene->ana);
    }

    void cleanup()
    {
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void aRowOfATransactionThatChangedIsNotWritten_data()
    {
        QTest::addColumn<bool>("dialog");           // the finalized transaction's dialog, else the page
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("held");          // none: the second client acts before the click
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("rows");          // what the database holds of the write afterwards
        QTest::addColumn<QString>("expected");

        const QString vat = "SELECT COUNT(*) FROM trans_tax WHERE name='VAT' AND transaction_id IN (%1, 0)";
        const QString lease = "SELECT COUNT(*) FROM trans_contracts WHERE name='Lease' AND transaction_id IN (%1, 0)";
        QTest::newRow("tax, the transaction deleted")
            << false << "add tax" << QString() << QStringList{deleted} << gone << vat << "0";
        QTest::newRow("tax, its name assigned after the check")
            << false << "add tax" << "tax READ"
            << QStringList{"INSERT INTO trans_tax (transaction_id, type, value, name) VALUES (%1, 0, 5, 'VAT')"}
            << "This tax is already assigned." << vat << "1";
        QTest::newRow("tax, the pair partly finalized after the check")
            << false << "add tax" << "products READ" << QStringList{marked} << partlyFinalized << vat << "0";
        QTest::newRow("tax removed, the pair partly finalized after the check")
            << false << "remove tax" << "products READ" << QStringList{marked} << partlyFinalized << taxes << "Fee";
        QTest::newRow("contract, the transaction deleted")
            << false << "assign contract" << QString() << QStringList{deleted} << gone << lease << "0";
        QTest::newRow("contract, its name assigned after the check")
            << false << "assign contract" << "contracts READ"
            << QStringList{"INSERT INTO trans_contracts (transaction_id, name, contract) VALUES (%1, 'Lease', 'other')"}
            << "Contract \"Lease\" is already assigned to this transaction: it may have been assigned by another user "
               "meanwhile."
            << lease << "1";
        QTest::newRow("contract, the pair's copies begun after the check")
            << false << "assign contract" << "contracts READ" << QStringList{copied} << partlyFinalized << lease << "0";
        QTest::newRow("contract removed, handed over after the check")
            << false << "remove contract" << "products READ" << QStringList{handedOver} << notYours << contracts
            << "deal.txt";
        QTest::newRow("details, the pair partly finalized after the check")
            << false << "save details" << "products READ" << QStringList{marked} << partlyFinalized << details
            << "none";
        QTest::newRow("finalized: tax, the transaction deleted after the check")
            << true << "add tax" << "products READ" << QStringList{deleted} << gone << vat << "0";
        QTest::newRow("finalized: tax removed, handed over after the check")
            << true << "remove tax" << "products READ" << QStringList{handedOver} << notYours << taxes << "Fee";
        QTest::newRow("finalized: contract, handed over after the check")
            << true << "assign contract" << "contracts READ" << QStringList{handedOver} << notYours << lease << "0";
        QTest::newRow("finalized: contract removed, the transaction deleted after the check")
            << true << "remove contract" << "products READ" << QStringList{deleted} << gone << contracts
            << "deal.txt";
        QTest::newRow("finalized: details, handed over after the check")
            << true << "save details" << "products READ" << QStringList{handedOver} << notYours << details << "Keys";
    }

    void aRowOfATransactionThatChangedIsNotWritten()
    {
        QFETCH(bool, dialog);
        QFETCH(QString, action);
        QFETCH(QString, held);
        QFETCH(QStringList, statements);
        QFETCH(QString, message);
        QFETCH(QString, rows);
        QFETCH(QString, expected);
        const Seed seed(world->database);
        seed.Tax("VAT", 1, "19");
        seed.Contract("Lease", "lease");
        const int id = dialog ? finalized : scene->pairId;
        scene->TaxAndContract(id);
        prompt->Answer(Prompt::Answer::Yes);
        const auto act = [&] {
            Act(action, dialog,
                [&](const std::function<void()> &click) { scene->Meanwhile(id, held, statements, click); });
        };
        if (dialog) {
            ModalVisit(TransactionDetailsForm,
                       [this] { TransactionDetailsForm->QZShowModal(finalized, TransactionsScene::finalizedMain,
                                                                   TransactionsScene::finalizedSecond); }, act);
        } else {
            mainFormTransactions->FillCombobox2();
            MainForm->TreeView2->setCurrentItem(TransactionsScene::Node("Shop"));
            QCOMPARE(mainFormTransactions->transactionId, scene->pairId);
            act();
        }
        const QStringList told = prompt->Told();
        QCOMPARE(told.isEmpty() ? QString() : told.last(), message);
        QCOMPARE(told.count(message), 1);
        QCOMPARE(Rows(rows, id), expected);
        // A transaction gone leaves the page, which the tab reads again.
        if (!dialog && message == gone) {
            QCOMPARE(mainFormTransactions->transactionId, 0);
            QCOMPARE(MainForm->ListView4->topLevelItemCount() + MainForm->ListView5->topLevelItemCount(), 0);
            return;
        }
        if (!dialog && action.endsWith("tax"))
            QCOMPARE(MainForm->ListView5->topLevelItemCount(), Rows("SELECT COUNT(*) FROM trans_tax WHERE "
                                                                    "transaction_id=%1", id).toInt());
        if (!dialog && action.endsWith("contract"))
            QCOMPARE(MainForm->ListView4->topLevelItemCount(), Rows("SELECT COUNT(*) FROM trans_contracts WHERE "
                                                                    "transaction_id=%1", id).toInt());
    }
};

QTEST_MAIN(ChangedTransactionTest)
#include "ChangedTransactionTest.moc"
