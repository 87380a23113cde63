/*
 * Stops a Finalize of a product pair partway by making one of its writes fail. It then checks that
 * changing pictures, product details or owner details of either product is refused with the
 * partly-finalized message and leaves every live and archived row as it was. init builds each
 * test's scene afresh: Home and Buyer for scene->ana, Home's owner details, product details and
 * two pictures, the Buyer's one picture, and a transaction opened by QZOpening. Finally, a second
 * Finalize with no failing write must report PartlyFinalized and leave each live row archived
 * exactly once.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "records/OwnerDetailsUnit.h"
#include "records/ProductDetailsUnit.h"
#include "records/TransProdImagesUnit.h"
#include "tests/catalogue/RefusalTexts.h"
#include "tests/records/EditorsScene.h"
#include "tests/records/PersonInput.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingTransactions.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestPictures.h"
#include "transactions/QZFinalization.h"
#include "transactions/QZOpening.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace TestPictures;

// The editors of a product whose pair's Finalize stopped, after its executed mark or after only
// some of its copies: the images dialog, the product details and the owner details editors refuse
// every change, and the next Finalize archives every row of the pair once. Ana's Home (Seller)
// with owner details, product details and the pictures i1.gif and i2.gif; her Buyer with the
// picture i3.gif and nothing else.
class FinalizingPairEditorsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<EditorsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<RecordingTransactions> transactions;
    std::unique_ptr<QTemporaryDir> files;
    // Both set in init: the Buyer's product id and the id of the transaction QZOpening creates.
    int buyer = 0, transaction = 0;

    QString OfPair(const QString &sql) const
    {
        QStringList rows;
        QSqlQuery query(world->database.Connection());
        // Fills the lowest placeholder with Home and the next with the Buyer, then joins the
        // result rows with ";".
        query.exec(QString(sql).arg(scene->home).arg(buyer));
        while (query.next())
            rows << query.value(0).toString();
        return rows.join(";");
    }

    // Live and archived rows of the pair, by table, and the row's mark.
    QString Counts() const
    {
        QStringList counts;
        for (const char *table : {"owner_details", "product_details", "product_images", "trans_owner_details",
                                  "trans_product_details", "trans_product_images"})
            counts << OfPair(QString("SELECT COUNT(*) FROM %1 WHERE product_id IN (%2, %3)").arg(table));
        // For example, "1,1,3,1,1,3 executed 1" means one live owner row, one product details row
        // and three pictures, the same counts in the archive, and the mark set.
        return counts.join(",") + " executed "
               + world->database.Scalar(QString("SELECT executed FROM transactions WHERE id=%1").arg(transaction))
                     .toString();
    }

    // The rows of the pair in the live tables (prefix "") or in the archive ("trans_").
    QString Kept(const QString &prefix) const
    {
        const QString ofPair = " WHERE product_id IN (%1, %2) ORDER BY ";
        // Pictures are compared by the MD5 of their bytes, ordered by name; owner and product
        // details are ordered by product id.
        return OfPair("SELECT CONCAT_WS('|', product_id, image_name, MD5(img)) FROM " + prefix + "product_images"
                      + ofPair + "image_name")
               + " / "
               + OfPair("SELECT CONCAT_WS('|', product_id, firstname, city) FROM " + prefix + "owner_details" + ofPair
                        + "product_id")
               + " / "
               + OfPair("SELECT CONCAT_WS('|', product_id, city, price) FROM " + prefix + "product_details" + ofPair
                        + "product_id");
    }

    // Writes a GIF under name in the test's folder and returns its path.
    QString File(const QString &name) const
    {
        QFile file(files->filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(Gif());
        return file.fileName();
    }

    // Runs on the ids set in init. A write stopped by FailingWrites comes out of Run as an
    // exception.
    QZPairState Finalize() const { return QZFinalization(transaction, scene->home, buyer).Run(); }

    // The images dialog of the product, mode 0, with inside run while it is shown.
    static void InImages(int productId, const std::function<void()> &inside)
    {
        ModalVisit(TransProdImagesForm, [productId] { TransProdImagesForm->QZShowModal(productId, 0); }, inside);
    }

    static void SelectPicture(const QString &name)
    {
        QZListView *list = TransProdImagesForm->ListView1;
        // Selects only the item whose first column is name and deselects every other, so only that
        // picture is selected when Delete is triggered.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setSelected(list->topLevelItem(i)->text(0) == name);
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        // Transactions are emptied before seeding, so the transaction opened below is the only
        // row.
        world->database.Exec("DELETE FROM transactions");
        scene = std::make_unique<EditorsScene>(*world);
        buyer = Seed(world->database).Product("Buyer", scene->ana, scene->houses, 1);
        world->LogInAs(scene->ana);
        prompt = std::make_unique<ScriptedPrompt>();
        transactions = std::make_unique<RecordingTransactions>();
        files = std::make_unique<QTemporaryDir>();

        world->database.Exec(QString("INSERT INTO owner_details (product_id, firstname, city) VALUES (%1, 'Owner', "
                                     "'Arad')")
                                 .arg(scene->home));
        world->database.Exec(
            QString("INSERT INTO product_details (product_id, city, price) VALUES (%1, 'Arad', 100)").arg(scene->home));
        // i1.gif and i2.gif belong to Home and i3.gif to the Buyer; each image's bytes are its
        // name repeated 100 times.
        for (const auto &[productId, name] : {std::pair{scene->home, "i1.gif"}, std::pair{scene->home, "i2.gif"},
                                              std::pair{buyer, "i3.gif"}})
            world->database.Exec(QString("INSERT INTO product_images (product_id, image_name, img) VALUES (%1, '%2', "
                                         "REPEAT('%2', 100))")
                                     .arg(productId)
                                     .arg(name));
        QZOpening opening(scene->home, buyer, 0, {scene->ana, "Ana", QString("/1/%1/").arg(scene->ana)});
        // Opening must return 0 before any test stops a Finalize of this pair.
        QCOMPARE(opening.Run(), 0);
        transaction = opening.TransactionId();
    }

    void cleanup()
    {
        files.reset();
        transactions.reset();
        prompt.reset();
        scene.reset();
    }

    void cleanupTestCase() { world.reset(); }

    void everyChangeIsRefusedAndNothingIsLost_data()
    {
        // The statement of the Finalize that is stopped: its table, its write and the rows it stops at.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("left");   // Counts() after the stop
        QTest::addColumn<QString>("change");
        struct Stop
        {
            const char *name, *table, *write, *condition, *left;
        };
        // The first stop fails deleting live owner rows after every copy and the mark are written.
        // The second fails copying i2.gif, so only i1.gif is archived and the mark is still 0.
        const Stop stops[] = {
            {"after the executed mark", "owner_details", "DELETE", "TRUE", "1,1,3,1,1,3 executed 1"},
            {"after some copies", "trans_product_images", "INSERT", "NEW.image_name='i2.gif'", "1,1,3,1,1,1 executed 0"},
        };
        // Every change is tried at each stop, giving fourteen rows.
        for (const Stop &stop : stops)
            for (const char *change : {"a picture added", "a picture replaced", "a picture deleted",
                                       "product details changed", "product details added", "owner details changed",
                                       "owner details added"})
                QTest::addRow("%s, %s", stop.name, change)
                    << stop.table << stop.write << stop.condition << stop.left << change;
    }

    void everyChangeIsRefusedAndNothingIsLost()
    {
        QFETCH(QString, table);
        QFETCH(QString, write);
        QFETCH(QString, condition);
        QFETCH(QString, left);
        QFETCH(QString, change);
        // What a whole Finalize archives.
        const QString live = Kept("");
        {
            // Scoped, so the failing write is gone before the editors and the second Finalize run.
            const FailingWrites failing(world->database, table, write, condition);
            QVERIFY_THROWS_EXCEPTION(std::exception, Finalize());
        }
        QCOMPARE(Counts(), left);

        QStringList told;
        const bool picture = change.startsWith("a picture");
        const bool added = change.endsWith("added");
        // Added details go to the Buyer, which has none; pictures and changed details go to Home.
        const int productId = added && !picture ? buyer : scene->home;
        if (change == "a picture added" || change == "a picture replaced") {
            const bool replaced = change.endsWith("replaced");
            InImages(productId, [&] {
                // A replace picks a file named like a stored picture, so the dialog asks before
                // overwriting, and the scripted answer is Yes.
                prompt->Pick({File(replaced ? "i1.gif" : "new.gif")});
                if (replaced)
                    prompt->Answer(Prompt::Answer::Yes);
                TransProdImagesForm->AddImages1->trigger();
            });
            if (replaced)
                told << "Image \"i1.gif\" already exists in database.\nDo you want to replaced it?";
        } else if (change == "a picture deleted") {
            InImages(productId, [&] {
                SelectPicture("i1.gif");
                // Answers Yes to the delete confirmation for i1.gif.
                prompt->Answer(Prompt::Answer::Yes);
                TransProdImagesForm->DeleteImages1->trigger();
            });
            told << "Do you want to delete the images?";
        } else if (change.startsWith("product details")) {
            // Save is true when the editor closed, so the editor must stay open after its refusal.
            QVERIFY(!EditorsScene::Save(ProductDetailsForm, productId, 0, [] {
                ProductDetailsForm->ComboBox1->setEditText("Norway");
                ProductDetailsForm->Edit1->setText("Oslo");
                ProductDetailsForm->Edit3->setText("Main Street");
                ProductDetailsForm->Edit14->setText("250");
            }));
        } else {
            QVERIFY(!EditorsScene::Save(OwnerDetailsForm, productId, 0,
                                        [] { PersonInput::TypeRequired(*OwnerDetailsForm->fields); }));
        }
        // Any question the dialog asked comes first, then the refusal naming the edited product.
        QCOMPARE(prompt->Told(), told << RefusalTexts::ProductPartlyFinalized(productId == buyer ? "Buyer" : "Home"));
        QCOMPARE(Counts(), left);

        // With the failing write gone, the next Finalize must report PartlyFinalized.
        QCOMPARE(Finalize(), QZPairState::PartlyFinalized);
        // The live rows are gone, and the archive holds each row once: one owner, one product
        // details and three pictures.
        QCOMPARE(Counts(), QString("0,0,0,1,1,3 executed 1"));
        // The archive matches what the live tables held before the stop.
        QCOMPARE(Kept("trans_"), live);
    }
};

QTEST_MAIN(FinalizingPairEditorsTest)
#include "FinalizingPairEditorsTest.moc"
