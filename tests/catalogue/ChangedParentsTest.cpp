/*
 * Drives the catalogue windows through scripted user actions while a second database client
 * changes the rows that each action relies on, and checks that the program refuses the write. Each
 * data row names an action: Tree maps it to the dialog or main tree it runs in, and Act performs
 * it by selecting nodes, filling fields and clicking. The second client's SQL runs either before
 * Act or through ClientAtLockWait while Act waits at its locks. CheckRefused then compares the
 * last told message, a scalar read from the database and the absence of a node from the reloaded
 * tree. init and cleanup rebuild the per-row objects, so no row sees another's scene, prompt
 * answers or login.
 */
#include "catalogue/AgentsUnit.h"
#include "catalogue/AssignProductsToAgentsUnit.h"
#include "catalogue/AssignProductsToCategoriesUnit.h"
#include "catalogue/CatAssignChildrenUnit.h"
#include "catalogue/CatProdUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/catalogue/CatalogueScene.h"
#include "tests/catalogue/RefusalTexts.h"
#include "tests/support/ClientAtLockWait.h"
#include "tests/support/DialogScript.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingTransactions.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TreeReading.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
using RefusalTexts::Below;
using RefusalTexts::Gone;
using RefusalTexts::NotActive;

// The refusal expected once an agent has been moved out from under the logged-in user, as
// moveZedOut and the Ghost row do.
QString NotYours(const QString &name)
{
    return "Agent \"" + name + "\" is no longer one of your agents.";
}

// The refusal expected when deleting or dissolving a category that the second client set active
// again after the program's checks.
QString ActiveAgain(const QString &name)
{
    return "Category \"" + name + "\" is active again: it may have been activated by another user.\n\nIf you want "
           "to delete a \"Category\" or \"Product\" you have to deactivate it first.";
}

// The refusal expected when a product of an agent outside the user's sub-users is moved into the
// category being deleted or dissolved.
QString Outsiders(const QString &name)
{
    return "You do not have the right to delete category \"" + name
           + "\".\n\nOne or more users that are not your sub-users are using this category.\nPlease ask your "
             "administrator to delete the category.";
}

// Told when the logged-in Administrator is demoted by demoteTheUser; rows that use it have no node
// to check as gone.
const QString demoted = "Your rank is not \"Administrator\" any more: it may have been changed by another user.";
// Targets id 1, the id LogInAs receives for the seeded Administrator. In these rows `rank`=0 marks
// an Administrator and 1 a User, as the messages paired with them show.
const QString demoteTheUser = "UPDATE users SET `rank`=1 WHERE id=1";
// Reparents Zed directly under user 1 and rebuilds his path from his own id, so he is no longer
// below Ana: with an id of 7 the path becomes '/1/7/'.
const QString moveZedOut = "UPDATE users SET parent_id=1, path=CONCAT('/1/', id, '/') WHERE username='Zed'";
// Self-join that reads the username of Zed's parent, so that a refused move can be checked to have
// left him under Ana.
const QString parentOfZed = "SELECT p.username FROM users u JOIN users p ON p.id=u.parent_id WHERE u.username='Zed'";
}

// Rows written from the window while a second client changes what the write rests on, either
// before the click, where the window still shows the rows as they were, or between the program's
// checks and its write, while the program waits for its table locks: the write is refused with a
// message that says what changed, nothing is written, and the tree is read again. A write hangs
// a row under an agent or a category (that parent changed, or the name was taken), or it changes
// or moves an agent's or a category's own row.
class ChangedParentsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Rebuilt in init for every data row, so the ids that Filled substitutes come from that row's
    // scene.
    std::unique_ptr<CatalogueScene> scene;
    // Scripts the answers to questions (Answer) and records what the program told (Told);
    // CheckRefused reads it.
    std::unique_ptr<ScriptedPrompt> prompt;
    // Created in init and released in cleanup, so it lives for exactly one data row.
    std::unique_ptr<RecordingTransactions> transactions;

    // The scene's ids in place of their names in braces: "{zed}".
    QString Filled(QString text) const
    {
        // Placeholder names paired with the current scene's ids; only these seven names are
        // substituted.
        const QList<std::pair<QString, int>> ids{{"ana", scene->ana},       {"zed", scene->zed},
                                                 {"houses", scene->houses}, {"attic", scene->attic},
                                                 {"closed", scene->closed}, {"land", scene->land},
                                                 {"loose", scene->loose}};
        // Replaces every occurrence of each placeholder: with a zed id of 12, "WHERE id={zed}"
        // becomes "WHERE id=12". A brace name missing from the list is left as written.
        for (const auto &[name, id] : ids)
            text.replace("{" + name + "}", QString::number(id));
        return text;
    }

    // The tree that the action works in, shown and open.
    static QZTreeView *Tree(const QString &action)
    {
        // Resolves the window that holds the action's tree. The branches are tried in order, so
        // "delete a category in the dialog" falls past the first three and matches the "a category
        // in the dialog" test, giving CatProdForm.
        QDialog *dialog = nullptr;
        if (action == "drop on an agent" || action == "move agent in the dialog")
            dialog = AssignProductsToAgentsForm;
        else if (action == "drop in a category" || action == "move category in the dialog")
            dialog = AssignProductsToCategoriesForm;
        else if (action == "delete an agent" || action.endsWith("agents in the dialog"))
            dialog = AgentsForm;
        else if (action.contains("a category in the dialog") || action.startsWith("dissolve"))
            dialog = CatProdForm;
        // Actions that match no dialog work in the main tree, which is returned without expanding;
        // both tests expand it themselves before calling Tree.
        if (!dialog)
            return MainForm->TreeView1;
        // The dialog is shown before its tree is looked up and opened, so that Act drags and
        // selects in a visible window; cleanup hides it again.
        dialog->show();
        // Looked up by object name, so each of the four dialogs must own a child tree named
        // "TreeView1".
        auto *tree = dialog->findChild<QZTreeView *>("TreeView1");
        tree->expandAll();
        return tree;
    }

    // The action as the user takes it in tree.
    void Act(const QString &action, QZTreeView *tree) const
    {
        // Clears any earlier selection first so that only the named node is current and selected
        // when the button is clicked.
        const auto select = [tree](const QString &caption) {
            tree->clearSelection();
            QTreeWidgetItem *node = TreeReading::Node(tree, caption);
            tree->setCurrentItem(node);
            node->setSelected(true);
        };
        // Each branch uses fixed captions and texts that name nodes of the scene, then presses the
        // button or action that starts the write.
        if (action == "add product") {
            select("Houses");
            MainForm->Edit15->setText("Hut");
            MainForm->BitBtn15->click();
        } else if (action == "add agent") {
            select("Bob");
            MainForm->Edit2->setText("Newbie");
            MainForm->BitBtn9->click();
        } else if (action == "add category") {
            select("Houses");
            MainForm->Edit14->setText("Shed");
            MainForm->BitBtn12->click();
        } else if (action == "drop in the main tree" || action == "drop in a category") {
            TreeReading::Drag(tree, "Cottage", "Flats");
        } else if (action == "drop on an agent") {
            TreeReading::Drag(tree, "Cottage", "Zed");
        } else if (action == "delete an agent") {
            select("Ghost");
            // The Yes answer is queued before the click because the click raises the confirmation
            // question.
            prompt->Answer(Prompt::Answer::Yes);
            AgentsForm->BitBtn4->click();
        } else if (action == "update agent") {
            select("Zed");
            MainForm->Edit2->setText("Zedd");
            MainForm->BitBtn10->click();
        } else if (action == "update agent to Administrator") {
            select("Bob");
            MainForm->CheckBox1->setChecked(true);
            MainForm->BitBtn10->click();
        } else if (action == "change password") {
            select("Zed");
            MainForm->Edit3->setText("s3cret");
            MainForm->Edit4->setText("s3cret");
            // The password is typed twice and the question answered Yes before BitBtn7 is clicked.
            prompt->Answer(Prompt::Answer::Yes);
            MainForm->BitBtn7->click();
        } else if (action == "deactivate agent") {
            select("Zed");
            MainForm->BitBtn8->click();
        } else if (action == "deactivate an agent's node" || action == "deactivate a category's node") {
            // One branch serves both node actions: the agent variant picks Zed and the category
            // variant Attic, and both go through the tree's deactivate action.
            select(action.contains("agent") ? "Zed" : "Attic");
            MainForm->PMTV1Deactivate->trigger();
        } else if (action == "activate agents in the dialog") {
            select("Ghost");
            AgentsForm->BitBtn2->click();
        } else if (action == "deactivate agents in the dialog") {
            select("Zed");
            AgentsForm->BitBtn3->click();
        } else if (action == "move agent" || action == "move agent in the dialog") {
            // Drags Zed onto Bob, in the main tree or in the agents dialog depending on which tree
            // Tree returned.
            TreeReading::Drag(tree, "Zed", "Bob");
        } else if (action == "move an Administrator") {
            // Drags Other onto Ana; in the matching row the second client turns Other into an
            // Administrator while Ana is a User.
            TreeReading::Drag(tree, "Other", "Ana");
        } else if (action == "update category") {
            select("Attic");
            MainForm->Edit14->setText("Loft");
            MainForm->BitBtn13->click();
        } else if (action == "deactivate category") {
            select("Attic");
            MainForm->BitBtn11->click();
        } else if (action == "activate a category in the dialog") {
            select("Closed");
            CatProdForm->BitBtn2->click();
        } else if (action == "delete a category in the dialog" || action == "dissolve a category") {
            // Deleting takes Attic, which the row's statements made inactive first; dissolving
            // takes Closed. Both use BitBtn4 with a queued Yes.
            select(action.startsWith("delete") ? "Attic" : "Closed");
            prompt->Answer(Prompt::Answer::Yes);
            CatProdForm->BitBtn4->click();
        } else if (action == "dissolve a top-level category") {
            // companion scripts CatAssignChildrenForm, which the dissolve opens during the click,
            // so it must be set up before BitBtn4 is pressed; its step picks Houses in the form's
            // own tree and confirms with BitBtn2.
            DialogScript companion(CatAssignChildrenForm, [] { CatAssignChildrenForm->reject(); });
            companion.Then([] {
                QZTreeView *choices = CatAssignChildrenForm->TreeView1;
                choices->expandAll();
                choices->setCurrentItem(TreeReading::Node(choices, "Houses"));
                CatAssignChildrenForm->BitBtn2->click();
            });
            select("Land");
            prompt->Answer(Prompt::Answer::Yes);
            CatProdForm->BitBtn4->click();
            // Requires the children form to have been shown exactly once during the dissolve.
            QCOMPARE(companion.Shows(), 1);
        } else if (action == "move category" || action == "move category in the dialog") {
            // The main-tree variant drags Attic onto Land; the dialog variant drags Houses onto
            // Land.
            TreeReading::Drag(tree, action == "move category" ? "Attic" : "Houses", "Land");
        } else {
            // An unknown action aborts the whole run, so a misspelled data row cannot pass by
            // doing nothing.
            qFatal("no such action: %s", qPrintable(action));
        }
    }

    // What a refused write leaves: the message told once, last; the rows; the tree read again.
    void CheckRefused(const QString &action, const QString &message, const QString &rows, const QString &expected,
                      const QString &gone) const
    {
        // The message must be the last thing told and must appear exactly once. If nothing was
        // told, the empty string is compared and the check fails for any non-empty message.
        const QStringList told = prompt->Told();
        QCOMPARE(told.isEmpty() ? QString() : told.last(), message);
        QCOMPARE(told.count(message), 1);
        // Placeholders in the query are filled before it runs; the single result is compared as
        // text, e.g. COUNT(*) of 'Hut' against "0".
        QCOMPARE(world->database.Scalar(Filled(rows)).toString(), expected);
        // Tree is called again so the check reads the tree as reloaded after the refusal; an empty
        // gone skips the check.
        if (!gone.isEmpty())
            QVERIFY(!TreeReading::Node(Tree(action), gone));
    }

private Q_SLOTS:
    // One ProgramWorld serves every row of the test case; only the scene and helpers are rebuilt
    // per row.
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        // A fresh scene per row restores the rows that the previous row's second client changed.
        scene = std::make_unique<CatalogueScene>(*world);
        prompt = std::make_unique<ScriptedPrompt>();
        transactions = std::make_unique<RecordingTransactions>();
    }

    void cleanup()
    {
        // Hides the four dialogs that Tree may have shown, so each row starts with only the main
        // window in use.
        for (QDialog *dialog : {static_cast<QDialog *>(AgentsForm), static_cast<QDialog *>(AssignProductsToAgentsForm),
                                static_cast<QDialog *>(AssignProductsToCategoriesForm),
                                static_cast<QDialog *>(CatProdForm)})
            dialog->hide();
        transactions.reset();
        prompt.reset();
        // The login is cleared last so the next row's LogInAs starts from no user; the scene is
        // kept until the next init replaces it.
        mainConfig->ClearLoginState();
    }

    // The world goes after all rows, once the per-row objects have already been released in
    // cleanup.
    void cleanupTestCase() { world.reset(); }

    void aRowIsNotHungUnderAParentThatChanged_data()
    {
        // Chooses the login: user id 1 when true, the scene's Ana otherwise.
        QTest::addColumn<bool>("administrator");    // logged in as the seeded Administrator, else as Ana
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("held");          // a table another client holds while the second acts; none:
                                                    // the second acts before the click
        QTest::addColumn<QStringList>("statements"); // the second client's
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("rows");          // what the database holds of the write afterwards
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("gone");          // a node that the tree read again no longer shows

        // Counts products named Hut; "0" after the refusal means the add wrote no row.
        const QString hut = "SELECT COUNT(*) FROM products WHERE product_name='Hut'";
        const QString cottageIn = "SELECT c.name FROM products p JOIN categories c ON c.id=p.category_id "
                                  "WHERE p.product_name='Cottage'";
        // An empty held value means the statements run directly before Act, so the window still
        // shows Houses as active when the user clicks.
        QTest::newRow("product, its category deactivated")
            << false << "add product" << QString() << QStringList{"UPDATE categories SET active=0 WHERE name='Houses'"}
            << NotActive("Category", "Houses") << hut << "0" << "Houses";
        QTest::newRow("product, its agent deactivated")
            << false << "add product" << QString() << QStringList{"UPDATE users SET active=0 WHERE username='Ana'"}
            << NotActive("Agent", "Ana") << hut << "0" << QString();
        // The insert gives Other a Hut while the program waits behind the held categories table;
        // the concatenated owners must still read "Other" alone, so Ana's Hut was never added.
        QTest::newRow("product, its name taken after the check")
            << false << "add product" << "categories READ"
            << QStringList{"INSERT INTO products (product_name, agent_id, category_id, path_agent, path_category, "
                           "active) SELECT 'Hut', id, 0, path, '/', 1 FROM users WHERE username='Other'"}
            << "This product name \"Hut\" already exists.\nPlease choose other \"Product Name\"."
            << "SELECT GROUP_CONCAT(u.username) FROM products p JOIN users u ON u.id=p.agent_id WHERE "
               "p.product_name='Hut'"
            << "Other" << QString();
        // Bob is the node selected for the new sub-agent; once he is deactivated, the reloaded
        // tree no longer shows him.
        QTest::newRow("sub-agent, his agent deactivated")
            << false << "add agent" << QString() << QStringList{"UPDATE users SET active=0 WHERE username='Bob'"}
            << NotActive("Agent", "Bob") << "SELECT COUNT(*) FROM users WHERE username='Newbie'" << "0" << "Bob";
        QTest::newRow("sub-category, its category deactivated")
            << true << "add category" << QString() << QStringList{"UPDATE categories SET active=0 WHERE name='Houses'"}
            << NotActive("Category", "Houses") << "SELECT COUNT(*) FROM categories WHERE name='Shed'" << "0"
            << "Houses";
        QTest::newRow("product dropped in the main tree, the category deactivated")
            << false << "drop in the main tree" << QString()
            << QStringList{"UPDATE categories SET active=0 WHERE name='Flats'"} << NotActive("Category", "Flats")
            << cottageIn << "Houses" << "Flats";
        // A deleted category gives the Gone text rather than the not-active one; Cottage stays in
        // Houses.
        QTest::newRow("product dropped in the dialog, the category deleted")
            << false << "drop in a category" << QString() << QStringList{"DELETE FROM categories WHERE name='Flats'"}
            << Gone("Category", "Flats") << cottageIn << "Houses" << "Flats";
        // The same reparenting as moveZedOut, sent while the drop waits behind products; Cottage
        // must still belong to Ana.
        QTest::newRow("product dropped on an agent who left the user's agents after the check")
            << false << "drop on an agent" << "products READ"
            << QStringList{"UPDATE users SET parent_id=1, path=CONCAT('/1/', id, '/') WHERE username='Zed'"}
            << "Agent \"Zed\" is no longer one of your agents."
            << "SELECT u.username FROM products p JOIN users u ON u.id=p.agent_id WHERE p.product_name='Cottage'"
            << "Ana" << "Zed";
        // Ghost is made active while the delete waits behind contacts; the count of Ghost's row
        // and of the rows whose parent is Ghost must stay at 2.
        QTest::newRow("agent deleted, activated after the check")
            << false << "delete an agent" << "contacts READ"
            << QStringList{"UPDATE users SET active=1 WHERE username='Ghost'"}
            << "Agent \"Ghost\" is active again: he may have been activated by another user.\n\nYou may delete only "
               "inactive agents."
            << "SELECT COUNT(*) FROM users WHERE username='Ghost' OR parent_id IN (SELECT id FROM users WHERE "
               "username='Ghost')"
            << "2" << QString();
    }

    // Runs one row: log in, open the tree, let the second client act, then check the refusal.
    void aRowIsNotHungUnderAParentThatChanged()
    {
        QFETCH(bool, administrator);
        QFETCH(QString, action);
        QFETCH(QString, held);
        QFETCH(QStringList, statements);
        QFETCH(QString, message);
        QFETCH(QString, rows);
        QFETCH(QString, expected);
        QFETCH(QString, gone);
        world->LogInAs(administrator ? 1 : scene->ana);
        // Expanded here because Tree hands back the main tree without opening it.
        MainForm->TreeView1->expandAll();
        QZTreeView *tree = Tree(action);
        // The gone node must be visible before the action, otherwise its later absence would prove
        // nothing about the reload.
        QVERIFY(gone.isEmpty() || TreeReading::Node(tree, gone));
        // Without a held table, the change is committed before the click; with one,
        // ClientAtLockWait sends it while Act waits at its locks.
        if (held.isEmpty()) {
            for (const QString &statement : statements)
                world->database.Exec(statement);
            Act(action, tree);
        } else {
            const QString failure =
                ClientAtLockWait::During(world->database.Name(), held, statements, [&] { Act(action, tree); });
            // A non-empty text from ClientAtLockWait reports that the staging failed and is shown
            // as the failure.
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        CheckRefused(action, message, rows, expected, gone);
    }

    // A write that changes or moves an agent's or a category's own row.
    void aRowChangedWhileTheWriteWaitsIsRefused_data()
    {
        // "Ana" logs in as the scene's Ana; any other value logs in as user id 1.
        QTest::addColumn<QString>("user");          // "Ana" (a User), or the seeded "Administrator"
        // Run through Filled before the login, so the user starts from these rows.
        QTest::addColumn<QStringList>("before");    // rows changed before the login
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("held");          // the table a third client holds while the second acts
        // The second client's statement is sent once the action waits at its locks (During). LOCK
        // TABLES takes its tables in the order of their names: where the table the statement
        // writes comes first among the action's, the statement is sent before the action and waits
        // behind the held table (Ahead).
        QTest::addColumn<bool>("ahead");
        QTest::addColumn<QString>("statement");     // the second client's
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("rows");          // what the database holds of the write afterwards
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("gone");          // a node that the tree read again no longer shows

        // Read by id rather than name, so a rename that slipped through would change the result.
        const QString zedName = "SELECT username FROM users WHERE id={zed}";
        QTest::newRow("agent updated, deactivated")
            << "Ana" << QStringList() << "update agent" << "transactions READ" << false
            << "UPDATE users SET active=0 WHERE username='Zed'" << NotActive("Agent", "Zed") << zedName << "Zed"
            << "Zed";
        // Bob takes the name Zedd while the update waits, so the reloaded tree loses the Bob node
        // and Zed keeps his name.
        QTest::newRow("agent updated, his new name taken")
            << "Ana" << QStringList() << "update agent" << "transactions READ" << false
            << "UPDATE users SET username='Zedd' WHERE username='Bob'"
            << "This user name \"Zedd\" is already in use.\n\nPlease choose other \"User Name\"." << zedName << "Zed"
            << "Bob";
        QTest::newRow("agent updated, no longer the user's")
            << "Ana" << QStringList() << "update agent" << "transactions READ" << false << moveZedOut << NotYours("Zed")
            << zedName << "Zed" << "Zed";
        // before makes Ana an Administrator; the statement makes her a User again while the update
        // waits, so Bob's rank must stay 1.
        QTest::newRow("agent made an Administrator, his agent a User")
            << "Administrator" << QStringList{"UPDATE users SET `rank`=0 WHERE id={ana}"}
            << "update agent to Administrator" << "transactions READ" << false
            << "UPDATE users SET `rank`=1 WHERE username='Ana'"
            << "Agent \"Ana\" is not an \"Administrator\" any more: his rank may have been changed by another user."
            << "SELECT `rank` FROM users WHERE username='Bob'" << "1" << QString();
        // Compares the stored hash with SHA1 of the typed password; "0" means the password did not
        // change.
        const QString password = "SELECT password=SHA1('s3cret') FROM users WHERE username='Zed'";
        // ahead is true: the statement writes users, which comes first among the action's tables,
        // so it is sent before the click and waits behind the held users table.
        QTest::newRow("password changed, the agent deactivated")
            << "Ana" << QStringList() << "change password" << "users READ" << true
            << "UPDATE users SET active=0 WHERE username='Zed'" << NotActive("Agent", "Zed") << password << "0"
            << "Zed";
        QTest::newRow("password changed, the agent no longer the user's")
            << "Ana" << QStringList() << "change password" << "users READ" << true << moveZedOut << NotYours("Zed")
            << password << "0" << "Zed";
        const QString zedActive = "SELECT active FROM users WHERE username='Zed'";
        QTest::newRow("agent deactivated, no longer the user's")
            << "Ana" << QStringList() << "deactivate agent" << "users READ" << true << moveZedOut << NotYours("Zed")
            << zedActive << "1" << "Zed";
        QTest::newRow("agent's node deactivated, no longer the user's")
            << "Ana" << QStringList() << "deactivate an agent's node" << "users READ" << true << moveZedOut
            << NotYours("Zed") << zedActive << "1" << "Zed";
        // Ghost is moved out from under Ana while the activation waits, and his active flag must
        // stay 0.
        QTest::newRow("agent activated in the dialog, no longer the user's")
            << "Ana" << QStringList() << "activate agents in the dialog" << "users READ" << true
            << "UPDATE users SET parent_id=1, path=CONCAT('/1/', id, '/') WHERE username='Ghost'" << NotYours("Ghost")
            << "SELECT active FROM users WHERE username='Ghost'" << "0" << "Ghost";
        QTest::newRow("agents deactivated in the dialog, no longer the user's")
            << "Ana" << QStringList() << "deactivate agents in the dialog" << "users READ" << true << moveZedOut
            << NotYours("Zed") << zedActive << "1" << "Zed";
        QTest::newRow("agent moved, the new parent deactivated")
            << "Ana" << QStringList() << "move agent" << "products READ" << false
            << "UPDATE users SET active=0 WHERE username='Bob'" << NotActive("Agent", "Bob") << parentOfZed << "Ana"
            << "Bob";
        // Bob is placed under Zed: with ana 3, zed 7 and Bob 5 the path becomes '/1/3/7/5/', so
        // putting Zed under Bob is refused with the Below text and Zed stays under Ana.
        QTest::newRow("agent moved, the new parent moved below him")
            << "Ana" << QStringList() << "move agent" << "products READ" << false
            << "UPDATE users SET parent_id={zed}, path=CONCAT('/1/{ana}/{zed}/', id, '/') WHERE username='Bob'"
            << Below("Agent", "Bob", "Zed") << parentOfZed << "Ana" << QString();
        // Other is made an Administrator while Ana is a User, so dragging Other under Ana is
        // refused and Other's parent stays the seeded Administrator.
        QTest::newRow("agent moved, made an Administrator onto a User")
            << "Administrator" << QStringList() << "move an Administrator" << "products READ" << false
            << "UPDATE users SET `rank`=0 WHERE username='Other'"
            << "Agent \"Ana\" is a \"User\" and agent \"Other\" an \"Administrator\" now: their ranks may have been "
               "changed by another user.\n\nYou cannot move an user with rank \"Administrator\" under an user with "
               "rank \"User\"."
            << "SELECT p.username FROM users u JOIN users p ON p.id=u.parent_id WHERE u.username='Other'"
            << "Administrator" << QString();
        // Bob is deleted before the move in the agents dialog writes; the reloaded tree no longer
        // shows him.
        QTest::newRow("agent moved in the dialog, the new parent deleted")
            << "Ana" << QStringList() << "move agent in the dialog" << "products READ" << false
            << "DELETE FROM users WHERE username='Bob'" << Gone("Agent", "Bob") << parentOfZed << "Ana" << "Bob";

        // Queries by Attic's id so that a rename or a deactivation shows in the result.
        const QString atticName = "SELECT name FROM categories WHERE id={attic}";
        const QString atticActive = "SELECT active FROM categories WHERE id={attic}";
        const QString atticParent = "SELECT p.name FROM categories c JOIN categories p ON p.id=c.parent_id WHERE "
                                    "c.name='Attic'";
        QTest::newRow("category updated, deactivated")
            << "Administrator" << QStringList() << "update category" << "categories READ" << true
            << "UPDATE categories SET active=0 WHERE name='Attic'" << NotActive("Category", "Attic") << atticName
            << "Attic" << "Attic";
        // Land takes the name Loft first, so renaming Attic to Loft is refused and the Land node
        // disappears on reload.
        QTest::newRow("category updated, its new name taken")
            << "Administrator" << QStringList() << "update category" << "categories READ" << true
            << "UPDATE categories SET name='Loft' WHERE name='Land'"
            << "This category name \"Loft\" is already in use.\n\nPlease choose other \"Category Name\"." << atticName
            << "Attic" << "Land";
        // The rank rows hold categories READ with ahead false, so the demotion is sent once the
        // action waits at its locks.
        QTest::newRow("category updated, the user a User")
            << "Administrator" << QStringList() << "update category" << "categories READ" << false << demoteTheUser
            << demoted << atticName << "Attic" << QString();
        QTest::newRow("category added, the user a User")
            << "Administrator" << QStringList() << "add category" << "categories READ" << false << demoteTheUser
            << demoted << "SELECT COUNT(*) FROM categories WHERE name='Shed'" << "0" << QString();
        QTest::newRow("category deactivated, the user a User")
            << "Administrator" << QStringList() << "deactivate category" << "categories READ" << false << demoteTheUser
            << demoted << atticActive << "1" << QString();
        QTest::newRow("category's node deactivated, the user a User")
            << "Administrator" << QStringList() << "deactivate a category's node" << "categories READ" << false
            << demoteTheUser << demoted << atticActive << "1" << QString();
        QTest::newRow("category activated in the dialog, the user a User")
            << "Administrator" << QStringList() << "activate a category in the dialog" << "categories READ" << false
            << demoteTheUser << demoted << "SELECT active FROM categories WHERE id={closed}" << "0" << QString();
        // Land is deactivated while the move waits; Attic's parent must still be Houses.
        QTest::newRow("category moved, the new parent deactivated")
            << "Administrator" << QStringList() << "move category" << "categories READ" << true
            << "UPDATE categories SET active=0 WHERE name='Land'" << NotActive("Category", "Land") << atticParent
            << "Houses" << "Land";
        QTest::newRow("category moved, the user a User")
            << "Administrator" << QStringList() << "move category" << "products READ" << false << demoteTheUser
            << demoted << atticParent << "Houses" << QString();
        // Land becomes a child of Houses, so moving Houses under Land would put Houses below
        // itself; Houses keeps parent_id 0.
        QTest::newRow("category moved in the dialog, the new parent moved below it")
            << "Administrator" << QStringList() << "move category in the dialog" << "categories READ" << true
            << "UPDATE categories SET parent_id={houses}, path=CONCAT('/{houses}/', id, '/') WHERE name='Land'"
            << Below("Category", "Land", "Houses") << "SELECT parent_id FROM categories WHERE name='Houses'" << "0"
            << QString();

        // An Administrator beside the seeded one, who may not delete what other agents use.
        const QString anaAdministrator = "UPDATE users SET `rank`=0 WHERE id={ana}";
        // Retired first because only an inactive category is offered for deletion.
        const QString retireAttic = "UPDATE categories SET active=0 WHERE id={attic}";
        const QString attic = "SELECT COUNT(*) FROM categories WHERE name='Attic'";
        QTest::newRow("category deleted, activated")
            << "Administrator" << QStringList{retireAttic} << "delete a category in the dialog" << "categories READ"
            << true << "UPDATE categories SET active=1 WHERE name='Attic'" << ActiveAgain("Attic") << attic << "1"
            << QString();
        // Ana is made an Administrator and Attic retired before the login; the Foreign product is
        // moved into Attic while the delete waits.
        QTest::newRow("category deleted, another agent's product moved in")
            << "Ana" << QStringList{anaAdministrator, retireAttic} << "delete a category in the dialog"
            << "categories READ" << false << "UPDATE products SET category_id={attic} WHERE product_name='Foreign'"
            << Outsiders("Attic") << attic << "1" << QString();
        // Reads the category that holds Foreign; after the refused dissolve it is still Closed.
        const QString foreignIn = "SELECT c.name FROM products p JOIN categories c ON c.id=p.category_id WHERE "
                                  "p.product_name='Foreign'";
        QTest::newRow("category dissolved, activated")
            << "Administrator" << QStringList() << "dissolve a category" << "categories READ" << true
            << "UPDATE categories SET active=1 WHERE name='Closed'" << ActiveAgain("Closed")
            << "SELECT COUNT(*) FROM categories WHERE name='Closed'" << "1" << QString();
        QTest::newRow("category dissolved, another agent's product moved in")
            << "Ana" << QStringList{anaAdministrator} << "dissolve a category" << "categories READ" << false
            << "UPDATE products SET category_id={closed} WHERE product_name='Foreign'" << Outsiders("Closed")
            << foreignIn << "Closed" << QString();
        // before retires Land and puts Loose in it. Houses is then made a child of Land, with a
        // path like '/4/2/' for land 4 and an old path '/2/', so choosing Houses as Loose's new
        // home is refused and Loose stays in Land.
        QTest::newRow("top-level category dissolved, the new parent moved below it")
            << "Administrator"
            << QStringList{"UPDATE categories SET active=0 WHERE id={land}",
                           "UPDATE products SET category_id={land}, path_category='/{land}/' WHERE id={loose}"}
            << "dissolve a top-level category" << "categories READ" << true
            << "UPDATE categories SET parent_id={land}, path=CONCAT('/{land}', path) WHERE name='Houses'"
            << Below("Category", "Houses", "Land")
            << "SELECT c.name FROM products p JOIN categories c ON c.id=p.category_id WHERE p.product_name='Loose'"
            << "Land" << QString();
    }

    // Runs one row: apply the before rows, log in, open the tree, stage the second client's
    // statement around the action, then check the refusal.
    void aRowChangedWhileTheWriteWaitsIsRefused()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, before);
        QFETCH(QString, action);
        QFETCH(QString, held);
        QFETCH(bool, ahead);
        QFETCH(QString, statement);
        QFETCH(QString, message);
        QFETCH(QString, rows);
        QFETCH(QString, expected);
        QFETCH(QString, gone);
        // Applied before LogInAs so that the login and the first tree read see these rows.
        for (const QString &sql : before)
            world->database.Exec(Filled(sql));
        world->LogInAs(user == "Ana" ? scene->ana : 1);
        MainForm->TreeView1->expandAll();
        QZTreeView *tree = Tree(action);
        QVERIFY(gone.isEmpty() || TreeReading::Node(tree, gone));
        const auto act = [&] { Act(action, tree); };
        const QString database = world->database.Name();
        // Ahead sends the statement before the action so that it queues behind the held table;
        // During sends it, filled and wrapped in a list, once the action waits at its locks.
        const QString failure = ahead ? ClientAtLockWait::Ahead(database, held, Filled(statement), act)
                                      : ClientAtLockWait::During(database, held, {Filled(statement)}, act);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        CheckRefused(action, message, rows, expected, gone);
    }
};

// Generates the main function that creates the application and runs every private slot of the test
// object.
QTEST_MAIN(ChangedParentsTest)
#include "ChangedParentsTest.moc"
