#include "calculator/AddEquationUnit.h"
#include "catalogue/AgentsUnit.h"
#include "catalogue/AssignProductsToAgentsUnit.h"
#include "catalogue/AssignProductsToCategoriesUnit.h"
#include "catalogue/CatAssignChildrenUnit.h"
#include "catalogue/CatProdUnit.h"
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/QZProductImagesUnit.h"
#include "foundation/LoginUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZImageUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/catalogue/CatalogueScene.h"
#include "tests/support/DialogScript.h"
#include "tests/support/HeldTableLock.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TreeReading.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
// A list or tree that a user's action fills, as the test meets it.
struct Place
{
    QTreeWidget *control;   // a tree, or a list of rows
    // The user's action; stop runs at the moment the server is to be gone (nothing once it is
    // back). Runs the checks while a dialog the action shows is open.
    std::function<void(const std::function<void()> &stop, const std::function<void()> &look)> act;
};

// A dialog's tree, shown from the menu or refreshed while it is shown.
Place DialogTree(QDialog *dialog, QZTreeView *tree, QAction *refresh, const std::function<void()> &open)
{
    return {tree, [=](const std::function<void()> &stop, const std::function<void()> &look) {
                ModalVisit(
                    dialog,
                    [&] {
                        if (!refresh)
                            stop();
                        open();
                    },
                    [&] {
                        if (refresh) {
                            stop();
                            refresh->trigger();
                        }
                        look();
                    });
            }};
}

const QString agentGone = "The agent no longer exists: he may have been deleted by another user.";
const QString categoryGone = "The category no longer exists: it may have been deleted by another user.";
}

// What the user meets when a list, a tree or a dialog's row of the catalogue's windows, the
// login or the equation editor cannot be read, the program on a server of the test's own that
// is stopped under it: one message that says what could not be read, and a control that is
// empty and disabled (or a dialog that closes), read again by the next action once the server
// is back. And what a window does after it told that a row is gone: it no longer offers it.
class ReadFailuresTest : public QObject
{
    Q_OBJECT

    // A reading that waits for another client's lock gives up after 2 s.
    const ScopedEnv timeout{"DOMUSTERRA_DB_COMMAND_TIMEOUT", "2"};
    std::unique_ptr<PrivateServer> server;
    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<CatalogueScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<QTemporaryDir> files;

    void Restart() const
    {
        server->Start();
        world->database.Reconnect();
        QCoreApplication::processEvents();
    }

    // The messages told, the questions left out.
    QStringList Messages() const
    {
        QStringList texts;
        for (const Prompt::Request &request : prompt->requests)
            if (request.kind == Prompt::Kind::Message)
                texts << request.text;
        return texts;
    }

    void StorePicture(int productId, const QString &name) const
    {
        QSqlQuery picture(world->database.Connection());
        picture.prepare("INSERT INTO product_images (product_id, image_name, img) VALUES (?, ?, ?)");
        picture.addBindValue(productId);
        picture.addBindValue(name);
        picture.addBindValue(TestPictures::Gif());
        QVERIFY(picture.exec());
    }

    QString PictureFile(const QString &name) const { return TestPictures::GifFile(files->filePath(name)); }

    Place PlaceNamed(const QString &name)
    {
        TMainForm *f = MainForm;
        if (name.startsWith("agents dialog"))
            return DialogTree(AgentsForm, AgentsForm->TreeView1, name.endsWith("refreshed") ? AgentsForm->Refresh1 : nullptr,
                              [f] { f->MMAgents->trigger(); });
        if (name.startsWith("categories and products dialog"))
            return DialogTree(CatProdForm, CatProdForm->TreeView1,
                              name.endsWith("refreshed") ? CatProdForm->Refresh1 : nullptr,
                              [f] { f->MMCategoriesandProducts->trigger(); });
        if (name.startsWith("new parent dialog"))
            return DialogTree(CatAssignChildrenForm, CatAssignChildrenForm->TreeView1, nullptr,
                              [] { CatAssignChildrenForm->exec(); });
        if (name.startsWith("products to agents dialog"))
            return DialogTree(AssignProductsToAgentsForm, AssignProductsToAgentsForm->TreeView1,
                              name.endsWith("refreshed") ? AssignProductsToAgentsForm->Refresh1 : nullptr,
                              [f] { f->MMAssignProductstoAgents->trigger(); });
        if (name.startsWith("products to categories dialog"))
            return DialogTree(AssignProductsToCategoriesForm, AssignProductsToCategoriesForm->TreeView1,
                              name.endsWith("refreshed") ? AssignProductsToCategoriesForm->Refresh1 : nullptr,
                              [f] { f->MMAssignProductstoCategories->trigger(); });
        // The Products page's pictures, read again after a batch of two files: the first one's name
        // is taken and kept (No), the server goes while the question is read, and the look-up of
        // the second one's name fails before the list is read again.
        return {f->ListView1, [this, f](const std::function<void()> &stop, const std::function<void()> &look) {
                    // The page shows the product already when the action comes again.
                    if (f->TreeView1->currentItem() != CatalogueScene::Node("Cottage"))
                        f->TreeView1->setCurrentItem(CatalogueScene::Node("Cottage"));
                    QCOMPARE(mainFormDomusterra->ProductId, scene->cottage);
                    prompt->Pick({PictureFile("front.gif"), PictureFile("side.gif")});
                    prompt->Answer(Prompt::Answer::No);
                    prompt->OnQuestion(stop);
                    f->PMLV1AddImages->trigger();
                    prompt->OnQuestion({});
                    look();
                }};
    }

private Q_SLOTS:
    void initTestCase()
    {
        server = std::make_unique<PrivateServer>();
        world = std::make_unique<ProgramWorld>();
    }

    void init()
    {
        scene = std::make_unique<CatalogueScene>(*world);
        world->database.Exec("DELETE FROM product_images WHERE product_id<>0");
        StorePicture(scene->cottage, "front.gif");
        world->LogInAs(scene->ana);
        MainForm->TreeView1->expandAll();
        files = std::make_unique<QTemporaryDir>();
        prompt = std::make_unique<ScriptedPrompt>();
    }

    void cleanup()
    {
        Restart();
        LoginForm->hide();
        prompt.reset();
        files.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase()
    {
        world.reset();
        server.reset();
    }

    void aReadThatFailsIsToldOnceAndLeavesTheControlUnread_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("what");
        QTest::newRow("the agents dialog, shown") << "agents dialog, shown" << "The agents";
        QTest::newRow("the agents dialog, refreshed") << "agents dialog, refreshed" << "The agents";
        QTest::newRow("the categories and products dialog, shown")
            << "categories and products dialog, shown" << "The categories and products";
        QTest::newRow("the categories and products dialog, refreshed")
            << "categories and products dialog, refreshed" << "The categories and products";
        QTest::newRow("the new parent dialog, shown") << "new parent dialog, shown" << "The categories";
        QTest::newRow("the products to agents dialog, shown")
            << "products to agents dialog, shown" << "The agents and products";
        QTest::newRow("the products to agents dialog, refreshed")
            << "products to agents dialog, refreshed" << "The agents and products";
        QTest::newRow("the products to categories dialog, shown")
            << "products to categories dialog, shown" << "The categories and products";
        QTest::newRow("the products to categories dialog, refreshed")
            << "products to categories dialog, refreshed" << "The categories and products";
        // Two readings fail in one action: the look-up of a name, then the list.
        QTest::newRow("the product's pictures, read again after a batch")
            << "product's pictures" << "The product's pictures";
    }

    void aReadThatFailsIsToldOnceAndLeavesTheControlUnread()
    {
        QFETCH(QString, place);
        QFETCH(QString, what);
        const Place shown = PlaceNamed(place);
        int rows = -1;
        bool enabled = true;
        QStringList told;
        const auto look = [&] {
            rows = shown.control->topLevelItemCount();
            enabled = shown.control->isEnabled();
            told = Messages();
        };
        shown.act([this] { server->Stop(); }, look);
        Restart();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(what + " could not be read from the database.\n\n"), qPrintable(told.first()));
        QVERIFY2(told.first().endsWith("\n\nPlease try again."), qPrintable(told.first()));
        QCOMPARE(rows, 0);
        QVERIFY(!enabled);

        // The same action once the server is back.
        prompt->requests.clear();
        shown.act([] {}, look);
        QCOMPARE(told, QStringList());
        QVERIFY(rows > 0);
        QVERIFY(enabled);
        // The second file of the batch is stored this time.
        if (shown.control == MainForm->ListView1)
            QCOMPARE(MainForm->ListView1->topLevelItemCount(), 2);
    }

    // The list left unread after a batch is usable again with the next product shown.
    void theProductsPicturesAreReadWithTheNextProduct()
    {
        const Place pictures = PlaceNamed("product's pictures");
        pictures.act([this] { server->Stop(); }, [] {});
        Restart();
        QVERIFY(!MainForm->ListView1->isEnabled());
        MainForm->TreeView1->setCurrentItem(CatalogueScene::Node("Barn"));
        MainForm->TreeView1->setCurrentItem(CatalogueScene::Node("Cottage"));
        QVERIFY(MainForm->ListView1->isEnabled());
        QCOMPARE(MainForm->ListView1->topLevelItemCount(), 1);
    }

    // A picture chosen in the list that cannot be read is told, and the picture of the row chosen
    // before does not stand for it.
    void aPictureThatCannotBeReadIsTold()
    {
        StorePicture(scene->cottage, "side.gif");
        QZListView *list = MainForm->ListView1;
        MainForm->TreeView1->setCurrentItem(CatalogueScene::Node("Cottage"));
        QCOMPARE(list->topLevelItemCount(), 2);
        list->setCurrentItem(list->topLevelItem(0));
        const QImage front = MainForm->Image1->Picture().toImage();
        const QImage standIn = QZProductImages::DefaultPicture().toImage();
        QVERIFY(front != standIn);

        server->Stop();
        list->setCurrentItem(list->topLevelItem(1));
        const QImage shown = MainForm->Image1->Picture().toImage();
        Restart();
        QCOMPARE(Messages().size(), 1);
        QVERIFY2(Messages().first().startsWith("The picture could not be read from the database.\n\n"),
                 qPrintable(Messages().first()));
        QVERIFY(shown == standIn);

        prompt->requests.clear();
        list->setCurrentItem(list->topLevelItem(0));
        QCOMPARE(Messages(), QStringList());
        QVERIFY(MainForm->Image1->Picture().toImage() == front);
    }

    // The names of the login's list cannot be read: told, and the name can still be typed.
    void theLoginsNamesThatCannotBeReadAreTold()
    {
        server->Stop();
        LoginForm->show();
        const int listed = LoginForm->ComboBox1->count();
        const bool typed = LoginForm->ComboBox1->isEnabled() && LoginForm->ComboBox1->isEditable();
        LoginForm->hide();
        Restart();
        QCOMPARE(Messages().size(), 1);
        QVERIFY2(Messages().first().startsWith("The user names could not be read from the database.\n\n"),
                 qPrintable(Messages().first()));
        QCOMPARE(listed, 0);
        QVERIFY(typed);

        prompt->requests.clear();
        LoginForm->show();
        QCOMPARE(Messages(), QStringList());
        QVERIFY(LoginForm->ComboBox1->findText("Ana") >= 0);
    }

    // The equation editor that cannot read its equation closes with nothing to save.
    void theEquationEditorThatCannotReadItsEquationCloses()
    {
        world->database.Exec("INSERT INTO equations (name, equation) VALUES ('Margin', '2+2')");
        const int id = world->database.Scalar("SELECT MAX(id) FROM equations").toInt();
        // Whether the editor closed itself, and the name it showed.
        const auto edit = [id] {
            bool looked = false, closedItself = false;
            QString name;
            DialogScript script(AddEquationForm, [] { AddEquationForm->reject(); });
            script.Then([&] {
                name = AddEquationForm->Edit1->text();
                // Looked at once the editor has had its turn; closed here only when it stayed open.
                QTimer::singleShot(0, [&] {
                    closedItself = !AddEquationForm->isVisible();
                    looked = true;
                    if (!closedItself)
                        AddEquationForm->reject();
                });
            });
            AddEquationForm->QZShowModalForEdit(id);
            [&] { QTRY_VERIFY_WITH_TIMEOUT(looked, 5000); }();
            return std::pair(closedItself, name);
        };
        server->Stop();
        const auto [closed, name] = edit();
        Restart();
        QCOMPARE(Messages().size(), 1);
        QVERIFY2(Messages().first().startsWith("The equation could not be read from the database.\n\n"),
                 qPrintable(Messages().first()));
        QVERIFY(closed);
        QCOMPARE(name, QString());
        QCOMPARE(AddEquationForm->equationId, 0);

        prompt->requests.clear();
        const auto [closedAgain, shown] = edit();
        QCOMPARE(Messages(), QStringList());
        QVERIFY(!closedAgain);
        QCOMPARE(shown, QString("Margin"));
    }

    // A second client deleted the row of a node since the tree was read: the click tells so, and
    // the tree, read again, no longer offers it.
    void aNodeWhoseRowIsGoneLeavesTheTree_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("told");
        QTest::newRow("an agent") << "Bob" << "users" << agentGone;
        QTest::newRow("a category") << "Land" << "categories" << categoryGone;
        QTest::newRow("a product") << "Barn" << "products" << QZChecks::productGoneMessage;
    }

    void aNodeWhoseRowIsGoneLeavesTheTree()
    {
        QFETCH(QString, node);
        QFETCH(QString, table);
        QFETCH(QString, told);
        QTreeWidgetItem *clicked = CatalogueScene::Node(node);
        world->database.Exec(QString("DELETE FROM %1 WHERE id=%2").arg(table).arg(QZTreeView::Info(clicked).id));
        MainForm->TreeView1->setCurrentItem(clicked);
        QCoreApplication::processEvents();
        QCOMPARE(prompt->Texts(), QStringList{told});
        QVERIFY(!CatalogueScene::Node(node));
        QVERIFY(CatalogueScene::Node("Zed"));
        QVERIFY(CatalogueScene::Node("Cottage"));
        QVERIFY(!MainForm->TreeView1->currentItem());
    }

    // The tree read again after the refusal cannot be read (another client holds the categories
    // longer than a reading waits): the refusal stays the one message, and the next use of the
    // tree reads it.
    void aTreeThatCannotBeReadAgainAfterAGoneRowAddsNoMessage()
    {
        QTreeWidgetItem *clicked = CatalogueScene::Node("Bob");
        world->database.Exec(QString("DELETE FROM users WHERE id=%1").arg(scene->bob));
        {
            const HeldTableLock lock(world->database.Name(), "categories WRITE");
            MainForm->TreeView1->setCurrentItem(clicked);
        }
        QCoreApplication::processEvents();
        QCOMPARE(prompt->Texts(), QStringList{agentGone});
        QCOMPARE(MainForm->TreeView1->topLevelItemCount(), 0);

        QTest::qWait(20);
        MainForm->PMTV1Refresh->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(prompt->Texts(), QStringList{agentGone});
        QVERIFY(!CatalogueScene::Node("Bob"));
        QVERIFY(CatalogueScene::Node("Zed"));
    }

    // A dialog's tree read again after a refusal cannot be read (another client holds the
    // categories longer than a reading waits): the refusal stays the one message.
    void aDialogsTreeThatCannotBeReadAgainAfterARefusalAddsNoMessage()
    {
        QStringList told;
        int rows = -1;
        bool enabled = true;
        ModalVisit(
            CatProdForm, [] { MainForm->MMCategoriesandProducts->trigger(); },
            [&] {
                QZTreeView *tree = CatProdForm->TreeView1;
                tree->clearSelection();
                TreeReading::Node(tree, "Gone")->setSelected(true);
                world->database.Exec(QString("UPDATE products SET active=1 WHERE id=%1").arg(scene->gone));
                {
                    const HeldTableLock lock(world->database.Name(), "categories WRITE");
                    CatProdForm->BitBtn4->click();
                }
                told = prompt->Texts();
                rows = tree->topLevelItemCount();
                enabled = tree->isEnabled();
            });
        QCOMPARE(told, QStringList{"Product \"Gone\" is active again: it may have been activated by another user.\n\n"
                                   "If you want to delete a \"Category\" or \"Product\" you have to deactivate it "
                                   "first.\n\nNo action has been taken."});
        QCOMPARE(rows, 0);
        QVERIFY(!enabled);
    }
};

QTEST_MAIN(ReadFailuresTest)
#include "ReadFailuresTest.moc"
