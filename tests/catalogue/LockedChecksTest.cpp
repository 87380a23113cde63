/*
 * Runs each catalogue action while a second client holds a write lock on the table its check
 * reads, and checks what the user is told and that nothing was written. The per-test order is
 * fixed. init builds the scene, logs Ana in and makes a fresh prompt and temporary folder. Prepare
 * seeds the rows and login an action needs. Everything takes a snapshot of every writable table.
 * Do performs the action through WhileHeld. The test then compares the prompt's messages, the
 * snapshot and the export folder. The timeout member is set when the test object is built, before
 * initTestCase creates the world.
 */
#include "catalogue/AgentsUnit.h"
#include "catalogue/CatProdUnit.h"
#include "catalogue/QZChecksUnit.h"
#include "catalogue/TransRenameProdUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "records/ProductDetailsUnit.h"
#include "records/TransProdImagesUnit.h"
#include "tests/catalogue/CatalogueScene.h"
#include "tests/support/HeldTableLock.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RealMessages.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestPictures.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
// The message expected when the user's rights could not be read. Most rows of the data table
// expect it, so it is built once here.
const QString rights = HeldTableLock::Unread("Your rights");

// The nodes of tree with those captions become the ones selected, the first one current.
void SelectIn(QZTreeView *tree, const QStringList &captions)
{
    // The old selection is cleared first, so only these captions end up selected. The first
    // caption is made current before any node is marked selected, so the tree's handling of a
    // current-item change runs before the selection is complete.
    tree->clearSelection();
    for (const QString &caption : captions) {
        QTreeWidgetItem *node = TreeReading::Node(tree, caption);
        // QVERIFY2 returns from SelectIn only. A missing caption fails the test with the caption
        // as its message and skips the captions after it, but the calling action still goes on.
        QVERIFY2(node, qPrintable(caption));
        if (caption == captions.first())
            tree->setCurrentItem(node);
        node->setSelected(true);
    }
}

// Selects in the main window's tree. The agents and categories dialogs call SelectIn with their
// own trees.
void Select(const QStringList &captions)
{
    SelectIn(MainForm->TreeView1, captions);
}
}

// The checks of the catalogue's actions, and of the product editors and images dialog they open,
// while a second client holds a write lock on the table a check reads, longer than the program
// waits for a statement (2 s here): the user is told that it could not be read, in one message
// for the action, never a made-up answer ("already exists", "not found", "no right"), and
// nothing is written.
class LockedChecksTest : public QObject
{
    Q_OBJECT

    const ScopedEnv timeout{"DOMUSTERRA_DB_COMMAND_TIMEOUT", "2"};
    // Built once in initTestCase and kept for the whole test case. scene, prompt and files are
    // rebuilt in init for each test.
    std::unique_ptr<ProgramWorld> world;
    // The seeded catalogue. Its ids (ana, zed, barn, attic) are read by Prepare, Do and the rank
    // test.
    std::unique_ptr<CatalogueScene> scene;
    // Scripted with Pick (the file or folder chosen) and Answer (a reply to a question). Its Told
    // and Texts are compared with what the user should have been told.
    std::unique_ptr<ScriptedPrompt> prompt;
    // Holds the GIF that is picked and the export folder. Resetting it in cleanup removes both.
    std::unique_ptr<QTemporaryDir> files;

    // Collapses a table into one string. Each row's columns are joined by ':', and rows are joined
    // by ';' in id order. With columns "id, name" and rows (3, A) and (5, B), the result is
    // "3:A;5:B". An empty table gives a NULL aggregate, which toString turns into an empty string.
    QString Rows(const QString &columns, const QString &table) const
    {
        return world->database
            .Scalar("SELECT GROUP_CONCAT(CONCAT_WS(':', " + columns + ") ORDER BY id SEPARATOR ';') FROM " + table)
            .toString();
    }

    // Every row the actions may write.
    QString Everything() const
    {
        // The five tables are joined with '|'. An insert, update or delete in any of them
        // therefore changes the string compared before and after the action.
        return Rows("id, parent_id, path, `rank`, username, password, active", "users") + "|"
               + Rows("id, parent_id, path, name, details, active", "categories") + "|"
               + Rows("id, agent_id, category_id, path_agent, path_category, product_name, type, public, active",
                      "products")
               + "|" + Rows("product_id, image_name", "product_images") + "|"
               + Rows("product_id, city, price", "product_details");
    }

    // Every node is opened after the login, so the actions below can select or drag nodes at any
    // depth.
    void LogInAs(int id) const
    {
        world->LogInAs(id);
        MainForm->TreeView1->expandAll();
    }

    // press runs while a second client holds tables; then the action ends, as when the event
    // loop runs again, and tells what it tells once it is over.
    void WhileHeld(const QString &tables, const std::function<void()> &press) const
    {
        {
            // The lock lives only inside this block. It is released before the event loop runs, so
            // whatever the action left queued runs on unlocked tables. Only what press itself told
            // reflects the failed read.
            const HeldTableLock lock(world->database.Name(), tables);
            press();
        }
        // Runs the work the action left for the event loop. Anything it tells then is part of what
        // the test compares.
        QCoreApplication::processEvents();
    }

    // The folder pictures are saved into.
    QString Exported() const
    {
        // mkpath does nothing when the folder already exists. Calling Exported again after the
        // action therefore gives the same folder, whose emptiness the test checks.
        QDir(files->path()).mkpath("exported");
        return files->filePath("exported");
    }

    QString Picture() const
    {
        // The picked picture has the same file name as the product_images row Prepare seeds for
        // the save cases.
        return TestPictures::GifFile(files->filePath("LockRead1.gif"));
    }

    // The login and the rows an action starts from.
    void Prepare(const QString &action) const
    {
        // The save cases need a stored picture of Barn to export. The img column gets ten 'x'
        // bytes.
        if (action.startsWith("save pictures"))
            world->database.Exec(QString("INSERT INTO product_images (product_id, image_name, img) VALUES (%1, "
                                         "'LockRead1.gif', REPEAT('x', 10))")
                                     .arg(scene->barn));
        // The delete dialog acts on an inactive node. Attic is made inactive here for every
        // delete-category case, although only the "children" case deletes it.
        if (action.startsWith("delete category")) {
            world->database.Exec(QString("UPDATE categories SET active=0 WHERE id=%1").arg(scene->attic));
            // Beside the root Administrator, an Administrator whose right to delete is read.
            if (action == "delete category, rights")
                world->database.Exec(QString("UPDATE users SET `rank`=0 WHERE id=%1").arg(scene->ana));
        }
        // Any category action logs in again. It logs in as user 1, except the rights case, which
        // logs in as Ana after her rank was changed above.
        if (action.contains("category"))
            LogInAs(action == "delete category, rights" ? scene->ana : 1);
    }

    // The action of the user, the lock held while he takes it.
    void Do(const QString &action, const QString &tables)
    {
        // The lock is held only around the final click. Dialogs opened through ModalVisit are
        // shown before the lock is taken. tables is captured by reference, which holds because the
        // lambda does not outlive Do.
        const auto click = [this, &tables](QPushButton *button) { WhileHeld(tables, [button] { button->click(); }); };
        // Each branch makes the selection and fills the fields with the tables unlocked. Only the
        // button, menu or drag runs under the lock.
        if (action == "add product") {
            Select({"Houses"});
            MainForm->Edit15->setText("LockRead1");
            click(MainForm->BitBtn15);
        } else if (action == "update product") {
            Select({"Barn"});
            MainForm->Edit15->setText("LockRead1");
            click(MainForm->BitBtn16);
        } else if (action == "deactivate product") {
            Select({"Barn"});
            click(MainForm->BitBtn14);
        } else if (action == "deactivate nodes") {
            // A walk over the selection ends at the first check that could not be read.
            Select({"Barn", "Villa"});
            WhileHeld(tables, [] { MainForm->PMTV1Deactivate->trigger(); });
        } else if (action == "rename product") {
            // ModalVisit is given the form, the call that shows it, and the steps taken while it
            // is open. The rename dialog is opened for Barn's id.
            ModalVisit(
                TransRenameProdForm, [this] { TransRenameProdForm->QZShowModal(scene->barn, false, 0); },
                [&] {
                    TransRenameProdForm->Edit1->setText("LockRead1");
                    click(TransRenameProdForm->BitBtn1);
                });
        } else if (action == "add picture") {
            Select({"Barn"});
            // The file dialog the button opens is answered with the temporary GIF.
            prompt->Pick({Picture()});
            click(MainForm->BitBtn17);
        } else if (action == "save details") {
            Select({"Barn"});
            ModalVisit(
                ProductDetailsForm, [] { MainForm->BitBtn18->click(); },
                [&] {
                    ProductDetailsForm->ComboBox1->setEditText("Norway");
                    ProductDetailsForm->Edit1->setText("Oslo");
                    ProductDetailsForm->Edit3->setText("Main Street");
                    ProductDetailsForm->Edit14->setText("100");
                    click(ProductDetailsForm->BitBtn2);
                });
        } else if (action == "save pictures") {
            Select({"Barn"});
            // The first row of the picture list is Barn's picture seeded by Prepare. The folder
            // dialog is answered with the export folder.
            MainForm->ListView1->topLevelItem(0)->setSelected(true);
            prompt->Pick({Exported()});
            WhileHeld(tables, [] { MainForm->PMLV1SaveImages->trigger(); });
        } else if (action.endsWith("images dialog")) {
            TTransProdImagesForm *images = TransProdImagesForm;
            // Maps each images-dialog action to the menu entry that performs it.
            const QHash<QString, QAction *> menus{{"add picture, images dialog", images->AddImages1},
                                                  {"delete pictures, images dialog", images->DeleteImages1},
                                                  {"save pictures, images dialog", images->SaveImages1}};
            // A failure leaves the dialog open.
            QVERIFY(ModalVisit(
                images, [this, images] { images->QZShowModal(scene->barn, 0); },
                [&] {
                    // A picture is selected only if the dialog lists one. Barn has one only in the
                    // save case, where Prepare seeded it.
                    if (images->ListView1->topLevelItemCount() > 0)
                        images->ListView1->topLevelItem(0)->setSelected(true);
                    // Save actions are answered with the export folder, the others with the
                    // picture file.
                    prompt->Pick({action.startsWith("save") ? Exported() : Picture()});
                    QAction *menu = menus.value(action);
                    WhileHeld(tables, [menu] { menu->trigger(); });
                }));
        } else if (action == "add agent") {
            Select({"Ana"});
            MainForm->Edit2->setText("LockRead1");
            click(MainForm->BitBtn9);
        } else if (action == "update agent") {
            Select({"Zed"});
            MainForm->Edit2->setText("LockRead1");
            click(MainForm->BitBtn10);
        } else if (action == "update password") {
            Select({"Zed"});
            // The confirmation is answered Yes. That is why the expected messages start with the
            // question and only then give the rights message.
            prompt->Answer(Prompt::Answer::Yes);
            click(MainForm->BitBtn7);
        } else if (action == "deactivate agent") {
            Select({"Zed"});
            click(MainForm->BitBtn8);
        } else if (action == "move agent") {
            Select({"Zed"});
            // The drag itself runs under the lock, since moving an agent reads the users table.
            WhileHeld(tables, [] { TreeReading::Drag(MainForm->TreeView1, "Zed", "Bob"); });
        } else if (action == "add category" || action == "update category") {
            Select({"Houses"});
            MainForm->Edit14->setText("LockRead1");
            click(action == "add category" ? MainForm->BitBtn12 : MainForm->BitBtn13);
        } else if (action.endsWith("agent") || action.endsWith("agents")) {
            // The agents dialog. A walk over the selection ends at the first check that could not
            // be read.
            const QHash<QString, std::pair<QStringList, QPushButton *>> agents{
                {"delete agent", {{"Ghost"}, AgentsForm->BitBtn4}},
                {"activate agents", {{"Ghost", "Kid"}, AgentsForm->BitBtn2}},
                {"deactivate agents", {{"Zed", "Bob"}, AgentsForm->BitBtn3}}};
            // Guards the lookup below: an unknown action fails here with its name.
            QVERIFY2(agents.contains(action), qPrintable(action));
            ModalVisit(
                AgentsForm, [] { MainForm->MMAgents->trigger(); },
                [&] {
                    // first is the captions to select in the dialog's tree, and second is the
                    // button to press.
                    SelectIn(AgentsForm->TreeView1, agents.value(action).first);
                    click(agents.value(action).second);
                });
        } else {
            // The deletes of the categories and products dialog: an inactive node.
            const QHash<QString, QString> deleted{{"delete product", "Gone"},
                                                  {"delete category", "Closed"},
                                                  {"delete category, rights", "Closed"},
                                                  {"delete category, children", "Attic"}};
            // Everything that reaches this branch must be a delete of the categories and products
            // dialog.
            QVERIFY2(deleted.contains(action), qPrintable(action));
            ModalVisit(
                CatProdForm, [] { MainForm->MMCategoriesandProducts->trigger(); },
                [&] {
                    SelectIn(CatProdForm->TreeView1, {deleted.value(action)});
                    click(CatProdForm->BitBtn4);
                });
        }
    }

private Q_SLOTS:
    // One world serves every test of the case. Each test gets its own scene in init.
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        // The scene is built before the login, because the login loads the tree from its rows.
        scene = std::make_unique<CatalogueScene>(*world);
        LogInAs(scene->ana);
        prompt = std::make_unique<ScriptedPrompt>();
        files = std::make_unique<QTemporaryDir>();
    }

    // Only the per-test helpers are dropped. scene stays until the next init replaces it.
    void cleanup()
    {
        files.reset();
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    // The tables column is passed to HeldTableLock as is. The told column lists every message
    // expected, in order.
    void aCheckThatCannotReadIsToldAndStops_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("tables");
        QTest::addColumn<QStringList>("told");
        const QString productNames = HeldTableLock::Unread("The product names");
        QTest::newRow("add product") << "add product" << "products WRITE" << QStringList{productNames};
        QTest::newRow("update product, its owner") << "update product" << "products WRITE" << QStringList{rights};
        QTest::newRow("deactivate product, its owner") << "deactivate product" << "products WRITE"
                                                       << QStringList{rights};
        QTest::newRow("deactivate tree nodes, their owner") << "deactivate nodes" << "products WRITE"
                                                            << QStringList{rights};
        QTest::newRow("rename product") << "rename product" << "products WRITE" << QStringList{productNames};
        const QString pictures = HeldTableLock::Unread("The product's pictures");
        QTest::newRow("add picture, the names taken") << "add picture" << "product_images WRITE"
                                                      << QStringList{pictures};
        QTest::newRow("save product details, its owner") << "save details" << "products WRITE"
                                                         << QStringList{rights};
        QTest::newRow("images dialog, add, the names taken") << "add picture, images dialog"
                                                             << "product_images WRITE" << QStringList{pictures};
        QTest::newRow("images dialog, delete, the product's owner") << "delete pictures, images dialog"
                                                                    << "products WRITE" << QStringList{rights};
        QTest::newRow("save pictures") << "save pictures" << "product_images WRITE" << QStringList{pictures};
        QTest::newRow("images dialog, save") << "save pictures, images dialog" << "product_images WRITE"
                                             << QStringList{pictures};
        QTest::newRow("add agent") << "add agent" << "users WRITE" << QStringList{HeldTableLock::Unread("The user names")};
        QTest::newRow("update agent") << "update agent" << "users WRITE" << QStringList{HeldTableLock::Unread("The user names")};
        // The only row with two messages: the question asked before the check, then the failed
        // read.
        QTest::newRow("update password, the agent's place")
            << "update password" << "users WRITE"
            << QStringList{"You choose to change the password for user \"Zed\".\n\nDo you want to continue?", rights};
        QTest::newRow("deactivate agent, his place") << "deactivate agent" << "users WRITE" << QStringList{rights};
        QTest::newRow("move agent, his place") << "move agent" << "users WRITE" << QStringList{rights};
        QTest::newRow("add category") << "add category" << "categories WRITE"
                                      << QStringList{HeldTableLock::Unread("The category names")};
        QTest::newRow("update category") << "update category" << "categories WRITE"
                                         << QStringList{HeldTableLock::Unread("The category names")};
        QTest::newRow("delete agent, his state") << "delete agent" << "users WRITE"
                                                 << QStringList{HeldTableLock::Unread("The agent")};
        QTest::newRow("activate agents, their place") << "activate agents" << "users WRITE" << QStringList{rights};
        QTest::newRow("deactivate agents, their place") << "deactivate agents" << "users WRITE"
                                                        << QStringList{rights};
        QTest::newRow("delete product, its state") << "delete product" << "products WRITE"
                                                   << QStringList{HeldTableLock::Unread("The product")};
        QTest::newRow("delete category, its state") << "delete category" << "categories WRITE"
                                                    << QStringList{HeldTableLock::Unread("The category")};
        QTest::newRow("delete category, the right to") << "delete category, rights" << "products WRITE"
                                                       << QStringList{rights};
        QTest::newRow("delete category, what it holds")
            << "delete category, children" << "products WRITE"
            << QStringList{HeldTableLock::Unread("The sub-categories and products of the category")};
    }

    // Prepare runs before the snapshot, so rows it seeds are part of "before" and not counted as
    // writes.
    void aCheckThatCannotReadIsToldAndStops()
    {
        QFETCH(QString, action);
        QFETCH(QString, tables);
        QFETCH(QStringList, told);
        Prepare(action);
        const QString before = Everything();
        Do(action, tables);
        QCOMPARE(prompt->Told(), told);
        QCOMPARE(Everything(), before);
        // Exported recreates the folder if it is missing. An empty folder therefore means no
        // picture file was written.
        QVERIFY(QDir(Exported()).isEmpty());
    }

    // As the user meets it, in real message boxes: one box, whose closing sets off nothing more.
    void oneBoxForTheAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("told");
        QTest::newRow("add product") << "add product" << HeldTableLock::Unread("The product names");
        // The Transactions tab is read again after it, and fails as well.
        QTest::newRow("deactivate product") << "deactivate product" << rights;
    }

    // Both rows lock products only and need no Prepare, since they act as Ana from init.
    void oneBoxForTheAction()
    {
        QFETCH(QString, action);
        QFETCH(QString, told);
        const QString before = Everything();
        // Without the scripted prompt, messages go to real boxes, which RealMessages collects. A
        // new prompt is made afterwards so that cleanup and the next test find one.
        prompt.reset();
        const QStringList shown = RealMessages([&] { Do(action, "products WRITE"); });
        prompt = std::make_unique<ScriptedPrompt>();
        QCOMPARE(shown, QStringList{told});
        QCOMPARE(Everything(), before);
    }

    // The rank a new or updated agent is given depends on ranks that could not be read: none is
    // made up (a User's, as a failed read once answered), the failure is told.
    void aRankThatCannotBeReadIsNone()
    {
        // Logged in as user 1 before asking for the ranks of Ana and Zed.
        LogInAs(1);
        // Both start engaged with 0. The checks below then pass only if each call returned an
        // empty optional.
        std::optional<int> granted = 0, updated = 0;
        WhileHeld("users WRITE", [&] { granted = QZChecks::GrantedRank(scene->ana, true); });
        WhileHeld("users WRITE", [&] { updated = QZChecks::UpdatedRank(scene->zed, true); });
        QVERIFY(!granted);
        QVERIFY(!updated);
        // One rights message per call, and no other message.
        QCOMPARE(prompt->Texts(), (QStringList{rights, rights}));
    }
};

QTEST_MAIN(LockedChecksTest)
#include "LockedChecksTest.moc"
