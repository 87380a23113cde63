/*
 * Drives four record editors while a second database client changes the data under them: product
 * pictures, product details, owner details, and the rename of a finalized transaction's product
 * name. Each editor must refuse the write with one message and leave its table untouched. For
 * every test, init rebuilds a scene with a finalized transaction and logs in as its user. It also
 * makes a fresh scripted prompt, a RecordingTransactions and a temporary folder for picture files;
 * cleanup releases them all in reverse order. Each data row names the editor, the product, a mode,
 * an optional lock to wait on, the second client's statement, the expected message, and a query
 * with the result that shows nothing was written.
 */
#include "catalogue/TransRenameProdUnit.h"
#include "records/OwnerDetailsUnit.h"
#include "records/ProductDetailsUnit.h"
#include "records/TransProdImagesUnit.h"
#include "tests/catalogue/RefusalTexts.h"
#include "tests/records/EditorsScene.h"
#include "tests/records/PersonInput.h"
#include "tests/support/ChangedMeanwhile.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingTransactions.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestPictures.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace
{
// Fixed ids from EditorsScene; Product maps the names "Sold" and "Bought" in data rows to them.
const int sold = EditorsScene::sold, bought = EditorsScene::bought;
}

// The editors of a product's pictures, details and owner details, and the rename of a finalized
// transaction's copy of a name, while a second client changes what they write under: before the
// click, where nothing is looked at before the write, or between the editor's checks and its
// write, while the program waits for its table locks. A live product's row is written only while
// the product is there, active and the user's or public; an archived one only while the finalized
// transaction that names the product is still there, whole and the user's. Else the write is
// refused with a message that says what changed, told alone, and nothing is written.
class ChangedArchiveEditorsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Rebuilt for each test, because the second client's statements delete or change the scene's
    // rows.
    std::unique_ptr<EditorsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<RecordingTransactions> transactions;
    std::unique_ptr<QTemporaryDir> files;

    QString Picture() const
    {
        // Makes a new GIF file in the test's temporary folder; its path is what the scripted
        // prompt offers when the file picker asks.
        return TestPictures::GifFile(files->filePath("new.gif"));
    }

    int Product(const QString &name) const
    {
        // Any name other than Sold, Bought or Home maps to the shared product; the ids of Home and
        // Shared come from the scene built by init.
        return name == "Sold" ? sold : name == "Bought" ? bought : name == "Home" ? scene->home : scene->shared;
    }

    // The editor opened for the product, offered under its name as the windows show it.
    void Act(const QString &editor, const QString &product, int mode)
    {
        // The mode is passed through to the editor; rows for the live products Home and Shared use
        // 0, and rows for the archived Sold and Bought use 1.
        const int productId = Product(product);
        if (editor == "pictures") {
            // The first function opens the dialog modally; the second plays the user while it is
            // shown, queuing the picture for the file prompt and then triggering the add action.
            ModalVisit(
                TransProdImagesForm, [=] { TransProdImagesForm->QZShowModal(productId, mode, product); },
                [this] {
                    prompt->Pick({Picture()});
                    TransProdImagesForm->AddImages1->trigger();
                });
        } else if (editor == "product details") {
            // Fills four fields of the details form before Save writes them; the product name is
            // passed as the windows show it.
            EditorsScene::Save(
                ProductDetailsForm, productId, mode,
                [] {
                    ProductDetailsForm->ComboBox1->setEditText("Norway");
                    ProductDetailsForm->Edit1->setText("Oslo");
                    ProductDetailsForm->Edit3->setText("Main Street");
                    ProductDetailsForm->Edit14->setText("250");
                },
                product);
        } else if (editor == "owner details") {
            EditorsScene::Save(
                OwnerDetailsForm, productId, mode, [] { PersonInput::TypeRequired(*OwnerDetailsForm->fields); },
                product);
        } else if (editor == "rename") {
            // Types the new name and clicks BitBtn1 while the rename dialog is open.
            ModalVisit(
                TransRenameProdForm, [=] { TransRenameProdForm->QZShowModal(productId, true, mode); },
                [] {
                    TransRenameProdForm->Edit1->setText("Renamed");
                    TransRenameProdForm->BitBtn1->click();
                });
        } else {
            // A data row naming an unknown editor is an error in the test table, so the whole run
            // stops.
            qFatal("no such editor: %s", qPrintable(editor));
        }
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        // Rows left by the previous test, including any that a second client put back, are removed
        // before the scene makes its finalized transaction anew.
        world->database.Exec("DELETE FROM transactions");
        scene = std::make_unique<EditorsScene>(*world);
        scene->Finalized();
        // The rows test products and a transaction that belong to this user, so the rights checks
        // pass until the second client changes something.
        world->LogInAs(scene->ana);
        prompt = std::make_unique<ScriptedPrompt>();
        transactions = std::make_unique<RecordingTransactions>();
        files = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        // Released in reverse order of creation; the world and its database live for the whole
        // run.
        files.reset();
        transactions.reset();
        prompt.reset();
        scene.reset();
    }

    void cleanupTestCase() { world.reset(); }

    void aRowIsNotWrittenUnderWhatChanged_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("product");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("held");      // as ChangedMeanwhile::Around takes it
        QTest::addColumn<QString>("statement"); // the second client's
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("rows");      // what the database holds of the write afterwards
        QTest::addColumn<QString>("expected");

        // The refusal for a product that is neither the user's nor public, which a row expects
        // once a second client has made the shared product private.
        const QString rights = "You cannot modify this product because is not assigned to you and is not public.";
        const QString madePrivate = "UPDATE products SET public=0 WHERE product_name='Shared'";
        const QString deactivated = "UPDATE products SET active=0 WHERE product_name='Home'";
        // Builds a count query; every row expects a count of "0" except the rename rows that read
        // the name column.
        const auto count = [](const QString &table) { return "SELECT COUNT(*) FROM " + table; };
        QTest::newRow("pictures, the product made private after the check")
            << "pictures" << "Shared" << 0 << "product_images READ" << madePrivate << rights
            << count("product_images WHERE product_id<>0") << "0";
        QTest::newRow("product details, the product made private after the check")
            << "product details" << "Shared" << 0 << "product_details READ" << madePrivate << rights
            << count("product_details") << "0";
        QTest::newRow("owner details, the product deactivated after the check")
            << "owner details" << "Home" << 0 << "owner_details READ" << deactivated
            << RefusalTexts::NotActive("Product", "Home")
            << count("owner_details") << "0";
        // These rows hold no lock, so the deletion is in place before the click and the editor
        // meets it in its own checks.
        const QString homeDeleted = "DELETE FROM products WHERE product_name='Home'";
        QTest::newRow("pictures, the product deleted")
            << "pictures" << "Home" << 0 << QString() << homeDeleted << RefusalTexts::productGone
            << count("product_images WHERE product_id<>0") << "0";
        QTest::newRow("product details, the product deleted")
            << "product details" << "Home" << 0 << QString() << homeDeleted << RefusalTexts::productGone
            << count("product_details") << "0";
        QTest::newRow("owner details, the product deleted")
            << "owner details" << "Home" << 0 << QString() << homeDeleted << RefusalTexts::productGone
            << count("owner_details") << "0";

        // Removes the finalized transaction to which the archived products belong, so an archived
        // write has no owner left.
        const QString deleted = "DELETE FROM transactions";
        const QString gone = "The finalized transaction of product \"%1\" no longer exists: it may have been deleted "
                             "by another user.";
        // Gives the transaction to the user "Other", so the archived product is no longer the
        // logged-in user's.
        const QString handedOver = "UPDATE transactions SET agent_id=(SELECT id FROM users WHERE username='Other')";
        const QString notYours = "Product \"%1\" is no longer yours: its finalized transaction may have been handed "
                                 "over to another agent.";
        // Its main product live again: the pair as a Finalize stopped after its mark leaves it.
        const QString live = QString("INSERT INTO products (id, agent_id, category_id, path_agent, path_category, type, "
                                     "product_name) SELECT %1, id, 0, path, '/', 0, 'Sold' FROM users WHERE "
                                     "username='Ana'")
                                 .arg(sold);
        const QString partly = RefusalTexts::ProductPartlyFinalized("Bought");
        // The archived editors hold products READ while they wait, so here the deletion lands
        // between their checks and their write.
        QTest::newRow("archived pictures, the transaction deleted after the check")
            << "pictures" << "Sold" << 1 << "products READ" << deleted << gone.arg("Sold")
            << count("trans_product_images") << "0";
        QTest::newRow("archived product details, the transaction handed over")
            << "product details" << "Sold" << 1 << QString() << handedOver << QString(notYours).arg("Sold")
            << count("trans_product_details") << "0";
        QTest::newRow("archived owner details, the pair partly finalized")
            << "owner details" << "Bought" << 1 << QString() << live << partly << count("trans_owner_details") << "0";
        // The rename's untouched result is the transaction's name column still reading "Sold", not
        // a count of zero.
        QTest::newRow("archived name, the transaction handed over after the check")
            << "rename" << "Sold" << 1 << "products READ" << handedOver << QString(notYours).arg("Sold")
            << "SELECT main_prod_name FROM transactions" << "Sold";
        // Named as the rename dialog showed it.
        QTest::newRow("archived name, the transaction deleted after the check")
            << "rename" << "Sold" << 1 << "products READ" << deleted << gone.arg("Sold") << count("transactions")
            << "0";
    }

    void aRowIsNotWrittenUnderWhatChanged()
    {
        QFETCH(QString, editor);
        QFETCH(QString, product);
        QFETCH(int, mode);
        QFETCH(QString, held);
        QFETCH(QString, statement);
        QFETCH(QString, message);
        QFETCH(QString, rows);
        QFETCH(QString, expected);
        // Around runs the second client's statement either before the editor acts or while the
        // program waits on the held lock; any text it returns is a failure to report.
        const QString failure =
            ChangedMeanwhile::Around(world->database, held, statement, [&] { Act(editor, product, mode); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QStringList told = prompt->Told();
        // The refusal must be the last thing the prompt told and must be told exactly once, so a
        // repeated or a later message also fails the row.
        QCOMPARE(told.isEmpty() ? QString() : told.last(), message);
        QCOMPARE(told.count(message), 1);
        // Read back through the scratch connection, so a row written despite the refusal changes
        // the count and fails the test.
        QCOMPARE(world->database.Scalar(rows).toString(), expected);
    }
};

QTEST_MAIN(ChangedArchiveEditorsTest)
#include "ChangedArchiveEditorsTest.moc"
