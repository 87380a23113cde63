/*
 * Checks that a transaction pair whose finalization stopped part-way is kept out of the main page
 * list, the deactivated list and the executed list. Such a pair still has a product in the
 * products table. The fixture's scene seeds the transactions, LeaveLive writes the leftover
 * product rows, and the three list helpers open each view the way the user does and read its
 * main-product column. Delete, activate and deactivate must refuse the pair with a prompt.
 * FinalizeAgain then completes each pair, after which the lists show it and deleting it from the
 * deactivated form goes through the usual confirmation.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "tests/support/ModalVisit.h"
#include "tests/transactions/FinalizedScene.h"
#include "transactions/DeactivatedFinalizedTransactionsUnit.h"
#include "transactions/FinalizedTransactionsUnit.h"
#include "transactions/QZFinalization.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
// Refusal text for delete; the activate and deactivate refusals are expected as this text with
// "deleted" replaced, so all three share one wording.
const QString notDeleted = "This transaction has been partly finalized and cannot be deleted any more.\n\n"
                           "Please \"Finalize\" it again to complete its finalization.";
const QString question = "Deleted data cannot be retreived.\n\nDo you want to delete selected transactions?";

// The main products of a list's rows.
QStringList MainProducts(const QTreeWidget *list)
{
    QStringList names;
    // Column 1 holds the main product's name; only top-level rows are read.
    for (int index = 0; index < list->topLevelItemCount(); ++index)
        names << list->topLevelItem(index)->text(1);
    return names;
}

QStringList Deactivated()
{
    QStringList names;
    // Opens the form through its main menu action and copies the names out by reference while the
    // form is shown.
    ModalVisit(DeactivatedTransactionsForm, [] { MainForm->MMDeactivatedTransactions->trigger(); },
               [&names] { names = MainProducts(DeactivatedTransactionsForm->ListView1); });
    return names;
}

QStringList SubAgents()
{
    QStringList names;
    ModalVisit(ExecutedTransactionsForm, [] { MainForm->MMExecutedTransactions->trigger(); },
               [&names] { names = MainProducts(ExecutedTransactionsForm->ListView1); });
    return names;
}

QStringList Page()
{
    // Refills ListView9 first so the names reflect the database as it is now rather than the last
    // fill.
    mainFormTransactions->FillListView9();
    return MainProducts(MainForm->ListView9);
}
}

// A pair whose Finalize stopped after its row was marked executed, with a product of it still
// live: it is no finalized transaction yet, so no list, count or report shows it as one and it
// cannot be deleted, deactivated or activated; "Finalize" again completes it, and then it is
// listed and may be deleted like any other. Ana's Stopped (active) and Halted (inactive) are
// such pairs beside her Whole and Done, finalized whole.
class PartlyFinalizedTest : public QObject
{
    Q_OBJECT

    FinalizedFixture fixture;
    // References to the fixture's own pointers, so each test sees the scene and prompt the fixture
    // holds at that moment.
    std::unique_ptr<FinalizedScene> &scene = fixture.scene;
    std::unique_ptr<ScriptedPrompt> &prompt = fixture.prompt;

    // The products of the transaction that are left live, still claimed for its pair.
    void LeaveLive(int id, bool both) const
    {
        const QPair<int, int> pair = scene->products.value(id);
        const QString sql = "INSERT INTO products (id, agent_id, category_id, type, public, transaction_type, "
                            "transaction_executed, trs_associated_id, product_name, path_agent, path_category) "
                            "VALUES (%1, %2, 0, %3, 0, %4, 1, %5, '%6', '/1/%2/', '/')";
        // The main product is written back with type 0, transaction_type 1, executed flag 1 and
        // trs_associated_id pointing at its partner; for a pair (41, 42) this writes row 41 named
        // "Live 41" linked to 42.
        scene->database.Exec(sql.arg(pair.first).arg(FinalizedScene::ana).arg(0).arg(1).arg(pair.second).arg(
            QString("Live %1").arg(pair.first)));
        // With both set, the second product is written too, with type 1 and transaction_type 2 and
        // linked back to the main one, so the pair has two live rows instead of one.
        if (both)
            scene->database.Exec(sql.arg(pair.second).arg(FinalizedScene::ana).arg(1).arg(2).arg(pair.first).arg(
                QString("Live %1").arg(pair.second)));
    }

    int LiveProducts(int id) const
    {
        const QPair<int, int> pair = scene->products.value(id);
        // Counts how many of the pair's two product ids still have a row in products: 0, 1 or 2.
        return scene->database
            .Scalar(QString("SELECT COUNT(*) FROM products WHERE id IN (%1, %2)").arg(pair.first).arg(pair.second))
            .toInt();
    }

    void FinalizeAgain(int id) const
    {
        const QPair<int, int> pair = scene->products.value(id);
        QCOMPARE(QZFinalization(id, pair.first, pair.second).Run(), QZPairState::PartlyFinalized);
        QCOMPARE(LiveProducts(id), 0);
    }

private Q_SLOTS:
    void initTestCase() { fixture.Begin(); }
    void init() { fixture.Start(); }
    void cleanup() { fixture.Stop(); }
    void cleanupTestCase() { fixture.End(); }

    void aPairStoppedAfterItsMarkIsNeitherListedNorDeleted_data()
    {
        QTest::addColumn<bool>("both");
        QTest::newRow("both products left") << true;
        QTest::newRow("the main product left") << false;
    }

    void aPairStoppedAfterItsMarkIsNeitherListedNorDeleted()
    {
        QFETCH(bool, both);
        // Whole and Stopped are active; Done and Halted are added inactive through the trailing
        // arguments, so each list has one whole pair to compare against.
        scene->Add(FinalizedScene::ana, "Ana", "Whole", "X");
        scene->Add(FinalizedScene::ana, "Ana", "Done", "X", 0, false);
        const int stopped = scene->Add(FinalizedScene::ana, "Ana", "Stopped", "X");
        const int halted = scene->Add(FinalizedScene::ana, "Ana", "Halted", "X", 0, false);
        LeaveLive(stopped, both);
        LeaveLive(halted, both);
        fixture.world->LogInAs(FinalizedScene::ana);

        QCOMPARE(Page(), QStringList{"Whole"});
        QCOMPARE(Deactivated(), QStringList{"Done"});
        QCOMPARE(SubAgents(), (QStringList{"Done", "Whole"}));

        // Reached by its id alone, as a list filled before the fix would hold it: refused.
        mainFormTransactions->DeleteTransaction(halted);
        // Each refusal adds one prompt text, in call order: delete, activate, deactivate.
        mainFormTransactions->ActivateTransaction(halted);
        mainFormTransactions->DeactivateTransaction(stopped);
        QCOMPARE(prompt->Texts(),
                 (QStringList{notDeleted, QString(notDeleted).replace("deleted", "activated"),
                              QString(notDeleted).replace("deleted", "deactivated")}));
        // Nothing changed for Halted: its kept value, its inactive flag and its live products are
        // as seeded.
        QCOMPARE(scene->Kept(halted), 9);
        QCOMPARE(scene->Active(halted), 0);
        QCOMPARE(scene->Active(stopped), 1);
        QCOMPARE(LiveProducts(halted), both ? 2 : 1);

        FinalizeAgain(stopped);
        FinalizeAgain(halted);
        QCOMPARE(Page(), (QStringList{"Stopped", "Whole"}));
        QCOMPARE(SubAgents(), (QStringList{"Done", "Halted", "Stopped", "Whole"}));
        // Queued before the click so the confirmation raised by BitBtn3 receives Yes.
        prompt->Answer(Prompt::Answer::Yes);
        ModalVisit(DeactivatedTransactionsForm, [] { MainForm->MMDeactivatedTransactions->trigger(); }, [] {
            QZListView *list = DeactivatedTransactionsForm->ListView1;
            QCOMPARE(MainProducts(list), (QStringList{"Done", "Halted"}));
            // Row 1 is Halted, since the list reads Done, Halted.
            list->topLevelItem(1)->setSelected(true);
            DeactivatedTransactionsForm->BitBtn3->click();
            QCOMPARE(MainProducts(list), QStringList{"Done"});
        });
        // The first three texts are the earlier refusals; only the confirmation follows them, so a
        // completed pair is deleted without a refusal.
        QCOMPARE(prompt->Texts().mid(3), QStringList{question});
        QCOMPARE(scene->Kept(halted), 0);
    }
};

QTEST_MAIN(PartlyFinalizedTest)
#include "PartlyFinalizedTest.moc"
