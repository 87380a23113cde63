/*
 * Runs mainFormTransactions against a live database from ProgramWorld: price and currency lookups,
 * a product's state and agent, the shown transaction's id, tax names, a percent of the main price,
 * activation and deletion, and the detail editors. initTestCase builds the world once. Before each
 * test, init builds a new TransactionsScene, empties the five trans_ archive tables, creates a new
 * ScriptedPrompt and logs in as ana; cleanup drops the prompt and clears the login. Finalized gets
 * a finalized transaction from the scene and writes its archive, and the deletion tests count that
 * archive before and after each call through KeptRows.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/FinalizedArchive.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingEditors.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QAction>
#include <QtTest>

#include <memory>

// The questions the transaction screens ask about products and transactions, and the three
// writers of transactions, on the real server.
class LookupsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Rebuilt in init before every test; the ids the tests use, such as cottage, shop, client and
    // pairId, are read from it.
    std::unique_ptr<TransactionsScene> scene;
    // Recreated in init and reset in cleanup, so Texts() returns only what was asked or told
    // during the current test.
    std::unique_ptr<ScriptedPrompt> prompt;

    void Exec(const QString &sql) const { world->database.Exec(sql); }

    // Writes the archive rows of a transaction under its main and second product ids; KeptRows
    // counts them with the same three ids, so both must be given the same pair.
    void Archive(int transactionId, int mainId, int secondId) const
    {
        FinalizedArchive::Write(world->database, transactionId, mainId, secondId);
    }

    int KeptRows(int transactionId, int mainId, int secondId) const
    {
        return FinalizedArchive::Count(world->database, transactionId, mainId, secondId);
    }

    // A transaction of Ana's finalized whole, with its archive.
    int Finalized() const
    {
        const int id = scene->Finalized();
        // The archive goes under sold and bought, the same pair the deletion tests later pass to
        // KeptRows; onlyADeactivatedTransactionIsDeleted expects 9 rows from it.
        Archive(id, sold, bought);
        return id;
    }

    // The scene's finalized main and second products, used as the pair for every archive that
    // Finalized writes.
    static constexpr int sold = TransactionsScene::finalizedMain, bought = TransactionsScene::finalizedSecond;

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        // Emptied before each test so that counts of kept rows and archived prices see only the
        // rows this test writes.
        for (const char *table : {"trans_contracts", "trans_tax", "trans_owner_details", "trans_product_details",
                                  "trans_product_images"})
            Exec(QString("DELETE FROM ") + table);
        prompt = std::make_unique<ScriptedPrompt>();
        world->LogInAs(scene->ana);
    }

    void cleanup()
    {
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void onlySellersAndOffersForRentAreMainProducts()
    {
        QList<bool> main;
        // Types -1 to 4 give false, true, false, true, false, false: only 0 and 2 answer true, and
        // -1 and 4 check values past both ends.
        for (int type : {-1, 0, 1, 2, 3, 4})
            main << mainFormTransactions->IsMainProduct(type);
        QCOMPARE(main, (QList<bool>{false, true, false, true, false, false}));
    }

    void pricesAndCurrencies_data()
    {
        QTest::addColumn<QString>("live");      // the product_details row's price and currency, "" for none
        QTest::addColumn<QString>("archive");   // the same of trans_product_details
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<bool>("priceSet");
        QTest::addColumn<double>("price2");
        QTest::addColumn<QString>("currency2");
        // With no row in either table, both prices are -1, both currencies are the string "0", and
        // the price counts as not set.
        QTest::newRow("no details row") << "" << "" << -1.0 << "0" << false << -1.0 << "0";
        QTest::newRow("price and currency") << "125000.5, 'EUR'" << "99.25, 'USD'" << 125000.5 << "EUR" << true
                                            << 99.25 << "USD";
        // NULL price and currency come back as 0 and an empty string, and a NULL price counts as
        // not set.
        QTest::newRow("NULL price and currency") << "NULL, NULL" << "NULL, NULL" << 0.0 << "" << false << 0.0 << "";
        // A stored price of 0 counts as not set even though the row exists; with no archive row,
        // price2 and currency2 fall back to -1 and "0".
        QTest::newRow("price zero") << "0, 'RON'" << "" << 0.0 << "RON" << false << -1.0 << "0";
    }

    void pricesAndCurrencies()
    {
        QFETCH(QString, live);
        QFETCH(QString, archive);
        QFETCH(double, price);
        QFETCH(QString, currency);
        QFETCH(bool, priceSet);
        QFETCH(double, price2);
        QFETCH(QString, currency2);
        const int id = scene->cottage;
        // An empty column skips that insert, so the product has no row in that table.
        if (!live.isEmpty())
            Exec(QString("INSERT INTO product_details (product_id, price, currency) VALUES (%1, %2)").arg(id).arg(live));
        if (!archive.isEmpty())
            Exec(QString("INSERT INTO trans_product_details (product_id, price, currency) VALUES (%1, %2)")
                     .arg(id)
                     .arg(archive));
        // The plain lookups read product_details and the ones ending in 2 read
        // trans_product_details, as the second data row shows: 125000.5 EUR live against 99.25 USD
        // archived.
        QCOMPARE(mainFormTransactions->GetProductPrice(id), price);
        QCOMPARE(mainFormTransactions->GetProductCurrency(id), currency);
        // IsProdPriceSet returns an optional. Each row expects it to hold a value, even when no
        // details row exists.
        QCOMPARE(mainFormTransactions->IsProdPriceSet(id), std::optional(priceSet));
        QCOMPARE(mainFormTransactions->GetProductPrice2(id), price2);
        QCOMPARE(mainFormTransactions->GetProductCurrency2(id), currency2);
    }

    void theSelectedNodesPrice()
    {
        Exec(QString("INSERT INTO product_details (product_id, price) VALUES (%1, 300)").arg(scene->cottage));
        // Before any selection, on the Houses node and on the first top-level item the price is
        // 0.0; only the Cottage node gives its product_details price of 300.
        QCOMPARE(mainFormTransactions->GetCurrentProductPrice(), 0.0);
        MainForm->TreeView2->setCurrentItem(TransactionsScene::Node("Houses"));
        QCOMPARE(mainFormTransactions->GetCurrentProductPrice(), 0.0);
        MainForm->TreeView2->setCurrentItem(MainForm->TreeView2->topLevelItem(0));
        QCOMPARE(mainFormTransactions->GetCurrentProductPrice(), 0.0);
        MainForm->TreeView2->setCurrentItem(TransactionsScene::Node("Cottage"));
        QCOMPARE(mainFormTransactions->GetCurrentProductPrice(), 300.0);
    }

    void aProductsStateAndOwner_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("isPublic");
        QTest::addColumn<QString>("agent");
        QTest::newRow("in an opened transaction") << "Shop" << true << true << "ana";
        QTest::newRow("free and private") << "Private" << false << false << "other";
        QTest::newRow("no row") << "" << false << false << "";
    }

    void aProductsStateAndOwner()
    {
        QFETCH(QString, product);
        QFETCH(bool, opened);
        QFETCH(bool, isPublic);
        QFETCH(QString, agent);
        // The id 999999 has no product row; the "no row" case maps to it and expects agent 0.
        const QHash<QString, int> ids{{"", 999999}, {"Shop", scene->shop}, {"Private", scene->privateOne}};
        const QHash<QString, int> agents{{"", 0}, {"ana", scene->ana}, {"other", scene->other}};
        QCOMPARE(mainFormTransactions->HasOpenedTransaction(ids[product]), opened);
        QCOMPARE(mainFormTransactions->IsPublic(ids[product]), isPublic);
        // For an id with no row, GetAgentId still returns an optional holding 0, not an empty one.
        QCOMPARE(mainFormTransactions->GetAgentId(ids[product]), std::optional(agents[agent]));
    }

    void aShownTransactionKeepsItsId()
    {
        mainFormTransactions->mainId = scene->shop;
        mainFormTransactions->secondId = scene->client;
        // With transactionId at 0, the id is looked up from mainId and secondId. Shop with client
        // gives the pair's row, and cottage with client gives 0 because that pair has no
        // transaction.
        QCOMPARE(mainFormTransactions->GetTransactionId(), scene->pairId);
        mainFormTransactions->mainId = scene->cottage;
        QCOMPARE(mainFormTransactions->GetTransactionId(), 0);
        // Set, it stands whatever the ids say.
        mainFormTransactions->transactionId = 77;
        QCOMPARE(mainFormTransactions->GetTransactionId(), 77);
        // The state of the row does not matter.
        mainFormTransactions->transactionId = 0;
        mainFormTransactions->mainId = scene->shop;
        Exec(QString("UPDATE transactions SET active=0, executed=1 WHERE id=%1").arg(scene->pairId));
        QCOMPARE(mainFormTransactions->GetTransactionId(), scene->pairId);
    }

    void aTaxIsAssignedByNameInAnyCase()
    {
        Exec(QString("INSERT INTO trans_tax (transaction_id, type, value, name) VALUES (%1, 1, 2, 'Stamp Duty')")
                 .arg(scene->pairId));
        // The row is stored as 'Stamp Duty' and asked for as 'stamp DUTY', so the name match
        // ignores case.
        QVERIFY(mainFormTransactions->TaxIsAssigned("stamp DUTY", scene->pairId));
        QVERIFY(!mainFormTransactions->TaxIsAssigned("Agency Fee", scene->pairId));
        // 0 stands for the transaction shown; none shown counts the taxes of transaction 0.
        QVERIFY(!mainFormTransactions->TaxIsAssigned("Stamp Duty", 0));
        mainFormTransactions->transactionId = scene->pairId;
        QVERIFY(mainFormTransactions->TaxIsAssigned("Stamp Duty", 0));
        // A name is a value, never part of the statement.
        QVERIFY(!mainFormTransactions->TaxIsAssigned("x' OR '1'='1", 0));
    }

    void aPercentOfTheMainPrice()
    {
        mainFormTransactions->mainPrice = 250000;
        // 1.5 percent of 250000 is 250000 × 1.5 / 100 = 3750.
        QCOMPARE(mainFormTransactions->PercentOfMainPrice(1.5), 3750.0);
    }

    void aTransactionIsDeactivatedAndActivated()
    {
        const int id = Finalized();
        const auto active = [this, id] {
            return world->database.Scalar(QString("SELECT active FROM transactions WHERE id=%1").arg(id)).toInt();
        };
        // Deactivate sets active to 0 and Activate sets it back to 1 on a finalized transaction,
        // and neither call asks or tells the user anything.
        mainFormTransactions->DeactivateTransaction(id);
        QCOMPARE(active(), 0);
        mainFormTransactions->ActivateTransaction(id);
        QCOMPARE(active(), 1);
        QVERIFY(prompt->Texts().isEmpty());
    }

    void onlyADeactivatedTransactionIsDeleted()
    {
        const int id = Finalized();
        // A second transaction, on depot and renter, with its own archive; its count is taken now
        // and must stay the same after each delete of the first.
        const int other = scene->Transaction(scene->depot, scene->houses, scene->renter, scene->houses);
        Archive(other, scene->depot, scene->renter);
        const int kept = KeptRows(other, scene->depot, scene->renter);

        // Still active (the dialogs ask for a deactivated one): refused, nothing removed.
        mainFormTransactions->DeleteTransaction(id);
        QCOMPARE(prompt->Texts(), QStringList{"This transaction is active again: it may have been activated by another "
                                              "user.\n\nIn order to delete a transaction you have to deactivate it "
                                              "first.\n\nPlease deactivate the transaction."});
        // The refused delete leaves all 9 rows that Finalized archived.
        QCOMPARE(KeptRows(id, sold, bought), 9);

        // Deactivated: it goes with exactly what was kept for it.
        Exec(QString("UPDATE transactions SET active=0 WHERE id=%1").arg(id));
        mainFormTransactions->DeleteTransaction(id);
        // Once deactivated, the delete removes every row archived under the transaction's pair and
        // leaves the other pair's rows alone.
        QCOMPARE(KeptRows(id, sold, bought), 0);
        QCOMPARE(KeptRows(other, scene->depot, scene->renter), kept);

        // An id without a row changes nothing, and is told.
        mainFormTransactions->DeleteTransaction(999999);
        QCOMPARE(KeptRows(other, scene->depot, scene->renter), kept);
        // mid(1) skips the refusal text from earlier in this test, leaving only the message for
        // the missing id.
        QCOMPARE(prompt->Texts().mid(1), QStringList{"This transaction no longer exists: it may have been aborted or "
                                                     "deleted by another user."});
    }

    void anInterruptedDeleteIsToldAndRunsAgain()
    {
        const int id = Finalized();
        Exec(QString("UPDATE transactions SET active=0 WHERE id=%1").arg(id));
        {
            // While this object lives, a DELETE on transactions fails with FailingWrites::message;
            // at the end of the block it is destroyed, so the later retry runs against normal
            // writes.
            const FailingWrites failing(world->database, "transactions", "DELETE");
            mainFormTransactions->DeleteTransaction(id);
        }
        QCOMPARE(prompt->Texts(), QStringList{"The transaction may have been deleted only in part.\n\nPlease delete it "
                                              "again to complete it.\n\n"
                                              + FailingWrites::message});
        // Everything kept for it went before the row, which stays for another try.
        QCOMPARE(KeptRows(id, sold, bought), 1);
        // The retry without failing writes removes the last row left, the transactions row itself.
        mainFormTransactions->DeleteTransaction(id);
        QCOMPARE(KeptRows(id, sold, bought), 0);
    }

    void theEditorsOpenForTheShownProducts()
    {
        RecordingEditors editors;
        // With mainId 0 and secondId set, two of the four actions ask for a product. The other two
        // record a product editor call and an owner editor call for the client, each with 0 as its
        // second value.
        mainFormTransactions->mainId = 0;
        mainFormTransactions->secondId = scene->client;
        MainForm->PMLV2ProductDetails->trigger();
        MainForm->PMLV3ProductDetails->trigger();
        MainForm->PMLV2OwnerDetails->trigger();
        MainForm->PMLV3OwnerDetails->trigger();
        QCOMPARE(prompt->Texts(), (QStringList{"Please select a product.", "Please select a product."}));
        QCOMPARE(editors.calls,
                 (QStringList{QString("product %1 0").arg(scene->client), QString("owner %1 0").arg(scene->client)}));
    }
};

QTEST_MAIN(LookupsTest)
#include "LookupsTest.moc"
