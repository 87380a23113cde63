/*
 * Drives the product pictures page of the main form through its real buttons and actions, seeding
 * and inspecting the database directly over SQL. Each test starts from a fresh CatalogueScene
 * built in init and logs in as ana. It queues file picks and answers on a ScriptedPrompt, then
 * clicks or triggers, and compares the prompt's texts, the product_images rows and the list view.
 * Picked files and export targets live in a per-test temporary folder. Races between clients are
 * reached by swapping db->connection for a cloned one, by prompt callbacks that change rows
 * mid-question, or by ClientAtLockWait holding locks.
 */
#include "catalogue/PreviewImageUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZPictureBatchUnit.h"
#include "catalogue/QZProductImagesUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZImageUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZSubsystemsUnit.h"
#include "foundation/QZSqlUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "platform/ado/AdoConnection.h"
#include "tests/catalogue/CatalogueScene.h"
#include "tests/support/ClientAtLockWait.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/PreviewSteps.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TabReveal.h"
#include "tests/support/TestPictures.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <utility>

namespace
{
// The caption that every yes/no question checked below is expected to carry.
const QString confirmation = "Confirmation!";

// Expected refusal for any change to the Barn once its pair's finalization has stopped midway;
// aProductOfAPairBeingFinalizedIsNotChanged expects it for every action it tries.
const QString partlyFinalized = "The transaction of product \"Barn\" has been partly finalized, so the product cannot "
                                "be changed any more.\n\nPlease \"Finalize\" the transaction again to complete its "
                                "finalization.";

using namespace TestPictures;

// Tests compare sizes because the test pictures differ by size: the checks below expect 3x2 for
// the JPEG, 5x4 for the BMP and 1x1 for the GIF. It is passed as a plain function to
// PreviewSteps::Run, so it takes no arguments and reads the global form.
QSize Shown()
{
    return MainForm->Image1->Picture().size();
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    // A missing or unopenable file yields an empty array, so a comparison against expected bytes
    // fails instead of the helper stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are created first so that names such as "one/x.jpg" or "out/b.gif" can be
    // written. The QVERIFY only returns from this helper, but its failure is still recorded for
    // the test.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QList<TPreviewImageForm *> Previews()
{
    QList<TPreviewImageForm *> forms;
    // Only visible preview forms count, so the hidden one made at start-up (see
    // startUpMakesOnePreviewThatNobodyShows) is never returned or deleted by cleanup.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<TPreviewImageForm *>(widget); form && form->isVisible())
            forms << form;
    return forms;
}
}

// The pictures of the shown product: adding files, export into a folder, deletion, the picture
// shown for a row, the default picture and the preview windows.
class ProductImagesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Rebuilt in every init, so product ids such as barn, loose and houses and the users ana and
    // other are fresh for each test.
    std::unique_ptr<CatalogueScene> scene;
    // Stands in for every dialog. It is recreated per test, so queued picks and answers and
    // recorded requests never leak between tests.
    std::unique_ptr<ScriptedPrompt> prompt;
    // Holds the files picked for adding and the export folders; resetting it in cleanup removes
    // everything written into it.
    std::unique_ptr<QTemporaryDir> files;

    // Writes a picture row directly, bypassing the page. A productId of 0 means the barn, so this
    // helper cannot write the default row of product 0; clearShowsTheDefaultPicture updates that
    // row itself.
    void Store(const QString &name, const QByteArray &bytes, int productId = 0) const
    {
        QSqlQuery query(world->database.Connection());
        query.prepare("INSERT INTO product_images(product_id, image_name, img) VALUES(?, ?, ?)");
        query.addBindValue(productId != 0 ? productId : scene->barn);
        query.addBindValue(name);
        query.addBindValue(bytes);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }

    // The shown product's pictures, by name, each as "name:size".
    QStringList Stored() const
    {
        QSqlQuery query(world->database.Connection());
        // LENGTH(img) gives the stored byte count, so "b.gif:2" (the two bytes "xx") is told apart
        // from a replaced GIF. Ordering by name makes every expected list alphabetical, whatever
        // order the files were chosen in.
        query.exec(QString("SELECT image_name, LENGTH(img) FROM product_images WHERE product_id=%1 ORDER BY image_name")
                       .arg(scene->barn));
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString() + ":" + query.value(1).toString();
        return rows;
    }

    static QStringList Listed()
    {
        QStringList names;
        // Column 0 in display order. The batch test expects this to equal the stored names in
        // alphabetical order.
        for (int i = 0; i < MainForm->ListView1->topLevelItemCount(); ++i)
            names << MainForm->ListView1->topLevelItem(i)->text(0);
        return names;
    }

    QString File(const QString &name, const QByteArray &bytes) const
    {
        // The name is relative to the temporary folder and may contain subfolders; WriteFile
        // creates them.
        const QString path = files->filePath(name);
        WriteFile(path, bytes);
        return path;
    }

    // The file a batch test's name stands for (aBatchTellsEveryFileItDoesNotStore).
    QString Chosen(const QString &name) const
    {
        const QString path = files->filePath(name);
        QByteArray limit = Gif();
        // Pads the GIF with zero bytes up to 524288 bytes, the "512" KiloBytes the messages name.
        // "over.gif" then appends one more zero byte, so it is exactly one byte over. The padding
        // follows the GIF's own bytes, and limit.gif is expected to be stored.
        limit.append(524288 - limit.size(), '\0');
        // Nothing is written, so the batch meets a path that does not exist.
        if (name == "missing.gif")
            return path;
        if (name == "unreadable.gif") {
            QFile::link("/proc/self/mem", path);
            return path;
        }
        if (name == "limit.gif" || name == "over.gif")
            return File(name, name == "over.gif" ? limit + '\0' : limit);
        if (name == "empty.gif")
            return File(name, {});
        if (name == "notes.jpg")
            return File(name, "just some text");
        // Other names get real picture bytes chosen by extension, so "b.png" is a valid PNG that
        // can only be refused for its kind, not for its content.
        return File(name, name.endsWith(".png") ? Png() : name.endsWith(".jpg") ? Jpeg() : Gif());
    }

    // The rows selected as a user does it: the first clicked, the others added with the control
    // key, so that the last is the current row.
    static void SelectRows(const QStringList &names)
    {
        QZListView *list = MainForm->ListView1;
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (names.contains(list->topLevelItem(i)->text(0)))
                list->setCurrentItem(list->topLevelItem(i), 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    void ShowBarn() const
    {
        // Selecting the tree node loads the product into the page. The comparison confirms the
        // page followed, so later steps act on the barn.
        MainForm->TreeView1->setCurrentItem(CatalogueScene::Node("Barn"));
        QCOMPARE(mainFormDomusterra->ProductId, scene->barn);
    }

    // The pictures stored for the barn, the barn shown and their rows selected for an export.
    void ShowSelected(const QStringList &names) const
    {
        // Rows are stored before ShowBarn so the list loads them when the barn is shown.
        for (const QString &name : names)
            Store(name, Gif());
        ShowBarn();
        SelectRows(names);
    }

    // Snapshots the program's temp folder, so tests can check that showing a picture leaves no
    // file behind.
    QStringList TempFiles() const { return QDir(mainConfig->GetTempFolder()).entryList(QDir::Files); }

    // Runs act as a second client of the program: its own code, on a connection of its own.
    void AsSecondClient(const std::function<void()> &act) const
    {
        // A connection for this thread, owned here and deleted when the function returns.
        const std::unique_ptr<TADOConnection> own(db->connection->CloneForThisThread());
        // The clone is pointed at the test database before any program code uses it.
        QZSql::Execute("USE `" + world->database.Name() + "`", {}, own.get());
        // Program code inside act reaches the database through the global db->connection, so
        // swapping it makes act run entirely on the second connection.
        TADOConnection *const first = std::exchange(db->connection, own.get());
        // The guard is declared after own, so it is destroyed first: the first connection is back
        // in place before the clone is deleted, on any exit from act.
        const auto back = qScopeGuard([first] { db->connection = first; });
        act();
    }

    // The Barn's row as the page changes it.
    QString BarnRow() const
    {
        // CONCAT_WS joins the fields with '|' into one string, so a single comparison shows that a
        // refused change left name, type, public and active alone.
        return world->database
            .Scalar(QString("SELECT CONCAT_WS('|', product_name, type, public, active) FROM products WHERE id=%1")
                        .arg(scene->barn))
            .toString();
    }

private Q_SLOTS:
    // One ProgramWorld serves the whole case; only the scene, prompt and files are rebuilt per
    // test.
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<CatalogueScene>(*world);
        // Clears every product's pictures but keeps product_id 0, the default picture row that
        // clearShowsTheDefaultPicture changes.
        world->database.Exec("DELETE FROM product_images WHERE product_id<>0");
        world->LogInAs(scene->ana);
        MainForm->TreeView1->expandAll();
        prompt = std::make_unique<ScriptedPrompt>();
        files = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        // Visible previews from a test are deleted, so Previews() starts empty in the next one.
        for (TPreviewImageForm *form : Previews())
            delete form;
        files.reset();
        prompt.reset();
        // Undoes the LogInAs made in init.
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    // The files of a batch that are not stored, each named with its reason in one message at the
    // end of the batch (a file alone with its own message); the others are stored. The names
    // stand for their files: "missing.gif" is none, "unreadable.gif" one whose reading fails
    // (/proc/self/mem, at whose start nothing is mapped), "limit.gif" as large as the limit
    // allows, "over.gif" a byte larger, "empty.gif" empty, "notes.jpg" text, "*.png" PNG pictures.
    void aBatchTellsEveryFileItDoesNotStore_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QStringList>("stored");
        const QString notAccepted = "a kind of file that is not accepted.\nPlease choose a gif, jpg or bmp image file.";
        // The byte count of the test GIF as text, the size expected for every GIF the batch
        // stores.
        const QString gif = QString::number(Gif().size());
        // The three PNGs are named in choice order in one message. The two accepted files are
        // stored, and d.jpg keeps its JPEG size.
        QTest::newRow("three png files among five")
            << QStringList{"a.gif", "b.png", "c.png", "d.jpg", "e.png"}
            << "These files have not been stored:\n\n"
               "Image file \"b.png\" is a \"png\" file, " + notAccepted + "\n\n"
               "Image file \"c.png\" is a \"png\" file, " + notAccepted + "\n\n"
               "Image file \"e.png\" is a \"png\" file, " + notAccepted
            << QStringList{"a.gif:" + gif, "d.jpg:" + QString::number(Jpeg().size())};
        // Messages follow the chosen order. after.gif shows the batch goes on past refusals, and
        // limit.gif at exactly 524288 bytes is accepted. The missing and unreadable files are
        // named by full path, hence the <folder> placeholder.
        QTest::newRow("the limits, a missing file and an unreadable one")
            << QStringList{"limit.gif", "over.gif", "empty.gif", "after.gif", "missing.gif", "unreadable.gif"}
            << "These files have not been stored:\n\n"
               "Image file \"over.gif\" is bigger than \"512\" KiloBytes.\n"
               "Please choose an image file smaller than \"512\" KiloBytes.\n\n"
               "Image file \"empty.gif\" is empty \"0\" Bytes.Please choose an image file bigger than \"0\" Bytes.\n\n"
               "File \"<folder>/missing.gif\" do not exists.\n\n"
               "File \"<folder>/unreadable.gif\" cannot be read: Input/output error."
            << QStringList{"after.gif:" + gif, "limit.gif:524288"};
        // 125 characters plus ".gif" makes 129, one over the 128 that
        // namesTheColumnCannotHoldAreRefused shows fitting.
        QTest::newRow("a name too long and text named .jpg")
            << QStringList{QString(125, 'n') + ".gif", "notes.jpg", "a.gif"}
            << "These files have not been stored:\n\n"
               "Image file name \"" + QString(125, 'n') + ".gif\" cannot be stored.\nPlease rename the file.\n\n"
               "Image file \"notes.jpg\" cannot be read as a picture.\nPlease choose a gif, jpg or bmp image file."
            << QStringList{"a.gif:" + gif};
        // A single refused file gets its own message with no heading, and its two lines are split
        // by a blank line instead of one newline.
        QTest::newRow("one file refused among three, alone")
            << QStringList{"a.gif", "over.gif", "d.jpg"}
            << "Image file \"over.gif\" is bigger than \"512\" KiloBytes.\n\n"
               "Please choose an image file smaller than \"512\" KiloBytes."
            << QStringList{"a.gif:" + gif, "d.jpg:" + QString::number(Jpeg().size())};
        // Every file is refused, so nothing is stored and the list stays empty.
        QTest::newRow("every file refused") << QStringList{"b.png", "empty.gif"}
                                            << "These files have not been stored:\n\n"
                                               "Image file \"b.png\" is a \"png\" file, " + notAccepted + "\n\n"
                                               "Image file \"empty.gif\" is empty \"0\" Bytes.Please choose an "
                                               "image file bigger than \"0\" Bytes."
                                            << QStringList();
    }

    void aBatchTellsEveryFileItDoesNotStore()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QString, told);
        QFETCH(QStringList, stored);
        ShowBarn();
        QStringList paths;
        for (const QString &name : chosen)
            paths << Chosen(name);
        // The paths are queued for the file chooser, which is the first request. So mid(1) keeps
        // only the messages, here expected to be exactly one.
        prompt->Pick(paths);
        MainForm->BitBtn17->click();
        // The test's folder replaces <folder>, because the missing and unreadable files are named
        // by full path.
        QCOMPARE(prompt->Texts().mid(1), QStringList{QString(told).replace("<folder>", files->path())});
        QCOMPARE(Stored(), stored);
        QStringList listed;
        // The list is expected to show the stored names in the same alphabetical order as
        // Stored().
        for (const QString &row : stored)
            listed << row.section(':', 0, 0);
        QCOMPARE(Listed(), listed);
    }

    void namesTheColumnCannotHoldAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stored");
        // 124 + 4 = 128 characters is accepted and 129 is refused. ă lies outside Latin-1 and is
        // refused; é lies inside and is stored.
        QTest::newRow("128 characters") << QString(124, 'a') + ".gif" << true;
        QTest::newRow("129 characters") << QString(125, 'a') + ".gif" << false;
        QTest::newRow("outside latin1") << QString::fromUtf8("dom\u0103.gif") << false;
        QTest::newRow("inside latin1") << QString::fromUtf8("s\u00e9jour.gif") << true;
    }

    void namesTheColumnCannotHoldAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, stored);
        ShowBarn();
        // next.gif always follows, and it must be listed in every row, which shows a refused name
        // does not end the batch.
        prompt->Pick({File(name, Gif()), File("next.gif", Gif())});
        MainForm->PMLV1AddImages->trigger();
        const QStringList refusal{"Image file name \"" + name + "\" cannot be stored.\nPlease rename the file."};
        // An accepted name produces no message at all after the chooser.
        QCOMPARE(prompt->Texts().mid(1), stored ? QStringList() : refusal);
        QCOMPARE(Listed().contains(name), stored);
        QVERIFY(Listed().contains("next.gif"));
    }

    // A file of a kind the chooser does not offer is told as such, a good picture or not; bytes
    // no decoder reads as the named accepted kind cannot be read. The batch goes on.
    void aFileThatIsNoPictureIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        const QString notAccepted = ", a kind of file that is not accepted.\nPlease choose a gif, jpg or bmp image file.";
        const QString unreadable = "\" cannot be read as a picture.\nPlease choose a gif, jpg or bmp image file.";
        // The kind is judged by the extension first: a valid PNG, a GIF named .tiff and a name
        // without an extension are all refused as kinds.
        QTest::newRow("a valid png") << "photo.png" << Png()
                                     << "Image file \"photo.png\" is a \"png\" file" + notAccepted;
        QTest::newRow("a gif named .tiff") << "scan.tiff" << Gif()
                                           << "Image file \"scan.tiff\" is a \"tiff\" file" + notAccepted;
        QTest::newRow("no extension") << "photo" << Gif()
                                      << "Image file \"photo\" is a file without an extension" + notAccepted;
        // An accepted extension is then checked against the content. Text, a BMP named .jpg and a
        // PNG named .GIF cannot be read, so content must match the named kind even when that
        // content is itself an accepted kind. The upper-case .GIF is treated as gif.
        QTest::newRow("text named .jpg") << "notes.jpg" << QByteArray("just some text")
                                         << "Image file \"notes.jpg" + unreadable;
        QTest::newRow("a bmp named .jpg") << "moved.jpg" << Bmp() << "Image file \"moved.jpg" + unreadable;
        QTest::newRow("a png named .GIF") << "photo.GIF" << Png() << "Image file \"photo.GIF" + unreadable;
    }

    void aFileThatIsNoPictureIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        ShowBarn();
        // next.gif after the refused file is expected to be the only row listed.
        prompt->Pick({File(name, bytes), File("next.gif", Gif())});
        MainForm->PMLV1AddImages->trigger();
        QCOMPARE(prompt->Texts().mid(1), QStringList{refusal});
        QCOMPARE(Listed(), QStringList{"next.gif"});
    }

    void anExistingNameAsksFirst_data()
    {
        QTest::addColumn<Prompt::Answer>("answer");
        QTest::addColumn<QStringList>("stored");
        // old is "2", the length of the "xx" bytes stored for b.gif before the batch.
        const QString gif = QString::number(Gif().size()), old = "2";
        // Cancel keeps b.gif's old bytes and ends the batch before c.gif.
        QTest::newRow("Cancel") << Prompt::Answer::Cancel << QStringList{"a.gif:" + gif, "b.gif:" + old};
        // No keeps b.gif's old bytes and goes on to store c.gif.
        QTest::newRow("No") << Prompt::Answer::No << QStringList{"a.gif:" + gif, "b.gif:" + old, "c.gif:" + gif};
        // Yes replaces b.gif with the GIF, and c.gif is stored.
        QTest::newRow("Yes") << Prompt::Answer::Yes << QStringList{"a.gif:" + gif, "b.gif:" + gif, "c.gif:" + gif};
    }

    void anExistingNameAsksFirst()
    {
        QFETCH(Prompt::Answer, answer);
        QFETCH(QStringList, stored);
        Store("b.gif", "xx");
        ShowBarn();
        prompt->Pick({File("a.gif", Gif()), File("b.gif", Gif()), File("c.gif", Gif())});
        prompt->Answer(answer);
        MainForm->BitBtn17->click();
        // Two requests, the chooser and one question: only b.gif's existing name asks; a.gif and
        // c.gif do not.
        QCOMPARE(prompt->requests.size(), 2);
        QCOMPARE(prompt->requests[1].text, QString("Image \"b.gif\" already exists in database.\nDo you want to replaced it?"));
        QCOMPARE(prompt->requests[1].caption, confirmation);
        QCOMPARE(prompt->requests[1].kind, Prompt::Kind::YesNoCancel);
        QCOMPARE(Stored(), stored);
        QCOMPARE(Listed().size(), stored.size());
    }

    void oneNameFromTwoFoldersAsks()
    {
        ShowBarn();
        // The second picture decodes alike; the bytes after its end tell it apart.
        const QByteArray second = Jpeg() + QByteArray(16, '\0');
        // Two files of the same name. Once the first is stored, the second meets an existing name
        // and asks.
        prompt->Pick({File("one/x.jpg", Jpeg()), File("two/x.jpg", second)});
        prompt->Answer(Prompt::Answer::Yes);
        MainForm->BitBtn17->click();
        QCOMPARE(prompt->requests.size(), 2);
        // Yes replaced the first with the second, so a single row holds the second's longer size.
        QCOMPARE(Stored(), QStringList{"x.jpg:" + QString::number(second.size())});
    }

    void withoutAProductNothingRuns_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("add") << "PMLV1AddImages";
        QTest::newRow("export") << "PMLV1SaveImages";
        QTest::newRow("delete") << "PMLV1DeleteImages";
    }

    void withoutAProductNothingRuns()
    {
        QFETCH(QString, action);
        // No product is shown in this test, so the refusal is the only request: no chooser opens.
        MainForm->findChild<QAction *>(action)->trigger();
        QCOMPARE(prompt->Texts(), QStringList{"Please select a product."});
    }

    void aProductGivenAwayIsRefused_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("add") << "PMLV1AddImages";
        QTest::newRow("delete") << "PMLV1DeleteImages";
    }

    void aProductGivenAwayIsRefused()
    {
        QFETCH(QString, action);
        Store("a.gif", Gif());
        ShowBarn();
        // The barn is reassigned behind the page's back; the page still shows it as ana's.
        world->database.Exec(QString("UPDATE products SET agent_id=%1 WHERE id=%2").arg(scene->other).arg(scene->barn));
        MainForm->findChild<QAction *>(action)->trigger();
        // The action checks ownership before acting: it tells the user, drops the barn from the
        // tree and the page, and leaves its picture stored.
        QCOMPARE(prompt->Texts(), QStringList{"Product \"Barn\" is not assigned to you anymore."});
        QVERIFY(!CatalogueScene::Node("Barn"));
        QCOMPARE(mainFormDomusterra->ProductId, 0);
        QCOMPARE(Stored(), QStringList{"a.gif:" + QString::number(Gif().size())});
    }

    void exportOverAnExistingFile_data()
    {
        QTest::addColumn<Prompt::Answer>("answer");
        QTest::addColumn<QStringList>("written");
        // No skips b.gif and still writes c.gif; Cancel stops after a.gif.
        QTest::newRow("No skips it") << Prompt::Answer::No << QStringList{"a.gif", "c.gif"};
        QTest::newRow("Cancel ends the export") << Prompt::Answer::Cancel << QStringList{"a.gif"};
    }

    void exportOverAnExistingFile()
    {
        QFETCH(Prompt::Answer, answer);
        QFETCH(QStringList, written);
        ShowSelected({"a.gif", "b.gif", "c.gif"});
        // The folder "out" does not exist until the next line writes the existing b.gif into it.
        const QString folder = files->filePath("out");
        WriteFile(folder + "/b.gif", "old");
        prompt->Pick({folder});
        prompt->Answer(answer);
        MainForm->PMLV1SaveImages->trigger();

        QCOMPARE(prompt->Texts().mid(1),
                 QStringList{"This file \"" + folder + "/b.gif\" already exists.\nDo you want to replaced it?"});
        QCOMPARE(prompt->requests[1].caption, confirmation);
        // b.gif keeps "old" under both answers.
        QCOMPARE(FileBytes(folder + "/b.gif"), QByteArray("old"));
        for (const QString &name : written)
            QCOMPARE(FileBytes(folder + "/" + name), Gif());
        // One more than written, for the old b.gif.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), written.size() + 1);
    }

    // A folder that cannot be written: the file and the reason are told, the batch ends there.
    void aFailedExportIsTold()
    {
        ShowSelected({"a.gif", "b.gif"});
        // "gone" is never created, so writing a.gif into it fails.
        const QString folder = files->filePath("gone");
        prompt->Pick({folder});
        MainForm->PMLV1SaveImages->trigger();
        // The chooser and one failure message: the batch stops at a.gif and never tries b.gif.
        QCOMPARE(prompt->Texts().size(), 2);
        QVERIFY2(prompt->Texts().last().startsWith("Cannot write \"" + folder + "/a.gif\".\n\n"),
                 qPrintable(prompt->Texts().last()));
        // The export does not create a missing folder.
        QVERIFY(!QFileInfo::exists(folder));
    }

    // A second client deletes the picture while the replace question is asked: the file the user
    // agreed to replace stays as it was, he is told, and the export goes on.
    void aPictureGoneMeanwhileIsSkipped()
    {
        ShowSelected({"a.gif", "b.gif", "c.gif"});
        const QString folder = files->filePath("out");
        WriteFile(folder + "/b.gif", "old");
        // OnQuestion runs this callback when a question is asked, so the row disappears between
        // the replace question and its Yes.
        prompt->OnQuestion([this] {
            world->database.Exec(
                QString("DELETE FROM product_images WHERE product_id=%1 AND image_name='b.gif'").arg(scene->barn));
        });
        prompt->Pick({folder});
        prompt->Answer(Prompt::Answer::Yes);
        MainForm->PMLV1SaveImages->trigger();
        // mid(2) skips the chooser and the replace question, leaving only the message about the
        // vanished b.gif.
        QCOMPARE(prompt->Texts().mid(2), QStringList{"The image \"b.gif\" is no longer in the database: \"" + folder
                                                     + "/b.gif\" was not written."});
        QCOMPARE(FileBytes(folder + "/b.gif"), QByteArray("old"));
        QCOMPARE(FileBytes(folder + "/a.gif"), Gif());
        QCOMPARE(FileBytes(folder + "/c.gif"), Gif());
    }

    void exportKeepsStoredNamesInsideTheFolder()
    {
        // The stored names ".." and "../x.gif" try to point outside the folder; the trailing slash
        // on the chosen folder must not change where files go.
        ShowSelected({"..", "../x.gif", "y.gif"});
        const QString folder = files->filePath("out");
        QDir().mkpath(folder);
        prompt->Pick({folder + "/"});
        MainForm->PMLV1SaveImages->trigger();

        // Only ".." is refused. "../x.gif" is written as x.gif inside the folder, as the next
        // check expects.
        QCOMPARE(prompt->Texts().mid(1), QStringList{"The image name \"..\" cannot be used as a file name."});
        QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"x.gif", "y.gif"}));
        // The parent folder holds no files, only the "out" subfolder.
        QCOMPARE(QDir(files->path()).entryList(QDir::Files), QStringList());
    }

    void exportWithTheFolderChoiceCancelledWritesNothing()
    {
        Store("a.gif", Gif());
        ShowBarn();
        SelectRows({"a.gif"});
        // With no pick queued, the folder chooser is expected to come back empty.
        MainForm->PMLV1SaveImages->trigger();
        QCOMPARE(prompt->requests.size(), 1);
        QCOMPARE(prompt->requests[0].kind, Prompt::Kind::Folder);
        // Nothing at all is created, not even a folder.
        QCOMPARE(QDir(files->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }

    void exportNeedsASelectedRow()
    {
        Store("a.gif", Gif());
        ShowBarn();
        // No row is selected before the export.
        MainForm->PMLV1SaveImages->trigger();
        QCOMPARE(prompt->Texts(), QStringList{"Please select at least one row from list."});
    }

    void aRowShowsItsPicture()
    {
        Store("a.jpg", Jpeg());
        Store("b.bmp", Bmp());
        Store("c.GIF", Gif());
        // d.gif holds text and e.png holds GIF bytes under a png name; neither is expected to
        // change the picture already shown.
        Store("d.gif", "not a picture");
        Store("e.png", Gif());
        ShowBarn();
        const QStringList before = TempFiles();
        SelectRows({"a.jpg"});
        QCOMPARE(Shown(), QSize(3, 2));
        // Both rows are selected and b.bmp, lower in the list, becomes current, so its 5x4 picture
        // is shown.
        SelectRows({"a.jpg", "b.bmp"});
        QCOMPARE(Shown(), QSize(5, 4));
        SelectRows({"b.bmp"});   // a.jpg deselected: the current row is still b.bmp
        QCOMPARE(Shown(), QSize(5, 4));
        SelectRows({"c.GIF"});
        QCOMPARE(Shown(), QSize(1, 1));
        // Each undecodable row is selected after c.GIF, so the 1x1 GIF stays shown.
        for (const QString undecodable : {"d.gif", "e.png"}) {
            SelectRows({undecodable});
            QCOMPARE(Shown(), QSize(1, 1));
        }
        // Showing pictures leaves no files in the temp folder.
        QCOMPARE(TempFiles(), before);
    }

    void thePreviewShowsTheCurrentRow_data()
    {
        QTest::addColumn<QStringList>("steps");
        for (const auto &[name, steps] : PreviewSteps::Cases())
            QTest::newRow(qPrintable(name)) << steps;
    }

    void thePreviewShowsTheCurrentRow()
    {
        QFETCH(QStringList, steps);
        for (const PreviewSteps::Picture &picture : PreviewSteps::Pictures())
            Store(picture.name, picture.bytes);
        ShowBarn();
        // The form is shown and exposed before the steps run, and the guard hides it again on
        // every exit, including a failed check.
        MainForm->show();
        const auto hide = qScopeGuard([] { MainForm->hide(); });
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        Reveal(MainForm->ListView1);
        // The test passes when Run returns the step list unchanged.
        QCOMPARE(PreviewSteps::Run(MainForm->ListView1, Shown, steps), steps);
    }

    void deleteAsksThenRefreshes_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<Prompt::Answer>("answer");
        QTest::addColumn<QStringList>("listed");
        // late.gif is stored after the list loaded, so it appears only if the delete refreshes the
        // list.
        QTest::newRow("a row, Yes") << QStringList{"a.jpg"} << Prompt::Answer::Yes << QStringList{"b.bmp", "late.gif"};
        // With no row selected, the question is still asked, and Yes only refreshes the list.
        QTest::newRow("no row, Yes") << QStringList{} << Prompt::Answer::Yes
                                     << QStringList{"a.jpg", "b.bmp", "late.gif"};
        // No neither deletes nor refreshes, so late.gif stays hidden.
        QTest::newRow("a row, No") << QStringList{"a.jpg"} << Prompt::Answer::No << QStringList{"a.jpg", "b.bmp"};
    }

    void deleteAsksThenRefreshes()
    {
        QFETCH(QStringList, selected);
        QFETCH(Prompt::Answer, answer);
        QFETCH(QStringList, listed);
        Store("a.jpg", Jpeg());
        Store("b.bmp", Bmp());
        ShowBarn();
        SelectRows(selected);
        // The picture shown before the delete is expected to stay in every row, even when its row
        // is deleted.
        const QSize shown = Shown();
        Store("late.gif", Gif());
        prompt->Answer(answer);
        MainForm->PMLV1DeleteImages->trigger();
        QCOMPARE(prompt->requests.size(), 1);
        QCOMPARE(prompt->requests[0].text, QString("Do you want to delete the images?"));
        QCOMPARE(prompt->requests[0].caption, confirmation);
        QCOMPARE(prompt->requests[0].kind, Prompt::Kind::YesNo);
        QCOMPARE(Listed(), listed);
        QCOMPARE(Shown(), shown);
    }

    // A batch stopped by a refused picture: the pictures before it stay written and the list shows
    // them; the message says so when there were any. The same batch again completes it.
    void aBatchStoppedPartWayIsDoneAgain_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("told");   // before the refusal's message
        // The names expected in the list after the stopped batch.
        QTest::addColumn<QStringList>("listed");
        // Said when the first picture is refused, so nothing before it was written.
        const QString failed = "The change could not be saved.";
        QTest::newRow("add, the second refused")
            << "INSERT" << "b.gif"
            << "The pictures added before \"b.gif\" have been saved.\n\nPlease add \"b.gif\" and the pictures after "
               "it again."
            << QStringList{"a.gif"};
        QTest::newRow("add, the first refused") << "INSERT" << "a.gif" << failed << QStringList();
        QTest::newRow("delete, the second refused")
            << "DELETE" << "b.gif"
            << "The pictures before \"b.gif\" have been deleted.\n\nPlease delete \"b.gif\" and the pictures after it "
               "again."
            << QStringList{"b.gif", "c.gif"};
        QTest::newRow("delete, the first refused") << "DELETE" << "a.gif" << failed
                                                   << QStringList{"a.gif", "b.gif", "c.gif"};
    }

    void aBatchStoppedPartWayIsDoneAgain()
    {
        QFETCH(QString, write);
        QFETCH(QString, refused);
        QFETCH(QString, told);
        QFETCH(QStringList, listed);
        // The same batch runs twice: first with a write refused, then again unhindered.
        const bool adding = write == "INSERT";
        const QStringList names{"a.gif", "b.gif", "c.gif"};
        const auto batch = [&] {
            if (adding) {
                QStringList paths;
                for (const QString &name : names)
                    paths << File(name, Gif());
                prompt->Pick(paths);
                // A picture stored already is kept as it is.
                for (int stored = Listed().size(); stored > 0; --stored)
                    prompt->Answer(Prompt::Answer::No);
                MainForm->BitBtn17->click();
            } else {
                // A delete batch selects everything listed and confirms.
                SelectRows(Listed());
                prompt->Answer(Prompt::Answer::Yes);
                MainForm->PMLV1DeleteImages->trigger();
            }
        };
        // A delete needs all three pictures stored first.
        if (!adding)
            for (const QString &name : names)
                Store(name, Gif());
        ShowBarn();
        {
            // The condition names NEW for inserts and OLD for deletes, the row the write adds or
            // removes. The scope ends before the second run, so only the first batch meets the
            // refusal.
            const FailingWrites failing(world->database, "product_images", write,
                                        QString("%1.image_name='%2'").arg(adding ? "NEW" : "OLD", refused));
            batch();
        }
        // Only the "could not be saved" case, with nothing done, ends with "Please try again.";
        // the partial cases say instead what to redo.
        const QString again = told.startsWith("The change could not") ? "\n\nPlease try again." : QString();
        QCOMPARE(prompt->Texts().last(), told + "\n\n" + FailingWrites::message + again);
        QCOMPARE(Listed(), listed);
        // The second run completes the work: all three pictures when adding, none when deleting.
        batch();
        QCOMPARE(Listed(), adding ? names : QStringList());
        QCOMPARE(Stored().size(), adding ? 3 : 0);
    }

    // Another client opens the pair of the Barn and the Loose and finalizes it while this one waits
    // for its locks, after its checks passed and the file was chosen: the picture is refused, nothing
    // is written, and the Barn leaves the tree and the page.
    void aPictureAddedWhileAnotherClientFinalizesThePairIsRefused()
    {
        // The page's checks pass on the shown barn and the file is chosen before any client acts.
        ShowBarn();
        prompt->Pick({File("a.gif", Gif())});
        // A third client holds the first table this client's locks take, so that it waits there.
        // The pair has no rows to archive: the finalization takes no lock of the pictures.
        const QString failure = ClientAtLockWait::During(
            world->database.Name(), "product_images READ",
            {"LOCK TABLES products WRITE, transactions WRITE",
             QString("INSERT INTO transactions (main_id, main_cat_id, second_id, second_cat_id, "
                     "agent_id, main_prod_name, second_prod_name, agent_username, "
                     "transaction_type, executed) VALUES (%1, %2, %3, 0, %4, 'Barn', 'Loose', "
                     "'Ana', 2, 1)")
                 .arg(scene->barn)
                 .arg(scene->houses)
                 .arg(scene->loose)
                 .arg(scene->ana),
             QString("DELETE FROM products WHERE id IN (%1, %2)")
                 .arg(scene->barn)
                 .arg(scene->loose),
             "UNLOCK TABLES"},
            [] { MainForm->BitBtn17->click(); });
        // An empty failure means the scripted other client ran each of its statements.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // Told() excludes the chooser, so this message is the only thing told.
        QCOMPARE(prompt->Told(), QStringList{"Product \"Barn\" no longer exists: it may have been finalized or deleted "
                                             "by another user."});
        // Nothing of the picture is written.
        QCOMPARE(Stored(), QStringList());
        QVERIFY(!CatalogueScene::Node("Barn"));
        QCOMPARE(mainFormDomusterra->ProductId, 0);
        // The page is emptied along with the product id.
        QVERIFY(MainForm->Edit15->text().isEmpty());
    }

    // Two clients add a picture of one name: the other one stores it after this one looked the name
    // up and found it free. One row stays, the other client's; this one is told and writes nothing.
    void twoClientsAddingOneNameLeaveOneRow()
    {
        ShowBarn();
        const QByteArray theirs = Gif() + QByteArray(8, '\0');
        const QString theirFile = File("theirs/a.gif", theirs);
        // The batch is called directly with a name lookup callback. The lookup runs this client's
        // check first and finds a.gif free; the second client then adds its own a.gif fully; the
        // now-stale answer is returned last, so this client's insert meets the other client's row.
        QZPictureBatch::Add(QZProductImages(), scene->barn, {File("a.gif", Gif())}, "ProductImagesTest::this client",
                            [&](const QString &name) {
                                const std::optional<bool> seen = mainFormDomusterra->ImageExistsInDB(name);
                                AsSecondClient([&] {
                                    QZPictureBatch::Add(QZProductImages(), scene->barn, {theirFile},
                                                        "ProductImagesTest::other client", [&](const QString &own) {
                                                            // The second client looks the name up on its own
                                                            // connection through QZProductImages, so its lookup
                                                            // sees the table as it is.
                                                            return std::optional<bool>(
                                                                QZProductImages().Exists(scene->barn, own));
                                                        });
                                });
                                return seen;
                            });
        // The eight extra bytes make the surviving row recognisably the other client's.
        QCOMPARE(Stored(), QStringList{"a.gif:" + QString::number(theirs.size())});
        QCOMPARE(prompt->Told(), QStringList{"Image \"a.gif\" has been added meanwhile by another user.\n\nYour file "
                                             "has not been stored: please add it again if you want to replace that "
                                             "image."});
    }

    // Another client deletes a picture while the user is asked about it: the user is told, that
    // picture is left as the other client left it, and the batch goes on.
    void aNameDeletedMeanwhileIsToldAndTheBatchGoesOn_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QStringList>("stored");
        const QString gone = "Image \"b.gif\" has been deleted meanwhile by another user.";
        // The b.gif row vanishes while its replace question is asked. Yes then stores nothing for
        // b.gif, and c.gif is still stored.
        QTest::newRow("replaced") << true
                                  << QStringList{"Image \"b.gif\" already exists in database.\nDo you want to "
                                                 "replaced it?",
                                                 gone + "\n\nYour file has not been stored: please add it again if you "
                                                        "still want to store it."}
                                  << QStringList{"c.gif:" + QString::number(Gif().size())};
        // The row vanishes during the delete question. The user is told about b.gif, and c.gif is
        // still deleted, leaving nothing.
        QTest::newRow("deleted") << false << QStringList{"Do you want to delete the images?", gone} << QStringList();
    }

    void aNameDeletedMeanwhileIsToldAndTheBatchGoesOn()
    {
        QFETCH(bool, adding);
        QFETCH(QStringList, told);
        QFETCH(QStringList, stored);
        // The existing b.gif is the two bytes "xx", so a replacement would show in its size.
        Store("b.gif", "xx");
        if (!adding)
            Store("c.gif", Gif());
        ShowBarn();
        prompt->OnQuestion([this] {
            world->database.Exec(
                QString("DELETE FROM product_images WHERE product_id=%1 AND image_name='b.gif'").arg(scene->barn));
        });
        if (adding) {
            prompt->Pick({File("b.gif", Gif()), File("c.gif", Gif())});
            prompt->Answer(Prompt::Answer::Yes);
            MainForm->BitBtn17->click();
        } else {
            SelectRows({"b.gif", "c.gif"});
            prompt->Answer(Prompt::Answer::Yes);
            MainForm->PMLV1DeleteImages->trigger();
        }
        QCOMPARE(prompt->Told(), told);
        QCOMPARE(Stored(), stored);
        // The list matches the table in count after the batch.
        QCOMPARE(Listed().size(), stored.size());
    }

    // The page showed the Barn when another client opened its pair with the Loose, and that
    // client's Finalize stopped: after its executed mark, or after some of its copies. The changes
    // of the Barn and of its pictures, by the page and by the tree, are refused and change nothing;
    // the Barn leaves the tree and the page.
    void aProductOfAPairBeingFinalizedIsNotChanged_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("action");
        // Two stop points times five actions gives ten rows.
        for (const bool marked : {true, false})
            for (const char *action : {"update", "deactivate", "deactivate the node", "add a picture", "delete a picture"})
                QTest::addRow("%s, %s", marked ? "after the mark" : "after some copies", action) << marked << action;
    }

    void aProductOfAPairBeingFinalizedIsNotChanged()
    {
        QFETCH(bool, marked);
        QFETCH(QString, action);
        Store("a.gif", Gif());
        ShowBarn();
        const QString codes = "UPDATE products SET transaction_executed=1, transaction_type=%1, trs_associated_id=%2 "
                              "WHERE id=%3";
        // The pair is marked as executed on both products, each naming the other in
        // trs_associated_id.
        world->database.Exec(codes.arg(3).arg(scene->loose).arg(scene->barn));
        world->database.Exec(codes.arg(4).arg(scene->barn).arg(scene->loose));
        world->database.Exec(QString("INSERT INTO transactions (main_id, main_cat_id, second_id, second_cat_id, "
                                     "agent_id, main_prod_name, second_prod_name, agent_username, transaction_type, "
                                     "executed) VALUES (%1, %2, %3, 0, %4, 'Barn', 'Loose', 'Ana', 2, %5)")
                                 .arg(scene->barn)
                                 .arg(scene->houses)
                                 .arg(scene->loose)
                                 .arg(scene->ana)
                                 .arg(marked ? 1 : 0));
        // A marked transaction already has the barn's pictures copied. An unmarked one has only an
        // owner details copy, standing for some copies made.
        world->database.Exec(
            marked ? QString("INSERT INTO trans_product_images (product_id, image_name, img) SELECT product_id, "
                             "image_name, img FROM product_images WHERE product_id=%1")
                         .arg(scene->barn)
                   : QString("INSERT INTO trans_owner_details (product_id, firstname) VALUES (%1, 'Owner')")
                         .arg(scene->barn));
        // The barn's row and its pictures are snapshotted, so the checks show the refused action
        // changed neither.
        const QString row = BarnRow();
        const QStringList pictures = Stored();

        QStringList told;
        if (action == "update") {
            MainForm->Edit15->setText("Barn Two");
            MainForm->BitBtn16->click();
        } else if (action == "deactivate") {
            MainForm->BitBtn14->click();
        } else if (action == "deactivate the node") {
            MainForm->PMTV1Deactivate->trigger();
        } else if (action == "add a picture") {
            prompt->Pick({File("new.gif", Gif())});
            MainForm->BitBtn17->click();
        } else {
            SelectRows({"a.gif"});
            prompt->Answer(Prompt::Answer::Yes);
            MainForm->PMLV1DeleteImages->trigger();
            // A delete asks first, so its question is told before the refusal.
            told << "Do you want to delete the images?";
        }
        // The refusal is appended to whatever was told before, so every action ends with the same
        // message.
        QCOMPARE(prompt->Told(), told << partlyFinalized);
        QCOMPARE(BarnRow(), row);
        QCOMPARE(Stored(), pictures);
        QVERIFY(!CatalogueScene::Node("Barn"));
        QCOMPARE(mainFormDomusterra->ProductId, 0);
        QCOMPARE(Listed(), QStringList());
    }

    void clearShowsTheDefaultPicture()
    {
        // The shipped default picture file must exist and decode, because its size is what the
        // page is expected to show.
        const QString shipped = mainConfig->noImagePath;
        const QSize file = QImage(shipped).size();
        QVERIFY(!file.isEmpty());
        QSqlQuery query(world->database.Connection());
        // Product 0's stored default is swapped for the 5x4 BMP, so the file and the stored
        // default can be told apart by size.
        query.prepare("UPDATE product_images SET image_name='default.bmp', img=? WHERE product_id=0");
        query.addBindValue(Bmp());
        QVERIFY(query.exec());
        Store("a.jpg", Jpeg());
        ShowBarn();
        // With a product shown and no row selected, the file's picture is shown.
        QCOMPARE(Shown(), file);
        SelectRows({"a.jpg"});
        MainForm->PMImage1Clear->trigger();
        // Clearing shows the shipped file's picture again.
        QCOMPARE(Shown(), file);

        const QString aside = shipped + ".aside";
        // With the file moved aside, clearing must fall back to the stored default.
        QVERIFY(QFile::rename(shipped, aside));
        const QStringList before = TempFiles();
        SelectRows({});
        SelectRows({"a.jpg"});
        MainForm->PMImage1Clear->trigger();
        const QSize stored = Shown();
        // The file is moved back before any comparison, so a failed check cannot leave it missing
        // for later tests.
        QVERIFY(QFile::rename(aside, shipped));
        // 5x4 is the stored default BMP.
        QCOMPARE(stored, QSize(5, 4));
        // The fallback leaves no file in the temp folder.
        QCOMPARE(TempFiles(), before);
    }

    void previewsKeepTheirOwnPicture()
    {
        Store("a.jpg", Jpeg());
        Store("b.bmp", Bmp());
        ShowBarn();
        SelectRows({"a.jpg"});
        MainForm->PMImage1PreviewinNewWindow->trigger();
        QCOMPARE(Previews().size(), 1);
        // QPointer becomes null when the form is deleted, which the Escape check below relies on.
        QPointer<TPreviewImageForm> first = Previews().first();
        QCOMPARE(first->windowTitle(), QString("Preview Image"));
        // Preview windows are not modal.
        QVERIFY(!first->isModal());
        QCOMPARE(first->Image1->Picture().size(), QSize(3, 2));

        SelectRows({"b.bmp"});
        MainForm->PMImage1PreviewinNewWindow->trigger();
        QCOMPARE(Previews().size(), 2);
        // Opening a second preview leaves the first window's picture as it was.
        QCOMPARE(first->Image1->Picture().size(), QSize(3, 2));
        // The order of top-level widgets is not fixed, so the second preview is whichever form is
        // not the first.
        QPointer<TPreviewImageForm> second = Previews().first() == first ? Previews().last() : Previews().first();
        QCOMPARE(second->Image1->Picture().size(), QSize(5, 4));

        // Escape is expected to close and delete only the first preview; QTRY waits for the
        // deletion, and the second stays visible.
        QTest::keyClick(first, Qt::Key_Escape);
        QTRY_VERIFY(first.isNull());
        QVERIFY(second && second->isVisible());
    }

    void startUpMakesOnePreviewThatNobodyShows()
    {
        const QList<QZSubsystems::Form> forms = QZSubsystems::Forms();
        // The start-up form registered at position 5 is expected to be the preview form.
        const auto form = std::find_if(forms.begin(), forms.end(), [](const auto &f) { return f.position == 5; });
        QVERIFY(form != forms.end());
        std::unique_ptr<QWidget> window(form->create());
        // Creating it sets the global PreviewImageForm to the same window.
        QCOMPARE(window.get(), PreviewImageForm);
        QVERIFY(qobject_cast<TPreviewImageForm *>(window.get()));
        QVERIFY(!window->isVisible());
        // Ownership is handed back before destroy, so the window is deleted only once, and destroy
        // is expected to clear the global.
        window.release();
        form->destroy();
        QVERIFY(!PreviewImageForm);
    }
};

// Supplies main, creating the application and running each private slot as a test between init and
// cleanup.
QTEST_MAIN(ProductImagesTest)
#include "ProductImagesTest.moc"
