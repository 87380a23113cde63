/*
 * Drives the two finalized-transaction dialogs opened from the main window's menu, the deactivated
 * one and the sub agents one, through a shared FinalizedFixture. The fixture's scene seeds
 * transactions, and its scripted prompt records every message and supplies the answers. Each test
 * seeds rows, opens a dialog with ModalVisit, and acts inside the callback while the dialog is
 * shown. It then checks the dialog's list, the main window's finalized page, and the active flags
 * and kept counts in storage. init and cleanup restart the fixture around every test, so each test
 * seeds and logs in for itself.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "tests/support/ListReading.h"
#include "tests/support/ModalVisit.h"
#include "tests/transactions/FinalizedScene.h"
#include "transactions/DeactivatedFinalizedTransactionsUnit.h"
#include "transactions/FinalizedTransactionsUnit.h"
#include "transactions/QZFinalizedRows.h"
#include "transactions/QZFinalizedTransactionsForm.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace
{
// Expected prompt texts, compared verbatim against what the scripted prompt recorded;
// deactivateFirst also ends the refusal shown for a row reactivated meanwhile.
const QString selectFirst = "Please select at least one row from list.";
const QString deactivateFirst = "In order to delete a transaction you have to deactivate it first.\n\n"
                                "Please deactivate the transaction.";
const QString question = "Deleted data cannot be retreived.\n\nDo you want to delete selected transactions?";

// Rows of the main window's finalized page, each flattened by ListReading into one "|"-joined
// string, as the expected values show.
QStringList Page()
{
    return ListReading::Rows(MainForm->ListView9);
}

// Reads the header item's text per column, giving the captions in display order.
QStringList Captions(const QTreeWidget *list)
{
    QStringList captions;
    for (int column = 0; column < list->columnCount(); ++column)
        captions << list->headerItem()->text(column);
    return captions;
}

// The given column of every row.
QStringList Column(const QTreeWidget *list, int column)
{
    QStringList texts;
    for (int index = 0; index < list->topLevelItemCount(); ++index)
        texts << list->topLevelItem(index)->text(column);
    return texts;
}

// The rows whose main product is one of names selected, the others not.
void Select(QZListView *list, const QStringList &names)
{
    // Clearing first leaves any row not named unselected, even if an earlier step selected it;
    // matching is on column 1, so two rows with the same main product would both be selected.
    list->clearSelection();
    for (int index = 0; index < list->topLevelItemCount(); ++index)
        list->topLevelItem(index)->setSelected(names.contains(list->topLevelItem(index)->text(1)));
}

// Opens the deactivated dialog by triggering its main menu action and runs inside while that
// dialog is up.
void VisitDeactivated(const std::function<void()> &inside)
{
    ModalVisit(DeactivatedTransactionsForm, [] { MainForm->MMDeactivatedTransactions->trigger(); }, inside);
}

// Same for the sub agents dialog, which is the ExecutedTransactionsForm object.
void VisitSubAgents(const std::function<void()> &inside)
{
    ModalVisit(ExecutedTransactionsForm, [] { MainForm->MMExecutedTransactions->trigger(); }, inside);
}

// Main product names of the dialog's rows, in listed order, used where the other columns do not
// matter.
QStringList Deactivated()
{
    return Column(DeactivatedTransactionsForm->ListView1, 1);
}

QStringList SubAgents()
{
    return Column(ExecutedTransactionsForm->ListView1, 1);
}
}

// The two dialogs of the "Transactions" menu over finalized transactions: the agent's own
// deactivated ones, and those of his sub agents, each reactivated, deactivated or deleted.
class FinalizedDialogsTest : public QObject
{
    Q_OBJECT

    FinalizedFixture fixture;
    // References into the fixture, so whatever the fixture holds in these pointers at the time of
    // a test is what the test reaches.
    std::unique_ptr<FinalizedScene> &scene = fixture.scene;
    std::unique_ptr<ScriptedPrompt> &prompt = fixture.prompt;

    // Ana's deactivated Cabin, Dormant (both Sell), Attic (Offer for Rent) and Weird (a type
    // without a word), beside rows the dialog never lists; Ana logged in.
    QMap<QString, int> SeedDeactivated()
    {
        // Add's arguments read as agent id, agent name, main product, second product, type, active
        // flag and finalize date; the expected rows show type 0 as Sell, 2 as Offer for Rent and 9
        // with no word.
        QMap<QString, int> ids;
        ids["Dormant"] = scene->Add(FinalizedScene::ana, "Ana", "Dormant", "Gone", 0, false, "2026-05-06 07:08:09");
        ids["Weird"] = scene->Add(FinalizedScene::ana, "Ana", "Weird", "Kind", 9, false);
        ids["Attic"] = scene->Add(FinalizedScene::ana, "Ana", "Attic", "Tenant", 2, false);
        ids["Cabin"] = scene->Add(FinalizedScene::ana, "Ana", "Cabin", "Client", 0, false);
        // Live keeps the default active flag, so it is on the page and not in the dialog; the sub
        // agent's, the other agent's and the AddOpened row are never listed by the deactivated
        // dialog.
        ids["Live"] = scene->Add(FinalizedScene::ana, "Ana", "Live", "Deal");
        scene->Add(FinalizedScene::sub, "Sub", "Sub Old", "Deal", 0, false);
        scene->Add(FinalizedScene::other, "Other", "Other Old", "Deal", 0, false);
        scene->AddOpened(FinalizedScene::ana, "Ana", "Opened", false);
        // Logging in after seeding lets the login fill the page from the rows above.
        fixture.world->LogInAs(FinalizedScene::ana);
        return ids;
    }

    // Through the hierarchy below the Administrator and beyond it; the Administrator logged in.
    QMap<QString, int> SeedSubAgents()
    {
        QMap<QString, int> ids;
        ids["Admin Deal"] = scene->Add(FinalizedScene::administrator, "Administrator", "Admin Deal", "X", 0, true,
                                       "2026-06-07 10:00:00");
        ids["Admin Old"] = scene->Add(FinalizedScene::administrator, "Administrator", "Admin Old", "X", 2, false);
        ids["Ana Deal"] = scene->Add(FinalizedScene::ana, "Ana", "Ana Deal", "X", 2);
        ids["Ana Old"] = scene->Add(FinalizedScene::ana, "Ana", "Ana Old", "X", 0, false);
        ids["Sub Deal"] = scene->Add(FinalizedScene::sub, "Sub", "Sub Deal", "X");
        ids["Other Old"] = scene->Add(FinalizedScene::other, "Other", "Other Old", "X", 0, false);
        ids["Outside"] = scene->Add(FinalizedScene::outsider, "Outsider", "Outside", "X");
        // Agents 900 and 950 have no named constant and are shown with agent status Deleted in the
        // sub agents dialog.
        ids["Ghost Late"] = scene->Add(950, "Ghost", "Ghost Late", "X", 5, false);
        ids["Ghost Early"] = scene->Add(900, "Phantom", "Ghost Early", "X");
        scene->AddOpened(FinalizedScene::administrator, "Administrator", "Opened");
        fixture.world->LogInAs(FinalizedScene::administrator);
        return ids;
    }

    // Every active flag of the transactions, and how many rows each one keeps.
    QString State(const QMap<QString, int> &ids) const
    {
        // Walks the map in key order, so names come alphabetically, each with its active flag then
        // its kept count; an untouched row keeps 9 and a deleted one 0, as in "Attic 0 0, Cabin 0
        // 0, Dormant 0 9".
        QStringList state;
        for (auto id = ids.begin(); id != ids.end(); ++id)
            state << QString("%1 %2 %3").arg(id.key()).arg(scene->Active(id.value())).arg(scene->Kept(id.value()));
        return state.join(", ");
    }

private Q_SLOTS:
    void initTestCase() { fixture.Begin(); }
    void init() { fixture.Start(); }
    void cleanup() { fixture.Stop(); }
    void cleanupTestCase() { fixture.End(); }

    void bothAreMadeAtTheirPlacesInTheStartupOrder()
    {
        // Both forms must be registered at the startup positions listed, and exist hidden until
        // their menu entry opens them.
        QCOMPARE(ProgramWorld::RegisteredAmong({32, 34}), (QList<int>{32, 34}));
        QVERIFY(DeactivatedTransactionsForm && !DeactivatedTransactionsForm->isVisible());
        QVERIFY(ExecutedTransactionsForm && !ExecutedTransactionsForm->isVisible());

        const auto commands = [](const QZFinalizedTransactionsForm *form) {
            QStringList texts;
            // A missing button reads as "-": the deactivated dialog has no BitBtn4, so its fourth
            // entry is "-" and it offers no Deactivate command.
            for (const QPushButton *button : {form->BitBtn1, form->BitBtn2, form->BitBtn3, form->BitBtn4})
                texts << (button ? button->objectName() + "=" + button->text() : QString("-"));
            for (const QAction *entry : form->PopupMenu1->actions())
                texts << entry->objectName() + "=" + entry->text();
            return texts;
        };
        QCOMPARE(commands(DeactivatedTransactionsForm),
                 (QStringList{"BitBtn1=Close", "BitBtn2=Activate", "BitBtn3=Delete", "-", "PM1Refresh=Refresh",
                              "PM1Activate=Activate", "PM1Separator1=_______", "PM1Delete=Delete"}));
        QCOMPARE(commands(ExecutedTransactionsForm),
                 (QStringList{"BitBtn1=Close", "BitBtn2=Activate", "BitBtn3=Deactivate", "BitBtn4=Delete",
                              "PM1Refresh=Refresh", "PM1Activate=Activate", "PM1Deactivate=Deactivate",
                              "PM1Separator1=_______", "PM1Delete=Delete"}));
        // The separator entry is disabled, so it cannot be triggered as a command.
        QVERIFY(!DeactivatedTransactionsForm->PM1Separator1->isEnabled());
    }

    void theDeactivatedDialogListsTheAgentsOwnDeactivatedOnes()
    {
        const QMap<QString, int> ids = SeedDeactivated();
        VisitDeactivated([&ids] {
            QZListView *list = DeactivatedTransactionsForm->ListView1;
            QCOMPARE(DeactivatedTransactionsForm->windowTitle(), QString("Deactivated Finalized Transactions"));
            QCOMPARE(Captions(list), (QStringList{"Id", "Main Product", "Second Product", "Transaction", "Agent",
                                                  "Finalize Date (yyyy-mm-dd)"}));
            QCOMPARE(ListReading::Rows(list),
                     (QStringList{"1|Cabin|Client|Sell|Ana|2026-02-10", "2|Dormant|Gone|Sell|Ana|2026-05-06",
                                  "3|Attic|Tenant|Offer for Rent|Ana|2026-02-10", "4|Weird|Kind||Ana|2026-02-10"}));
            // Row 2 is Attic; its info carries Attic's id, ana as agent, type 2, executed 1 and
            // active 0.
            const QZItemInfo info = QZListView::Info(list->topLevelItem(2));
            QCOMPARE((QList<int>{info.valid, info.id, info.agentId, info.type, info.executed, info.active}),
                     (QList<int>{1, ids["Attic"], FinalizedScene::ana, 2, 1, 0}));
            QCOMPARE(info.tableName, QString("transactions"));
        });
    }

    void activatedRowsReturnToThePageAtOnce()
    {
        const QMap<QString, int> ids = SeedDeactivated();
        QCOMPARE(Page(), QStringList{"1|Live|Deal|Sell|Ana|2026-02-10"});
        VisitDeactivated([] {
            // Activate with nothing selected changes nothing and, unlike Delete, asks nothing: the
            // prompt log is still empty at the end.
            DeactivatedTransactionsForm->BitBtn2->click();
            QCOMPARE(Deactivated().size(), 4);
            Select(DeactivatedTransactionsForm->ListView1, {"Cabin", "Weird"});
            // Activating Cabin and Weird moves them from the dialog to the page at once, sorted
            // around Live: Cabin (Sell) before it, Weird (no type word) after.
            DeactivatedTransactionsForm->BitBtn2->click();
            QCOMPARE(Deactivated(), (QStringList{"Dormant", "Attic"}));
            QCOMPARE(Page(), (QStringList{"1|Cabin|Client|Sell|Ana|2026-02-10", "2|Live|Deal|Sell|Ana|2026-02-10",
                                          "3|Weird|Kind||Ana|2026-02-10"}));
            Select(DeactivatedTransactionsForm->ListView1, {"Attic"});
            // The popup entry activates the same way as the button.
            DeactivatedTransactionsForm->PM1Activate->trigger();
            QCOMPARE(Deactivated(), QStringList{"Dormant"});
        });
        QCOMPARE(scene->Active(ids["Attic"]), 1);
        QCOMPARE(prompt->Texts(), QStringList{});
    }

    void deleteAsksAndYesRemovesTheArchiveToo()
    {
        const QMap<QString, int> ids = SeedDeactivated();
        // Snapshot taken before any action, so the later compare proves the first visit wrote
        // nothing.
        const QString before = State(ids);
        VisitDeactivated([] {
            // The first click, with nothing selected, only yields selectFirst; the second asks the
            // question, and with no Yes set the delete does not happen, so all four rows remain.
            DeactivatedTransactionsForm->BitBtn3->click();
            Select(DeactivatedTransactionsForm->ListView1, {"Cabin", "Attic"});
            DeactivatedTransactionsForm->BitBtn3->click();
            QCOMPARE(Deactivated().size(), 4);
        });
        QCOMPARE(prompt->Texts(), (QStringList{selectFirst, question}));
        QCOMPARE(prompt->requests.last().caption, QString("Confirmation!"));
        QCOMPARE(State(ids), before);

        // From here the prompt answers Yes; Cabin and Attic then leave both the list and storage,
        // their kept count falling from 9 to 0.
        prompt->Answer(Prompt::Answer::Yes);
        VisitDeactivated([] {
            Select(DeactivatedTransactionsForm->ListView1, {"Cabin", "Attic"});
            DeactivatedTransactionsForm->PM1Delete->trigger();
            QCOMPARE(Deactivated(), (QStringList{"Dormant", "Weird"}));
        });
        QCOMPARE(State(ids), QString("Attic 0 0, Cabin 0 0, Dormant 0 9, Live 1 9, Weird 0 9"));
    }

    void aRowReactivatedMeanwhileIsRefusedAndTheOthersGo()
    {
        const QMap<QString, int> ids = SeedDeactivated();
        // Yes is set before the visit because the confirmation is asked inside the click.
        prompt->Answer(Prompt::Answer::Yes);
        VisitDeactivated([this, &ids] {
            Select(DeactivatedTransactionsForm->ListView1, {"Cabin", "Dormant", "Attic"});
            // A second client activates it after the listing.
            scene->SetActive(ids["Dormant"], true);
            // The question comes first and Dormant's refusal after it, while the other two
            // selected rows are still deleted; Dormant keeps active 1 and kept 9.
            DeactivatedTransactionsForm->BitBtn3->click();
            QCOMPARE(Deactivated(), QStringList{"Weird"});
        });
        QCOMPARE(prompt->Texts(),
                 (QStringList{question, "This transaction is active again: it may have been activated by another "
                                        "user.\n\n" + deactivateFirst}));
        QCOMPARE(State(ids), QString("Attic 0 0, Cabin 0 0, Dormant 1 9, Live 1 9, Weird 0 9"));
    }

    void escapeClosesAndEmptiesAndReopeningListsAfresh()
    {
        const QMap<QString, int> ids = SeedDeactivated();
        VisitDeactivated([] {
            // Escape on the list closes the dialog.
            QTest::keyClick(DeactivatedTransactionsForm->ListView1, Qt::Key_Escape);
            QVERIFY(!DeactivatedTransactionsForm->isVisible());
        });
        // Closing clears the list; reopening after Cabin became active lists only the three still
        // inactive, so the list is read afresh.
        QCOMPARE(DeactivatedTransactionsForm->ListView1->topLevelItemCount(), 0);
        scene->SetActive(ids["Cabin"], true);
        VisitDeactivated([] { QCOMPARE(Deactivated(), (QStringList{"Dormant", "Attic", "Weird"})); });
    }

    // Both dialogs close by Escape, by "Close" and by the close box, and empty their list.
    void everyWayOfClosingEmptiesTheList_data()
    {
        QTest::addColumn<bool>("subAgents");
        QTest::addColumn<QString>("how");
        // Six rows: each dialog crossed with Escape, the Close button and the close box, named
        // e.g. "sub agents, close box".
        for (const bool subAgents : {false, true})
            for (const char *how : {"Escape", "Close", "close box"})
                QTest::addRow("%s, %s", subAgents ? "sub agents" : "deactivated", how) << subAgents << QString(how);
    }

    void everyWayOfClosingEmptiesTheList()
    {
        QFETCH(bool, subAgents);
        QFETCH(QString, how);
        SeedDeactivated();
        // Both forms are used through their common base class, so one lambda closes either.
        QZFinalizedTransactionsForm *form = subAgents ? static_cast<QZFinalizedTransactionsForm *>(ExecutedTransactionsForm)
                                                      : static_cast<QZFinalizedTransactionsForm *>(DeactivatedTransactionsForm);
        // The list must be filled before closing, or the final zero count would prove nothing.
        const auto close = [&] {
            QVERIFY(form->ListView1->topLevelItemCount() > 0);
            if (how == "Escape")
                QTest::keyClick(form->ListView1, Qt::Key_Escape);
            else if (how == "Close")
                form->BitBtn1->click();
            else
                form->close();
            QVERIFY(!form->isVisible());
        };
        // SeedDeactivated logs ana in, and her own rows and her sub agent's fill the sub agents
        // dialog too.
        if (subAgents)
            VisitSubAgents(close);
        else
            VisitDeactivated(close);
        QCOMPARE(form->ListView1->topLevelItemCount(), 0);
    }

    void theSubAgentsDialogListsTheHierarchyThenDeletedAgents()
    {
        SeedSubAgents();
        VisitSubAgents([] {
            QZListView *list = ExecutedTransactionsForm->ListView1;
            QCOMPARE(ExecutedTransactionsForm->windowTitle(), QString("Sub Agents Finalized Transactions"));
            QCOMPARE(Captions(list), (QStringList{"Id", "Main Product", "Second Product", "Transaction",
                                                  "Transaction Status", "Agent", "Agent Status",
                                                  "Open Date (yyyy-mm-dd)", "Finalize Date (yyyy-mm-dd)"}));
            // Hierarchy rows come first and those of agents shown as Deleted last; Outside and the
            // opened row are absent. Active and inactive transactions both appear, with their
            // status in column 4 and the agent's in column 6.
            QCOMPARE(ListReading::Rows(list),
                     (QStringList{
                         "1|Admin Old|X|Offer for Rent|Inactive|Administrator|Active|2026-01-05|2026-02-10",
                         "2|Admin Deal|X|Sell|Active|Administrator|Active|2026-01-05|2026-06-07",
                         "3|Ana Old|X|Sell|Inactive|Ana|Active|2026-01-05|2026-02-10",
                         "4|Ana Deal|X|Offer for Rent|Active|Ana|Active|2026-01-05|2026-02-10",
                         "5|Sub Deal|X|Sell|Active|Sub|Inactive|2026-01-05|2026-02-10",
                         "6|Other Old|X|Sell|Inactive|Other|Active|2026-01-05|2026-02-10",
                         "7|Ghost Early|X|Sell|Active|Phantom|Deleted|2026-01-05|2026-02-10",
                         "8|Ghost Late|X||Inactive|Ghost|Deleted|2026-01-05|2026-02-10"}));
            // Row 0 is Admin Old: the Administrator's, type 2, executed and inactive.
            const QZItemInfo info = QZListView::Info(list->topLevelItem(0));
            QCOMPARE((QList<int>{info.agentId, info.type, info.executed, info.active}),
                     (QList<int>{FinalizedScene::administrator, 2, 1, 0}));
            // For the Administrator all three changing buttons are enabled.
            for (QPushButton *button : {ExecutedTransactionsForm->BitBtn2, ExecutedTransactionsForm->BitBtn3,
                                        ExecutedTransactionsForm->BitBtn4})
                QVERIFY(button->isEnabled());
        });
    }

    void eachAgentSeesHisOwnAndThoseBelowHim_data()
    {
        QTest::addColumn<int>("agent");
        QTest::addColumn<QStringList>("listed");
        // Each row gives the agent to log in as and the main products expected, in listed order.
        QTest::newRow("Administrator") << int(FinalizedScene::administrator)
                                       << QStringList{"Admin Old", "Admin Deal", "Ana Old", "Ana Deal", "Sub Deal",
                                                      "Other Old", "Ghost Early", "Ghost Late"};
        QTest::newRow("User with a sub agent") << int(FinalizedScene::ana)
                                               << QStringList{"Ana Old", "Ana Deal", "Sub Deal"};
        QTest::newRow("User alone") << int(FinalizedScene::other) << QStringList{"Other Old"};
        QTest::newRow("inactive agent") << int(FinalizedScene::sub) << QStringList{"Sub Deal"};
        // "/21/" holds no "/1/": he is not below the Administrator, nor the Administrator below him.
        QTest::newRow("top agent beside the Administrator") << int(FinalizedScene::outsider) << QStringList{"Outside"};
    }

    void eachAgentSeesHisOwnAndThoseBelowHim()
    {
        QFETCH(int, agent);
        QFETCH(QStringList, listed);
        SeedSubAgents();
        // Replaces the Administrator login done by the seed, so the list is built for this agent.
        fixture.world->LogInAs(agent);
        VisitSubAgents([&listed] { QCOMPARE(SubAgents(), listed); });
    }

    void aUserSeesHisSubtreeAndChangesNothing()
    {
        const QMap<QString, int> ids = SeedSubAgents();
        // ana, a user with a sub agent, replaces the Administrator's login: she sees her subtree
        // but may not change it.
        fixture.world->LogInAs(FinalizedScene::ana);
        const QString before = State(ids);
        // Yes is set so that no refusal below can come from a declined question.
        prompt->Answer(Prompt::Answer::Yes);
        VisitSubAgents([] {
            QCOMPARE(SubAgents(), (QStringList{"Ana Old", "Ana Deal", "Sub Deal"}));
            for (QPushButton *button : {ExecutedTransactionsForm->BitBtn2, ExecutedTransactionsForm->BitBtn3,
                                        ExecutedTransactionsForm->BitBtn4})
                QVERIFY(!button->isEnabled());
            for (QAction *entry : {ExecutedTransactionsForm->PM1Activate, ExecutedTransactionsForm->PM1Deactivate,
                                   ExecutedTransactionsForm->PM1Delete})
                QVERIFY(!entry->isEnabled());
            QVERIFY(ExecutedTransactionsForm->PM1Refresh->isEnabled());
            QVERIFY(ExecutedTransactionsForm->BitBtn1->isEnabled());
            // Called without the buttons, the actions still write nothing, and say why.
            for (const QStringList &rows : {QStringList{"Ana Old"}, QStringList{"Ana Deal", "Sub Deal"}}) {
                Select(ExecutedTransactionsForm->ListView1, rows);
                // Two selections times three direct calls give the six subAgentsRights prompts
                // checked below, while storage stays as it was.
                ExecutedTransactionsForm->ActivateCurrentTrs();
                ExecutedTransactionsForm->DeactivateCurrentTrs();
                ExecutedTransactionsForm->DeleteTransactions();
            }
            QCOMPARE(SubAgents(), (QStringList{"Ana Old", "Ana Deal", "Sub Deal"}));
        });
        QCOMPARE(State(ids), before);
        QCOMPARE(prompt->Texts(), QStringList(6, QZFinalizedRows::subAgentsRights));
    }

    void anAdministratorDemotedOrDeactivatedMeanwhileChangesNothing_data()
    {
        QTest::addColumn<QString>("change");
        // Applied to user id 1 after the dialog has opened for the Administrator with its buttons
        // enabled.
        QTest::newRow("demoted") << "`rank`=1";
        QTest::newRow("deactivated") << "active=0";
    }

    void anAdministratorDemotedOrDeactivatedMeanwhileChangesNothing()
    {
        QFETCH(QString, change);
        const QMap<QString, int> ids = SeedSubAgents();
        const QString before = State(ids);
        prompt->Answer(Prompt::Answer::Yes);
        VisitSubAgents([this, &change] {
            scene->database.Exec("UPDATE users SET " + change + " WHERE id=1");
            // All rows go to Activate and Deactivate; Delete gets only the inactive Admin Old, so
            // its refusal comes from the rights check and not from the active-row rule.
            ExecutedTransactionsForm->ListView1->selectAll();
            ExecutedTransactionsForm->BitBtn2->click();
            ExecutedTransactionsForm->BitBtn3->click();
            Select(ExecutedTransactionsForm->ListView1, {"Admin Old"});
            ExecutedTransactionsForm->BitBtn4->click();
        });
        QCOMPARE(State(ids), before);
        // Activate, Deactivate and Delete each refuse with the reason.
        QCOMPARE(prompt->Texts(), QStringList(3, QZFinalizedRows::subAgentsRights));
    }

    // Each change as the window makes it, reached by the transaction's id alone, with Ana an
    // Administrator too: only a transaction that the window lists for the user is changed.
    void onlyATransactionTheWindowListsIsChanged_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("after");   // the row's part of State(); empty: refused

        const int administrator = FinalizedScene::administrator, ana = FinalizedScene::ana;
        // Refused rows expect outsideSubAgents and no change; accepted ones give the row's new
        // State part, e.g. "Ghost Late 0 0" once deleted.
        QTest::newRow("an agent never below the Administrator")
            << administrator << "Outside" << "deactivate" << QString();
        QTest::newRow("an agent beside her") << ana << "Other Old" << "delete" << QString();
        QTest::newRow("the agent above her") << ana << "Admin Old" << "activate" << QString();
        QTest::newRow("her own") << ana << "Ana Old" << "activate" << "Ana Old 1 9";
        QTest::newRow("her inactive sub agent's") << ana << "Sub Deal" << "deactivate" << "Sub Deal 0 9";
        QTest::newRow("an agent who no longer exists") << ana << "Ghost Late" << "delete" << "Ghost Late 0 0";
        QTest::newRow("the Administrator, an agent who no longer exists")
            << administrator << "Ghost Early" << "deactivate" << "Ghost Early 0 9";
    }

    void onlyATransactionTheWindowListsIsChanged()
    {
        QFETCH(int, user);
        QFETCH(QString, row);
        QFETCH(QString, action);
        QFETCH(QString, after);
        const QMap<QString, int> ids = SeedSubAgents();
        // rank 0 makes ana an Administrator too, so any refusal comes from the hierarchy and not
        // from rights.
        scene->database.Exec(QString("UPDATE users SET `rank`=0 WHERE id=%1").arg(FinalizedScene::ana));
        fixture.world->LogInAs(user);
        const QString before = State(ids);
        // Each action goes straight to mainFormTransactions by id, without opening the dialog.
        const int id = ids.value(row);
        if (action == "activate")
            mainFormTransactions->ActivateTransaction(id, true);
        else if (action == "deactivate")
            mainFormTransactions->DeactivateTransaction(id, true);
        else
            mainFormTransactions->DeleteTransaction(id, true);
        if (after.isEmpty()) {
            QCOMPARE(prompt->Texts(), QStringList{QZFinalizedRows::outsideSubAgents});
            QCOMPARE(State(ids), before);
        } else {
            QCOMPARE(prompt->Texts(), QStringList{});
            // Escaping keeps the name literal; the regex swaps only that row's "name flag count"
            // part of before, e.g. "Ana Old 0 9" becomes "Ana Old 1 9", so every other row must be
            // unchanged.
            const QRegularExpression own(QRegularExpression::escape(row) + " \\d+ \\d+");
            QCOMPARE(State(ids), QString(before).replace(own, after));
        }
    }

    void deleteWithAnActiveRowRefusesAll()
    {
        const QMap<QString, int> ids = SeedSubAgents();
        const QString before = State(ids);
        prompt->Answer(Prompt::Answer::Yes);
        VisitSubAgents([] {
            // Ana Deal is active, so the whole delete is refused with deactivateFirst before any
            // question, and no row is removed, the inactive ones included.
            Select(ExecutedTransactionsForm->ListView1, {"Admin Old", "Ana Deal", "Other Old"});
            ExecutedTransactionsForm->BitBtn4->click();
            QCOMPARE(SubAgents().size(), 8);
        });
        QCOMPARE(prompt->Texts(), QStringList{deactivateFirst});
        QCOMPARE(State(ids), before);
    }

    void deleteOfInactiveRowsRemovesThemAndNoKeepsThem()
    {
        const QMap<QString, int> ids = SeedSubAgents();
        const QString before = State(ids);
        VisitSubAgents([] {
            Select(ExecutedTransactionsForm->ListView1, {"Admin Old", "Ghost Late"});
            // With no Yes set the question is declined and nothing changes; after Yes the same
            // selection is removed, giving one question per visit.
            ExecutedTransactionsForm->PM1Delete->trigger();
        });
        QCOMPARE(State(ids), before);
        prompt->Answer(Prompt::Answer::Yes);
        VisitSubAgents([] {
            Select(ExecutedTransactionsForm->ListView1, {"Admin Old", "Ghost Late"});
            ExecutedTransactionsForm->BitBtn4->click();
            QCOMPARE(SubAgents(), (QStringList{"Admin Deal", "Ana Old", "Ana Deal", "Sub Deal", "Other Old",
                                               "Ghost Early"}));
        });
        QCOMPARE(prompt->Texts(), (QStringList{question, question}));
        // Deleted rows keep nothing, while the unselected Other Old still keeps 9.
        QCOMPARE(scene->Kept(ids["Admin Old"]), 0);
        QCOMPARE(scene->Kept(ids["Ghost Late"]), 0);
        QCOMPARE(scene->Kept(ids["Other Old"]), 9);
    }

    void deactivateAndActivateTurnTheStatusAndFollowOnThePage()
    {
        SeedSubAgents();
        // Admin Deal is the Administrator's only active finalized transaction, so it alone is on
        // the page.
        QCOMPARE(Page(), QStringList{"1|Admin Deal|X|Sell|Administrator|2026-06-07"});
        VisitSubAgents([] {
            QZListView *list = ExecutedTransactionsForm->ListView1;
            Select(list, {"Admin Deal", "Ana Deal"});
            // Deactivation turns Admin Deal (row 1) and Ana Deal (row 3) Inactive in column 4,
            // leaving the other rows as they were.
            ExecutedTransactionsForm->BitBtn3->click();
            QCOMPARE(Column(list, 4), (QStringList{"Inactive", "Inactive", "Inactive", "Inactive", "Active",
                                                    "Inactive", "Active", "Inactive"}));
            // A deactivated row does not stay on the main window's page.
            QCOMPARE(Page(), QStringList{});
            Select(list, {"Admin Deal", "Admin Old"});
            ExecutedTransactionsForm->PM1Activate->trigger();
            // After activation Admin Deal and Admin Old lead the list, both Active, and both join
            // the page in its order.
            QCOMPARE(Column(list, 1).mid(0, 2), (QStringList{"Admin Deal", "Admin Old"}));
            QCOMPARE(Column(list, 4).mid(0, 2), (QStringList{"Active", "Active"}));
            QCOMPARE(Page(), (QStringList{"1|Admin Deal|X|Sell|Administrator|2026-06-07",
                                          "2|Admin Old|X|Offer for Rent|Administrator|2026-02-10"}));
        });
        // Neither action asks anything.
        QCOMPARE(prompt->Texts(), QStringList{});
    }
};

QTEST_MAIN(FinalizedDialogsTest)
#include "FinalizedDialogsTest.moc"
