/*
 * Tests the "Finalize" button of the Transactions page against a real database server, together
 * with the "Open" and "Abort" buttons around it. Each test seeds the pair of products, opens them
 * as a transaction through the page's tree and buttons, and presses "Finalize". The test then
 * checks the prompts that were shown, the live tables, the archive (trans_*) tables and the
 * transaction row. Failures are forced with FailingWrites, a held user lock or a cut TcpRelay
 * connection. After each forced failure the test checks that a stopped finalization leaves no
 * table lock, refuses "Abort" and is completed by the next "Finalize". The fixture's own
 * connection is the second client, and ProgramWorld, TransactionsScene and ScriptedPrompt are
 * rebuilt or reset around every test.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProgramAction.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScopedTrigger.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TcpRelay.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/QZArchiveStore.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QtTest>

#include <memory>

namespace
{
// Expected prompt texts, compared whole against what ScriptedPrompt recorded: initiation is asked
// when Mansion is dropped on Cottage, finalizing before each "Finalize", and the other three when
// the page refuses the button.
const QString initiation = "Do you want to initiate a new transaction.";
const QString finalizing = "Do you want to \"Finalize\" this transaction?";
const QString notOpened = "Please \"Open\" the transaction before to \"Finalize\" it.";
const QString gone = "This transaction no longer exists: it may have been aborted or deleted by another user.";
const QString partlyFinalized = "This transaction has been partly finalized and cannot be aborted any more.\n\n"
                                "Please \"Finalize\" it again to complete its finalization.";

// Every owner_details column but id, used both to seed and to read live and archive rows:
// product_id followed by 21 text columns, which SeedRows fills with O1 to O21 for Cottage.
const QString ownerColumns = "product_id, firstname, middlename, lastname, cnp, seria, seria_number, "
                             "social_security_number, country, state, city, district, street_name, street_number, "
                             "apartment_number, block_number, address_details, homephone, officephone, mobilephone, "
                             "email, details";
// product_id followed by 23 product columns, in the order that SeedRows' literal values and
// ArchivedDetails' expected text both follow.
const QString detailsColumns = "product_id, country, state, city, district, street_name, street_number, total_surface, "
                               "level_surface, surface_unit, levels_number, sublevels_number, block_number, "
                               "apartment_number, apartment_level, address_details, rooms_number, bathrooms_number, "
                               "rent_period_start, rent_period_end, rent_type, price, currency, details";
// HEX(img) turns the stored bytes into text, so they can be compared with ArchivedImages'
// upper-case toHex of the seeded bytes.
const QString imageColumns = "product_id, image_name, HEX(img)";

// The statements of "Abort" on an opened pair, as another client sends them.
const QString abortRelease = "UPDATE products SET transaction_type = 0, transaction_executed = 0, trs_associated_id = 0 "
                             "WHERE transaction_executed=1 AND ((id=%1 AND trs_associated_id=%2) OR "
                             "(id=%2 AND trs_associated_id=%1))";
// Only a row not yet executed is deleted, so after Finalize has marked the row this statement
// affects nothing, as the thread test checks.
const QString abortDelete = "DELETE FROM transactions WHERE id=%1 AND executed=0";

// One seeded image; SeedRows and ArchivedImages both walk the same list, so the stored order and
// the expected order agree.
struct Image
{
    // True puts the image on Cottage, false on Mansion.
    bool ofMain;
    QString name;
    QByteArray bytes;
};

// In the order they are stored; Mansion's two share a name, as another client can store them.
const QList<Image> images{{true, "front.jpg", QByteArray("\x00\xff\xd8 front", 9)},
                          {true, "back.jpg", QByteArray("\xff\xd8\x00\x01 back", 9)},
                          {false, "plan.gif", QByteArray("GIF89a\x00\x01", 8)},
                          {false, "plan.gif", QByteArray("GIF89a\x00\x02", 8)}};

// The full message expected after a Finalize stopped by a refused write: the fixed advice followed
// by the error text that FailingWrites makes the server return.
QString StoppedFinalize()
{
    return "The transaction may have been finalized only in part.\n\nPlease \"Finalize\" it again to "
           "complete its finalization.\n\n"
           + FailingWrites::message;
}

// Looks up a node of the page's tree by its text; the results are compared with null where a node
// must be gone.
QTreeWidgetItem *Node(const QString &text)
{
    return TransactionsScene::Node(text);
}
}

// "Finalize" of the "Transaction" page on the real server: Ana's Seller Cottage opened with
// her Buyer Mansion, each with owner details, product details and images. The fixture's own
// connection, with a short lock wait, stands for a second client.
class FinalizeTransactionTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Recreated by init for each test; gives the ids of Cottage and Mansion and the seller account
    // that init logs in as.
    std::unique_ptr<TransactionsScene> scene;
    // Records the text, kind and caption of each prompt and gives the answers queued by Answer;
    // cleanup drops it so no answer leaks into the next test.
    std::unique_ptr<ScriptedPrompt> prompt;

    // Runs on the fixture's connection, whose 2-second lock wait, set in initTestCase, makes a
    // write blocked by a leftover lock fail quickly.
    void Exec(const QString &sql) const { world->database.Exec(sql); }
    QVariant Scalar(const QString &sql) const { return world->database.Scalar(sql); }

    // Rows writes fields joined by commas and rows joined by semicolons, as the expected strings
    // such as "1,1,0" and "0,0,0;0,0,0" show.
    QString Rows(const QString &sql) const { return scene->Rows(sql); }

    // The pair's rows of a table, by product and in the order they were stored.
    QString PairRows(const QString &columns, const QString &table) const
    {
        // Ordering by product_id then id keeps Mansion's two images named plan.gif in the order
        // they were stored; the expected strings list Cottage first, so they match while Cottage's
        // id is the lower one.
        return Rows(QString("SELECT %1 FROM %2 WHERE product_id IN (%3, %4) ORDER BY product_id, id")
                        .arg(columns, table)
                        .arg(scene->cottage)
                        .arg(scene->mansion));
    }

    // How many rows of the pair each live and archive table holds, and the row's executed mark.
    QString Counts() const
    {
        // The six counts come in this order: live owner details, product details and images, then
        // their archive copies.
        QStringList counts;
        for (const char *table : {"owner_details", "product_details", "product_images", "trans_owner_details",
                                  "trans_product_details", "trans_product_images"})
            counts << Scalar(QString("SELECT COUNT(*) FROM %1 WHERE product_id IN (%2, %3)")
                                 .arg(table)
                                 .arg(scene->cottage)
                                 .arg(scene->mansion))
                          .toString();
        // Uses the id set by OpenPair; for example, a Finalize stopped at the image copies gives
        // "2,2,4,2,2,0 executed 0": live rows kept, owner and detail copies made, no image copied,
        // row unmarked.
        return counts.join(",") + " executed " + Scalar(QString("SELECT executed FROM transactions WHERE id=%1").arg(id)).toString();
    }

    // Everything a finalization may touch.
    QString Everything() const
    {
        // Joins the products' transaction columns, every transactions row, the counts and the
        // pair's live rows with bars, so a single comparison of two snapshots shows that a refused
        // button changed nothing.
        return Rows("SELECT id, transaction_type, transaction_executed, trs_associated_id FROM products ORDER BY id")
               + "|" + Rows("SELECT id, main_id, second_id, executed, finalize_date FROM transactions ORDER BY id")
               + "|" + Counts() + "|" + PairRows(ownerColumns, "owner_details") + "|"
               + PairRows(detailsColumns, "product_details") + "|" + PairRows(imageColumns, "product_images");
    }

    void InsertImage(int productId, const QString &name, const QByteArray &bytes) const
    {
        // The bytes are bound rather than written into the SQL, so zero bytes reach the BLOB
        // whole; a refused insert is reported with the server's error text.
        QSqlQuery query(world->database.Connection());
        query.prepare("INSERT INTO product_images (product_id, image_name, img) VALUES (?, ?, ?)");
        query.addBindValue(productId);
        query.addBindValue(name);
        query.addBindValue(bytes);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }

    // Cottage's rows hold every value, Mansion's mostly NULL; Mansion has two images of one name.
    void SeedRows() const
    {
        QStringList texts;
        // Values O1 to O21, one for each text column of ownerColumns after product_id.
        for (int column = 1; column <= 21; ++column)
            texts << QString("'O%1'").arg(column);
        Exec(QString("INSERT INTO owner_details (%1) VALUES (%2, %3)").arg(ownerColumns).arg(scene->cottage).arg(texts.join(", ")));
        // Mansion gets a first name only, so every other owner column stays NULL and must be
        // archived as such.
        Exec(QString("INSERT INTO owner_details (product_id, firstname) VALUES (%1, 'Maria')").arg(scene->mansion));
        Exec(QString("INSERT INTO product_details (%1) VALUES (%2, 'Romania', 'Cluj County', 'Cluj', 'Center', "
                     "'Lunga', '7', 120.5, 60.25, 'Metre', 2, 1, 'B2', '14', 3, 'Near the park', 5, 2, '2026-03-01', "
                     "'2027-02-28', 'Monthly', 250000, 'EUR', 'Garden')")
                 .arg(detailsColumns)
                 .arg(scene->cottage));
        // Every one of Mansion's 23 detail columns is NULL, so the archive has to copy NULL
        // numbers, dates and texts.
        Exec(QString("INSERT INTO product_details (%1) VALUES (%2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                     "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)")
                 .arg(detailsColumns)
                 .arg(scene->mansion));
        // Stored in list order, so Cottage gets two images and Mansion the two of one name.
        for (const Image &image : images)
            InsertImage(image.ofMain ? scene->cottage : scene->mansion, image.name, image.bytes);
    }

    // What the archive holds after SeedRows and a finalization.
    QString ArchivedOwners() const
    {
        // Each expected row has product_id followed by the 21 owner columns.
        QStringList cottage{QString::number(scene->cottage)};
        QStringList mansion{QString::number(scene->mansion), "Maria"};
        for (int column = 1; column <= 21; ++column)
            cottage << QString("O%1").arg(column);
        // Mansion's 20 NULL columns after the first name are expected as empty fields.
        for (int column = 2; column <= 21; ++column)
            mansion << "";
        return cottage.join(",") + ";" + mansion.join(",");
    }

    QString ArchivedDetails() const
    {
        // Mansion's expected row shows some NULL columns as empty fields, others as NULL and the
        // price as 0; this is what the archive copy must read back as.
        return QString("%1,Romania,Cluj County,Cluj,Center,Lunga,7,120.5,60.25,Metre,2,1,B2,14,3,Near the park,5,2,"
                       "2026-03-01,2027-02-28,Monthly,250000,EUR,Garden;"
                       "%2,,,,,,,NULL,NULL,,NULL,NULL,,,NULL,,NULL,NULL,NULL,NULL,,0,,")
            .arg(scene->cottage)
            .arg(scene->mansion);
    }

    QString ArchivedImages() const
    {
        QStringList rows;
        // Builds the expected text the same way PairRows reads HEX(img): the product id, the name
        // and the bytes in upper-case hex.
        for (const Image &image : images)
            rows << QString("%1,%2,%3")
                        .arg(image.ofMain ? scene->cottage : scene->mansion)
                        .arg(image.name, QString::fromLatin1(image.bytes.toHex().toUpper()));
        return rows.join(";");
    }

    // Cottage and Mansion opened on the page; the pair is shown afterwards.
    void OpenPair()
    {
        // Mansion is selected, then dropped on Cottage; the Yes queued before the drop answers the
        // initiation question, making Cottage the main product.
        TransactionsScene::Select(Node("Mansion"));
        prompt->Answer(Prompt::Answer::Yes);
        TransactionsScene::DropOn(Node("Cottage"));
        // BitBtn22 is "Open": the cases in finalizeNeedsAnOpenedPair show that an initiated pair
        // without it is refused by Finalize.
        MainForm->BitBtn22->click();
        // The row is found by its main product; a missing row reads as 0 and fails the check
        // below.
        id = Scalar(QString("SELECT id FROM transactions WHERE main_id=%1").arg(scene->cottage)).toInt();
        QVERIFY(id > 0);
        TransactionsScene::IdsShown(scene->cottage, scene->mansion, id);
    }

    // Selecting Cottage shows the pair on the page again, after a failed step has cleared it.
    void ShowPair() const { TransactionsScene::Select(Node("Cottage")); }

    void Finalize() const
    {
        // Queued before the click, so the finalizing confirmation is answered Yes; BitBtn21 is
        // "Finalize".
        prompt->Answer(Prompt::Answer::Yes);
        MainForm->BitBtn21->click();
    }

    // The second client writes to the locked tables at once.
    void NoLockLeft() const
    {
        QSqlQuery query(world->database.Connection());
        // SET active=active changes no value, but it still needs each table's write lock, so a
        // lock left by Finalize makes it fail after the 2-second wait.
        QVERIFY2(query.exec("UPDATE products SET active=active WHERE id=0"), qPrintable(query.lastError().text()));
        QVERIFY2(query.exec("UPDATE transactions SET active=active WHERE id=0"), qPrintable(query.lastError().text()));
    }

    // The end of every finalization: one copy of each row, nothing live, the row executed.
    void Finalized() const
    {
        // Each archive table must hold exactly the seeded rows once, with NULLs and image bytes
        // kept.
        QCOMPARE(PairRows(ownerColumns, "trans_owner_details"), ArchivedOwners());
        QCOMPARE(PairRows(detailsColumns, "trans_product_details"), ArchivedDetails());
        QCOMPARE(PairRows(imageColumns, "trans_product_images"), ArchivedImages());
        // Live tables empty, two owner and two detail copies, four image copies and the row marked
        // executed.
        QCOMPARE(Counts(), QString("0,0,0,2,2,4 executed 1"));
        QCOMPARE(Scalar(QString("SELECT COUNT(*) FROM products WHERE id IN (%1, %2)").arg(scene->cottage).arg(scene->mansion))
                     .toInt(),
                 0);
        // Both products' nodes have left the page's tree and the page shows no pair.
        QVERIFY(!Node("Cottage") && !Node("Mansion"));
        TransactionsScene::IdsShown(0, 0, 0);
        NoLockLeft();
    }

    // The transaction row opened by OpenPair; 0 until a test opens a pair, and it keeps its value
    // across tests until reassigned.
    int id = 0;

private Q_SLOTS:
    void initTestCase()
    {
        // One ProgramWorld serves every test of the class and is dropped only in cleanupTestCase.
        world = std::make_unique<ProgramWorld>();
        // A short lock wait for the fixture connection, so the checks that no lock is left end in
        // seconds instead of the server's default wait.
        Exec("SET SESSION lock_wait_timeout = 2");
    }

    void init()
    {
        // A fresh scene for each test, so the product ids and tree differ from test to test.
        scene = std::make_unique<TransactionsScene>(*world);
        prompt = std::make_unique<ScriptedPrompt>();
        world->LogInAs(scene->ana);
    }

    void cleanup()
    {
        prompt.reset();
        // Logs the program out so init can log in again for the next test.
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void aPairMovesIntoTheArchive_data()
    {
        QTest::addColumn<bool>("withRows");
        QTest::newRow("details, owner details and images") << true;
        // Without rows only a price is set, and its detail row is deleted after opening, leaving
        // nothing to archive but the products.
        QTest::newRow("nothing beside the products") << false;
    }

    void aPairMovesIntoTheArchive()
    {
        QFETCH(bool, withRows);
        if (withRows)
            SeedRows();
        else
            scene->Price(scene->cottage, "1000");
        OpenPair();
        if (!withRows)
            Exec(QString("DELETE FROM product_details WHERE product_id=%1").arg(scene->cottage));
        scene->TaxAndContract(id);
        // The server's clock read just before and just after Finalize brackets the finalize_date
        // the row must get.
        const QDateTime before = Scalar("SELECT NOW()").toDateTime();
        // MarkMainTree and MainTreeRebuilt check that Finalize rebuilt the main form's product
        // tree.
        TransactionsScene::MarkMainTree();
        Finalize();
        const QDateTime after = Scalar("SELECT NOW()").toDateTime();

        QCOMPARE(prompt->Texts(), (QStringList{initiation, finalizing}));
        // Only the last prompt's kind and caption are checked, those of the finalizing
        // confirmation.
        QCOMPARE(prompt->requests.last().kind, Prompt::Kind::YesNo);
        QCOMPARE(prompt->requests.last().caption, QString("Confirmation!"));
        if (withRows) {
            Finalized();
        } else {
            // Nothing was archived and the row is marked; the archive count of details reads empty
            // for the pair.
            QCOMPARE(Counts(), QString("0,0,0,0,0,0 executed 1"));
            QCOMPARE(PairRows("product_id", "trans_product_details"), QString());
        }
        // The row stays active and executed while both products are gone, for either case.
        QCOMPARE(Rows(QString("SELECT active, executed, (SELECT COUNT(*) FROM products WHERE id IN (%2, %3)) FROM "
                              "transactions WHERE id=%1")
                          .arg(id)
                          .arg(scene->cottage)
                          .arg(scene->mansion)),
                 QString("1,1,0"));
        const QDateTime finalized = Scalar(QString("SELECT finalize_date FROM transactions WHERE id=%1").arg(id)).toDateTime();
        QVERIFY2(before <= finalized && finalized <= after, qPrintable(finalized.toString(Qt::ISODate)));
        // Finalize keeps the tax and contract rows that TaxAndContract added to the transaction.
        QCOMPARE(Rows(QString("SELECT (SELECT COUNT(*) FROM trans_tax WHERE transaction_id=%1), "
                              "(SELECT COUNT(*) FROM trans_contracts WHERE transaction_id=%1)")
                          .arg(id)),
                 QString("1,1"));
        QVERIFY(TransactionsScene::MainTreeRebuilt());
        QVERIFY(!TreeReading::Node(MainForm->TreeView1, "Cottage") && !TreeReading::Node(MainForm->TreeView1, "Mansion"));
        // The three buttons are enabled again after the finalization.
        QVERIFY(MainForm->BitBtn20->isEnabled() && MainForm->BitBtn21->isEnabled() && MainForm->BitBtn22->isEnabled());
    }

    void finalizeNeedsAnOpenedPair_data()
    {
        // An empty value shows nothing, a product name selects that product alone, and the other
        // values name the steps taken below.
        QTest::addColumn<QString>("shown");   // how the pair comes to the page
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("nothing shown") << "" << QStringList{"Please select the \"Main Product\"."};
        QTest::newRow("a main product alone") << "Villa" << QStringList{"Please select the \"Second Product\"."};
        QTest::newRow("only initiated") << "initiated" << QStringList{initiation, notOpened};
        QTest::newRow("no row for the coded pair") << "coded" << QStringList{notOpened};
        QTest::newRow("answered No") << "opened" << QStringList{initiation, finalizing};
        // The tree nodes are deleted while the page still shows the pair, so only the nodes show
        // that the pair has gone.
        QTest::newRow("the pair's nodes gone from the tree") << "opened, nodes gone" << QStringList{initiation, notOpened};
    }

    void finalizeNeedsAnOpenedPair()
    {
        QFETCH(QString, shown);
        QFETCH(QStringList, texts);
        SeedRows();
        // Initiating needs the Yes for the initiation question; only the opened cases go on to
        // press "Open".
        if (shown == "initiated" || shown.startsWith("opened")) {
            TransactionsScene::Select(Node("Mansion"));
            prompt->Answer(Prompt::Answer::Yes);
            TransactionsScene::DropOn(Node("Cottage"));
            if (shown.startsWith("opened"))
                MainForm->BitBtn22->click();
            // A category selected keeps the pair on the page; its nodes go from under it.
            if (shown.endsWith("nodes gone")) {
                TransactionsScene::Select(Node("Houses"));
                // Deleting a tree item deletes its children too, so Mansion's node, which sits
                // under Cottage, goes with it.
                delete Node("Cottage");
            }
        } else if (shown == "coded") {
            // Marks the two products as paired with each other without a transactions row, so the
            // page shows the pair with transaction id 0.
            scene->Pair(scene->cottage, 1, scene->mansion, 2);
            // Refreshes the tree, so the coded pair shows with Mansion under Cottage.
            MainForm->PMTV2Refresh->trigger();
            ShowPair();
            TransactionsScene::IdsShown(scene->cottage, scene->mansion, 0);
        } else if (!shown.isEmpty()) {
            TransactionsScene::Select(Node(shown));
        }
        // Pressing Finalize is expected to change nothing, whatever the case.
        const QString before = Everything();
        // No Yes is queued, so the "answered No" case refuses the finalizing confirmation.
        MainForm->BitBtn21->click();

        QCOMPARE(prompt->Texts(), texts);
        QCOMPARE(Everything(), before);
    }

    void aFailedStepIsToldAndCompletedByTheNextFinalize_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("write");
        // {main} is replaced below, once the scene has given Cottage its id.
        QTest::addColumn<QString>("rows");   // those refused; {main} stands for Cottage's id
        QTest::addColumn<QString>("left");   // Counts() after the failure
        // The counts show the order Finalize takes: owner copies, detail copies, image copies, the
        // executed mark, the live deletes and then the products' delete.
        QTest::newRow("the image copies refused") << "trans_product_images" << "INSERT" << "TRUE" << "2,2,4,2,2,0 executed 0";
        QTest::newRow("the executed mark refused") << "transactions" << "UPDATE" << "TRUE" << "2,2,4,2,2,4 executed 0";
        QTest::newRow("the live images' delete refused") << "product_images" << "DELETE" << "TRUE"
                                                         << "0,0,4,2,2,4 executed 1";
        QTest::newRow("the products' delete refused") << "products" << "DELETE" << "TRUE" << "0,0,0,2,2,4 executed 1";
        // The page finds the pair again by its main product alone.
        QTest::newRow("the main product's delete refused")
            << "products" << "DELETE" << "OLD.id={main}" << "0,0,0,2,2,4 executed 1";
    }

    void aFailedStepIsToldAndCompletedByTheNextFinalize()
    {
        QFETCH(QString, table);
        QFETCH(QString, write);
        QFETCH(QString, rows);
        QFETCH(QString, left);
        SeedRows();
        OpenPair();
        // A snapshot of the live rows to compare with, in the cases where the failure came before
        // any live delete.
        const QString liveBefore = PairRows(ownerColumns, "owner_details") + "|" + PairRows(detailsColumns, "product_details")
                                   + "|" + PairRows(imageColumns, "product_images");
        // Captures the program's log lines while the failure is reported, so that the error is
        // checked as logged.
        LogCapture log;
        {
            const FailingWrites failing(world->database, table, write,
                                        QString(rows).replace("{main}", QString::number(scene->cottage)));
            // The refused write lasts only for the scope of failing, so the second Finalize below
            // runs with no failure.
            Finalize();
        }

        QCOMPARE(prompt->Texts(), (QStringList{initiation, finalizing, StoppedFinalize()}));
        // The failure is logged with the name of the finalizing method before the server's
        // message.
        QVERIFY(log.Lines().contains("QZMainFormTransactions::FinalizeTransaction -> " + FailingWrites::message));
        QCOMPARE(Counts(), left);
        // A Finalize stopped part-way must still release its table locks.
        NoLockLeft();
        // When no live delete ran, the live rows must be unchanged to the byte.
        if (left.startsWith("2,2,4"))
            QCOMPARE(PairRows(ownerColumns, "owner_details") + "|" + PairRows(detailsColumns, "product_details") + "|"
                         + PairRows(imageColumns, "product_images"),
                     liveBefore);
        // The tab is rebuilt; the pair is still there to be finalized again.
        TransactionsScene::IdsShown(0, 0, 0);
        // When every product delete is refused both products remain, with Mansion under Cottage;
        // when only Cottage's is refused, Mansion is gone.
        if (rows == "TRUE")
            QCOMPARE(Node("Mansion")->parent(), Node("Cottage"));
        else
            QVERIFY(Node("Cottage") && !Node("Mansion"));
        // The first run's finalize_date, kept to check that a second run does not move it.
        const QString finalizeDate = Scalar(QString("SELECT finalize_date FROM transactions WHERE id=%1").arg(id)).toString();

        ShowPair();
        TransactionsScene::IdsShown(scene->cottage, scene->mansion, id);
        Finalize();
        // The second run asks only the confirmation and reports nothing further.
        QCOMPARE(prompt->Texts(), (QStringList{initiation, finalizing, StoppedFinalize(), finalizing}));
        Finalized();
        // A row marked before keeps its date.
        if (left.endsWith("executed 1"))
            QCOMPARE(Scalar(QString("SELECT finalize_date FROM transactions WHERE id=%1").arg(id)).toString(), finalizeDate);
    }

    // "Abort" after a finalization that stopped part-way frees nothing and deletes nothing: the
    // archive already holds copies with the products' ids. "Finalize" then completes it.
    void anAbortAfterAnInterruptedFinalizeIsRefused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("write");
        // Stops after the mark, once the live owner rows are deleted.
        QTest::newRow("stopped at the live delete") << "product_details" << "DELETE";
        // Stops after every live row is deleted, with only the products left.
        QTest::newRow("stopped at the products' delete") << "products" << "DELETE";
    }

    void anAbortAfterAnInterruptedFinalizeIsRefused()
    {
        QFETCH(QString, table);
        QFETCH(QString, write);
        SeedRows();
        OpenPair();
        // Tax and contract rows are added so that a refused Abort can be shown to keep them.
        scene->TaxAndContract(id);
        {
            const FailingWrites failing(world->database, table, write);
            Finalize();
        }
        ShowPair();
        TransactionsScene::IdsShown(scene->cottage, scene->mansion, id);
        const QString before = Everything();
        const QString kept = Rows(QString("SELECT (SELECT COUNT(*) FROM trans_tax WHERE transaction_id=%1), "
                                          "(SELECT COUNT(*) FROM trans_contracts WHERE transaction_id=%1)")
                                      .arg(id));
        // BitBtn20 is "Abort"; it must answer partlyFinalized and leave every table unchanged.
        MainForm->BitBtn20->click();

        QCOMPARE(prompt->Texts(), (QStringList{initiation, finalizing, StoppedFinalize(), partlyFinalized}));
        QCOMPARE(Everything(), before);
        QCOMPARE(Rows(QString("SELECT (SELECT COUNT(*) FROM trans_tax WHERE transaction_id=%1), "
                              "(SELECT COUNT(*) FROM trans_contracts WHERE transaction_id=%1)")
                          .arg(id)),
                 kept);
        // The refused Abort must leave no table locked either.
        NoLockLeft();

        ShowPair();
        Finalize();
        Finalized();
        // One archive for the one finalized transaction, and no product left without its details.
        QCOMPARE(Scalar(QString("SELECT COUNT(*) FROM transactions WHERE executed=1 AND main_id=%1").arg(scene->cottage))
                     .toInt(),
                 1);
        // Counts products whose details exist only in the archive; after completion none may
        // remain.
        QCOMPARE(Scalar("SELECT COUNT(*) FROM products WHERE id NOT IN (SELECT product_id FROM product_details) AND "
                        "id IN (SELECT product_id FROM trans_product_details)")
                     .toInt(),
                 0);
    }

    // A pair whose finalization stopped, before or after its mark, shows as partly finalized: the
    // Transaction Details page says so, and "Finalize" again completes it.
    void aPairStoppedPartWayShowsAsPartlyFinalized_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("condition");   // with {main}
        // Only the plan.gif copies are refused, so the images of Cottage are copied before the
        // stop.
        QTest::newRow("stopped before its mark") << "trans_product_images" << "INSERT" << "NEW.image_name='plan.gif'";
        QTest::newRow("stopped after its mark") << "product_details" << "DELETE" << "TRUE";
        // {main} becomes Cottage's id in the test, so only the main product's delete is refused.
        QTest::newRow("stopped with the main product left") << "products" << "DELETE" << "OLD.id={main}";
    }

    void aPairStoppedPartWayShowsAsPartlyFinalized()
    {
        QFETCH(QString, table);
        QFETCH(QString, write);
        QFETCH(QString, condition);
        SeedRows();
        OpenPair();
        {
            const FailingWrites failing(world->database, table, write,
                                        condition.replace("{main}", QString::number(scene->cottage)));
            Finalize();
        }
        ShowPair();
        TransactionsScene::IdsShown(scene->cottage, scene->mansion, id);
        // Label27 keeps its opened-date text and adds the partly-finalized notice at its end.
        QVERIFY2(MainForm->Label27->text().startsWith("Transaction Opened on Date: ")
                     && MainForm->Label27->text().endsWith(
                         " - partly finalized: please \"Finalize\" it again to complete it."),
                 qPrintable(MainForm->Label27->text()));
        Finalize();
        Finalized();
    }

    // A coded pair shown without its row (transactionId 0): "Abort" frees it, and leaves it as it
    // is when another client made a row for it meanwhile (the page did not show that transaction:
    // it is shown again) or the archive holds copies of it.
    void anAbortWithoutARowAccountsForThePair_data()
    {
        // The placeholders are filled with the products' ids once the scene has made them.
        QTest::addColumn<QString>("meanwhile");   // with {main} and {second}
        // An empty text means no prompt is expected and the pair must be freed.
        QTest::addColumn<QString>("told");        // none: the pair is freed
        QTest::newRow("nothing") << QString() << QString();
        QTest::newRow("a row made for the pair")
            << "INSERT INTO transactions (main_id, main_cat_id, second_id, second_cat_id, agent_id, main_prod_name, "
               "second_prod_name, agent_username, transaction_type) VALUES ({main}, 0, {second}, 0, 1, 'm', 's', 'a', 0)"
            << gone;
        QTest::newRow("copies in the archive")
            << "INSERT INTO trans_owner_details (product_id, firstname) VALUES ({main}, 'Copy')" << partlyFinalized;
    }

    void anAbortWithoutARowAccountsForThePair()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, told);
        SeedRows();
        // Pairs the products without a transactions row, so Abort runs with transaction id 0.
        scene->Pair(scene->cottage, 1, scene->mansion, 2);
        MainForm->PMTV2Refresh->trigger();
        ShowPair();
        TransactionsScene::IdsShown(scene->cottage, scene->mansion, 0);
        // The change is made after the page has shown the pair, so the page cannot know of it.
        if (!meanwhile.isEmpty())
            Exec(meanwhile.replace("{main}", QString::number(scene->cottage))
                     .replace("{second}", QString::number(scene->mansion)));
        const QString before = Everything();
        MainForm->BitBtn20->click();

        const QString pair = QString("SELECT COUNT(*) FROM transactions WHERE main_id=%1").arg(scene->cottage);
        if (told.isEmpty()) {
            QCOMPARE(prompt->Texts(), QStringList{});
            // All three products columns are zeroed for both, and no row is made for the pair.
            QCOMPARE(Rows(QString("SELECT transaction_type, transaction_executed, trs_associated_id FROM products "
                                  "WHERE id IN (%1, %2)")
                              .arg(scene->cottage)
                              .arg(scene->mansion)),
                     QString("0,0,0;0,0,0"));
            QCOMPARE(Scalar(pair).toInt(), 0);
            // After the refresh Mansion may be a root node or under another parent, but not under
            // Cottage.
            QVERIFY(!Node("Mansion")->parent() || Node("Mansion")->parent() != Node("Cottage"));
        } else {
            QCOMPARE(prompt->Texts(), QStringList{told});
            QCOMPARE(Everything(), before);
        }
        NoLockLeft();
    }

    void aPairChangedByAnotherClientIsNotFinalized_data()
    {
        QTest::addColumn<QStringList>("meanwhile");   // with {id}, {main} and {second}
        QTest::addColumn<QString>("told");
        // arg fills %1 and %2 with placeholders, so the statements get their ids once the pair is
        // opened.
        QTest::newRow("aborted") << QStringList{abortRelease.arg("{main}", "{second}"), abortDelete.arg("{id}")}
                                 << gone;
        QTest::newRow("the second product freed")
            << QStringList{"UPDATE products SET transaction_type=0, transaction_executed=0, trs_associated_id=0 WHERE "
                           "id={second}"}
            << notOpened;
        // The row deleted with the products still marked: the page reports the transaction as
        // gone.
        QTest::newRow("the row deleted") << QStringList{"DELETE FROM transactions WHERE id={id}"} << gone;
    }

    void aPairChangedByAnotherClientIsNotFinalized()
    {
        QFETCH(QStringList, meanwhile);
        QFETCH(QString, told);
        SeedRows();
        OpenPair();
        // Taken by value, so each replace changes a copy and the table's data stays intact.
        for (QString sql : meanwhile)
            Exec(sql.replace("{id}", QString::number(id))
                     .replace("{main}", QString::number(scene->cottage))
                     .replace("{second}", QString::number(scene->mansion)));
        const QString before = Everything();
        Finalize();

        QCOMPARE(prompt->Texts(), (QStringList{initiation, finalizing, told}));
        QCOMPARE(Everything(), before);
        // The page clears the pair after refusing it.
        TransactionsScene::IdsShown(0, 0, 0);
        NoLockLeft();
    }

    // Another client's "Abort" that arrives while the pair is being archived waits for the
    // locks, and afterwards finds nothing to undo.
    void anAbortMeanwhileWaitsAndFindsThePairFinalized()
    {
        SeedRows();
        OpenPair();
        // A server-wide user-lock name; with the database's name in it, other test databases on
        // the same server do not share it.
        const QString gate = world->database.Name() + "_gate";
        // The finalization waits at its first copy until the other client opens the gate.
        const ScopedTrigger waiting(world->database, "finalize_waits",
                                    "BEFORE INSERT ON `trans_owner_details` FOR EACH ROW SET @gate = GET_LOCK('"
                                        + gate + "', 60)");
        const QString scratch = world->database.Name();
        const QString release = abortRelease.arg(scene->cottage).arg(scene->mansion);
        const QString remove = abortDelete.arg(id);
        // Lets Finalize start only once the gate is held; otherwise the trigger could take the
        // lock at once and never wait.
        QSemaphore gateTaken;
        QStringList refused;
        QThread *otherClient = QThread::create([&] {
            {
                // Two connections: one holds the gate and the other sends the Abort statements,
                // which must wait on the tables while the gate is held.
                QSqlDatabase holder = ScratchDatabase::ServerConnection("finalize_gate");
                QSqlDatabase client = ScratchDatabase::ServerConnection("finalize_other_client");
                QSqlQuery gateQuery(holder);
                QSqlQuery query(client);
                gateQuery.exec("SELECT GET_LOCK('" + gate + "', 0)");
                query.exec("USE `" + scratch + "`");
                // A one-second wait, so each Abort statement is refused quickly instead of waiting
                // out the finalization.
                query.exec("SET SESSION lock_wait_timeout = 1");
                gateTaken.release();
                // The finalization holds its locks once it waits at its first copy.
                const QString atCopy = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB='" + scratch
                                       + "' AND STATE='User lock'";
                // Polls every 10 ms, at most 3000 times or about 30 seconds, until a session of
                // the database waits in the user lock.
                for (int tries = 0; tries < 3000; ++tries) {
                    if (query.exec(atCopy) && query.next() && query.value(0).toInt() > 0)
                        break;
                    QThread::msleep(10);
                }
                // Each statement that fails records the server's native error code.
                for (const QString &sql : {release, remove})
                    if (!query.exec(sql))
                        refused << query.lastError().nativeErrorCode();
                // Releasing the gate lets the trigger go on and Finalize complete.
                gateQuery.exec("SELECT RELEASE_LOCK('" + gate + "')");
            }
            // The connections above go out of scope first, as Qt needs before removing a
            // connection by name.
            QSqlDatabase::removeDatabase("finalize_gate");
            QSqlDatabase::removeDatabase("finalize_other_client");
        });
        otherClient->start();
        gateTaken.acquire();
        // Blocks in this thread until the other client releases the gate.
        Finalize();
        otherClient->wait();
        delete otherClient;

        // Both statements timed out on the locks.
        QCOMPARE(refused, (QStringList{"1205", "1205"}));
        Finalized();
        QSqlQuery query(world->database.Connection());
        // Re-running the Abort statements after the pair is archived finds no products and no
        // unexecuted row, so neither affects a row.
        QVERIFY(query.exec(release));
        QCOMPARE(query.numRowsAffected(), 0);
        QVERIFY(query.exec(remove));
        QCOMPARE(query.numRowsAffected(), 0);
        QCOMPARE(Counts(), QString("0,0,0,2,2,4 executed 1"));
    }

    // The network fails as Finalize marks the pair executed, under its table locks, and stays down
    // while the program runs on, the server keeping the session: another client that waits for
    // Finalize's tables has them within the bound. Back on the network, "Finalize" again completes
    // the pair, every picture as it was.
    void aFinalizeCutOffFromTheServerLeavesNoLocks()
    {
        SeedRows();
        OpenPair();
        // A local relay in front of the server that can cut the connection when it sees a given
        // statement.
        TcpRelay relay;
        {
            // The port variable is set only for the connect inside this block.
            const ScopedEnv port("DOMUSTERRA_DB_PORT", QByteArray::number(relay.Port()));
            QVERIFY(db->MySqlConnect("127.0.0.1") && db->SelectDatabase(world->database.Name()));
        }
        ShowPair();
        // The connection is cut as the statement that marks the row executed passes the relay.
        relay.CutOn("UPDATE transactions SET executed=1");
        Finalize();
        QElapsedTimer sinceCut;
        // Timed from the moment Finalize returns, to report how soon another client gets the
        // tables.
        sinceCut.start();
        // Initiation, finalizing and the stopped message, which is checked by its start since the
        // network error follows it.
        QCOMPARE(prompt->Texts().size(), 3);
        QVERIFY2(prompt->Texts().last().startsWith("The transaction may have been finalized only in part."),
                 qPrintable(prompt->Texts().last()));

        QSqlQuery second(world->database.Connection());
        // A long wait, so that taking the tables proves the locks were freed within the minute
        // instead of failing early.
        QVERIFY(second.exec("SET SESSION lock_wait_timeout = 60"));
        // Builds LOCK TABLES a WRITE, b WRITE, ... over the same tables Finalize locks, with WRITE
        // after the last one too.
        const bool taken = second.exec("LOCK TABLES " + QZArchiveStore::tables.join(" WRITE, ") + " WRITE");
        qInfo("another client had Finalize's tables %.1f s after the cut", sinceCut.elapsed() / 1000.0);
        QVERIFY2(taken, qPrintable(second.lastError().text()));
        QVERIFY(second.exec("UNLOCK TABLES"));
        // Back to the short wait the other tests expect of this connection.
        QVERIFY(second.exec("SET SESSION lock_wait_timeout = 2"));

        // The tree that could not be read meanwhile is read as the user turns to it.
        relay.Start();
        RunAsAction([] { mainFormTransactions->EnsureTree(); });
        ShowPair();
        Finalize();
        // Only the confirmation follows the earlier three prompts.
        QCOMPARE(prompt->Texts().mid(3), QStringList{finalizing});
        Finalized();
        QVERIFY(db->MySqlConnect("127.0.0.1") && db->SelectDatabase(world->database.Name()));
    }

    void theButtonsRestWhileFinalizing()
    {
        // A price alone gives Cottage one detail row, the only row to archive.
        scene->Price(scene->cottage, "1000");
        OpenPair();
        QList<bool> enabled;
        // Runs when the finalization lets pending messages run.
        QMetaObject::invokeMethod(
            MainForm,
            [&enabled] {
                for (QPushButton *button : {MainForm->BitBtn20, MainForm->BitBtn21, MainForm->BitBtn22})
                    enabled << button->isEnabled();
                // Clicks made while the buttons are disabled must start neither a second Finalize
                // nor an Abort.
                MainForm->BitBtn21->click();
                MainForm->BitBtn20->click();
            },
            Qt::QueuedConnection);
        Finalize();

        QCOMPARE(enabled, (QList<bool>{false, false, false}));
        // No prompt of the extra clicks appears.
        QCOMPARE(prompt->Texts(), (QStringList{initiation, finalizing}));
        // The one archived detail row comes from the price, and the row is marked executed.
        QCOMPARE(Counts(), QString("0,0,0,0,1,0 executed 1"));
        // The buttons are enabled again once the finalization ends.
        QVERIFY(MainForm->BitBtn20->isEnabled() && MainForm->BitBtn21->isEnabled() && MainForm->BitBtn22->isEnabled());
    }
};

// Builds a main that creates the application and runs each private slot as a test, with init and
// cleanup around each one.
QTEST_MAIN(FinalizeTransactionTest)
#include "FinalizeTransactionTest.moc"
