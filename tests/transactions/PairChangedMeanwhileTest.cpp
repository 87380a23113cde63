#include "foundation/MainUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/transactions/SecondClient.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/QZAbortion.h"
#include "transactions/QZFinalization.h"
#include "transactions/QZMainFormTransactionsUnit.h"
#include "transactions/QZOpening.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
const QString finalizing = "Do you want to \"Finalize\" this transaction?";
const QString finalized = "This transaction has already been finalized, maybe by another user.";
const QString gone = "This transaction no longer exists: it may have been aborted or deleted by another user.";
const QString notYours = "This transaction is no longer yours: it may have been handed over to another agent.";
const QString handedOver =
    "UPDATE transactions SET agent_id=(SELECT id FROM users WHERE username='Other') WHERE id=%1";
const QString partlyFinalized = "This transaction has been partly finalized and cannot be aborted any more.\n\n"
                                "Please \"Finalize\" it again to complete its finalization.";

// State() of the pair: opened, aborted, finalized whole, and stopped before and after the mark.
const QString opened = "2 products, row 0, live 1,2,4, archived 0,0,0, kept 1,1, Cottage with Mansion";
const QString aborted = "2 products, row none, live 1,2,4, archived 0,0,0, kept 0,0, Cottage free";
const QString whole = "0 products, row 1, live 0,0,0, archived 1,2,4, kept 1,1, Cottage gone";
const QString copying = "2 products, row 0, live 1,2,4, archived 1,2,2, kept 1,1, Cottage with Mansion";
const QString deleting = "1 products, row 1, live 0,0,0, archived 1,2,4, kept 1,1, Cottage with a gone product";
const QString reopened = "2 products, row none, live 1,2,4, archived 0,0,0, kept 0,0, Cottage with Loose";
}

// "Abort" and "Finalize" of a pair that the window shows as opened, after a second client (the
// program's own code on a connection of its own) finalized, aborted or partly finalized it, or
// (by a statement, also while "Abort" waits for its locks) handed it over to another agent: each
// tells what it found under its locks, writes nothing unless the pair is still to be aborted or
// finalized, and then shows the pair as the database holds it. Ana's Seller Cottage opened with
// her Buyer Mansion, with owner details of Cottage, product details and two pictures of each, a
// tax and a contract.
class PairChangedMeanwhileTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    int id = 0;

    QString Rows(const QString &sql) const { return scene->Rows(sql); }

    // Counts of the pair's rows in the three tables, live or archived.
    QString Counts(const QString &prefix) const
    {
        QStringList counts;
        for (const char *table : {"owner_details", "product_details", "product_images"})
            counts << Rows(QString("SELECT COUNT(*) FROM %1%2 WHERE product_id IN (%3, %4)")
                               .arg(prefix, table)
                               .arg(scene->cottage)
                               .arg(scene->mansion));
        return counts.join(",");
    }

    // What is left of the pair: its products, its row's mark, its rows live and archived, the
    // taxes and contracts of its row, and whom Cottage is claimed for.
    QString State() const
    {
        const QString row = Rows(QString("SELECT executed FROM transactions WHERE id=%1").arg(id));
        const QString cottage = Rows(QString("SELECT IF(transaction_executed=0, 'free', CONCAT('with ', IFNULL((SELECT "
                                             "product_name FROM products partner WHERE "
                                             "partner.id=p.trs_associated_id), 'a gone product'))) FROM products p "
                                             "WHERE id=%1")
                                         .arg(scene->cottage));
        const QString products =
            Rows(QString("SELECT COUNT(*) FROM products WHERE id IN (%1, %2)").arg(scene->cottage).arg(scene->mansion));
        return products + " products, row " + (row.isEmpty() ? "none" : row) + ", live " + Counts("") + ", archived "
               + Counts("trans_") + ", kept "
               + Rows(QString("SELECT (SELECT COUNT(*) FROM trans_tax WHERE transaction_id=%1), (SELECT COUNT(*) FROM "
                              "trans_contracts WHERE transaction_id=%1)")
                          .arg(id))
               + ", Cottage " + (cottage.isEmpty() ? "gone" : cottage);
    }

    // Every row that the two buttons may write.
    QString Everything() const
    {
        return Rows("SELECT id, agent_id, public, transaction_type, transaction_executed, trs_associated_id FROM "
                    "products ORDER BY id")
               + "|" + Rows("SELECT id, main_id, second_id, executed, finalize_date FROM transactions ORDER BY id")
               + "|" + Rows("SELECT product_id, image_name, id FROM trans_product_images ORDER BY id") + "|" + State();
    }

    // The partners of Cottage in the transactions tree; "-" when it shows no Cottage.
    static QString Shown()
    {
        const QTreeWidgetItem *cottage = TransactionsScene::Node("Cottage");
        if (!cottage)
            return "-";
        QStringList children;
        for (int child = 0; child < cottage->childCount(); ++child)
            children << cottage->child(child)->text(0);
        return children.join(",");
    }

    // What the second client does to the pair.
    void Meanwhile(const QString &change) const
    {
        const auto finalize = [this] { QZFinalization(id, scene->cottage, scene->mansion).Run(); };
        const auto abort = [this] { QZAbortion(id, scene->cottage, scene->mansion).Run(); };
        // Its finalization stopped at a chosen write.
        const auto stopped = [&](const QString &table, const QString &write, const QString &condition) {
            const FailingWrites failing(world->database, table, write, condition);
            QVERIFY_THROWS_EXCEPTION(std::exception, AsSecondClient(world->database, finalize));
        };
        if (change == "finalized") {
            AsSecondClient(world->database, finalize);
        } else if (change == "aborted") {
            AsSecondClient(world->database, abort);
        } else if (change == "stopped before its mark") {
            stopped("trans_product_images", "INSERT", "NEW.image_name='m1.jpg'");
        } else if (change == "stopped after its mark") {
            stopped("products", "DELETE", QString("OLD.id=%1").arg(scene->cottage));
        } else if (change == "aborted, Cottage opened with Loose") {
            AsSecondClient(world->database, [&] {
                abort();
                QZOpening opening(scene->cottage, scene->loose, 0,
                                  {scene->ana, "Ana", QString("/1/%1/").arg(scene->ana)});
                QCOMPARE(opening.Run(), 0);
            });
        } else if (change == "handed over") {
            world->database.Exec(handedOver.arg(id));
        } else if (change != "handed over after the check") {
            QCOMPARE(change, QString("nothing"));
        }
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        prompt = std::make_unique<ScriptedPrompt>();
        world->LogInAs(scene->ana);
        const ScratchDatabase &database = world->database;
        database.Exec(
            QString("INSERT INTO owner_details (product_id, firstname) VALUES (%1, 'Owner')").arg(scene->cottage));
        scene->Price(scene->cottage, "100");
        scene->Price(scene->mansion, "NULL");
        for (const char *picture : {"c1.jpg", "c2.jpg", "m1.jpg", "m2.jpg"})
            database.Exec(QString("INSERT INTO product_images (product_id, image_name, img) VALUES (%1, '%2', "
                                  "REPEAT('x', 100))")
                              .arg(picture[0] == 'c' ? scene->cottage : scene->mansion)
                              .arg(picture));
        TransactionsScene::Select(TransactionsScene::Node("Mansion"));
        prompt->Answer(Prompt::Answer::Yes);
        TransactionsScene::DropOn(TransactionsScene::Node("Cottage"));
        MainForm->BitBtn22->click();
        id = database.Scalar(QString("SELECT id FROM transactions WHERE main_id=%1").arg(scene->cottage)).toInt();
        QVERIFY(id > 0);
        scene->TaxAndContract(id);
        prompt->requests.clear();
    }

    void cleanup()
    {
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void eachTellsWhatItFoundAndShowsThePairAsItIs_data()
    {
        QTest::addColumn<QString>("meanwhile");   // what the second client did after the pair was shown
        QTest::addColumn<bool>("finalize");       // else "Abort"
        QTest::addColumn<QString>("before");      // State() when the button is pressed
        QTest::addColumn<QString>("told");        // besides the confirmation of "Finalize"
        QTest::addColumn<QString>("after");       // State() afterwards
        // Shown() afterwards; the tab and the trees are read again unless it is still "Mansion".
        QTest::addColumn<QString>("shown");

        QTest::newRow("nothing, abort") << "nothing" << false << opened << QString() << aborted << "";
        QTest::newRow("nothing, finalize") << "nothing" << true << opened << QString() << whole << "-";
        QTest::newRow("finalized, abort") << "finalized" << false << whole << finalized << whole << "-";
        QTest::newRow("finalized, finalize") << "finalized" << true << whole << finalized << whole << "-";
        QTest::newRow("aborted, abort") << "aborted" << false << aborted << gone << aborted << "";
        QTest::newRow("aborted, finalize") << "aborted" << true << aborted << gone << aborted << "";
        QTest::newRow("reopened, abort") << "aborted, Cottage opened with Loose" << false << reopened << gone
                                         << reopened << "Loose";
        QTest::newRow("reopened, finalize") << "aborted, Cottage opened with Loose" << true << reopened << gone
                                            << reopened << "Loose";
        QTest::newRow("partly finalized before its mark, abort")
            << "stopped before its mark" << false << copying << partlyFinalized << copying << "Mansion";
        QTest::newRow("partly finalized before its mark, finalize")
            << "stopped before its mark" << true << copying << QString() << whole << "-";
        QTest::newRow("partly finalized after its mark, abort")
            << "stopped after its mark" << false << deleting << partlyFinalized << deleting << "Mansion";
        QTest::newRow("partly finalized after its mark, finalize")
            << "stopped after its mark" << true << deleting << QString() << whole << "-";
        QTest::newRow("handed over, abort") << "handed over" << false << opened << notYours << opened << "Mansion";
        QTest::newRow("handed over after the check, abort")
            << "handed over after the check" << false << opened << notYours << opened << "Mansion";
        QTest::newRow("handed over, finalize") << "handed over" << true << opened << notYours << opened << "Mansion";
        QTest::newRow("handed over after the check, finalize")
            << "handed over after the check" << true << opened << notYours << opened << "Mansion";
    }

    void eachTellsWhatItFoundAndShowsThePairAsItIs()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, finalize);
        QFETCH(QString, before);
        QFETCH(QString, told);
        QFETCH(QString, after);
        QFETCH(QString, shown);
        QCOMPARE(State(), opened);
        Meanwhile(meanwhile);
        QCOMPARE(State(), before);
        const QString rows = Everything();
        TransactionsScene::IdsShown(scene->cottage, scene->mansion, id);
        QCOMPARE(Shown(), QString("Mansion"));
        // Nodes that no reading of the trees keeps.
        TransactionsScene::MarkMainTree();
        MainForm->TreeView2->addTopLevelItem(new QTreeWidgetItem(QStringList{"stale"}));

        if (finalize)
            prompt->Answer(Prompt::Answer::Yes);
        const auto click = [finalize] { (finalize ? MainForm->BitBtn21 : MainForm->BitBtn20)->click(); };
        // The page was read before: the second client acts while the program waits for its locks.
        if (meanwhile.endsWith("after the check"))
            scene->Meanwhile(id, "owner_details READ", {handedOver}, click);
        else
            click();

        QStringList texts = finalize ? QStringList{finalizing} : QStringList{};
        if (!told.isEmpty())
            texts << told;
        QCOMPARE(prompt->Texts(), texts);
        QCOMPARE(State(), after);
        // What the pair was found to be is left as it was.
        if (before == after)
            QCOMPARE(Everything(), rows);
        QCOMPARE(Shown(), shown);
        const bool readAgain = shown != "Mansion";
        QCOMPARE(TransactionsScene::MainTreeRebuilt(), readAgain);
        // A "Finalize" that is refused reads its tab again.
        const bool tabReadAgain = readAgain || finalize;
        QCOMPARE(!TransactionsScene::Node("stale"), tabReadAgain);
        if (tabReadAgain)
            TransactionsScene::IdsShown(0, 0, 0);
        else
            TransactionsScene::IdsShown(scene->cottage, scene->mansion, id);
    }
};

QTEST_MAIN(PairChangedMeanwhileTest)
#include "PairChangedMeanwhileTest.moc"
