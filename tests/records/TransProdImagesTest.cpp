/*
 * Drives the product images dialog through its modal show, which takes a product id and a mode,
 * and checks what the dialog lists, previews, stores, deletes and exports. The ProgramWorld lives
 * for the whole run. Each test gets a fresh EditorsScene logged in as ana, a ScriptedPrompt that
 * records every message and hands out the files and answers queued on it, and a temporary folder
 * for picture files. A test writes rows straight into product_images or trans_product_images,
 * opens the dialog through Open, acts inside its lambda while the dialog shows, and afterwards
 * compares the stored rows and the recorded prompt texts. As the tests assert, mode 0 works on
 * product_images and mode 1 on trans_product_images.
 */
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZRecordsLinkUnit.h"
#include "catalogue/QZTransactionsLinkUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZImageUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "records/TransProdImagesUnit.h"
#include "tests/records/EditorsScene.h"
#include "tests/support/DialogScript.h"
#include "tests/support/FinalizedArchive.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/PreviewSteps.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingTransactions.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"
#include "tests/support/TestPictures.h"

#include <QAction>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace TestPictures;

namespace
{
// Every helper goes through this one global form instance, which is the same dialog the main
// window's entries and the records link open, so a test sees what the program shows.
TTransProdImagesForm *Form()
{
    return TransProdImagesForm;
}

// Reads the first column of each top-level row in the order shown; an empty list gives an empty
// QStringList.
QStringList Listed()
{
    QStringList names;
    for (int i = 0; i < Form()->ListView1->topLevelItemCount(); ++i)
        names << Form()->ListView1->topLevelItem(i)->text(0);
    return names;
}

// The row clicked: the current row, selected alone.
void Select(const QString &name)
{
    // Only moves the current item. A name that no row carries leaves the current row as it was,
    // and when several rows share a name the last match ends up current.
    for (int i = 0; i < Form()->ListView1->topLevelItemCount(); ++i)
        if (Form()->ListView1->topLevelItem(i)->text(0) == name)
            Form()->ListView1->setCurrentItem(Form()->ListView1->topLevelItem(i));
}

// Tests tell pictures apart by their size alone: the Gif() picture shows as 1x1, Jpeg() as 3x2 and
// Bmp() as 5x4, as the comparisons below assert.
QSize Shown()
{
    return Form()->Image1->Picture().size();
}
}

// The product images dialog of the Transactions tab and of finalized transactions.
class TransProdImagesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Rebuilt for every test in init, so rows stored by one test are gone before the next.
    std::unique_ptr<EditorsScene> scene;
    // Each message the dialog shows lands in Texts(), and each file or folder chooser takes what
    // Pick queued.
    std::unique_ptr<ScriptedPrompt> prompt;
    // Holds the picture files handed to the chooser and serves as the export target; it is deleted
    // in cleanup.
    std::unique_ptr<QTemporaryDir> files;

    // Returns ModalVisit's result, which the export tests read as "still open after inside ran":
    // true when a failed export keeps the dialog up, false once Save closed it. The ids are
    // captured by value because the show runs after this frame has set it up.
    static bool Open(int productId, int mode, const std::function<void()> &inside)
    {
        return ModalVisit(Form(), [=] { Form()->QZShowModal(productId, mode); }, inside);
    }

    // The table name is pasted into the SQL text, so only the fixed table names used here belong
    // in it; the three values are bound. A failing QVERIFY2 marks the test failed and returns from
    // this helper only.
    void Store(const QString &table, int productId, const QString &name, const QByteArray &bytes) const
    {
        QSqlQuery query(world->database.Connection());
        query.prepare("INSERT INTO " + table + "(product_id, image_name, img) VALUES(?, ?, ?)");
        query.addBindValue(productId);
        query.addBindValue(name);
        query.addBindValue(bytes);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }

    // Each row comes back as "product_id|image_name", for example "0|no_image.gif" for the default
    // row.
    QStringList Stored(const QString &table) const
    {
        return scene->Rows(table, "product_id, image_name");
    }

    // Returns the full path inside the temporary folder even when the file could not be opened, in
    // which case no file exists there.
    QString File(const QString &name, const QByteArray &bytes) const
    {
        QFile file(files->filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return file.fileName();
    }

private Q_SLOTS:
    // One world for the whole run; only the scene, prompt and folder are renewed per test.
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    // The scene must exist before logging in, since the login uses its agent id.
    void init()
    {
        scene = std::make_unique<EditorsScene>(*world);
        world->LogInAs(scene->ana);
        prompt = std::make_unique<ScriptedPrompt>();
        files = std::make_unique<QTemporaryDir>();
    }

    // Released in reverse order of creation; the world stays for the next test.
    void cleanup()
    {
        files.reset();
        prompt.reset();
        scene.reset();
    }

    void cleanupTestCase() { world.reset(); }

    // Product 0 shows only its default row. Add, delete and save each answer with the same
    // refusal, giving three texts, and the default row stays the only stored row for product 0.
    void productZeroListsTheDefaultRowAndRefusesChanges()
    {
        Open(0, 0, [this] {
            QCOMPARE(Listed(), QStringList{"no_image.gif"});
            Select("no_image.gif");
            prompt->Pick({File("a.gif", Gif())});
            Form()->AddImages1->trigger();
            Form()->DeleteImages1->trigger();
            Form()->SaveImages1->trigger();
        });
        QCOMPARE(prompt->Texts(), QStringList(3, "Please select a product."));
        QCOMPARE(Stored("product_images"), QStringList{"0|no_image.gif"});
    }

    void theMainWindowsEntriesShowTheirProduct()
    {
        // The two ids set here decide which product each main window entry opens: the main id for
        // PMLV2Images and the second id for PMLV3Images.
        RecordingTransactions transactions;
        transactions.mainId = scene->home;
        transactions.secondId = scene->shared;
        Store("product_images", scene->home, "home.gif", Gif());
        Store("product_images", scene->shared, "shared.gif", Gif());
        // Each pair holds an entry and the single name its product was given above, so a swapped
        // product would list the other name.
        for (const auto &[item, name] : {std::pair{MainForm->PMLV2Images, "home.gif"},
                                         std::pair{MainForm->PMLV3Images, "shared.gif"}}) {
            // Whenever the dialog shows, the script records the listed names and rejects the
            // dialog, so the trigger returns and the comparison can run.
            QStringList listed;
            DialogScript script(Form(), [] { Form()->reject(); });
            script.Then([&listed] {
                listed = Listed();
                Form()->reject();
            });
            item->trigger();
            QCOMPARE(listed, QStringList{name});
        }
    }

    // The transaction-details dialog reaches the dialog through the records link.
    void theRecordsLinkShowsAFinalizedProductsImages()
    {
        // The same product gets one live row and one archived row, so what is listed tells which
        // table mode 1 reads.
        Store("product_images", scene->home, "live.gif", Gif());
        Store("trans_product_images", scene->home, "kept.gif", Gif());
        QStringList listed;
        int mode = -1;
        DialogScript script(Form(), [] { Form()->reject(); });
        script.Then([&] {
            listed = Listed();
            mode = Form()->mode;
            Form()->reject();
        });
        // Shows counts how often the dialog appeared: exactly once, with only the archived name
        // and with mode 1 set on the form.
        QZRecordsLink::Current().ShowProductImages(scene->home, 1);
        QCOMPARE(script.Shows(), 1);
        QCOMPARE(listed, QStringList{"kept.gif"});
        QCOMPARE(mode, 1);
    }

    void mode1AddsAndDeletesInTheArchivedTableOnly()
    {
        // A finalized transaction's product beside a live one with a picture of the same name.
        scene->Finalized();
        // A live picture named a.gif sits beside the archived product; adding and deleting a file
        // of that name in mode 1 must leave it in place.
        Store("product_images", scene->privateOne, "a.gif", Gif());
        Store("trans_product_images", EditorsScene::sold, "old.gif", Gif());
        Open(EditorsScene::sold, 1, [this] {
            QCOMPARE(Listed(), QStringList{"old.gif"});
            prompt->Pick({File("a.gif", Gif())});
            Form()->AddImages1->trigger();
            // The list is ordered by name, not by insertion: the new a.gif comes before the older
            // old.gif.
            QCOMPARE(Listed(), (QStringList{"a.gif", "old.gif"}));
            Select("a.gif");
            // Selecting the added row previews the stored gif at its 1x1 size.
            QCOMPARE(Shown(), QSize(1, 1));
            prompt->Answer(Prompt::Answer::Yes);
            Form()->DeleteImages1->trigger();
            QCOMPARE(Listed(), QStringList{"old.gif"});
        });
        // After the picture chooser, the question.
        QCOMPARE(prompt->Texts().mid(1), QStringList{"Do you want to delete the images?"});
        // After the delete, only old.gif is left for the sold product, and the live a.gif is still
        // the last row of product_images.
        QCOMPARE(Stored("trans_product_images"), QStringList{QString("%1|old.gif").arg(EditorsScene::sold)});
        QCOMPARE(Stored("product_images").last(), QString("%1|a.gif").arg(scene->privateOne));
    }

    // privateOne is a private product of another agent. In mode 0 the add and the delete each give
    // the rights message, two texts in all, and nothing is stored or removed.
    void anotherAgentsPrivateProductRefusesChangesInMode0()
    {
        Store("product_images", scene->privateOne, "a.gif", Gif());
        Open(scene->privateOne, 0, [this] {
            prompt->Pick({File("b.gif", Gif())});
            Form()->AddImages1->trigger();
            Select("a.gif");
            prompt->Answer(Prompt::Answer::Yes);
            Form()->DeleteImages1->trigger();
        });
        QCOMPARE(prompt->Texts(), QStringList(2, QZChecks::productRightsMessage));
        QCOMPARE(Stored("product_images").last(), QString("%1|a.gif").arg(scene->privateOne));

        // A public product of another agent is changed.
        Open(scene->shared, 0, [this] {
            prompt->Pick({File("b.gif", Gif())});
            Form()->AddImages1->trigger();
        });
        // The shared product is public, so the same add stores b.gif as its newest row.
        QCOMPARE(Stored("product_images").last(), QString("%1|b.gif").arg(scene->shared));
    }

    // The default picture must come from product 0's database row, although the file at
    // noImagePath exists too.
    void theDefaultPictureComesFromTheDatabase()
    {
        QVERIFY(QFile::exists(mainConfig->noImagePath));
        // The default row is renamed and its bytes replaced by a 5x4 bmp, so a preview of 5x4 can
        // only come from the database.
        world->database.Exec("UPDATE product_images SET image_name='default.bmp' WHERE product_id=0");
        QSqlQuery query(world->database.Connection());
        query.prepare("UPDATE product_images SET img=? WHERE product_id=0");
        query.addBindValue(Bmp());
        QVERIFY(query.exec());
        Store("product_images", scene->home, "a.jpg", Jpeg());
        Open(scene->home, 0, [] {
            // Before any selection the default picture shows; selecting a.jpg shows the 3x2 jpeg.
            QCOMPARE(Shown(), QSize(5, 4));
            Select("a.jpg");
            QCOMPARE(Shown(), QSize(3, 2));
        });
        // Reopened for another product: the default picture, not the last one shown.
        Open(scene->shared, 0, [] { QCOMPARE(Shown(), QSize(5, 4)); });
    }

    // Of a live product and of a finalized one.
    void thePreviewShowsTheCurrentRow_data()
    {
        // Every PreviewSteps case runs once per table and mode, with rows named like "mode 1,
        // <case>".
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("steps");
        for (const auto &[table, mode] : {std::pair{"product_images", 0}, std::pair{"trans_product_images", 1}})
            for (const auto &[name, steps] : PreviewSteps::Cases())
                QTest::newRow(qPrintable(QString("mode %1, %2").arg(mode).arg(name))) << table << mode << steps;
    }

    // The same pictures are stored under home in the table of the row's mode. Run plays the steps
    // on the list, using Shown to read the preview, and returns what it saw, which must equal the
    // steps themselves.
    void thePreviewShowsTheCurrentRow()
    {
        QFETCH(QString, table);
        QFETCH(int, mode);
        QFETCH(QStringList, steps);
        for (const PreviewSteps::Picture &picture : PreviewSteps::Pictures())
            Store(table, scene->home, picture.name, picture.bytes);
        QStringList seen;
        Open(scene->home, mode, [&seen, &steps] { seen = PreviewSteps::Run(Form()->ListView1, Shown, steps); });
        QCOMPARE(seen, steps);
    }

    // Save with no row selected shows a message and still closes the dialog, so Open returns
    // false.
    void saveImagesClosesTheDialogInEveryCase()
    {
        Store("trans_product_images", scene->home, "a.gif", Gif());
        QVERIFY(!Open(scene->home, 1, [] { Form()->SaveImages1->trigger(); }));
        QCOMPARE(prompt->Texts(), QStringList{"Please select at least one row from list."});

        // With a.gif selected and the temporary folder picked, the dialog closes and the written
        // file holds exactly the stored bytes.
        QVERIFY(!Open(scene->home, 1, [this] {
            Select("a.gif");
            prompt->Pick({files->path()});
            Form()->SaveImages1->trigger();
        }));
        QFile exported(files->filePath("a.gif"));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        QCOMPARE(exported.readAll(), Gif());
    }

    // A picture that cannot be written is told with the file and the reason, and the dialog
    // stays open for another try.
    void aFailedExportKeepsTheDialogOpen()
    {
        // The folder "gone" is never created, so writing into it fails.
        Store("trans_product_images", scene->home, "a.gif", Gif());
        const QString folder = files->filePath("gone");
        const bool open = Open(scene->home, 1, [&] {
            Select("a.gif");
            prompt->Pick({folder});
            Form()->SaveImages1->trigger();
        });
        QVERIFY(open);
        // Two texts: the folder chooser's request and then the failure message, which names the
        // full target path before the reason.
        QCOMPARE(prompt->Texts().size(), 2);
        QVERIFY2(prompt->Texts().last().startsWith("Cannot write \"" + folder + "/a.gif\".\n\n"),
                 qPrintable(prompt->Texts().last()));
        // Nothing is written at the failed path.
        QVERIFY(!QFile::exists(folder + "/a.gif"));
    }

    // Files chosen together, three of them of a kind not taken: each is named with its reason in
    // one message, and the others are stored, for a live product and for a finalized one.
    void aBatchTellsEveryFileItDoesNotStore_data()
    {
        // One row per mode, so the same batch runs against a live product and against an archived
        // one.
        QTest::addColumn<int>("mode");
        QTest::newRow("a live product") << 0;
        QTest::newRow("a finalized transaction's product") << 1;
    }

    void aBatchTellsEveryFileItDoesNotStore()
    {
        QFETCH(int, mode);
        // Mode 0 adds to the scene's home product. Mode 1 instead seeds and archives a finalized
        // transaction and targets its main product, whose archive brings front.jpg along.
        int productId = scene->home;
        QStringList kept;
        if (mode == 1) {
            SeedFinalized row;
            row.agentId = scene->ana;
            row.agentName = "Ana";
            row.mainName = "Sold";
            row.secondName = "Bought";
            row.mainId = productId = 900001;
            row.secondId = 900002;
            row.mainCatId = row.secondCatId = scene->houses;
            FinalizedArchive::Write(world->database, Seed(world->database).Finalized(row), row.mainId, row.secondId);
            kept << "front.jpg";
        }
        // The table is picked from the mode so the stored rows can be read back from the right
        // place.
        const QString table = mode == 1 ? "trans_product_images" : "product_images";
        Open(productId, mode, [&] {
            // Five files go in one pick: b.png, c.png and e.png are refused, while a.gif and d.jpg
            // are accepted.
            prompt->Pick({File("a.gif", Gif()), File("b.png", Png()), File("c.png", Png()), File("d.jpg", Jpeg()),
                          File("e.png", Png())});
            Form()->AddImages1->trigger();
            // The list is sorted by name, so the kept front.jpg comes after a.gif and d.jpg.
            QCOMPARE(Listed(), (QStringList{"a.gif", "d.jpg"} + kept));
        });
        // The refused files are joined into one message, each with its name, its extension and the
        // same closing sentence, separated by blank lines.
        const QString notAccepted = "a kind of file that is not accepted.\nPlease choose a gif, jpg or bmp image file.";
        QCOMPARE(prompt->Texts().mid(1), QStringList{"These files have not been stored:\n\n"
                                                     "Image file \"b.png\" is a \"png\" file, " + notAccepted + "\n\n"
                                                     "Image file \"c.png\" is a \"png\" file, " + notAccepted + "\n\n"
                                                     "Image file \"e.png\" is a \"png\" file, " + notAccepted});
        QStringList stored;
        // Only this product's rows are kept, each cut down to the name after the "|"; they come
        // back in insertion order, so the archived front.jpg comes first.
        for (const QString &row : scene->Rows(table, "product_id, image_name"))
            if (row.startsWith(QString::number(productId) + "|"))
                stored << row.section('|', 1);
        QCOMPARE(stored, (kept + QStringList{"a.gif", "d.jpg"}));
    }

    // With mode -1 the show returns without the dialog appearing, so the script never runs and
    // Shows stays 0.
    void anUnknownModeShowsNothing()
    {
        DialogScript script(Form(), [] { Form()->reject(); });
        Form()->QZShowModal(scene->home, -1);
        QCOMPARE(script.Shows(), 0);
    }
};

QTEST_MAIN(TransProdImagesTest)
#include "TransProdImagesTest.moc"
