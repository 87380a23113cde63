#include "foundation/QZMainConfigUnit.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScopedTrigger.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/transactions/SecondClient.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/QZAbortion.h"
#include "transactions/QZFinalization.h"
#include "transactions/QZMainFormTransactionsUnit.h"
#include "transactions/QZOpening.h"
#include "transactions/QZTransProductsStore.h"

#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// A statement stopped at a row: "table|INSERT|condition over NEW or OLD", {main} and {second}
// standing for the pair's ids and {row} for the place of the row in the statement's own order
// ("{row}=3": the third row it reaches). The rows before it stay changed, as a stopped statement
// leaves them on these tables.
struct Stop
{
    QString table;
    QString write;
    QString condition;

    static Stop Parse(const QString &text)
    {
        const QStringList parts = text.split('|');
        return {parts.at(0), parts.at(1), parts.at(2)};
    }
};

// While it lives, every row that one of the writes ("table WRITE") writes leaves a mark of its
// statement: the time the statement began, which all the rows of one statement share. Each write
// marks into a table of its own: under table locks, two triggers may not write one table. The marks
// keep those of a statement that stopped, as the rows it wrote stay.
class StatementMarks
{
public:
    StatementMarks(const ScratchDatabase &database, const QStringList &writes) : scratch(database), written(writes)
    {
        for (const QString &write : writes) {
            const QString table = Table(write);
            scratch.Exec("CREATE TABLE IF NOT EXISTS " + table + " (statement_start DATETIME(6)) ENGINE=MyISAM");
            scratch.Exec("DELETE FROM " + table);
            triggers.push_back(std::make_unique<ScopedTrigger>(
                scratch, table,
                QString("AFTER %1 ON `%2` FOR EACH ROW INSERT INTO %3 VALUES (NOW(6))")
                    .arg(write.section(' ', 1), write.section(' ', 0, 0), table)));
        }
    }

    // For each write that wrote rows: the rows, and the statements that wrote them (when asked).
    QString Counts(bool statements = true) const
    {
        QStringList counts;
        for (const QString &write : written) {
            const QString rows = scratch.Scalar("SELECT CONCAT(COUNT(*)" + QString(statements ? ", ',', COUNT(DISTINCT "
                                                                                                "statement_start)" : "")
                                                + ") FROM " + Table(write))
                                     .toString();
            if (rows.section(',', 0, 0) != "0")
                counts << write + "," + rows;
        }
        counts.sort();
        return counts.join(";");
    }

private:
    static QString Table(const QString &write) { return "marks_" + QString(write).replace(' ', '_').toLower(); }

    const ScratchDatabase &scratch;
    QStringList written;
    std::vector<std::unique_ptr<ScopedTrigger>> triggers;
};
}

Q_DECLARE_METATYPE(QZPairState)

// Opening, finalizing, aborting a pair and deleting its finalized transaction, each stopped after
// a chosen row of a chosen statement and then done again (or undone) as a user would after the
// message: every row ends where it belongs, none lost, doubled or left behind, and what a stopped
// run did is kept. Ana's Seller Cottage with her Buyer Mansion, each with owner details, product
// details and three pictures; the transaction with two taxes and two contracts.
class PairChangesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    int main = 0, second = 0, transaction = 0;

    QVariant Scalar(const QString &sql) const { return world->database.Scalar(sql); }
    QString Rows(const QString &sql) const { return scene->Rows(sql); }
    QString OfPair(const QString &sql) const { return Rows(QString(sql).arg(main).arg(second)); }

    QString Resolved(QString text) const
    {
        // The program's session counts the rows the trigger sees, under a name of this stop's own.
        static int stops = 0;
        const QString counter = QString("@stop_rows_%1").arg(++stops);
        return text.replace("{main}", QString::number(main))
            .replace("{second}", QString::number(second))
            .replace("{row}", "(" + counter + " := IFNULL(" + counter + ", 0) + 1)");
    }

    // Runs change with each of the stops in place in turn; every run must fail.
    void Stopped(const QStringList &stops, const std::function<void()> &change) const
    {
        StoppedAsTold(stops, [&change] {
            try {
                change();
            } catch (const std::exception &error) {
                return QString(error.what());
            }
            return QString();
        });
    }

    // The same, for a change that tells its failure: run gives the reason told.
    void StoppedAsTold(const QStringList &stops, const std::function<QString()> &run) const
    {
        for (const QString &text : stops) {
            const Stop stop = Stop::Parse(text);
            const FailingWrites failing(world->database, stop.table, stop.write, Resolved(stop.condition));
            QVERIFY2(run() == FailingWrites::message, qPrintable("the stop did not stop the change: " + text));
        }
    }

    // The deletion of the finalized transaction as its dialog runs it: the reason told when it fails.
    QString DeleteFinalized() const
    {
        prompt->requests.clear();
        mainFormTransactions->DeleteTransaction(transaction);
        return prompt->Texts().value(0).section("\n\n", -1);
    }

    QZOpening Opening() const { return QZOpening(main, second, 0, {scene->ana, "Ana", QString("/1/%1/").arg(scene->ana)}); }
    int Open() const
    {
        QZOpening opening = Opening();
        const int taken = opening.Run();
        return taken == 0 ? opening.TransactionId() : -taken;
    }
    QZPairState Finalize() const { return QZFinalization(transaction, main, second).Run(); }
    QZPairState Abort() const { return QZAbortion(transaction, main, second).Run(); }

    // A details row of the product, priced by its id.
    void Price(int id) const
    {
        world->database.Exec(
            QString("INSERT INTO product_details (product_id, price, currency) VALUES (%1, %1, 'EUR')").arg(id));
    }

    void SeedRows()
    {
        for (const int id : {main, second})
            world->database.Exec(QString("INSERT INTO owner_details (product_id, firstname) VALUES (%1, 'Owner %1')").arg(id));
        // The main product's details row comes with the scene.
        Price(second);
        for (int image = 1; image <= 6; ++image)
            world->database.Exec(QString("INSERT INTO product_images (product_id, image_name, img) VALUES (%1, 'i%2', "
                                         "REPEAT('%2', 1000))")
                                     .arg(image <= 3 ? main : second)
                                     .arg(image));
    }

    void SeedKept() const
    {
        for (const char *name : {"t1", "t2"})
            world->database.Exec(QString("INSERT INTO trans_tax (transaction_id, type, value, name) VALUES (%1, 0, 10, '%2')")
                                     .arg(transaction)
                                     .arg(name));
        for (const char *name : {"c1", "c2"})
            world->database.Exec(QString("INSERT INTO trans_contracts (transaction_id, name, contract) VALUES (%1, '%2', 'x')")
                                     .arg(transaction)
                                     .arg(name));
    }

    // Live and archived rows of the pair, the row's mark and the products left.
    QString Counts() const
    {
        QStringList counts;
        for (const char *table : {"owner_details", "product_details", "product_images", "trans_owner_details",
                                  "trans_product_details", "trans_product_images"})
            counts << OfPair(QString("SELECT COUNT(*) FROM %1 WHERE product_id IN (%2, %3)").arg(table)).left(3);
        return counts.join(",") + " executed " + Rows(QString("SELECT executed FROM transactions WHERE id=%1").arg(transaction))
               + " products " + OfPair("SELECT COUNT(*) FROM products WHERE id IN (%1, %2)");
    }

    // What a finalized transaction keeps: its contracts, the copies of owner details, details and
    // pictures, its taxes and its row.
    QString Kept() const
    {
        return Rows(QString("SELECT (SELECT COUNT(*) FROM trans_contracts WHERE transaction_id=%1), (SELECT COUNT(*) "
                            "FROM trans_owner_details WHERE product_id IN (%2, %3)), (SELECT COUNT(*) FROM "
                            "trans_product_details WHERE product_id IN (%2, %3)), (SELECT COUNT(*) FROM "
                            "trans_product_images WHERE product_id IN (%2, %3)), (SELECT COUNT(*) FROM trans_tax WHERE "
                            "transaction_id=%1), (SELECT COUNT(*) FROM transactions WHERE id=%1)")
                        .arg(transaction)
                        .arg(main)
                        .arg(second));
    }

    // The row, its taxes and contracts, and both products' codes.
    QString Opened() const
    {
        return Rows(QString("SELECT (SELECT COUNT(*) FROM transactions WHERE main_id=%1), (SELECT COUNT(*) FROM "
                            "trans_tax WHERE transaction_id=%2), (SELECT COUNT(*) FROM trans_contracts WHERE "
                            "transaction_id=%2)")
                        .arg(main)
                        .arg(transaction))
               + " | " + OfPair("SELECT id, transaction_type, transaction_executed, trs_associated_id, agent_id, public, "
                                "path_agent FROM products WHERE id IN (%1, %2) ORDER BY id");
    }

    // Opened() of a pair aborted: no row, nothing kept, both products free and the agent's own.
    QString Freed() const
    {
        return QString("0,0,0 | %1,0,0,0,%3,0,/1/%3/;%2,0,0,0,%3,0,/1/%3/").arg(main).arg(second).arg(scene->ana);
    }

    // The main product still heads an opened pair in the agent's tree.
    bool ShownAsOpened() const
    {
        const QList<QZOpenedPair> pairs = QZTransProductsStore::OpenedPairs(scene->ana);
        return std::any_of(pairs.begin(), pairs.end(), [this](const QZOpenedPair &pair) { return pair.main.id == main; });
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        prompt = std::make_unique<ScriptedPrompt>();
        main = scene->cottage;
        second = scene->mansion;
        transaction = 0;
        // An opening needs the main product priced.
        Price(main);
        // The pair is Ana's: its changes are hers to make.
        world->LogInAs(scene->ana);
    }

    void cleanup()
    {
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void aStoppedFinalizeIsCompletedByTheNext_data()
    {
        QTest::addColumn<QStringList>("stops");
        QTest::addColumn<QString>("left");   // Counts() after the last stop
        QTest::newRow("owner copies, second row") << QStringList{"trans_owner_details|INSERT|NEW.product_id={second}"}
                                                  << "2,2,6,1,0,0 executed 0 products 2";
        QTest::newRow("details copies, second row")
            << QStringList{"trans_product_details|INSERT|NEW.product_id={second}"} << "2,2,6,2,1,0 executed 0 products 2";
        QTest::newRow("picture copies, fifth row") << QStringList{"trans_product_images|INSERT|NEW.image_name='i5'"}
                                                   << "2,2,6,2,2,4 executed 0 products 2";
        QTest::newRow("picture copies, second and fifth row")
            << QStringList{"trans_product_images|INSERT|NEW.image_name='i2'",
                           "trans_product_images|INSERT|NEW.image_name='i5'"}
            << "2,2,6,2,2,4 executed 0 products 2";
        QTest::newRow("the executed mark") << QStringList{"transactions|UPDATE|TRUE"} << "2,2,6,2,2,6 executed 0 products 2";
        QTest::newRow("live owner details, second row") << QStringList{"owner_details|DELETE|OLD.product_id={second}"}
                                                        << "1,2,6,2,2,6 executed 1 products 2";
        QTest::newRow("live details, second row") << QStringList{"product_details|DELETE|OLD.product_id={second}"}
                                                  << "0,1,6,2,2,6 executed 1 products 2";
        QTest::newRow("live pictures, fifth row") << QStringList{"product_images|DELETE|{row}=5"}
                                                  << "0,0,2,2,2,6 executed 1 products 2";
        QTest::newRow("live pictures, twice")
            << QStringList{"product_images|DELETE|{row}=2", "product_images|DELETE|{row}=3"}
            << "0,0,3,2,2,6 executed 1 products 2";
        QTest::newRow("the second product") << QStringList{"products|DELETE|OLD.id={second}"}
                                            << "0,0,0,2,2,6 executed 1 products 2";
        QTest::newRow("the main product, after the second") << QStringList{"products|DELETE|OLD.id={main}"}
                                                            << "0,0,0,2,2,6 executed 1 products 1";
    }

    void aStoppedFinalizeIsCompletedByTheNext()
    {
        QFETCH(QStringList, stops);
        QFETCH(QString, left);
        SeedRows();
        transaction = Open();
        QVERIFY(transaction > 0);
        SeedKept();
        const QString pictures = OfPair("SELECT product_id, image_name, MD5(img) FROM product_images WHERE product_id IN "
                                        "(%1, %2) ORDER BY image_name");
        const QString owners = OfPair("SELECT product_id, firstname FROM owner_details WHERE product_id IN (%1, %2) "
                                      "ORDER BY product_id");
        const QString details = OfPair("SELECT product_id, price FROM product_details WHERE product_id IN (%1, %2) "
                                       "ORDER BY product_id");
        // The copies made and taken back, and the live rows deleted, over the stopped runs and the last.
        const StatementMarks marks(world->database, {"trans_owner_details INSERT", "trans_product_details INSERT",
                                      "trans_product_images INSERT", "trans_owner_details DELETE",
                                      "trans_product_details DELETE", "trans_product_images DELETE",
                                      "owner_details DELETE", "product_details DELETE", "product_images DELETE",
                                      "products DELETE"});

        Stopped(stops, [this] { Finalize(); });
        QCOMPARE(Counts(), left);

        QCOMPARE(Finalize(), QZPairState::PartlyFinalized);
        QCOMPARE(Counts(), QString("0,0,0,2,2,6 executed 1 products 0"));
        QCOMPARE(OfPair("SELECT product_id, image_name, MD5(img) FROM trans_product_images WHERE product_id IN (%1, %2) "
                        "ORDER BY image_name"),
                 pictures);
        QCOMPARE(OfPair("SELECT product_id, firstname FROM trans_owner_details WHERE product_id IN (%1, %2) ORDER BY "
                        "product_id"),
                 owners);
        QCOMPARE(OfPair("SELECT product_id, price FROM trans_product_details WHERE product_id IN (%1, %2) ORDER BY "
                        "product_id"),
                 details);
        QCOMPARE(Rows(QString("SELECT (SELECT COUNT(*) FROM trans_tax WHERE transaction_id=%1), (SELECT COUNT(*) FROM "
                              "trans_contracts WHERE transaction_id=%1)")
                          .arg(transaction)),
                 QString("2,2"));
        // Each row copied once and deleted once; no copy taken back.
        QCOMPARE(marks.Counts(false), QString("owner_details DELETE,2;product_details DELETE,2;product_images DELETE,6;"
                                              "products DELETE,2;trans_owner_details INSERT,2;trans_product_details "
                                              "INSERT,2;trans_product_images INSERT,6"));
        // Done: one more run finds the pair finalized and takes nothing back.
        QCOMPARE(Finalize(), QZPairState::Finalized);
        QCOMPARE(Counts(), QString("0,0,0,2,2,6 executed 1 products 0"));
    }

    // Pictures of 12 MiB: a statement copies or deletes as many as hold 32 MiB together, so that
    // none grows with the bytes of the pair.
    void finalizeCopiesAndDeletesFewBytesAStatement()
    {
        world->database.Exec(QString("INSERT INTO product_images (product_id, image_name, img) SELECT %1, "
                                     "CONCAT('large', seq), REPEAT(CHAR(64 + seq), 12 << 20) FROM seq_1_to_4")
                                 .arg(main));
        transaction = Open();
        QVERIFY(transaction > 0);
        const StatementMarks marks(world->database, {"trans_product_images INSERT", "product_images DELETE"});

        QCOMPARE(Finalize(), QZPairState::Opened);

        QCOMPARE(marks.Counts(), QString("product_images DELETE,4,2;trans_product_images INSERT,4,2"));
        QCOMPARE(OfPair("SELECT image_name, LENGTH(img), LEFT(img, 1) FROM trans_product_images WHERE product_id IN "
                        "(%1, %2) ORDER BY id"),
                 QString("large1,12582912,A;large2,12582912,B;large3,12582912,C;large4,12582912,D"));
    }

    void aStoppedDeleteOfAFinalizedTransactionIsCompletedByTheNext_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("left");   // Kept() after the stop
        QTest::newRow("contracts, second row") << "trans_contracts|DELETE|OLD.name='c2'" << "1,2,2,6,2,1";
        QTest::newRow("owner copies, second row") << "trans_owner_details|DELETE|OLD.product_id={second}"
                                                  << "0,1,2,6,2,1";
        QTest::newRow("details copies, second row") << "trans_product_details|DELETE|OLD.product_id={second}"
                                                    << "0,0,1,6,2,1";
        QTest::newRow("picture copies, fifth row") << "trans_product_images|DELETE|{row}=5" << "0,0,0,2,2,1";
        QTest::newRow("taxes, second row") << "trans_tax|DELETE|OLD.name='t2'" << "0,0,0,0,1,1";
        QTest::newRow("the row") << "transactions|DELETE|TRUE" << "0,0,0,0,0,1";
    }

    void aStoppedDeleteOfAFinalizedTransactionIsCompletedByTheNext()
    {
        QFETCH(QString, stop);
        QFETCH(QString, left);
        SeedRows();
        transaction = Open();
        QVERIFY(transaction > 0);
        SeedKept();
        QCOMPARE(Finalize(), QZPairState::Opened);
        world->database.Exec(QString("UPDATE transactions SET active=0 WHERE id=%1").arg(transaction));
        QCOMPARE(Kept(), QString("2,2,2,6,2,1"));
        const StatementMarks marks(world->database, {"trans_contracts DELETE", "trans_owner_details DELETE",
                                      "trans_product_details DELETE", "trans_product_images DELETE"});

        StoppedAsTold({stop}, [this] { return DeleteFinalized(); });
        QCOMPARE(Kept(), left);

        QCOMPARE(DeleteFinalized(), QString());
        QCOMPARE(Kept(), QString("0,0,0,0,0,0"));
        // Each contract and copy deleted by a statement of its own.
        QCOMPARE(marks.Counts(), QString("trans_contracts DELETE,2,2;trans_owner_details DELETE,2,2;"
                                  "trans_product_details DELETE,2,2;trans_product_images DELETE,6,6"));
    }

    void aStoppedAbortIsCompletedByTheNext_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("left");   // the row, its taxes and contracts after the stop
        QTest::addColumn<QZPairState>("found");   // by the abort again
        QTest::newRow("contracts, second row")
            << "trans_contracts|DELETE|OLD.name='c2'" << "1,2,1" << QZPairState::Opened;
        QTest::newRow("taxes, second row") << "trans_tax|DELETE|OLD.name='t2'" << "1,1,0" << QZPairState::Opened;
        QTest::newRow("the row") << "transactions|DELETE|TRUE" << "1,0,0" << QZPairState::Opened;
        QTest::newRow("the main product, after the second")
            << "products|UPDATE|OLD.id={main}" << "0,0,0" << QZPairState::PartlyOpened;
    }

    void aStoppedAbortIsCompletedByTheNext()
    {
        QFETCH(QString, stop);
        QFETCH(QString, left);
        QFETCH(QZPairState, found);
        transaction = Open();
        QVERIFY(transaction > 0);
        SeedKept();

        Stopped({stop}, [this] { Abort(); });
        QCOMPARE(Opened().section(" | ", 0, 0), left);
        // The pair is still there to be aborted again.
        QVERIFY(ShownAsOpened());

        QCOMPARE(Abort(), found);
        QCOMPARE(Opened(), Freed());
        QVERIFY(!ShownAsOpened());
    }

    void aStoppedOpenLeavesNothingAndOpensNextTime_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::newRow("the row") << "transactions|INSERT|TRUE";
        QTest::newRow("the main product's claim") << "products|UPDATE|OLD.id={main}";
        QTest::newRow("the second product's claim") << "products|UPDATE|OLD.id={second} AND NEW.transaction_executed=1";
    }

    void aStoppedOpenLeavesNothingAndOpensNextTime()
    {
        QFETCH(QString, stop);
        const QString free = Opened();
        Stopped({stop}, [this] { Open(); });
        QCOMPARE(Opened(), free);

        transaction = Open();
        QVERIFY(transaction > 0);
        QCOMPARE(Rows(QString("SELECT id FROM transactions WHERE main_id=%1").arg(main)), QString::number(transaction));
        QVERIFY(ShownAsOpened());
    }

    // An opening whose undo stopped as well leaves its main product claimed: the pair shows as
    // opened, an abort frees it, and the next opening keeps one row.
    void anOpenWhoseUndoStoppedIsAbortedAndOpenedAgain()
    {
        Stopped({"products|UPDATE|(OLD.id={second} AND NEW.transaction_executed=1) OR (OLD.id={main} AND "
                 "NEW.transaction_executed=0)"},
                [this] { Open(); });
        QVERIFY(ShownAsOpened());

        // Aborted from the page, which shows the row that the stopped opening left.
        transaction = Scalar(QString("SELECT id FROM transactions WHERE main_id=%1").arg(main)).toInt();
        QCOMPARE(Abort(), QZPairState::PartlyOpened);
        QCOMPARE(Opened(), Freed());
        transaction = Open();
        QVERIFY(transaction > 0);
        QCOMPARE(Rows(QString("SELECT id FROM transactions WHERE main_id=%1").arg(main)), QString::number(transaction));
    }

    // The page shows a pair's row that was aborted and opened again since: the abort finds the row
    // gone and leaves the new transaction whole.
    void anAbortOfARowGoneLeavesThePairOpenedAgain()
    {
        const int shown = Open();
        QVERIFY(shown > 0);
        transaction = shown;
        QCOMPARE(Abort(), QZPairState::Opened);
        transaction = Open();
        QVERIFY(transaction > shown);
        SeedKept();
        const QString opened = Opened();

        QCOMPARE(QZAbortion(shown, main, second).Run(), QZPairState::Gone);
        QCOMPARE(Opened(), opened);
    }

    // A row that an opening which stopped left beside free products goes with the next opening.
    void aRowLeftByAStoppedOpenGoesWithTheNext()
    {
        const int left = scene->Transaction(main, scene->houses, second, scene->houses);
        transaction = Open();
        QVERIFY(transaction > left);
        QCOMPARE(Rows(QString("SELECT id FROM transactions WHERE main_id=%1").arg(main)), QString::number(transaction));
    }

    // Two clients open the same pair, the second one's locks granted after the first one's claims:
    // the first transaction stays open, whole; the second client is refused and writes nothing.
    void theSecondOfTwoOpeningsOfOnePairIsRefused()
    {
        world->database.Exec(QString("UPDATE products SET public=1 WHERE id IN (%1, %2)").arg(main).arg(second));
        QZOpening later(main, second, 0, {scene->other, "Other", QString("/1/%1/").arg(scene->other)});
        transaction = Open();
        QVERIFY(transaction > 0);
        const QString opened = Opened();

        int refused = 0;
        AsSecondClient(world->database, [&] { refused = later.Run(); });
        QCOMPARE(refused, main);
        QCOMPARE(later.TransactionId(), 0);
        QCOMPARE(Opened(), opened);
    }
};

QTEST_MAIN(PairChangesTest)
#include "PairChangesTest.moc"
