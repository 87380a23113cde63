/*
 * Runs the Agents page of the main window against the rows of a CatalogueScene and checks what
 * each operation stores, what the page and the main tree show afterwards, and which messages
 * refuse it. Each test logs in as Ana with the main tree expanded, puts a node on the page with
 * Show, and then fills the page's fields and either clicks its buttons or calls mainFormDomusterra
 * directly. Messages go to a ScriptedPrompt, so an empty request list means the operation went
 * through without asking. Stored values are read back from the users table by column and id.
 */
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/catalogue/CatalogueScene.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
// The tests compare these texts whole.
const QString passwordMessage = "Your password is not correct.\n\nPlease type again the password.";
const QString noLongerYours = "Agent \"Bob\" is no longer one of your agents.";
const QString confirmBob = "You choose to change the password for user \"Bob\".\n\nDo you want to continue?";
}

// The Agents page's operations on the real server: what each writes, which checks refuse it and
// how the main tree follows.
class AgentsPageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<CatalogueScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;

    void Exec(const QString &sql) { world->database.Exec(sql); }
    QVariant Scalar(const QString &sql) { return world->database.Scalar(sql); }
    QVariant Column(const QString &column, int id)
    {
        // The column may also be an expression, such as DATE(borndate) or the quoted `rank`.
        return Scalar(QString("SELECT %1 FROM users WHERE id=%2").arg(column).arg(id));
    }
    int IdOf(const QString &name)
    {
        // The tests treat 0 as meaning there is no such user, as in QVERIFY(id != 0).
        return Scalar("SELECT id FROM users WHERE username='" + name + "'").toInt();
    }
    int Count() { return Scalar("SELECT COUNT(*) FROM users").toInt(); }

    void LogInAs(int id)
    {
        world->LogInAs(id);
        MainForm->TreeView1->expandAll();
    }

    // Making a node current is how the tests put an agent or a category on the page.
    static void Show(const QString &node) { MainForm->TreeView1->setCurrentItem(CatalogueScene::Node(node)); }

    // Bob moved below Other, out of Ana's subtree, after her tree was loaded.
    void MoveBobAway()
    {
        // Bob's parent and path are rewritten together, to /1/<other>/<bob>/.
        Exec(QString("UPDATE users SET parent_id=%1, path='/1/%1/%2/' WHERE id=%2").arg(scene->other).arg(scene->bob));
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        // The scene is built before the login, so Ana's id exists to log in with.
        scene = std::make_unique<CatalogueScene>(*world);
        prompt = std::make_unique<ScriptedPrompt>();
        LogInAs(scene->ana);
    }

    void cleanup()
    {
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void aNewAgentTakesHisPathAndRank_data()
    {
        QTest::addColumn<bool>("administrator");   // logged in: the seeded Administrator, else Ana
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<int>("rank");
        QTest::newRow("an Administrator below himself, his own record shown")
            << true << "Administrator" << true << "Administrator" << 0;
        QTest::newRow("below an Administrator, the box ticked") << true << "Other" << true << "Other" << 0;
        QTest::newRow("below an Administrator, the box unticked") << true << "Other" << false << "Other" << 1;
        QTest::newRow("below a User, the box ticked") << true << "Ana" << true << "Ana" << 1;
        QTest::newRow("a User below himself, the box ticked") << false << "Ana" << true << "Ana" << 1;
        QTest::newRow("a User below his agent, the box ticked") << false << "Bob" << true << "Bob" << 1;
        QTest::newRow("a category selected: below the agent shown") << false << "Houses" << true << "Bob" << 1;
    }

    void aNewAgentTakesHisPathAndRank()
    {
        QFETCH(bool, administrator);
        QFETCH(QString, shown);
        QFETCH(bool, ticked);
        QFETCH(QString, parent);
        QFETCH(int, rank);
        // Other is made rank 0 so the rows can add below an Administrator other than the root.
        Exec(QString("UPDATE users SET `rank`=0 WHERE id=%1").arg(scene->other));
        if (administrator)
            LogInAs(1);
        Show(shown);
        if (shown == "Houses")
            mainFormDomusterra->SetAgentForm(scene->bob);   // an agent still shown on the page
        MainForm->CheckBox1->setChecked(ticked);
        MainForm->Edit2->setText("Newbie");
        MainForm->BitBtn9->click();

        // On failure the message lists every prompt text, joined by |.
        QVERIFY2(prompt->requests.isEmpty(), qPrintable(prompt->Texts().join('|')));
        const int id = IdOf("Newbie");
        const int parentId = IdOf(parent);
        QVERIFY(id != 0);
        QCOMPARE(Column("parent_id", id).toInt(), parentId);
        QCOMPARE(Column("`rank`", id).toInt(), rank);
        QCOMPARE(Column("active", id).toInt(), 1);
        // A new path is the parent's path followed by the new id and a slash.
        QCOMPARE(Column("path", id).toString(), Column("path", parentId).toString() + QString::number(id) + "/");

        QTreeWidgetItem *node = MainForm->TreeView1->currentItem();
        QCOMPARE(node->text(0), QString("Newbie"));
        const QZNodeInfo info = QZTreeView::Info(node);
        QCOMPARE(info.id, id);
        QCOMPARE(info.rank, rank);
        QCOMPARE(info.path, Column("path", id).toString());
        QCOMPARE(QZTreeView::Info(node->parent()).id, parentId);
        // An agent added below the logged-in user hangs under that user's "Sub Agents" node, not
        // under a node with his name.
        QCOMPARE(node->parent()->text(0), parentId == mainConfig->currentUserId ? QString("Sub Agents") : parent);
        // The expected picture is 1 for rank 0 and 2 for rank 1.
        QCOMPARE(CatalogueScene::Picture(node), CatalogueScene::TreeImage(rank == 0 ? 1 : 2));
        // The page goes on to show the new agent and keeps the name as typed.
        QCOMPARE(mainFormDomusterra->AgentId, id);
        QCOMPARE(MainForm->Edit2->text(), QString("Newbie"));
    }

    void whatThePageHoldsIsStored()
    {
        Show("Bob");
        // Blanks are typed around the values to check that they are trimmed before storing.
        MainForm->Edit2->setText("  Newbie \t");
        MainForm->Edit5->setText(" Ned ");
        MainForm->Edit8->setText(" Main St 1 ");
        MainForm->Memo1->setPlainText(" notes \n");
        MainForm->DateTimePicker1->setDate(QDate(1975, 3, 4));
        MainForm->ComboBox1->setCurrentText("Female");
        MainForm->MaskEdit1->setText("12");
        // Enter in "First Name" adds a new agent below the one shown; the shown one stays.
        QTest::keyClick(MainForm->Edit5, Qt::Key_Return);

        QVERIFY(prompt->requests.isEmpty());
        const int id = IdOf("Newbie");
        QVERIFY(id != 0);
        QCOMPARE(Column("parent_id", id).toInt(), scene->bob);
        // When no password is typed, SHA1 of the empty string is stored.
        QCOMPARE(Column("password", id).toString(), Scalar("SELECT SHA1('')").toString());
        QCOMPARE(Column("firstname", id).toString(), QString("Ned"));
        QCOMPARE(Column("address", id).toString(), QString("Main St 1"));
        QCOMPARE(Column("details", id).toString(), QString("notes"));
        // Female is stored as 0.
        QCOMPARE(Column("sex", id).toInt(), 0);
        // The two digits typed into the mask are stored with the rest of the mask filled in as
        // zeros and dashes.
        QCOMPARE(Column("homephone", id).toString(), QString("120-000-000-0000"));
        QCOMPARE(Column("DATE(borndate)", id).toDate(), QDate(1975, 3, 4));
        // Bob's own row has no first name, because Enter added an agent rather than updating Bob.
        QVERIFY(Column("firstname", scene->bob).isNull());

        // Emptying the page and loading the new row again checks that the stored values come back
        // into the fields.
        mainFormDomusterra->EmptyAgentForm();
        mainFormDomusterra->SetAgentForm(id);
        QCOMPARE(MainForm->DateTimePicker1->date(), QDate(1975, 3, 4));
        QCOMPARE(MainForm->ComboBox1->currentText(), QString("Female"));
        QCOMPARE(MainForm->Edit2->text(), QString("Newbie"));
    }

    void addingIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("retype");
        QTest::addColumn<QString>("message");
        // A name made only of blanks counts as no name.
        QTest::newRow("no name") << " \t" << "" << "" << "Please choose an \"User Name\".";
        // The two passwords are compared with letter case, so Secret and secret differ.
        QTest::newRow("passwords differing in letter case") << "Newbie" << "Secret" << "secret" << passwordMessage;
        // Ghost is inactive but still holds his name.
        QTest::newRow("an inactive agent's name")
            << "Ghost" << "" << "" << "This user name \"Ghost\" is already in use.\n\nPlease choose other \"User Name\".";
        // Names clash regardless of letter case, and the message shows the name trimmed.
        QTest::newRow("a name differing in letter case")
            << " bob " << "" << "" << "This user name \"bob\" is already in use.\n\nPlease choose other \"User Name\".";
    }

    void addingIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, retype);
        QFETCH(QString, message);
        const int before = Count();
        MainForm->Edit2->setText(name);
        MainForm->Edit3->setText(password);
        MainForm->Edit4->setText(retype);
        mainFormDomusterra->AddAgent();
        QCOMPARE(prompt->Texts(), QStringList{message});
        QCOMPARE(Count(), before);
        // After a password mismatch the first password field is left selected for retyping.
        if (message == passwordMessage)
            QCOMPARE(MainForm->Edit3->selectedText(), password);
    }

    void aFailedPathWriteLeavesNoRow()
    {
        // Every write to users fails while failing lives.
        const FailingWrites failing(world->database, "users");
        const int before = Count();
        const int nodes = MainForm->TreeView1->Nodes().size();
        MainForm->Edit2->setText("Newbie");
        mainFormDomusterra->AddAgent();
        // The page reports the failed write with FailingWrites::told.
        QCOMPARE(prompt->Texts(),
                 QStringList{FailingWrites::told});
        QCOMPARE(Count(), before);
        // No node is added for the failed add.
        QCOMPARE(MainForm->TreeView1->Nodes().size(), nodes);
    }

    void anUpdateWritesTheShownAgent()
    {
        Show("Bob");
        MainForm->Edit7->setText(" Berg ");
        MainForm->BitBtn10->click();   // under his own name: his own row is not counted
        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(Column("lastname", scene->bob).toString(), QString("Berg"));
        QCOMPARE(Column("username", scene->bob).toString(), QString("Bob"));
    }

    // A stopped add's row, hidden for want of its path, gives its name up to a rename.
    void anUpdateTakesTheNameOfARowLeftWithoutItsPath()
    {
        // A row with an empty path stands for an add that stopped before its path was written.
        Exec("INSERT INTO users (parent_id, username, password, path) VALUES (1, 'Bert', '', '')");
        Show("Bob");
        MainForm->Edit2->setText("Bert");
        MainForm->BitBtn10->click();
        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(Column("username", scene->bob).toString(), QString("Bert"));
        // After the rename no row with an empty path remains.
        QCOMPARE(Scalar("SELECT COUNT(*) FROM users WHERE path=''").toInt(), 0);
    }

    void renamingHimselfRenamesLoginRootAndTransactions()
    {
        // Ana gets one open and one executed transaction and the Administrator gets one; only
        // Ana's are expected to be renamed.
        for (int executed : {0, 1})
            Exec(QString("INSERT INTO transactions (main_id, second_id, main_cat_id, second_cat_id, agent_id, executed, "
                         "main_prod_name, second_prod_name, agent_username) VALUES (0, 0, 0, 0, %1, %2, '', '', 'Ana')")
                     .arg(scene->ana)
                     .arg(executed));
        Exec("INSERT INTO transactions (main_id, second_id, main_cat_id, second_cat_id, agent_id, main_prod_name, "
             "second_prod_name, agent_username) VALUES (0, 0, 0, 0, 1, '', '', 'Administrator')");
        Show("Ana");
        MainForm->Edit2->setText(" Anna ");
        mainFormDomusterra->UpdateAgent();

        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(Column("username", scene->ana).toString(), QString("Anna"));
        // Both of Ana's transactions, executed or not, take the new name; the Administrator's
        // keeps his.
        QCOMPARE(Scalar(QString("SELECT GROUP_CONCAT(agent_username ORDER BY id) FROM transactions")).toString(),
                 QString("Anna,Anna,Administrator"));
        // Renaming the logged-in user also renames the login state and the root node.
        QCOMPARE(mainConfig->currentUserName, QString("Anna"));
        QCOMPARE(MainForm->TreeView1->topLevelItem(0)->text(0), QString("Anna"));
        // The root stays current afterwards.
        QCOMPARE(MainForm->TreeView1->currentItem(), MainForm->TreeView1->topLevelItem(0));
    }

    void updatingIsRefused_data()
    {
        QTest::addColumn<QString>("shown");    // empty: none
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("no agent shown") << "" << "Bob" << "Please select an \"Agent\" from tree.";
        QTest::newRow("no name") << "Bob" << " " << "Please choose an \"User Name\".";
        QTest::newRow("another agent's name")
            << "Bob" << "Zed" << "This user name \"Zed\" is already in use.\n\nPlease choose other \"User Name\".";
    }

    void updatingIsRefused()
    {
        QFETCH(QString, shown);
        QFETCH(QString, name);
        QFETCH(QString, message);
        if (!shown.isEmpty())
            Show(shown);
        MainForm->Edit2->setText(name);
        MainForm->Edit7->setText("Berg");
        mainFormDomusterra->UpdateAgent();
        QCOMPARE(prompt->Texts(), QStringList{message});
        // Every row types Berg, so Bob's last name still being null shows that nothing was
        // written.
        QVERIFY(Column("lastname", scene->bob).isNull());
    }

    void aDemotionDemotesTheAdministratorsBelow()
    {
        // Ana, Bob and Ghost start at rank 0.
        Exec(QString("UPDATE users SET `rank`=0 WHERE id IN (%1, %2, %3)").arg(scene->ana).arg(scene->bob).arg(scene->ghost));
        LogInAs(1);
        Show("Ana");
        // A rank-0 agent is shown with the box ticked.
        QVERIFY(MainForm->CheckBox1->isChecked());
        MainForm->CheckBox1->setChecked(false);
        mainFormDomusterra->UpdateAgent();

        QVERIFY(prompt->requests.isEmpty());
        // Unticking Ana demotes Bob and Ghost along with her, while the root keeps rank 0.
        for (int id : {scene->ana, scene->bob, scene->ghost})
            QCOMPARE(Column("`rank`", id).toInt(), 1);
        QCOMPARE(Column("`rank`", 1).toInt(), 0);
        for (const QString name : {"Ana", "Bob"}) {
            QTreeWidgetItem *node = CatalogueScene::Node(name);
            QCOMPARE(QZTreeView::Info(node).rank, 1);
            // The nodes for Ana and Bob show rank 1 and picture 2.
            QCOMPARE(CatalogueScene::Picture(node), CatalogueScene::TreeImage(2));
        }
    }

    void theBoxChangesNoRankItMayNotGive_data()
    {
        QTest::addColumn<bool>("administrator");   // logged in: the seeded Administrator, else Ana
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("rank");
        // The seeded Administrator keeps rank 0 even when unticked; a User cannot promote himself
        // or his agent, and an Administrator cannot promote an agent below a User.
        QTest::newRow("the seeded Administrator unticked") << true << "Administrator" << false << 0;
        QTest::newRow("a User ticking himself") << false << "Ana" << true << 1;
        QTest::newRow("a User ticking his agent") << false << "Bob" << true << 1;
        QTest::newRow("an Administrator ticking an agent below a User") << true << "Bob" << true << 1;
    }

    void theBoxChangesNoRankItMayNotGive()
    {
        QFETCH(bool, administrator);
        QFETCH(QString, shown);
        QFETCH(bool, ticked);
        QFETCH(int, rank);
        if (administrator)
            LogInAs(1);
        Show(shown);
        const int id = mainFormDomusterra->AgentId;
        MainForm->CheckBox1->setChecked(ticked);
        mainFormDomusterra->UpdateAgent();
        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(Column("`rank`", id).toInt(), rank);
        // GetNodeById finds the node in the main tree, so the shown rank is checked as well as the
        // stored one.
        QCOMPARE(QZTreeView::Info(MainForm->TreeView1->GetNodeById(id, "users", true)).rank, rank);
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("stored");   // the password now stored; empty: unchanged
        const QString pick = "Please select an \"Agent\".";
        // "Sub Agents" and a category are not agents, so the request is refused before any
        // question.
        QTest::newRow("\"Sub Agents\"") << "Sub Agents" << int(Prompt::Answer::Yes) << QStringList{pick} << "";
        QTest::newRow("a category") << "Houses" << int(Prompt::Answer::Yes) << QStringList{pick} << "";
        QTest::newRow("No") << "Bob" << int(Prompt::Answer::No) << QStringList{confirmBob} << "";
        QTest::newRow("Yes") << "Bob" << int(Prompt::Answer::Yes) << QStringList{confirmBob} << "s3cret";
        QTest::newRow("Yes for himself")
            << "Ana" << int(Prompt::Answer::Yes)
            << QStringList{"You choose to change the password for user \"Ana\".\n\nDo you want to continue?"}
            << "s3cret";
    }

    void changePassword()
    {
        QFETCH(QString, selected);
        QFETCH(int, answer);
        QFETCH(QStringList, texts);
        QFETCH(QString, stored);
        Show(selected);
        MainForm->Edit3->setText(" s3cret ");
        MainForm->Edit4->setText("s3cret");
        // The row's int is cast back to Prompt::Answer.
        prompt->Answer(Prompt::Answer(answer));
        // Enter in the retype field starts the password change.
        QTest::keyClick(MainForm->Edit4, Qt::Key_Return);

        QCOMPARE(prompt->Texts(), texts);
        // Only the question carries the Confirmation! caption; the refusals start with "Please".
        if (!texts.first().startsWith("Please"))
            QCOMPARE(prompt->requests.first().caption, QString("Confirmation!"));
        const int id = IdOf(selected);
        // Nodes with no user row give id 0 and have no password to check. An unchanged password is
        // expected to be SHA1 of the user name, and a changed one SHA1 of s3cret, the typed value
        // without its blanks.
        if (id != 0)
            QCOMPARE(Column("password", id).toString(),
                     Scalar("SELECT SHA1('" + (stored.isEmpty() ? selected : stored) + "')").toString());
        // The field keeps its blanks; only the stored value is trimmed.
        QCOMPARE(MainForm->Edit3->text(), QString(" s3cret "));
    }

    void anAgentMovedAwayIsRefused_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Add below him") << "BitBtn9";
        QTest::newRow("Update") << "BitBtn10";
        QTest::newRow("Change Password") << "BitBtn7";
        QTest::newRow("Deactivate") << "BitBtn8";
    }

    void anAgentMovedAwayIsRefused()
    {
        QFETCH(QString, button);
        Show("Bob");
        // The fields are filled so that Add and Update have what they need before the check
        // refuses them.
        MainForm->Edit2->setText("Newbie");
        MainForm->Edit7->setText("Berg");
        // Bob leaves Ana's subtree after the page has shown him.
        MoveBobAway();
        // Yes lets Change Password get past its question to the check.
        prompt->Answer(Prompt::Answer::Yes);
        MainForm->findChild<QPushButton *>(button)->click();

        const QStringList texts = prompt->Texts();
        QVERIFY(!texts.isEmpty());
        // last() is used because Change Password asks its question first.
        QCOMPARE(texts.last(), noLongerYours);
        // None of the four buttons wrote anything: there is no new agent and no last name, the old
        // password remains and Bob is still active.
        QCOMPARE(IdOf("Newbie"), 0);
        QVERIFY(Column("lastname", scene->bob).isNull());
        QCOMPARE(Column("password", scene->bob).toString(), Scalar("SELECT SHA1('Bob')").toString());
        QCOMPARE(Column("active", scene->bob).toInt(), 1);
    }

    void deactivateOwnRecordOnlyRefuses()
    {
        Show("Ana");
        MainForm->BitBtn8->click();
        QCOMPARE(prompt->Texts(), QStringList{"You cannot deactivate your own account."});
        QCOMPARE(Column("active", scene->ana).toInt(), 1);
        // The page is left empty after the refusal.
        QCOMPARE(mainFormDomusterra->AgentId, 0);
    }

    void deactivateAnotherAgent()
    {
        // Logged in as the Administrator, Ana is not the user's own account.
        LogInAs(1);
        Show("Ana");
        MainForm->BitBtn8->click();

        QVERIFY(prompt->requests.isEmpty());
        // Only Ana's row is deactivated; Zed and Bob keep active=1.
        QCOMPARE(Column("active", scene->ana).toInt(), 0);
        for (int id : {scene->zed, scene->bob})
            QCOMPARE(Column("active", id).toInt(), 1);
        // Ana, Zed and Bob all leave the tree, although only Ana's row changed.
        for (const char *name : {"Ana", "Zed", "Bob"})
            QVERIFY(!CatalogueScene::Node(name));
        // Rebuilt: only the root and "Categories and Products" are open, nothing is selected.
        QVERIFY(!MainForm->TreeView1->topLevelItem(0)->child(0)->isExpanded());
        QVERIFY(!MainForm->TreeView1->Selected());
        // The page no longer shows an agent.
        QCOMPARE(mainFormDomusterra->AgentId, 0);
    }

    void nothingShownDeactivatesNothing()
    {
        // Emptied so that no agent is on the page.
        mainFormDomusterra->EmptyAgentForm();
        MainForm->BitBtn8->click();
        QCOMPARE(prompt->Texts(), QStringList{"Please select an \"Agent\" from tree."});
        // The scene's one inactive row is still the only one.
        QCOMPARE(Scalar("SELECT COUNT(*) FROM users WHERE active=0").toInt(), 1);
    }

    void isUserActive()
    {
        QCOMPARE(mainFormDomusterra->IsUserActive(scene->bob), true);
        QCOMPARE(mainFormDomusterra->IsUserActive(scene->ghost), false);
        // An id with no row counts as inactive.
        QCOMPARE(mainFormDomusterra->IsUserActive(999999), false);
    }
};

QTEST_MAIN(AgentsPageTest)
#include "AgentsPageTest.moc"
