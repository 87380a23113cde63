/*
 * Tests the main window's finalized page, ListView9, which lists the logged-in agent's own active
 * finalized transactions. The page is filled at login and on Refresh, sorted, and loses the rows
 * deactivated by its button or popup entry. A failed write is reported while the other rows are
 * still deactivated, and a renamed product shows at once. A FinalizedFixture seeds the rows and
 * records prompts, and each test logs in after or before seeding to control when the page is
 * filled.
 */
#include "catalogue/TransRenameProdUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ListReading.h"
#include "tests/support/ModalVisit.h"
#include "tests/transactions/FinalizedScene.h"
#include "transactions/DeactivatedFinalizedTransactionsUnit.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace
{
QStringList Page()
{
    return ListReading::Rows(MainForm->ListView9);
}

// The page's rows at those positions (from 0) selected, the others not.
void Select(const QList<int> &positions)
{
    // Positions count from 0 in the page's current order, so they shift as rows leave.
    QZListView *list = MainForm->ListView9;
    list->clearSelection();
    for (int position : positions)
        list->topLevelItem(position)->setSelected(true);
}
}

// The "Finalized Transactions" page of the Transactions tab: the logged-in agent's own
// active finalized transactions, their deactivation and the page's refills.
class FinalizedPageTest : public QObject
{
    Q_OBJECT

    FinalizedFixture fixture;
    std::unique_ptr<FinalizedScene> &scene = fixture.scene;
    std::unique_ptr<ScriptedPrompt> &prompt = fixture.prompt;

    // Ana's six active ones, listed by type, main product, second product and finalize date
    // whatever the order they were stored in; beside them rows the page never lists.
    QList<int> SeedAna()
    {
        // ids keep insertion order, not listed order: ids[0] is Alpha, ids[1] Zed, ids[2] and
        // ids[5] the two Acre/Barn, ids[3] Acre/Aisle and ids[4] Odd.
        QList<int> ids;
        ids << scene->Add(FinalizedScene::ana, "Ana", "Alpha", "Beta", 2, true, "2026-03-01 23:59:59");
        // Ana opened this one on Other's public product: listed, the page goes by who opened.
        ids << scene->Add(FinalizedScene::ana, "Ana", "Zed", "Yard");
        ids << scene->Add(FinalizedScene::ana, "Ana", "Acre", "Barn", 0, true, "2026-04-02 00:00:00");
        ids << scene->Add(FinalizedScene::ana, "Ana", "Acre", "Aisle");
        ids << scene->Add(FinalizedScene::ana, "Ana", "Odd", "Even", 7);
        ids << scene->Add(FinalizedScene::ana, "Ana", "Acre", "Barn", 0, true, "2026-01-15 08:00:00");
        // An inactive row, a sub agent's, another agent's and an opened one; none appear on ana's
        // page.
        scene->Add(FinalizedScene::ana, "Ana", "Dormant", "Gone", 0, false);
        scene->Add(FinalizedScene::sub, "Sub", "Below", "Her");
        // Other opened it with Ana's products: it goes by who opened it.
        scene->Add(FinalizedScene::other, "Other", "Her Public", "His Buyer");
        scene->AddOpened(FinalizedScene::ana, "Ana", "Open");
        return ids;
    }

    static const QStringList &Listed()
    {
        // Sorted by type, main product, second product and finalize date: the three Acre rows
        // lead, the two Acre/Barn earliest first, then Zed; Alpha (type 2) and Odd (type 7)
        // follow.
        static const QStringList rows{"1|Acre|Aisle|Sell|Ana|2026-02-10",
                                      "2|Acre|Barn|Sell|Ana|2026-01-15",
                                      "3|Acre|Barn|Sell|Ana|2026-04-02",
                                      "4|Zed|Yard|Sell|Ana|2026-02-10",
                                      "5|Alpha|Beta|Offer for Rent|Ana|2026-03-01",
                                      "6|Odd|Even||Ana|2026-02-10"};
        return rows;
    }

private Q_SLOTS:
    void initTestCase() { fixture.Begin(); }
    void init() { fixture.Start(); }
    void cleanup() { fixture.Stop(); }
    void cleanupTestCase() { fixture.End(); }

    void theLoginListsTheAgentsOwnActiveFinalizedTransactions()
    {
        const QList<int> ids = SeedAna();
        fixture.world->LogInAs(FinalizedScene::ana);
        QCOMPARE(Page(), Listed());

        // Position 4 is Alpha, ids.first(); its info carries the product ids the scene stored for
        // it, type 2, executed and active.
        const QZItemInfo info = QZListView::Info(MainForm->ListView9->topLevelItem(4));
        const QPair<int, int> products = scene->products.value(ids.first());
        QCOMPARE((QList<int>{info.valid, info.id, info.mainId, info.secondId, info.mainCatId, info.secondCatId,
                             info.agentId, info.type, info.executed, info.active}),
                 (QList<int>{1, ids.first(), products.first, products.second, 70, 71, FinalizedScene::ana, 2, 1, 1}));
        QCOMPARE(info.tableName, QString("transactions"));
    }

    void anAgentWithoutFinalizedTransactionsSeesNone()
    {
        SeedAna();
        fixture.world->LogInAs(FinalizedScene::outsider);
        QCOMPARE(Page(), QStringList{});
    }

    void refreshListsWhatWasFinalizedMeanwhile()
    {
        // Logging in before seeding leaves the page empty, and the refresh entry then lists the
        // rows stored since.
        fixture.world->LogInAs(FinalizedScene::ana);
        QCOMPARE(Page(), QStringList{});
        SeedAna();
        MainForm->PMLV9Refresh->trigger();
        QCOMPARE(Page(), Listed());
    }

    void deactivateWithoutSelectionDoesNothing()
    {
        SeedAna();
        fixture.world->LogInAs(FinalizedScene::ana);
        // With nothing selected, neither the button nor the popup entry changes or asks anything.
        MainForm->BitBtn52->click();
        MainForm->PMLV9Deactivate->trigger();
        QCOMPARE(Page(), Listed());
        QCOMPARE(prompt->Texts(), QStringList{});
    }

    void deactivatedRowsLeaveThePageForTheDeactivatedDialog()
    {
        const QList<int> ids = SeedAna();
        fixture.world->LogInAs(FinalizedScene::ana);
        // Positions 0, 2 and 4 are Acre/Aisle, the later Acre/Barn and Alpha, i.e. ids[3], ids[2]
        // and ids[0], which the checks below find inactive and the dialog then lists.
        Select({0, 2, 4});
        MainForm->BitBtn52->click();
        QCOMPARE(Page(), (QStringList{"1|Acre|Barn|Sell|Ana|2026-01-15", "2|Zed|Yard|Sell|Ana|2026-02-10",
                                      "3|Odd|Even||Ana|2026-02-10"}));
        QCOMPARE(prompt->Texts(), QStringList{});
        QCOMPARE(scene->Active(ids.at(0)), 0);
        QCOMPARE(scene->Active(ids.at(2)), 0);
        QCOMPARE(scene->Active(ids.at(3)), 0);

        ModalVisit(DeactivatedTransactionsForm, [] { MainForm->MMDeactivatedTransactions->trigger(); }, [] {
            QCOMPARE(ListReading::Rows(DeactivatedTransactionsForm->ListView1),
                     (QStringList{"1|Acre|Aisle|Sell|Ana|2026-02-10", "2|Acre|Barn|Sell|Ana|2026-04-02",
                                  "3|Dormant|Gone|Sell|Ana|2026-02-10", "4|Alpha|Beta|Offer for Rent|Ana|2026-03-01"}));
        });

        // The popup's entry does the same.
        Select({1});
        // On the three-row page position 1 is Zed, which leaves the page.
        MainForm->PMLV9Deactivate->trigger();
        QCOMPARE(Page(), (QStringList{"1|Acre|Barn|Sell|Ana|2026-01-15", "2|Odd|Even||Ana|2026-02-10"}));
    }

    void aFailedDeactivationIsToldAndTheOthersAreDeactivated()
    {
        const QList<int> ids = SeedAna();
        fixture.world->LogInAs(FinalizedScene::ana);
        // Positions 0 and 3 are Acre/Aisle (ids[3]) and Zed (ids[1]); the braces limit the failing
        // update to the click.
        Select({0, 3});
        {
            const FailingWrites failing(scene->database, "transactions", "UPDATE",
                                        QString("OLD.id=%1").arg(ids.at(3)));
            MainForm->BitBtn52->click();
        }
        // The failure is told once; ids[3] stays active and on the page, while Zed is deactivated,
        // leaving five rows.
        QCOMPARE(prompt->Texts(), QStringList{FailingWrites::told});
        QCOMPARE(scene->Active(ids.at(3)), 1);
        QCOMPARE(scene->Active(ids.at(1)), 0);
        QCOMPARE(Page().size(), 5);
        QCOMPARE(Page().first(), QString("1|Acre|Aisle|Sell|Ana|2026-02-10"));
        QVERIFY(!Page().join(",").contains("Zed"));
    }

    void aRenamedProductOfAFinalizedTransactionIsShownAtOnce()
    {
        const QList<int> ids = SeedAna();
        fixture.world->LogInAs(FinalizedScene::ana);
        // Renaming the main product of Acre/Aisle to Zone sorts it after Zed and before Alpha, so
        // it shows at position 3 as row 4.
        const int mainId = scene->products.value(ids.at(3)).first;
        ModalVisit(TransRenameProdForm, [mainId] { TransRenameProdForm->QZShowModal(mainId, true, 1); }, [] {
            TransRenameProdForm->Edit1->setText("Zone");
            TransRenameProdForm->BitBtn1->click();
        });
        QCOMPARE(Page().at(3), QString("4|Zone|Aisle|Sell|Ana|2026-02-10"));
    }
};

QTEST_MAIN(FinalizedPageTest)
#include "FinalizedPageTest.moc"
