/*
 * Drives the agents administration dialog against the database of a ProgramWorld, opening it from
 * the main menu and acting inside its modal loop through ModalVisit. Each test starts from the
 * rows that init() seeds and from a fresh ScriptedPrompt, which records and answers every message
 * the dialog shows; the tests compare those texts, the stored rows and the tree outline. A
 * snapshot from Rows() taken before and after an action proves that a refused action wrote
 * nothing, and a marker node in the main window's tree shows whether an action rebuilt that tree.
 * FailingWrites makes chosen writes fail for as long as the object lives, so partial deletes and
 * activations can be checked.
 */
#include "catalogue/AgentsUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"
#include "tests/support/SoundPaths.h"
#include "tests/support/TreeReading.h"
#include "tests/support/WindowRestore.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
QZTreeView *Tree()
{
    // The helpers all read the dialog's own tree, not the main window's.
    return AgentsForm->TreeView1;
}

QTreeWidgetItem *Node(const QString &text)
{
    return TreeReading::Node(Tree(), text);
}

// Only the nodes named are selected.
void Select(const QStringList &names)
{
    // Clearing first replaces any selection left from earlier steps; an empty list leaves nothing
    // selected, which the "none" row of deleteIsRefused needs. Node is used without a null check,
    // so each name must be in the tree.
    Tree()->clearSelection();
    for (const QString &name : names)
        Node(name)->setSelected(true);
}

QString PlaceOf(const QString &text)
{
    return TreeReading::PlaceOf(Tree(), text);
}

bool ShowsPicture(const QString &text, int index)
{
    // Compares the node's picture with the dialog's image list entry at index, taken at 16 pixels.
    // With the seeded rows the tests expect 4 for the inactive Eve, 3 for the active Amy and Otto,
    // and 0 for the Administrator and Gus.
    return TreeReading::Picture(Node(text)) == AgentsForm->TV1ImageList->Icon(index).pixmap(16).toImage();
}

// The prompt texts are compared whole, so these must match the dialog word for word.
const QString moreThanOne = "You cannot delete more than one \"Agent\" at a time.";
const QString selectInactive = "Please select an inactive \"Agent\".";
const QString ownAccount = "You cannot delete your own account.";
const QString deactivateFirst = "In order to delete an user you have to deactivate it first.";
const QString selectAtLeastOne = "Please select at least an \"Agent\" from tree.";

QString Question(const QString &name)
{
    // The question shown before a delete names the agent, and the tests compare it whole.
    return "You choose to delete agent \"" + name
           + "\".\n\nAll his \"Sub Agents\" and \"Products\" will be assigned it to his parent.\nNo deleted data can "
             "be retrieved.\n\nDo you want to continue?\nClick \"No\" to stop the delete process.";
}
}

// The agents administration dialog on the real server, shown from the main menu and driven while
// its modal loop runs. Beside the seeded Administrator (1): Amy (3), the inactive Eve (5) with
// Gus (7) and his Ivy (9) below her, and Otto (15), whose id holds Eve's.
class AgentsDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<ScriptedPrompt> prompt;

    void Exec(const QString &sql) { world->database.Exec(sql); }
    QVariant Scalar(const QString &sql) { return world->database.Scalar(sql); }

    // Every row the dialog may write, as stored.
    QString Rows()
    {
        // Each user row reads id:parent_id:path:active, so a test can edit the expected snapshot
        // with a string replace, such as Eve's 5:1:/1/5/:0. GROUP_CONCAT with ORDER BY id keeps
        // the text the same between two reads of the same rows.
        return Scalar("SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(id, ':', parent_id, ':', path, ':', active "
                      "ORDER BY id) FROM users), (SELECT GROUP_CONCAT(id, ':', agent_id, ':', path_agent ORDER BY id) "
                      "FROM products), (SELECT GROUP_CONCAT(id, ':', agent_id ORDER BY id) FROM contacts), "
                      "(SELECT GROUP_CONCAT(id, ':', agent_id, ':', agent_username ORDER BY id) FROM transactions))")
            .toString();
    }

    QString Active()
    {
        // With the seeded rows this reads 1:1,3:1,5:0,7:1,9:1,15:1.
        return Scalar("SELECT GROUP_CONCAT(id, ':', active ORDER BY id) FROM users").toString();
    }

    QString Agent(int id)
    {
        // Parent and path joined by a space, as in 1 /1/7/.
        return Scalar(QString("SELECT CONCAT(parent_id, ' ', path) FROM users WHERE id=%1").arg(id)).toString();
    }

    QString Owners(const QString &sql) { return Scalar(sql).toString(); }

    // The dialog shown from the main menu; inside runs while it is open. True when it was
    // still open after inside.
    bool Visit(const std::function<void()> &inside)
    {
        return ModalVisit(
            AgentsForm, [] { MainForm->MMAgents->trigger(); }, inside);
    }

    // A node the main tree loses when it is rebuilt.
    static void MarkMainTree()
    {
        MainForm->TreeView1->addTopLevelItem(new QTreeWidgetItem(QStringList{"marker"}));
    }
    static bool MainTreeRebuilt() { return TreeReading::Node(MainForm->TreeView1, "marker") == nullptr; }

    // The state that the deletion of Eve leaves.
    void CheckHandedOver()
    {
        // Gus moves to the root and his path loses Eve's segment; Ivy's path follows his.
        QCOMPARE(Agent(7), QString("1 /1/7/"));
        QCOMPARE(Agent(9), QString("7 /1/7/9/"));
        // Otto's id 15 contains Eve's 5 as text, so his unchanged /1/15/ checks that only Eve's
        // own path segment was rewritten.
        QCOMPARE(Agent(15), QString("1 /1/15/"));
        QCOMPARE(Scalar("SELECT COUNT(*) FROM users WHERE id=5").toInt(), 0);
        // Both of Eve's products go to the root and take its path; Gus's and Otto's keep theirs.
        QCOMPARE(Owners("SELECT GROUP_CONCAT(product_name, ':', agent_id, ':', path_agent ORDER BY product_name) "
                        "FROM products"),
                 QString("Eve1:1:/1/,Eve2:1:/1/,Gus1:7:/1/7/,Otto1:15:/1/15/"));
        // Eve's contacts, the active Carla and the inactive Dora alike, pass to the root.
        QCOMPARE(Owners("SELECT GROUP_CONCAT(firstname, ':', agent_id ORDER BY firstname) FROM contacts"),
                 QString("Carla:1,Dora:1,Olaf:15"));
        // Only the unexecuted transaction moves to the Administrator; the executed one keeps Eve's
        // id and name.
        QCOMPARE(Owners("SELECT GROUP_CONCAT(executed, ':', agent_id, ':', agent_username ORDER BY executed) "
                        "FROM transactions"),
                 QString("0:1:Administrator,1:5:Eve"));
        QCOMPARE(UnsoundPaths(world->database), QStringList());
    }

    void Transaction(int agentId, const QString &username, bool executed)
    {
        // The product and category columns get placeholder values; only agent_id, executed and
        // agent_username matter to these tests.
        Exec(QString("INSERT INTO transactions (main_id, second_id, main_cat_id, second_cat_id, agent_id, executed, "
                     "main_prod_name, second_prod_name, agent_username) VALUES (0, 0, 0, 0, %1, %2, 'a', 'b', '%3')")
                 .arg(agentId)
                 .arg(executed ? 1 : 0)
                 .arg(username));
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        // Every row except the seeded Administrator is removed, and the Administrator is reset to
        // the root, so each test starts from the same tree whatever the previous test wrote.
        for (const char *sql : {"DELETE FROM users WHERE id<>1", "DELETE FROM categories", "DELETE FROM products",
                                "DELETE FROM contacts", "DELETE FROM transactions",
                                "UPDATE users SET parent_id=0, `rank`=0, path='/1/', active=1 WHERE id=1"})
            Exec(sql);
        const Seed seed(world->database);
        // The explicit ids let the tests name rows in SQL and in expected strings.
        seed.Agent("Amy", 1, 1, true, 3);
        seed.Agent("Eve", 1, 1, false, 5);
        seed.Agent("Gus", 5, 0, true, 7);
        seed.Agent("Ivy", 7, 1, true, 9);
        seed.Agent("Otto", 1, 1, true, 15);
        const int houses = seed.Category("Houses");
        seed.Product("Eve1", 5, houses);
        seed.Product("Eve2", 5, houses);
        seed.Product("Gus1", 7, houses);
        seed.Product("Otto1", 15, houses);
        Exec("INSERT INTO contacts (agent_id, active, firstname) VALUES (5, 1, 'Carla'), (5, 0, 'Dora'), "
             "(15, 1, 'Olaf')");
        // Eve gets one open and one executed transaction, so a delete can be seen to move only the
        // open one.
        Transaction(5, "Eve", false);
        Transaction(5, "Eve", true);
        // The tests run logged in as the root, whose own account the dialog refuses to delete or
        // deactivate.
        world->LogInAs(1);
        // A fresh prompt for each test limits Texts() to what that test caused.
        prompt = std::make_unique<ScriptedPrompt>();
    }

    void cleanup()
    {
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void theTreeShowsEveryAgentWithRankAndState()
    {
        // Ivy is made inactive so the inactive picture is also checked three levels down.
        Exec("UPDATE users SET active=0 WHERE id=9");
        // Starts as true so the check after Visit fails if the lambda never ran.
        bool expandedBelowRoot = true;
        Visit([&] {
            QCOMPARE(TreeReading::Outline(Tree()),
                     QStringList({"Administrator", "  Amy", "  Eve", "    Gus", "      Ivy", "  Otto"}));
            QVERIFY(ShowsPicture("Administrator", 0));
            QVERIFY(ShowsPicture("Amy", 3));
            QVERIFY(ShowsPicture("Eve", 4));
            QVERIFY(ShowsPicture("Gus", 0));
            QVERIFY(ShowsPicture("Ivy", 4));
            expandedBelowRoot = Node("Eve")->isExpanded();
            QVERIFY(Tree()->topLevelItem(0)->isExpanded());
        });
        // When the dialog fills its tree, Eve's branch stays closed while the root is open.
        QVERIFY(!expandedBelowRoot);
        // Closing the dialog empties its tree.
        QCOMPARE(Tree()->topLevelItemCount(), 0);
    }

    void deleteHandsEverythingToTheParent()
    {
        // Yes answers the question, so the delete goes ahead.
        prompt->Answer(Prompt::Answer::Yes);
        MarkMainTree();
        Visit([&] {
            Select({"Eve"});
            AgentsForm->BitBtn4->click();
            // Gus's branch moves to the end of the root's children, with Ivy still below him.
            QCOMPARE(TreeReading::Outline(Tree()),
                     QStringList({"Administrator", "  Amy", "  Otto", "  Gus", "    Ivy"}));
            QCOMPARE(PlaceOf("Gus"), QString("Administrator, last"));
            QCOMPARE(PlaceOf("Ivy"), QString("Gus, last"));
        });
        QCOMPARE(prompt->Texts(), QStringList{Question("Eve")});
        QCOMPARE(prompt->requests.first().caption, QString("Confirmation!"));
        CheckHandedOver();
        // A delete leaves the main window's tree alone: the marker is still there.
        QVERIFY(!MainTreeRebuilt());
    }

    void deleteIsRefused_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("two agents") << QStringList{"Eve", "Ivy"} << QStringList{moreThanOne};
        QTest::newRow("the root and an agent") << QStringList{"Administrator", "Eve"} << QStringList{moreThanOne};
        // With nothing selected the dialog asks for an inactive agent in particular.
        QTest::newRow("none") << QStringList() << QStringList{selectInactive};
        QTest::newRow("own account") << QStringList{"Administrator"} << QStringList{ownAccount};
        QTest::newRow("an active agent") << QStringList{"Otto"} << QStringList{deactivateFirst};
        QTest::newRow("No to the question") << QStringList{"Eve"} << QStringList{Question("Eve")};
    }

    void deleteIsRefused()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, texts);
        // The rows before and after must match, because every refusal here writes nothing.
        const QString before = Rows();
        QStringList outline;
        Visit([&] {
            Select(selected);
            // Delete1 is the popup menu entry; the other tests use the button BitBtn4.
            AgentsForm->Delete1->trigger();
            outline = TreeReading::Outline(Tree());
        });
        QCOMPARE(prompt->Texts(), texts);
        QCOMPARE(Rows(), before);
        // After every refusal the tree stays as seeded.
        QCOMPARE(outline, QStringList({"Administrator", "  Amy", "  Eve", "    Gus", "      Ivy", "  Otto"}));
    }

    // Eve's parent row is gone by the time the question is answered: nothing is handed over, she
    // stays, and the user learns which row is missing.
    void aMissingParentStopsTheDelete()
    {
        // The hook runs while the question is open, after Eve was chosen but before Yes is given.
        prompt->OnQuestion([this] { Exec("UPDATE users SET parent_id=99 WHERE id=5"); });
        prompt->Answer(Prompt::Answer::Yes);
        QString before;
        QStringList outline;
        Visit([&] {
            Select({"Eve"});
            // Eve's row is expected with parent 99 and nothing else changed.
            before = Rows().replace("5:1:/1/5/:0", "5:99:/1/5/:0");
            AgentsForm->Delete1->trigger();
            outline = TreeReading::Outline(Tree());
        });
        QCOMPARE(prompt->Texts(), QStringList({Question("Eve"), "Agent \"Eve\" was not deleted.\n\nThe agent 99 no "
                                                                "longer exists."}));
        QCOMPARE(Rows(), before);
        // The tree refilled from the rows: Eve's row hangs nowhere below the user now.
        QVERIFY(!outline.contains("  Eve"));
    }

    // Restored after it was minimised, the dialog keeps the selection and the branches as the
    // user left them.
    void aRestoredDialogKeepsItsTree()
    {
        QStringList before, after;
        bool restored = false;
        Visit([&] {
            Tree()->expandAll();
            Node("Gus")->setExpanded(false);
            Select({"Amy", "Gus"});
            before = TreeReading::Outline(Tree());
            // The result is checked after the visit, together with the outline taken before
            // minimising.
            restored = MinimiseAndRestore(AgentsForm);
            after = TreeReading::Outline(Tree());
            QVERIFY(Node("Amy")->isSelected());
            QVERIFY(Node("Gus")->isSelected());
            QVERIFY(Node("Eve")->isExpanded());
            QVERIFY(!Node("Gus")->isExpanded());
        });
        QVERIFY(restored);
        QCOMPARE(after, before);
    }

    void nobodyLoggedInSeesNoAgents()
    {
        mainConfig->ClearLoginState();
        // Called directly, without showing the dialog; with no one logged in the tree stays empty.
        AgentsForm->InitTree();
        QCOMPARE(Tree()->topLevelItemCount(), 0);
    }

    // A second client activates Eve, whom the dialog shows inactive: after it was read, or while
    // the question is asked. The refusal says so, and the dialog shows her as she is.
    void deleteRefusesAnAgentActivatedMeanwhile_data()
    {
        QTest::addColumn<bool>("atTheQuestion");
        QTest::addColumn<QStringList>("texts");
        // The second part of the message depends on when the activation happens: before the click
        // it is the plain "deactivate first" refusal, and at the question it is a request for an
        // inactive agent.
        const QString activated = "Agent \"Eve\" is active again: he may have been activated by another user.\n\n";
        QTest::newRow("before the click") << false << QStringList{activated + deactivateFirst};
        QTest::newRow("while the question is asked")
            << true
            << QStringList{Question("Eve"),
                           activated + "You may delete only inactive agents.\nPlease select an inactive \"Agent\"."};
    }

    void deleteRefusesAnAgentActivatedMeanwhile()
    {
        QFETCH(bool, atTheQuestion);
        QFETCH(QStringList, texts);
        // Both rows use the same write; only its moment differs.
        const auto activate = [this] { Exec("UPDATE users SET active=1 WHERE id=5"); };
        // At the question the write runs from the prompt hook; otherwise it runs just before the
        // click, after the tree has shown Eve as inactive.
        if (atTheQuestion)
            prompt->OnQuestion(activate);
        prompt->Answer(Prompt::Answer::Yes);
        QString before;
        bool shownInactive = false, shownActive = false;
        Visit([&] {
            Select({"Eve"});
            // Eve is expected to be active afterwards, with nothing else changed.
            before = Rows().replace("5:1:/1/5/:0", "5:1:/1/5/:1");
            shownInactive = ShowsPicture("Eve", 4);
            if (!atTheQuestion)
                activate();
            AgentsForm->BitBtn4->click();
            // Picture 3 shows that the dialog read Eve's row again after refusing.
            shownActive = ShowsPicture("Eve", 3);
        });
        QCOMPARE(prompt->Texts(), texts);
        QCOMPARE(Rows(), before);
        QVERIFY(shownInactive);
        QVERIFY(shownActive);
    }

    void deactivateTakesTheSubtreeAndActivateOneRow()
    {
        // Eve starts active, so deactivation has her and her subtree to act on.
        Exec("UPDATE users SET active=1 WHERE id=5");
        MarkMainTree();
        Visit([&] {
            Select({"Eve"});
            AgentsForm->BitBtn3->click();
            // Deactivating Eve also deactivates Gus (7) and Ivy (9) below her.
            QCOMPARE(Active(), QString("1:1,3:1,5:0,7:0,9:0,15:1"));
            QVERIFY(ShowsPicture("Eve", 4));
            QVERIFY(ShowsPicture("Gus", 1));
            QVERIFY(ShowsPicture("Otto", 3));
            QVERIFY(MainTreeRebuilt());

            // The marker is placed again because the deactivation has already rebuilt the main
            // tree.
            MarkMainTree();
            Select({"Eve"});
            AgentsForm->Activate1->trigger();
            // Activation changes Eve's row alone; Gus and Ivy stay inactive.
            QCOMPARE(Active(), QString("1:1,3:1,5:1,7:0,9:0,15:1"));
            QVERIFY(ShowsPicture("Eve", 3));
            QVERIFY(ShowsPicture("Gus", 1));
            QVERIFY(MainTreeRebuilt());
        });
        QCOMPARE(prompt->Texts(), QStringList());
    }

    void deactivateWithNothingSelected()
    {
        const QString before = Rows();
        MarkMainTree();
        Visit([] {
            Tree()->clearSelection();
            AgentsForm->Deactivate1->trigger();
        });
        // Refused with a message, with no write and no rebuild of the main tree.
        QCOMPARE(prompt->Texts(), QStringList{selectAtLeastOne});
        QCOMPARE(Rows(), before);
        QVERIFY(!MainTreeRebuilt());
    }

    void deactivateSkipsTheOwnAccount()
    {
        const QString before = Rows();
        MarkMainTree();
        Visit([] {
            Select({"Administrator"});
            AgentsForm->BitBtn3->click();
        });
        // The own account is skipped without a message and without a write, yet the main tree is
        // still rebuilt.
        QCOMPARE(prompt->Texts(), QStringList());
        QCOMPARE(Rows(), before);
        QVERIFY(MainTreeRebuilt());
    }

    void selectAllTakesTheRootAndTheCollapsedNodes()
    {
        // The root, Gus and Ivy are made inactive, so activating the selection changes rows at
        // each level.
        Exec("UPDATE users SET active=0 WHERE id IN (1, 7, 9)");
        Visit([] {
            AgentsForm->SelectAll1->trigger();
            // Six nodes, including the root and Ivy under the collapsed Gus.
            QCOMPARE(Tree()->Selection().size(), 6);
            QVERIFY(!Node("Gus")->isExpanded());
            // BitBtn2 activates the whole selection, including the root.
            AgentsForm->BitBtn2->click();
        });
        QCOMPARE(Active(), QString("1:1,3:1,5:1,7:1,9:1,15:1"));
        QCOMPARE(prompt->Texts(), QStringList());
    }

    void anAgentMovedAwayIsNotChanged_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("activate") << "BitBtn2";
        QTest::newRow("deactivate") << "BitBtn3";
        QTest::newRow("delete") << "BitBtn4";
    }

    void anAgentMovedAwayIsNotChanged()
    {
        QFETCH(QString, operation);
        // Far hangs at parent 0, outside the root's tree; Seed returns its id, 40.
        const int far = Seed(world->database).Agent("Far", 0, 1, true, 40);
        prompt->Answer(Prompt::Answer::Yes);
        QString before;
        Visit([&] {
            // Eve's subtree moves below Far after the dialog has read its tree, so the dialog
            // still shows her below the root.
            Exec(QString("UPDATE users SET path=REPLACE(path, '/1/5/', '/%1/5/') WHERE path LIKE '/1/5/%'").arg(far));
            Exec(QString("UPDATE users SET parent_id=%1 WHERE id=5").arg(far));
            before = Rows();
            Select({"Eve"});
            // The button is looked up by the object name given in the row.
            AgentsForm->findChild<QPushButton *>(operation)->click();
        });
        QCOMPARE(Rows(), before);
        // last() is used because the delete first asks its question, which is answered Yes.
        QCOMPARE(prompt->Texts().last(), QString("Agent \"Eve\" is no longer one of your agents."));
    }

    void aFailedActivationKeepsTheRowsWrittenBefore_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("told");
        // When activating, every row except the root starts inactive: Amy is activated, Eve's
        // write fails, and Otto after her stays inactive.
        QTest::newRow("activate") << "BitBtn2" << "1:1,3:1,5:0,7:0,9:0,15:0" << FailingWrites::told;
        // The statement of Eve's subtree may have stopped after some of its rows.
        QTest::newRow("deactivate") << "BitBtn3" << "1:1,3:0,5:1,7:1,9:1,15:1"
                                    << "Agent \"Eve\" and the agents below him may have been partly deactivated.\n\n"
                                       "Please deactivate him again to complete it.\n\n" + FailingWrites::message;
    }

    // Amy's row is written, Eve's subtree fails; Otto comes after and is not tried.
    void aFailedActivationKeepsTheRowsWrittenBefore()
    {
        QFETCH(QString, operation);
        QFETCH(QString, active);
        QFETCH(QString, told);
        const bool activating = operation == "BitBtn2";
        // Each button starts from the opposite state, so every selected row has something to
        // change.
        Exec(activating ? "UPDATE users SET active=0 WHERE id<>1" : "UPDATE users SET active=1");
        MarkMainTree();
        Visit([&] {
            // Writes to users rows 5, 7 and 9 fail while failing lives, which is for this visit
            // only.
            const FailingWrites failing(world->database, "users", "UPDATE", "OLD.id IN (5, 7, 9)");
            Select({"Amy", "Eve", "Otto"});
            AgentsForm->findChild<QPushButton *>(operation)->click();
        });
        QCOMPARE(Active(), active);
        QCOMPARE(prompt->Texts(), QStringList{told});
        // A failed activation or deactivation does not rebuild the main tree.
        QVERIFY(!MainTreeRebuilt());
    }

    void aFailedHandOverIsCompletedByDeletingAgain()
    {
        QStringList outline;
        Visit([&] {
            {
                // Contacts fail only inside this block, so the second delete below runs with
                // working writes.
                const FailingWrites failing(world->database, "contacts");
                prompt->Answer(Prompt::Answer::Yes);
                Select({"Eve"});
                AgentsForm->BitBtn4->click();
                outline = TreeReading::Outline(Tree());
            }
            QCOMPARE(prompt->Texts(), QStringList({Question("Eve"), "Agent \"Eve\" may have been partly deleted: some of "
                                                                    "what was his may be his parent's already.\n\n"
                                                                    "Please delete him again to complete it.\n\n"
                                                                        + FailingWrites::message}));
            // After the failure Eve still exists with Gus below her, so the repeated delete still
            // has her to delete.
            QCOMPARE(Agent(5), QString("1 /1/5/"));
            QCOMPARE(Agent(7), QString("5 /1/5/7/"));
            // Yes is scripted again for the second question.
            prompt->Answer(Prompt::Answer::Yes);
            AgentsForm->BitBtn4->click();
        });
        QCOMPARE(outline, QStringList({"Administrator", "  Amy", "  Eve", "    Gus", "      Ivy", "  Otto"}));
        // The second delete reaches the same state as a delete that never failed.
        CheckHandedOver();
    }

    void escapeClosesFromAnyControl_data()
    {
        QTest::addColumn<QString>("control");
        for (const char *name : {"TreeView1", "BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4"})
            QTest::newRow(name) << QString(name);
    }

    void escapeClosesFromAnyControl()
    {
        QFETCH(QString, control);
        // Visit returns false when Escape has closed the dialog.
        const bool open = Visit([&] {
            auto *widget = AgentsForm->findChild<QWidget *>(control);
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_Escape);
        });
        QVERIFY(!open);
        QCOMPARE(Tree()->topLevelItemCount(), 0);
    }

    void theCloseButtonAndTheCloseBoxClose_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Close") << false;
        QTest::newRow("close box") << true;
    }

    void theCloseButtonAndTheCloseBoxClose()
    {
        QFETCH(bool, closeBox);
        const bool open = Visit([&] {
            // The tree must be filled before the dialog closes; otherwise the empty tree
            // afterwards would prove nothing.
            QVERIFY(Tree()->topLevelItemCount() > 0);
            if (closeBox)
                AgentsForm->close();
            else
                AgentsForm->BitBtn1->click();
        });
        QVERIFY(!open);
        QCOMPARE(Tree()->topLevelItemCount(), 0);
    }

    void everyShowingAndRefreshReadTheDatabase()
    {
        QStringList first, refreshed;
        const bool open = Visit([&] {
            first = TreeReading::Outline(Tree());
            // Bea is written while the dialog is open, and only Refresh brings her in.
            Seed(world->database).Agent("Bea", 3, 1, false, 20);
            AgentsForm->Refresh1->trigger();
            refreshed = TreeReading::Outline(Tree());
            AgentsForm->BitBtn1->click();
        });
        QVERIFY(!open);
        QCOMPARE(first, QStringList({"Administrator", "  Amy", "  Eve", "    Gus", "      Ivy", "  Otto"}));
        QCOMPARE(refreshed,
                 QStringList({"Administrator", "  Amy", "    Bea", "  Eve", "    Gus", "      Ivy", "  Otto"}));
        // Bea's row is removed again, and reopening must not show her, because each showing reads
        // the rows afresh.
        Exec("DELETE FROM users WHERE id=20");
        QStringList reopened;
        Visit([&] { reopened = TreeReading::Outline(Tree()); });
        QCOMPARE(reopened, first);
    }

    void thePopupMenuHoldsItsEntriesInOrder()
    {
        QStringList entries;
        // Each entry gives its object name and text, plus a mark when disabled; the separator is a
        // disabled entry.
        for (const QAction *entry : AgentsForm->TV1PopupMenu->actions())
            entries << entry->objectName() + " " + entry->text() + (entry->isEnabled() ? "" : " (disabled)");
        QCOMPARE(entries, QStringList({"SelectAll1 Select All", "DeselectAll1 Deselect All", "Refresh1 Refresh",
                                       "Activate1 Activate", "Deactivate1 Deactivate",
                                       "Separator1 _________ (disabled)", "Delete1 Delete"}));
        QCOMPARE(AgentsForm->windowTitle(), QString("Activate / Deactivate / Delete Agents"));
    }
};

QTEST_MAIN(AgentsDialogTest)
#include "AgentsDialogTest.moc"
