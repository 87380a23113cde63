#include "catalogue/PreviewImageUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZImageUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZSubsystemsUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/catalogue/CatalogueScene.h"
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
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace
{
const QString confirmation = "Confirmation!";

using namespace TestPictures;

QSize Shown()
{
    return MainForm->Image1->Picture().size();
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QList<TPreviewImageForm *> Previews()
{
    QList<TPreviewImageForm *> forms;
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
    std::unique_ptr<CatalogueScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<QTemporaryDir> files;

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
        for (int i = 0; i < MainForm->ListView1->topLevelItemCount(); ++i)
            names << MainForm->ListView1->topLevelItem(i)->text(0);
        return names;
    }

    QString File(const QString &name, const QByteArray &bytes) const
    {
        const QString path = files->filePath(name);
        WriteFile(path, bytes);
        return path;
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
        MainForm->TreeView1->setCurrentItem(CatalogueScene::Node("Barn"));
        QCOMPARE(mainFormDomusterra->ProductId, scene->barn);
    }

    // The pictures stored for the barn, the barn shown and their rows selected for an export.
    void ShowSelected(const QStringList &names) const
    {
        for (const QString &name : names)
            Store(name, Gif());
        ShowBarn();
        SelectRows(names);
    }

    QStringList TempFiles() const { return QDir(mainConfig->GetTempFolder()).entryList(QDir::Files); }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<CatalogueScene>(*world);
        world->database.Exec("DELETE FROM product_images WHERE product_id<>0");
        world->LogInAs(scene->ana);
        MainForm->TreeView1->expandAll();
        prompt = std::make_unique<ScriptedPrompt>();
        files = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        for (TPreviewImageForm *form : Previews())
            delete form;
        files.reset();
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void theStoredBytesMeetTheLimits()
    {
        ShowBarn();
        QByteArray big = Gif();
        big.append(524288 - big.size(), '\0');
        prompt->Pick({File("big.gif", big), File("over.gif", big + '\0'), File("empty.gif", {}),
                      File("after.gif", Gif()), files->filePath("missing.gif")});
        MainForm->BitBtn17->click();
        QCOMPARE(prompt->Texts().mid(1),
                 (QStringList{"Image file \"over.gif\" is bigger than \"512\" KiloBytes.\n\nPlease choose an image file "
                              "smaller than \"512\" KiloBytes.",
                              "Image file \"empty.gif\" is empty \"0\" Bytes.Please choose an image file bigger than "
                              "\"0\" Bytes.",
                              "File \"" + files->filePath("missing.gif") + "\" do not exists."}));
        QCOMPARE(Stored(), (QStringList{"after.gif:" + QString::number(Gif().size()), "big.gif:524288"}));
        QCOMPARE(Listed(), (QStringList{"after.gif", "big.gif"}));
    }

    void namesTheColumnCannotHoldAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stored");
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
        prompt->Pick({File(name, Gif()), File("next.gif", Gif())});
        MainForm->PMLV1AddImages->trigger();
        const QStringList refusal{"Image file name \"" + name + "\" cannot be stored.\nPlease rename the file."};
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
        QTest::newRow("a valid png") << "photo.png" << Png()
                                     << "Image file \"photo.png\" is a \"png\" file" + notAccepted;
        QTest::newRow("a gif named .tiff") << "scan.tiff" << Gif()
                                           << "Image file \"scan.tiff\" is a \"tiff\" file" + notAccepted;
        QTest::newRow("no extension") << "photo" << Gif()
                                      << "Image file \"photo\" is a file without an extension" + notAccepted;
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
        prompt->Pick({File(name, bytes), File("next.gif", Gif())});
        MainForm->PMLV1AddImages->trigger();
        QCOMPARE(prompt->Texts().mid(1), QStringList{refusal});
        QCOMPARE(Listed(), QStringList{"next.gif"});
    }

    void anExistingNameAsksFirst_data()
    {
        QTest::addColumn<Prompt::Answer>("answer");
        QTest::addColumn<QStringList>("stored");
        const QString gif = QString::number(Gif().size()), old = "2";
        QTest::newRow("Cancel") << Prompt::Answer::Cancel << QStringList{"a.gif:" + gif, "b.gif:" + old};
        QTest::newRow("No") << Prompt::Answer::No << QStringList{"a.gif:" + gif, "b.gif:" + old, "c.gif:" + gif};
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
        prompt->Pick({File("one/x.jpg", Jpeg()), File("two/x.jpg", second)});
        prompt->Answer(Prompt::Answer::Yes);
        MainForm->BitBtn17->click();
        QCOMPARE(prompt->requests.size(), 2);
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
        world->database.Exec(QString("UPDATE products SET agent_id=%1 WHERE id=%2").arg(scene->other).arg(scene->barn));
        MainForm->findChild<QAction *>(action)->trigger();
        QCOMPARE(prompt->Texts(), QStringList{"Product \"Barn\" is not assigned to you anymore."});
        QVERIFY(!CatalogueScene::Node("Barn"));
        QCOMPARE(mainFormDomusterra->ProductId, 0);
        QCOMPARE(Stored(), QStringList{"a.gif:" + QString::number(Gif().size())});
    }

    void exportOverAnExistingFile_data()
    {
        QTest::addColumn<Prompt::Answer>("answer");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("No skips it") << Prompt::Answer::No << QStringList{"a.gif", "c.gif"};
        QTest::newRow("Cancel ends the export") << Prompt::Answer::Cancel << QStringList{"a.gif"};
    }

    void exportOverAnExistingFile()
    {
        QFETCH(Prompt::Answer, answer);
        QFETCH(QStringList, written);
        ShowSelected({"a.gif", "b.gif", "c.gif"});
        const QString folder = files->filePath("out");
        WriteFile(folder + "/b.gif", "old");
        prompt->Pick({folder});
        prompt->Answer(answer);
        MainForm->PMLV1SaveImages->trigger();

        QCOMPARE(prompt->Texts().mid(1),
                 QStringList{"This file \"" + folder + "/b.gif\" already exists.\nDo you want to replaced it?"});
        QCOMPARE(prompt->requests[1].caption, confirmation);
        QCOMPARE(FileBytes(folder + "/b.gif"), QByteArray("old"));
        for (const QString &name : written)
            QCOMPARE(FileBytes(folder + "/" + name), Gif());
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), written.size() + 1);
    }

    // A folder that cannot be written: the file and the reason are told, the batch ends there.
    void aFailedExportIsTold()
    {
        ShowSelected({"a.gif", "b.gif"});
        const QString folder = files->filePath("gone");
        prompt->Pick({folder});
        MainForm->PMLV1SaveImages->trigger();
        QCOMPARE(prompt->Texts().size(), 2);
        QVERIFY2(prompt->Texts().last().startsWith("Cannot write \"" + folder + "/a.gif\".\n\n"),
                 qPrintable(prompt->Texts().last()));
        QVERIFY(!QFileInfo::exists(folder));
    }

    // A second client deletes the picture while the replace question is asked: the file the user
    // agreed to replace stays as it was, he is told, and the export goes on.
    void aPictureGoneMeanwhileIsSkipped()
    {
        ShowSelected({"a.gif", "b.gif", "c.gif"});
        const QString folder = files->filePath("out");
        WriteFile(folder + "/b.gif", "old");
        prompt->OnQuestion([this] {
            world->database.Exec(
                QString("DELETE FROM product_images WHERE product_id=%1 AND image_name='b.gif'").arg(scene->barn));
        });
        prompt->Pick({folder});
        prompt->Answer(Prompt::Answer::Yes);
        MainForm->PMLV1SaveImages->trigger();
        QCOMPARE(prompt->Texts().mid(2), QStringList{"The image \"b.gif\" is no longer in the database: \"" + folder
                                                     + "/b.gif\" was not written."});
        QCOMPARE(FileBytes(folder + "/b.gif"), QByteArray("old"));
        QCOMPARE(FileBytes(folder + "/a.gif"), Gif());
        QCOMPARE(FileBytes(folder + "/c.gif"), Gif());
    }

    void exportKeepsStoredNamesInsideTheFolder()
    {
        ShowSelected({"..", "../x.gif", "y.gif"});
        const QString folder = files->filePath("out");
        QDir().mkpath(folder);
        prompt->Pick({folder + "/"});
        MainForm->PMLV1SaveImages->trigger();

        QCOMPARE(prompt->Texts().mid(1), QStringList{"The image name \"..\" cannot be used as a file name."});
        QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"x.gif", "y.gif"}));
        QCOMPARE(QDir(files->path()).entryList(QDir::Files), QStringList());
    }

    void exportWithTheFolderChoiceCancelledWritesNothing()
    {
        Store("a.gif", Gif());
        ShowBarn();
        SelectRows({"a.gif"});
        MainForm->PMLV1SaveImages->trigger();
        QCOMPARE(prompt->requests.size(), 1);
        QCOMPARE(prompt->requests[0].kind, Prompt::Kind::Folder);
        QCOMPARE(QDir(files->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }

    void exportNeedsASelectedRow()
    {
        Store("a.gif", Gif());
        ShowBarn();
        MainForm->PMLV1SaveImages->trigger();
        QCOMPARE(prompt->Texts(), QStringList{"Please select at least one row from list."});
    }

    void aRowShowsItsPicture()
    {
        Store("a.jpg", Jpeg());
        Store("b.bmp", Bmp());
        Store("c.GIF", Gif());
        Store("d.gif", "not a picture");
        Store("e.png", Gif());
        ShowBarn();
        const QStringList before = TempFiles();
        SelectRows({"a.jpg"});
        QCOMPARE(Shown(), QSize(3, 2));
        SelectRows({"a.jpg", "b.bmp"});
        QCOMPARE(Shown(), QSize(5, 4));
        SelectRows({"b.bmp"});   // a.jpg deselected: the current row is still b.bmp
        QCOMPARE(Shown(), QSize(5, 4));
        SelectRows({"c.GIF"});
        QCOMPARE(Shown(), QSize(1, 1));
        for (const QString undecodable : {"d.gif", "e.png"}) {
            SelectRows({undecodable});
            QCOMPARE(Shown(), QSize(1, 1));
        }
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
        MainForm->show();
        const auto hide = qScopeGuard([] { MainForm->hide(); });
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        Reveal(MainForm->ListView1);
        QCOMPARE(PreviewSteps::Run(MainForm->ListView1, Shown, steps), steps);
    }

    void deleteAsksThenRefreshes_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<Prompt::Answer>("answer");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("a row, Yes") << QStringList{"a.jpg"} << Prompt::Answer::Yes << QStringList{"b.bmp", "late.gif"};
        QTest::newRow("no row, Yes") << QStringList{} << Prompt::Answer::Yes
                                     << QStringList{"a.jpg", "b.bmp", "late.gif"};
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
        QTest::addColumn<QStringList>("listed");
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
                SelectRows(Listed());
                prompt->Answer(Prompt::Answer::Yes);
                MainForm->PMLV1DeleteImages->trigger();
            }
        };
        if (!adding)
            for (const QString &name : names)
                Store(name, Gif());
        ShowBarn();
        {
            const FailingWrites failing(world->database, "product_images", write,
                                        QString("%1.image_name='%2'").arg(adding ? "NEW" : "OLD", refused));
            batch();
        }
        const QString again = told.startsWith("The change could not") ? "\n\nPlease try again." : QString();
        QCOMPARE(prompt->Texts().last(), told + "\n\n" + FailingWrites::message + again);
        QCOMPARE(Listed(), listed);
        batch();
        QCOMPARE(Listed(), adding ? names : QStringList());
        QCOMPARE(Stored().size(), adding ? 3 : 0);
    }

    void clearShowsTheDefaultPicture()
    {
        const QString shipped = mainConfig->noImagePath;
        const QSize file = QImage(shipped).size();
        QVERIFY(!file.isEmpty());
        QSqlQuery query(world->database.Connection());
        query.prepare("UPDATE product_images SET image_name='default.bmp', img=? WHERE product_id=0");
        query.addBindValue(Bmp());
        QVERIFY(query.exec());
        Store("a.jpg", Jpeg());
        ShowBarn();
        QCOMPARE(Shown(), file);
        SelectRows({"a.jpg"});
        MainForm->PMImage1Clear->trigger();
        QCOMPARE(Shown(), file);

        const QString aside = shipped + ".aside";
        QVERIFY(QFile::rename(shipped, aside));
        const QStringList before = TempFiles();
        SelectRows({});
        SelectRows({"a.jpg"});
        MainForm->PMImage1Clear->trigger();
        const QSize stored = Shown();
        QVERIFY(QFile::rename(aside, shipped));
        QCOMPARE(stored, QSize(5, 4));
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
        QPointer<TPreviewImageForm> first = Previews().first();
        QCOMPARE(first->windowTitle(), QString("Preview Image"));
        QVERIFY(!first->isModal());
        QCOMPARE(first->Image1->Picture().size(), QSize(3, 2));

        SelectRows({"b.bmp"});
        MainForm->PMImage1PreviewinNewWindow->trigger();
        QCOMPARE(Previews().size(), 2);
        QCOMPARE(first->Image1->Picture().size(), QSize(3, 2));
        QPointer<TPreviewImageForm> second = Previews().first() == first ? Previews().last() : Previews().first();
        QCOMPARE(second->Image1->Picture().size(), QSize(5, 4));

        QTest::keyClick(first, Qt::Key_Escape);
        QTRY_VERIFY(first.isNull());
        QVERIFY(second && second->isVisible());
    }

    void startUpMakesOnePreviewThatNobodyShows()
    {
        const QList<QZSubsystems::Form> forms = QZSubsystems::Forms();
        const auto form = std::find_if(forms.begin(), forms.end(), [](const auto &f) { return f.position == 5; });
        QVERIFY(form != forms.end());
        std::unique_ptr<QWidget> window(form->create());
        QCOMPARE(window.get(), PreviewImageForm);
        QVERIFY(qobject_cast<TPreviewImageForm *>(window.get()));
        QVERIFY(!window->isVisible());
        window.release();
        form->destroy();
        QVERIFY(!PreviewImageForm);
    }
};

QTEST_MAIN(ProductImagesTest)
#include "ProductImagesTest.moc"
