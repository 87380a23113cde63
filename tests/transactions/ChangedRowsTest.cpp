/*
 * Tests that the program's writers refuse a change when another client alters the rows it checked,
 * and leave the data as it was. init builds the transactions scene, empties tax, contracts and
 * equations, and creates a finalized transaction together with its archive rows. Each test logs a
 * user in, scripts the prompt's answers, and clicks a button through scene->Meanwhile, which is
 * given the held tables and the other client's statement, or through ClientAtLockWait::Ahead. It
 * then checks with Told that the expected message was the last and only such one, and compares the
 * rows with what was read before the click.
 */
#include "calculator/AddEquationUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "tests/support/ClientAtLockWait.h"
#include "tests/support/FinalizedArchive.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/DeactivatedFinalizedTransactionsUnit.h"
#include "transactions/FinalizedTransactionsUnit.h"
#include "transactions/QZFinalizedRows.h"
#include "transactions/QZMainFormTransactionsUnit.h"
#include "transactions/TaxesFormUnit.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace
{
// Expected when the other client deletes the transaction row between the check and the write.
const QString gone = "This transaction no longer exists: it may have been aborted or deleted by another user.";
// Expected together with handedOver, whose update gives the transaction to the user named Other.
const QString notYours = "This transaction is no longer yours: it may have been handed over to another agent.";
// %1 is filled with the transaction id: the agent becomes whichever user is named 'Other'.
const QString handedOver =
    "UPDATE transactions SET agent_id=(SELECT id FROM users WHERE username='Other') WHERE id=%1";
// Aimed at user 1, the one every administrator case logs in as, so the rank the program checked is
// no longer the one stored.
const QString demoted = "UPDATE users SET `rank`=1 WHERE id=1";

// The row of the list whose main product (or name) is text selected, the others not.
void SelectRow(QZListView *list, int column, const QString &text)
{
    // Cleared first so that nothing selected by an earlier step stays selected alongside the
    // match.
    list->clearSelection();
    // Every row whose column equals text is selected, so duplicate names would all end up
    // selected.
    for (int index = 0; index < list->topLevelItemCount(); ++index)
        list->topLevelItem(index)->setSelected(list->topLevelItem(index)->text(column) == text);
}
}

// Writers that decide on rows another client changes between the program's checks and its
// write, while the program waits for its table locks (or, where named so, before the click):
// the change is refused with what changed, and the rows are as they were. Over the
// transactions scene, with Ana's finalized transaction Sold and everything kept for it.
class ChangedRowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<QTemporaryDir> folder;
    // Id of the finalized transaction; set anew in each init by scene->Finalized().
    int finalized = 0;

    // A read, "%1" standing for the finalized transaction.
    int Kept() const
    {
        // Counts the archive rows kept for the finalized transaction and its main and second
        // products; this is the second number of the data's state column.
        return FinalizedArchive::Count(world->database, finalized, TransactionsScene::finalizedMain,
                                       TransactionsScene::finalizedSecond);
    }

    QString Rows(const QString &sql) const
    {
        // The finalized id is substituted only when the query has a %1, so queries without the
        // placeholder pass through unchanged.
        return scene->Rows(sql.contains("%1") ? sql.arg(finalized) : sql);
    }


    void Told(const QString &message) const
    {
        // Holds every message the scripted prompt was told during the test.
        const QStringList told = prompt->Told();
        // An empty list compares as an empty QString, so a missing message shows up as a plain
        // mismatch.
        QCOMPARE(told.isEmpty() ? QString() : told.last(), message);
        // Requires the message exactly once, so a refusal that is reported twice also fails.
        QCOMPARE(told.count(message), 1);
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        // Emptied so the GROUP_CONCAT reads in the template and name tests see only the rows those
        // tests add.
        for (const char *sql : {"DELETE FROM tax", "DELETE FROM contracts", "DELETE FROM equations"})
            world->database.Exec(sql);
        finalized = scene->Finalized();
        // Writes the archive rows the finalized transaction keeps, so Kept has a known count
        // before any change.
        FinalizedArchive::Write(world->database, finalized, TransactionsScene::finalizedMain,
                                TransactionsScene::finalizedSecond);
        prompt = std::make_unique<ScriptedPrompt>();
        // Fresh folder per test, holding the template files that the scripted file pick returns.
        folder = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        // The tax tests show TaxesForm; rejecting it here stops one test's form from carrying into
        // the next.
        TaxesForm->reject();
        folder.reset();
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    // Activate, Deactivate and Delete of the finalized transaction from the three windows that
    // list it.
    void aFinalizedTransactionThatChangedIsLeftAsItIs_data()
    {
        QTest::addColumn<bool>("administrator");    // else Ana
        QTest::addColumn<bool>("active");           // the transaction's, when the window lists it
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("state");         // its active flag and how many rows it keeps

        // state reads "active flag, kept rows". For example, the delete row gives "none 8": the
        // flag query returns empty once the row is gone, and Kept returns 8.
        QTest::newRow("deleted, activated after the check")
            << false << false << "delete" << "products READ" << "UPDATE transactions SET active=1 WHERE id=%1"
            << "This transaction is active again: it may have been activated by another user.\n\nIn order to delete "
               "a transaction you have to deactivate it first.\n\nPlease deactivate the transaction."
            << "1 9";
        QTest::newRow("deleted, deleted after the check")
            << false << false << "delete" << "products READ" << "DELETE FROM transactions WHERE id=%1" << gone
            << "none 8";
        QTest::newRow("activated, handed over after the check")
            << false << false << "activate" << "products READ" << handedOver << notYours << "0 9";
        QTest::newRow("deactivated on the page, deleted after the check")
            << false << true << "deactivate" << "products READ" << "DELETE FROM transactions WHERE id=%1" << gone
            << "none 8";
        QTest::newRow("deactivated among the sub agents', the user demoted after the check")
            << true << true << "deactivate" << "products READ" << demoted
            << QZFinalizedRows::subAgentsRights
            << "1 9";
    }

    void aFinalizedTransactionThatChangedIsLeftAsItIs()
    {
        QFETCH(bool, administrator);
        QFETCH(bool, active);
        QFETCH(QString, action);
        QFETCH(QString, held);
        QFETCH(QString, statement);
        QFETCH(QString, message);
        QFETCH(QString, state);
        // Set before logging in so that the transaction appears in the window the branch below
        // opens.
        world->database.Exec(
            QString("UPDATE transactions SET active=%1 WHERE id=%2").arg(active ? 1 : 0).arg(finalized));
        world->LogInAs(administrator ? 1 : scene->ana);
        prompt->Answer(Prompt::Answer::Yes);
        // Each branch only supplies its button; the held tables and the statement come from the
        // data row.
        const auto meanwhile = [&](QPushButton *button) {
            scene->Meanwhile(finalized, held, {statement}, [button] { button->click(); });
        };
        // Administrator runs go through the executed transactions window, active runs through the
        // main page list, and the rest through the deactivated window, where Delete and Activate
        // are different buttons.
        if (administrator) {
            ModalVisit(ExecutedTransactionsForm, [] { MainForm->MMExecutedTransactions->trigger(); }, [&] {
                SelectRow(ExecutedTransactionsForm->ListView1, 1, "Sold");
                meanwhile(ExecutedTransactionsForm->BitBtn3);
            });
        } else if (active) {
            SelectRow(MainForm->ListView9, 1, "Sold");
            meanwhile(MainForm->BitBtn52);
        } else {
            ModalVisit(DeactivatedTransactionsForm, [] { MainForm->MMDeactivatedTransactions->trigger(); }, [&] {
                SelectRow(DeactivatedTransactionsForm->ListView1, 1, "Sold");
                meanwhile(action == "delete" ? DeactivatedTransactionsForm->BitBtn3
                                             : DeactivatedTransactionsForm->BitBtn2);
            });
        }
        Told(message);
        // Read after the refusal; it is empty if the other client's delete removed the row.
        const QString flag = Rows("SELECT active FROM transactions WHERE id=%1");
        QCOMPARE(QString("%1 %2")
                     .arg(flag.isEmpty() ? "none" : flag)
                     .arg(Kept()),
                 state);
    }

    // Other, an Administrator with Ana below him, changes her finalized transaction from the window
    // of his sub agents' ones while another client moves her under the Administrator.
    void aSubAgentsTransactionWhoseAgentMovedAwayIsLeftAsItIs_data()
    {
        QTest::addColumn<bool>("active");   // the transaction's
        QTest::addColumn<QString>("button");

        QTest::newRow("deleted") << false << "BitBtn4";
        QTest::newRow("deactivated") << true << "BitBtn3";
        QTest::newRow("activated") << false << "BitBtn2";
    }

    void aSubAgentsTransactionWhoseAgentMovedAwayIsLeftAsItIs()
    {
        QFETCH(bool, active);
        QFETCH(QString, button);
        world->database.Exec(
            QString("UPDATE transactions SET active=%1 WHERE id=%2").arg(active ? 1 : 0).arg(finalized));
        // Placeholders: %1 is the parent, %2 a path prefix, and %3 the user id, which occurs
        // twice. QString::arg fills both %3 occurrences with the same value.
        const QString place = "UPDATE users SET parent_id=%1, path='%2%3/' WHERE id=%3";
        world->database.Exec(QString("UPDATE users SET `rank`=0 WHERE id=%1").arg(scene->other));
        // With Other as parent, Ana's path becomes "/1/<other>/<ana>/": the prefix "/1/<other>/"
        // goes into %2 and Ana's id into %3.
        world->database.Exec(place.arg(scene->other).arg(QString("/1/%1/").arg(scene->other)).arg(scene->ana));
        // Puts Ana directly under user 1 with the path "/1/<ana>/", which takes her out of Other's
        // subtree.
        const QString movedAway = place.arg(1).arg("/1/").arg(scene->ana);
        // Every row of the transactions and of what they keep.
        QStringList everything;
        // Snapshot of every transaction table and archive table, so any partial write by the
        // refused change shows up.
        for (const char *table : {"transactions", "trans_tax", "trans_contracts", "trans_owner_details",
                                  "trans_product_details", "trans_product_images"})
            everything << QString("SELECT * FROM %1 ORDER BY id").arg(table);
        const auto rows = [&] {
            QStringList read;
            for (const QString &sql : everything)
                read << Rows(sql);
            return read;
        };
        const QStringList before = rows();
        world->LogInAs(scene->other);
        prompt->Answer(Prompt::Answer::Yes);
        ModalVisit(ExecutedTransactionsForm, [] { MainForm->MMExecutedTransactions->trigger(); }, [&] {
            SelectRow(ExecutedTransactionsForm->ListView1, 1, "Sold");
            // Looked up by object name, because the data row gives the button as a string.
            auto *pressed = ExecutedTransactionsForm->findChild<QPushButton *>(button);
            scene->Meanwhile(finalized, "products READ", {movedAway}, [pressed] { pressed->click(); });
        });
        Told(QZFinalizedRows::outsideSubAgents);
        QCOMPARE(rows(), before);
        // Ana's path is the moved one, so the other client's move did commit; only the program's
        // change was refused.
        QCOMPARE(Rows(QString("SELECT path FROM users WHERE id=%1").arg(scene->ana)),
                 QString("/1/%1/").arg(scene->ana));
    }

    // Opening Cottage with Mansion, its checks passed, while the products change.
    void anOpeningOfProductsThatChangedIsRefused_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("message");

        QTest::newRow("the second product deactivated")
            << "UPDATE products SET active=0 WHERE product_name='Mansion'"
            << "Product \"Mansion\" is not anymore available for transaction.";
        QTest::newRow("the main product retyped")
            << "UPDATE products SET type=2 WHERE product_name='Cottage'"
            << "The type of product \"Cottage\" has been changed by another user meanwhile.\n\nPlease choose the pair "
               "again.";
        QTest::newRow("the second product retyped")
            << "UPDATE products SET type=0 WHERE product_name='Mansion'"
            << "The type of product \"Mansion\" has been changed by another user meanwhile.\n\nPlease choose the pair "
               "again.";
        QTest::newRow("the main product's price taken away")
            << "UPDATE product_details SET price=NULL"
            << "The main product \"Cottage\" has no price any more: it may have been changed by another user.\n\n"
               "Please set a price for the main product before opening a transaction.";
    }

    void anOpeningOfProductsThatChangedIsRefused()
    {
        QFETCH(QString, statement);
        QFETCH(QString, message);
        scene->Price(scene->cottage, "100");
        world->LogInAs(scene->ana);
        // Combines the transaction count with each product's executed flag and associated id. Any
        // opening would change at least one of these.
        const QString pair = "SELECT CONCAT((SELECT COUNT(*) FROM transactions), ' ', (SELECT "
                             "GROUP_CONCAT(transaction_executed, trs_associated_id ORDER BY product_name) FROM "
                             "products WHERE product_name IN ('Cottage', 'Mansion')))";
        const QString before = Rows(pair);
        prompt->Answer(Prompt::Answer::Yes);
        // Cottage is selected and Mansion is dropped on it, which makes Cottage the main product
        // named in the messages.
        TransactionsScene::Select(TransactionsScene::Node("Cottage"));
        TransactionsScene::DropOn(TransactionsScene::Node("Mansion"));
        // The first table of the opening's locks: the products stay free for the second client.
        scene->Meanwhile(finalized, "owner_details READ", {statement}, [] { MainForm->BitBtn22->click(); });
        Told(message);
        QCOMPARE(Rows(pair), before);
    }

    // The tax catalogue and the contract templates changed by an Administrator demoted or
    // deactivated after the check of his rank.
    void aTemplateChangeOfAUserWhoChangedIsRefused_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("rows");

        const QString taxes = "You do not have the right to save or delete a \"Tax\".\n\nYour rank is \"User\".\nOnly "
                              "users with rank \"Administrator\" have the right to save or delete a \"Tax\".";
        const QString templates = "You do not have the right to delete or add new \"Contracts\".\n\nYour rank is "
                                  "\"User\".\nOnly users with rank \"Administrator\" have the right to delete or add "
                                  "new \"Contracts\".";
        // A single query covers both forms, so a tax action that also touched contracts, or the
        // reverse, would change before.
        const QString stored = "SELECT CONCAT((SELECT GROUP_CONCAT(name, '=', value ORDER BY name) FROM tax), ' ', "
                               "(SELECT GROUP_CONCAT(name ORDER BY name) FROM contracts))";
        QTest::newRow("tax saved, demoted") << "save tax" << demoted << taxes << stored;
        QTest::newRow("tax deleted, deactivated") << "delete tax" << "UPDATE users SET active=0 WHERE id=1" << taxes
                                                  << stored;
        QTest::newRow("template added, demoted") << "add template" << demoted << templates << stored;
        QTest::newRow("template deleted, deactivated")
            << "delete template" << "UPDATE users SET active=0 WHERE id=1" << templates << stored;
    }

    void aTemplateChangeOfAUserWhoChangedIsRefused()
    {
        QFETCH(QString, action);
        QFETCH(QString, statement);
        QFETCH(QString, message);
        QFETCH(QString, rows);
        // Seeds the Fee tax and the lease.txt template that the save and delete cases act on.
        const Seed seed(world->database);
        seed.Tax("Fee", 0, "10.0000");
        seed.Contract("lease.txt", "old");
        // User 1 is the target of both the demotion and the deactivation statements.
        world->LogInAs(1);
        const QString before = Rows(rows);
        // The action's suffix picks the form: tax actions use TaxesForm, template actions use the
        // main page's contract list.
        if (action.endsWith("tax")) {
            TaxesForm->show();
            if (action == "save tax") {
                TaxesForm->Edit1->setText("Fee");
                TaxesForm->Edit2->setText("20");
                // Index 0 is used for the tax type; Fee was also seeded with 0, so the save
                // changes only its value.
                TaxesForm->ComboBox1->setCurrentIndex(0);
            } else {
                SelectRow(TaxesForm->ListView1, 1, "Fee");
            }
            QPushButton *button = action == "save tax" ? TaxesForm->BitBtn2 : TaxesForm->BitBtn3;
            scene->Meanwhile(finalized, "tax READ", {statement}, [button] { button->click(); });
        } else {
            // Defaults to the delete button; adding switches to BitBtn39 and scripts the file
            // pick.
            QPushButton *button = MainForm->BitBtn37;
            if (action == "add template") {
                const QString path = folder->filePath("deed.txt");
                QFile file(path);
                // The write must return exactly 4, the length of "deed", or the test stops here.
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write("deed") == 4);
                file.close();
                prompt->Pick({path});
                button = MainForm->BitBtn39;
            } else {
                SelectRow(MainForm->ListView8, 1, "lease.txt");
                prompt->Answer(Prompt::Answer::Yes);
            }
            scene->Meanwhile(finalized, "contracts READ", {statement}, [button] { button->click(); });
        }
        Told(message);
        QCOMPARE(Rows(rows), before);
    }

    // A save under a name that was free when the program looked, taken by another client before
    // the save's lock: the row that took it is not replaced unasked.
    void aNameTakenMeanwhileIsNotReplaced_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("kept");      // the other client's row alone

        QTest::newRow("tax") << "save tax" << "tax READ" << "INSERT INTO tax (type, value, name) VALUES (0, 1, 'Stamp')"
                             << "Tax \"Stamp\" has been added by another user meanwhile: it was not replaced.\n\nPlease "
                                "save it again to replace it."
                             << "SELECT GROUP_CONCAT(name, '=', type, '/', value) FROM tax" << "Stamp=0/1.0000";
        QTest::newRow("contract template")
            << "add template" << "contracts READ"
            << "INSERT INTO contracts (name, contract) VALUES ('deed.txt', 'theirs')"
            << "Contract \"deed.txt\" has been added by another user meanwhile: it was not replaced.\n\nPlease add "
               "it again to replace it."
            << "SELECT GROUP_CONCAT(name, '=', contract) FROM contracts" << "deed.txt=theirs";
        QTest::newRow("equation") << "save equation" << "equations READ"
                                  << "INSERT INTO equations (name, equation) VALUES ('Margin', '1+1')"
                                  << "An equation named \"Margin\" has been added by another user meanwhile: it was "
                                     "not replaced.\n\nPlease save it again to replace it."
                                  << "SELECT GROUP_CONCAT(name, '=', equation) FROM equations" << "Margin=1+1";
    }

    void aNameTakenMeanwhileIsNotReplaced()
    {
        QFETCH(QString, action);
        QFETCH(QString, held);
        QFETCH(QString, statement);
        QFETCH(QString, message);
        QFETCH(QString, rows);
        QFETCH(QString, kept);
        world->LogInAs(1);
        // The second client's insert comes before the save's locks, after its look at the names.
        const auto ahead = [&](const std::function<void()> &act) {
            // Returns an empty text on success and otherwise describes what failed, which QVERIFY2
            // prints.
            const QString failure = ClientAtLockWait::Ahead(world->database.Name(), held, statement, act);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        };
        if (action == "save tax") {
            TaxesForm->show();
            TaxesForm->Edit1->setText("Stamp");
            TaxesForm->Edit2->setText("20");
            TaxesForm->ComboBox1->setCurrentIndex(0);
            ahead([] { TaxesForm->BitBtn2->click(); });
        } else if (action == "add template") {
            const QString path = folder->filePath("deed.txt");
            QFile file(path);
            // Contents "ours" differ from the other client's "theirs", so kept shows which row
            // survived.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("ours") == 4);
            file.close();
            prompt->Pick({path});
            ahead([] { MainForm->BitBtn39->click(); });
        } else {
            // The editor is modal, so the entry, the save and the other client's insert all run
            // inside the visit.
            ModalVisit(AddEquationForm, [] { MainForm->PMLV7Add->trigger(); }, [&] {
                AddEquationForm->Edit1->setText("Margin");
                AddEquationForm->Memo1->setPlainText("2+2");
                ahead([] { AddEquationForm->BitBtn21->click(); });
            });
        }
        Told(message);
        // Only the other client's row is left: the save neither replaced it nor added a second
        // row.
        QCOMPARE(Rows(rows), kept);
    }

    // The editor shows an equation that another client deletes before Update is clicked: it is
    // told, and nothing is written.
    void anEquationGoneMeanwhileIsNotUpdated()
    {
        world->database.Exec("INSERT INTO equations (name, equation) VALUES ('Margin', '2+2')");
        // The newest id is the row just inserted, because init emptied the table.
        const int id = world->database.Scalar("SELECT MAX(id) FROM equations").toInt();
        world->LogInAs(scene->ana);
        // The editor loads that id first, and the delete runs only afterwards, once the form is
        // already showing the equation.
        ModalVisit(AddEquationForm, [id] { AddEquationForm->QZShowModalForEdit(id); }, [&] {
            world->database.Exec(QString("DELETE FROM equations WHERE id=%1").arg(id));
            AddEquationForm->Edit1->setText("Renamed");
            AddEquationForm->BitBtn21->click();
        });
        Told("The equation is not anymore available.");
        // A count of 0 shows the update did not recreate the row under the new name.
        QCOMPARE(Rows("SELECT COUNT(*) FROM equations"), QString("0"));
    }
};

QTEST_MAIN(ChangedRowsTest)
#include "ChangedRowsTest.moc"
