#include "foundation/MainUnit.h"
#include "foundation/QZChangeUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZSqlUnit.h"
#include "tests/support/ClientAtLockWait.h"
#include "tests/support/HeldRowLock.h"
#include "tests/support/HeldTableLock.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RealMessages.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedTrigger.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/WaitInSight.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
const QString &busy = HeldTableLock::told;

QTreeWidgetItem *Node(const QString &text)
{
    return TransactionsScene::Node(text);
}

const QString writeAtGate = "UPDATE gate SET passed = passed + 1 WHERE id = 1";

// Ends, as the server's own limit of a lock wait would, the statement of database that is listed
// at writeAtGate: what failed, or an empty text.
QString EndWriteAtGate(const QString &database)
{
    return ClientAtLockWait::OnConnection([&database](QSqlDatabase connection) {
        QSqlQuery query(connection);
        query.prepare("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = ? AND INFO LIKE CONCAT('%', ?)");
        query.addBindValue(database);
        query.addBindValue(writeAtGate);
        if (!query.exec())
            return query.lastError().text();
        if (!query.next())
            return QString("no statement waited at the gate");
        if (!query.exec("KILL QUERY " + query.value(0).toString()))
            return query.lastError().text();
        return QString();
    });
}

// The text of the program's wait for a statement, as it is shown.
QString WaitShown()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == "StatementWaitDialog" && window->isVisible())
            return qobject_cast<QProgressDialog *>(window)->labelText();
    return "no wait shown";
}
}

// "Open", "Finalize", "Abort" and the catalogue's "Add" while a second client holds table locks
// longer than the program waits for a statement (2 s here): each is told as a busy database,
// and once the locks are gone the database holds what it held before, then and a while later.
// The table held is one that the change writes after its first write, or the server's own limit
// of the wait is lifted: either way the change would have written something without its locks.
// Statements held up past that wait by a second client's row lock run to their end and the
// change runs again from there, as long as its runs make progress.
class BusyDatabaseTest : public QObject
{
    Q_OBJECT

    const ScopedEnv timeout{"DOMUSTERRA_DB_COMMAND_TIMEOUT", "2"};
    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    int opened = 0;     // the transaction ShowPair opened

    QString Rows(const QString &sql) const { return scene->Rows(sql); }

    // Everything the three buttons may write.
    QString Everything() const
    {
        return Rows("SELECT id, agent_id, public, transaction_type, transaction_executed, trs_associated_id FROM "
                    "products ORDER BY id")
               + "|" + Rows("SELECT id, main_id, second_id, executed FROM transactions ORDER BY id") + "|"
               + Rows("SELECT (SELECT COUNT(*) FROM owner_details), (SELECT COUNT(*) FROM trans_owner_details), "
                      "(SELECT COUNT(*) FROM product_details), (SELECT COUNT(*) FROM trans_product_details), "
                      "(SELECT COUNT(*) FROM trans_tax), (SELECT COUNT(*) FROM trans_contracts)");
    }

    // Cottage (priced) and Mansion on the page, opened when asked.
    void ShowPair(bool open)
    {
        scene->Price(scene->cottage, "100");
        TransactionsScene::Select(Node("Mansion"));
        prompt->Answer(Prompt::Answer::Yes);
        TransactionsScene::DropOn(Node("Cottage"));
        if (open) {
            MainForm->BitBtn22->click();
            opened = world->database.Scalar("SELECT MAX(id) FROM transactions").toInt();
            QVERIFY(opened > 0);
            scene->TaxAndContract(opened);
        }
        prompt->requests.clear();
    }

    // Presses the button while the second client holds the locks, and looks at the database
    // when they are gone and again once no statement runs: one left waiting for them has run.
    void PressWhileLocked(QPushButton *button, const QString &tables, const QString &told = busy) const
    {
        const QString before = Everything();
        {
            const HeldTableLock lock(world->database.Name(), tables);
            button->click();
        }
        QCOMPARE(prompt->Texts().filter("could not be"), QStringList{told});
        QCOMPARE(Everything(), before);
        const QString database = world->database.Name();
        const QString ended = ClientAtLockWait::OnConnection([&database](QSqlDatabase connection) {
            return ClientAtLockWait::AwaitStatementsEnded(connection, database);
        });
        QVERIFY2(ended.isEmpty(), qPrintable(ended));
        QCOMPARE(Everything(), before);
    }

    // Two rows of an InnoDB table, 1 and 2, that a second client can hold and a write pass.
    void Gates() const
    {
        world->database.Exec("CREATE TABLE IF NOT EXISTS gate (id INT PRIMARY KEY, passed INT NOT NULL DEFAULT 0) "
                             "ENGINE=InnoDB");
        world->database.Exec("REPLACE INTO gate (id) VALUES (1), (2)");
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        prompt = std::make_unique<ScriptedPrompt>();
        world->LogInAs(scene->ana);
    }

    void cleanup()
    {
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void openWhileLocked_data()
    {
        QTest::addColumn<QString>("tables");
        QTest::addColumn<bool>("clientsLimit");   // the server's limit lifted: the client stops waiting first
        QTest::addColumn<QString>("told");
        QTest::newRow("products read") << "products READ" << false << busy;
        // The row is the opening's first write, and the products the only table written after it:
        // with the server's limit lifted, an insert that waited in place of the locks would be
        // waited for and told as a change whose answer was lost.
        QTest::newRow("transactions read, the client's limit") << "transactions READ" << true << busy;
        // The checks before the change cannot read the products: told as a read, nothing written.
        QTest::newRow("products write") << "products WRITE" << false << HeldTableLock::Unread("The products");
        QTest::newRow("products read, the client's limit") << "products READ" << true << busy;
    }

    void openWhileLocked()
    {
        QFETCH(QString, tables);
        QFETCH(bool, clientsLimit);
        QFETCH(QString, told);
        ShowPair(false);
        if (clientsLimit)
            QZSql::Execute("SET SESSION lock_wait_timeout = 60", {});
        PressWhileLocked(MainForm->BitBtn22, tables, told);
        // Once the tables are free, the same page opens the pair.
        MainForm->BitBtn22->click();
        QCOMPARE(Rows(QString("SELECT transaction_executed, trs_associated_id FROM products WHERE id=%1").arg(scene->cottage)),
                 QString("1,%1").arg(scene->mansion));
    }

    // The busy database is told once: the transactions tree, read again after the failed change
    // while the second client still holds its lock, fails as well and adds nothing. Counted in
    // real message boxes.
    void aFinalizeWhileProductsAreLockedShowsOneMessage()
    {
        ShowPair(true);
        prompt.reset();
        QStringList texts;
        {
            const HeldTableLock lock(world->database.Name(), "products WRITE");
            texts = RealMessages([] { MainForm->BitBtn21->click(); }, 5, true);
        }
        prompt = std::make_unique<ScriptedPrompt>();
        QCOMPARE(texts, (QStringList{"Do you want to \"Finalize\" this transaction?", busy}));
    }

    void finalizeWhileLocked_data()
    {
        QTest::addColumn<QString>("tables");
        // The details are copied after the owner's.
        QTest::newRow("archive read") << "trans_product_details READ";
        QTest::newRow("products read") << "products READ";
    }

    void finalizeWhileLocked()
    {
        QFETCH(QString, tables);
        ShowPair(true);
        world->database.Exec(QString("INSERT INTO owner_details (product_id, firstname) VALUES (%1, 'Owner')")
                                 .arg(scene->cottage));
        prompt->Answer(Prompt::Answer::Yes);
        PressWhileLocked(MainForm->BitBtn21, tables);
    }

    // A finalization whose copies of two pictures run past the timeout, each waiting for a row that
    // a second client holds (the first until the program shows that it waits for the copy, the
    // second until the copy is listed at it), is waited for in sight, run again from the copies
    // made, and completed with one click: once the program has reported, every picture is archived
    // once and none is left live, and the archive gave out one id per copy, so none was made twice.
    void aFinalizeWhoseCopiesRunPastTheTimeoutIsCompleted()
    {
        ShowPair(true);
        for (const int product : {scene->cottage, scene->mansion})
            for (int picture = 0; picture < 3; ++picture)
                world->database.Exec(QString("INSERT INTO product_images (product_id, image_name, img) VALUES (%1, "
                                             "'p%2.jpg', REPEAT('x', 100))")
                                         .arg(product)
                                         .arg(picture));
        Gates();
        const ScopedTrigger held(world->database, "copy_waits_at_the_gate",
                                 QString("BEFORE INSERT ON `trans_product_images` FOR EACH ROW IF NEW.image_name = "
                                         "'p1.jpg' THEN IF NEW.product_id = %1 THEN UPDATE gate SET passed = passed "
                                         "+ 1 WHERE id = 1; ELSE UPDATE gate SET passed = passed + 1 WHERE id = 2; "
                                         "END IF; END IF")
                                     .arg(scene->cottage));
        const QString idsGiven = "SELECT AUTO_INCREMENT FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                 "AND TABLE_NAME = 'trans_product_images'";
        const int firstId = world->database.Scalar(idsGiven).toInt();
        HeldRowLock first(world->database, "gate WHERE id = 1");
        const HeldRowLock second(world->database, "gate WHERE id = 2", HeldRowLock::Until::WaitedFor);
        QStringList shown;
        {
            const WaitInSight sight([&shown, &first] {
                shown << WaitShown();
                first.Release();
            });
            prompt->Answer(Prompt::Answer::Yes);
            MainForm->BitBtn21->click();
        }

        QCOMPARE(prompt->Texts(), QStringList{"Do you want to \"Finalize\" this transaction?"});
        QVERIFY2(!shown.isEmpty(), "the wait was not shown");
        QVERIFY2(shown.first().startsWith("The database is still working on the change."), qPrintable(shown.first()));
        QCOMPARE(Rows(QString("SELECT (SELECT COUNT(*) FROM product_images WHERE product_id IN (%1, %2)), (SELECT "
                              "COUNT(*) FROM trans_product_images WHERE product_id IN (%1, %2)), (SELECT COUNT(*) FROM "
                              "products WHERE id IN (%1, %2)), (SELECT executed FROM transactions WHERE id=%3)")
                          .arg(scene->cottage)
                          .arg(scene->mansion)
                          .arg(opened)),
                 QString("0,6,0,1"));
        QCOMPARE(Rows("SELECT passed FROM gate ORDER BY id"), QString("1;1"));
        QCOMPARE(world->database.Scalar(idsGiven).toInt() - firstId, 6);
    }

    // A finalization or an abort whose last write, the main product's, runs past the timeout
    // waiting for a row that a second client holds, is waited for and run again: the run again
    // finds the pair as the change leaves it and tells nothing of it, as one run would have.
    void aChangeWhoseLastAnswerWasLostIsDone_data()
    {
        QTest::addColumn<bool>("finalize");   // else "Abort"
        QTest::addColumn<QString>("write");   // the last write of the main product
        QTest::addColumn<QString>("left");    // the products of the pair, and its rows
        QTest::newRow("finalize") << true << "DELETE" << "|1";
        QTest::newRow("abort") << false << "UPDATE" << "0;0|";
    }

    void aChangeWhoseLastAnswerWasLostIsDone()
    {
        QFETCH(bool, finalize);
        QFETCH(QString, write);
        QFETCH(QString, left);
        ShowPair(true);
        Gates();
        const ScopedTrigger held(world->database, "last_write_waits_at_the_gate",
                                 QString("BEFORE %1 ON `products` FOR EACH ROW IF OLD.id = %2 THEN UPDATE gate SET "
                                         "passed = passed + 1 WHERE id = 1; END IF")
                                     .arg(write)
                                     .arg(scene->cottage));
        {
            HeldRowLock gate(world->database, "gate WHERE id = 1");
            const WaitInSight sight([&gate] { gate.Release(); });
            if (finalize)
                prompt->Answer(Prompt::Answer::Yes);
            (finalize ? MainForm->BitBtn21 : MainForm->BitBtn20)->click();
        }

        const QStringList confirmation{"Do you want to \"Finalize\" this transaction?"};
        QCOMPARE(prompt->Texts(), finalize ? confirmation : QStringList{});
        QCOMPARE(Rows("SELECT passed FROM gate WHERE id = 1"), QString("1"));
        QCOMPARE(Rows(QString("SELECT transaction_executed FROM products WHERE id IN (%1, %2)")
                          .arg(scene->cottage)
                          .arg(scene->mansion))
                     + "|" + Rows(QString("SELECT executed FROM transactions WHERE id=%1").arg(opened)),
                 left);
        TransactionsScene::IdsShown(0, 0, 0);
    }

    // A change whose write is lost every time (it waits for a row that a second client holds, past
    // the timeout, until the server ends it once the program shows that it waits for it, as the
    // server's own limit of a lock wait would) runs again no more than its runs make progress:
    // twice when no other write answers, five times when an earlier write answers in every run.
    // Then the lost answer is raised.
    void aChangeLostEveryTimeIsGivenUp_data()
    {
        QTest::addColumn<bool>("earlierWrite");
        QTest::addColumn<int>("runs");
        QTest::newRow("no other write") << false << 2;
        QTest::newRow("an earlier write in every run") << true << 5;
    }

    void aChangeLostEveryTimeIsGivenUp()
    {
        QFETCH(bool, earlierWrite);
        QFETCH(int, runs);
        Gates();
        HeldRowLock held(world->database, "gate WHERE id = 1");
        QStringList unended;
        int ran = 0;
        bool lost = false;
        {
            const QString database = world->database.Name();
            const WaitInSight sight([&database, &unended] {
                const QString failure = EndWriteAtGate(database);
                if (!failure.isEmpty())
                    unended << failure;
            });
            try {
                QZChange::RunToEnd([&](bool) {
                    ++ran;
                    if (earlierWrite)
                        QZSql::Execute("UPDATE gate SET passed = passed + 1 WHERE id = 2", {});
                    QZSql::Execute(writeAtGate, {});
                });
            } catch (const std::exception &error) {
                lost = QZChange::EndedUnknown(error);
            }
        }
        held.Release();
        QCOMPARE(unended, QStringList());
        QVERIFY(lost);
        QCOMPARE(ran, runs);
        QCOMPARE(Rows("SELECT passed FROM gate ORDER BY id"), QString("0;%1").arg(earlierWrite ? runs : 0));
    }

    // A claim that runs on past the wait for it may still change the data: the opening says so and
    // takes nothing back. Once it has ended, the pair shows as opened and an abort frees it.
    void anOpeningThatMayStillRunIsNotUndone()
    {
        ShowPair(false);
        Gates();
        db->connection->RunningStatementWait = 1;
        QString told;
        {
            const ScopedTrigger slow(world->database, "slow_claim",
                                     QString("BEFORE UPDATE ON `products` FOR EACH ROW IF OLD.id = %1 AND "
                                             "NEW.transaction_executed = 1 THEN UPDATE gate SET passed = passed + 1 "
                                             "WHERE id = 1; END IF")
                                         .arg(scene->cottage));
            {
                // The claim waits at the gate until the program has given up waiting for it.
                const HeldRowLock gate(world->database, "gate WHERE id = 1");
                MainForm->BitBtn22->click();
            }
            db->connection->RunningStatementWait = 120;
            told = prompt->Texts().value(0);
            // The claim ends on its own, the opening's row beside it.
            QTRY_COMPARE_WITH_TIMEOUT(Rows(QString("SELECT transaction_executed FROM products WHERE id=%1").arg(scene->cottage)),
                                      QString("1"), 20000);
        }
        QVERIFY2(told.startsWith("The change could not be completed.\n\nThe database has not finished the change within "
                                 "3 seconds and may still be working on it, so nothing of it was taken back."),
                 qPrintable(told));
        QCOMPARE(prompt->Texts().size(), 1);
        QCOMPARE(Rows(QString("SELECT COUNT(*) FROM transactions WHERE main_id=%1").arg(scene->cottage)), QString("1"));

        MainForm->PMTV2Refresh->trigger();
        TransactionsScene::Select(Node("Cottage"));
        MainForm->BitBtn20->click();
        QCOMPARE(Rows(QString("SELECT (SELECT COUNT(*) FROM transactions WHERE main_id=%1), (SELECT "
                              "transaction_executed FROM products WHERE id=%1)")
                          .arg(scene->cottage)),
                 QString("0,0"));
    }

    // The taxes and contracts go under the same locks as the row: none stays behind a row that is
    // gone, and a wait for them comes before anything is written.
    void abortWhileLocked_data()
    {
        QTest::addColumn<QString>("tables");
        QTest::newRow("products read") << "products READ";
        QTest::newRow("taxes read") << "trans_tax READ";
        QTest::newRow("the row read") << "transactions READ";
    }

    void abortWhileLocked()
    {
        QFETCH(QString, tables);
        ShowPair(true);
        PressWhileLocked(MainForm->BitBtn20, tables);
        // Once the tables are free, the abort leaves nothing of the transaction behind.
        MainForm->BitBtn20->click();
        QCOMPARE(Rows(QString("SELECT (SELECT COUNT(*) FROM transactions WHERE id=%1), (SELECT COUNT(*) FROM trans_tax "
                              "WHERE transaction_id=%1), (SELECT COUNT(*) FROM trans_contracts WHERE transaction_id=%1)")
                          .arg(opened)),
                 QString("0,0,0"));
        QCOMPARE(Rows(QString("SELECT transaction_executed FROM products WHERE id IN (%1, %2)")
                          .arg(scene->cottage)
                          .arg(scene->mansion)),
                 QString("0;0"));
    }

    // Whether the server ends the wait at its own limit, or the client stops waiting first (the
    // server's limit lifted here) and the waiting statement is ended on the server, the add is
    // told as a busy database and never lands later.
    void addProductWhileLocked_data()
    {
        QTest::addColumn<bool>("clientsLimit");
        QTest::addColumn<QString>("tables");
        // The insert is the add's only write: held, its table would stop the insert alike without
        // the locks. The categories are only read, under the lock that keeps the category checked
        // until the product is written.
        QTest::newRow("the server's limit") << false << "categories READ";
        QTest::newRow("the client's limit") << true << "products READ";
    }

    void addProductWhileLocked()
    {
        QFETCH(bool, clientsLimit);
        QFETCH(QString, tables);
        if (clientsLimit)
            QZSql::Execute("SET SESSION lock_wait_timeout = 60", {});
        MainForm->TreeView1->setCurrentItem(TreeReading::Node(MainForm->TreeView1, "Houses"));
        MainForm->Edit15->setText("Aaa House");
        PressWhileLocked(MainForm->BitBtn15, tables);
    }
};

QTEST_MAIN(BusyDatabaseTest)
#include "BusyDatabaseTest.moc"
