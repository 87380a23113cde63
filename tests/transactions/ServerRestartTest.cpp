#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RealMessages.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TabReveal.h"
#include "tests/support/TreeReading.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/TaxesFormUnit.h"

#include <QAction>
#include <QComboBox>
#include <QWindow>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
const QString unreachable = "Your rights could not be read from the database.";
const QString finalizing = "Do you want to \"Finalize\" this transaction?";

// The two trees of the main window, each read whole from the database.
struct TreeCase
{
    QZTreeView *tree;
    QAction *refresh;
    QMenu *menu;
    QString unread;
};

TreeCase Tree(const QString &name)
{
    if (name == "main")
        return {MainForm->TreeView1, MainForm->PMTV1Refresh, MainForm->PMTV1PopupMenu,
                "The agents, categories and products could not be read from the database."};
    return {MainForm->TreeView2, MainForm->PMTV2Refresh, MainForm->PMTV2PopupMenu,
            "The transactions could not be read from the database."};
}

void AddTreeRows()
{
    QTest::addColumn<QString>("tree");
    QTest::newRow("main tree") << "main";
    QTest::newRow("transactions tree") << "transactions";
}

// Each tree with each way the user turns to it.
void AddTreeUseRows()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("use");
    for (const QString tree : {"main", "transactions"})
        for (const QString use : {"click", "right click", "its tab chosen"})
            QTest::newRow(qPrintable(tree + " tree, " + use)) << tree << use;
}

// The user turns to the tree shown in front: a click through the window, as the window system
// hands it over (a right button's press also asks for the menu), or its tab chosen again from
// the Search tab.
void Use(const TreeCase &shown, const QString &use)
{
    if (use == "its tab chosen") {
        Reveal(MainForm->Edit18);
        Reveal(shown.tree);
        return;
    }
    QWidget *viewport = shown.tree->viewport();
    QTest::mouseClick(MainForm->windowHandle(), use == "click" ? Qt::LeftButton : Qt::RightButton, {},
                      viewport->mapTo(MainForm, viewport->rect().center()));
}
}

// The program on a server of the test's own, which is stopped under it and started again:
// a read that fails is told as a failure of the database, never as a refusal, and nothing is
// written; once the server is back the same action goes through.
class ServerRestartTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateServer> server;
    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;

    int Count(const QString &sql) const { return world->database.Scalar(sql).toInt(); }

    // Also after a test that failed with the server stopped. The user's next action comes
    // after the event loop has run.
    void Restart() const
    {
        server->Start();
        world->database.Reconnect();
        QCoreApplication::processEvents();
    }

    // The window in front, as the user has it, with the tree's page shown and the server
    // stopped after a reading of the tree that failed.
    void StopUnderAShownTree(const TreeCase &tree) const
    {
        MainForm->show();
        MainForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        Reveal(tree.tree);
        server->Stop();
        tree.refresh->trigger();
        // Told once the action is over.
        QCoreApplication::processEvents();
        QCOMPARE(prompt->Texts().size(), 1);
        QVERIFY2(prompt->Texts().first().startsWith(tree.unread), qPrintable(prompt->Texts().first()));
        QCOMPARE(tree.tree->topLevelItemCount(), 0);
        QVERIFY(!tree.tree->isEnabled());
        // The user's next action comes after the event loop has run once more.
        QTest::qWait(20);
    }

private Q_SLOTS:
    void initTestCase()
    {
        server = std::make_unique<PrivateServer>();
        world = std::make_unique<ProgramWorld>();
    }

    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        world->database.Exec("DELETE FROM tax");
        prompt = std::make_unique<ScriptedPrompt>();
        // The seeded Administrator, active.
        world->LogInAs(1);
    }

    void cleanup()
    {
        Restart();
        MainForm->hide();
        TaxesForm->reject();
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase()
    {
        world.reset();
        server.reset();
    }

    // An Administrator's rights cannot be read: he is told so, not that his rank is "User".
    void aRightsCheckWhileTheServerIsGoneIsNoRefusal_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a tax saved") << "tax";
        QTest::newRow("a category added") << "category";
    }

    void aRightsCheckWhileTheServerIsGoneIsNoRefusal()
    {
        QFETCH(QString, change);
        const bool tax = change == "tax";
        const QString count = tax ? "SELECT COUNT(*) FROM tax WHERE name='Fee'"
                                  : "SELECT COUNT(*) FROM categories WHERE name='Farms'";
        QPushButton *save = tax ? TaxesForm->BitBtn2 : MainForm->BitBtn12;
        if (tax) {
            TaxesForm->show();
            TaxesForm->Edit1->setText("Fee");
            TaxesForm->Edit2->setText("10");
            TaxesForm->ComboBox1->setCurrentIndex(0);
        } else {
            MainForm->Edit14->setText("Farms");
            MainForm->Memo2->setPlainText("Fields");
        }
        server->Stop();
        save->click();
        QCOMPARE(prompt->Texts().size(), 1);
        QVERIFY2(prompt->Texts().first().startsWith(unreachable), qPrintable(prompt->Texts().first()));
        QVERIFY(!prompt->Texts().first().contains("right to"));

        Restart();
        QCOMPARE(Count(count), 0);
        save->click();
        QCOMPARE(prompt->Texts().size(), 1);
        QCOMPARE(Count(count), 1);
    }

    // Greyed, the tree is read again by the user's next turn to it, which goes on as on a tree
    // that was read: a right click shows its menu.
    void theTreeTellsAFailedReadAndIsReadAgainWhenUsed_data() { AddTreeUseRows(); }

    void theTreeTellsAFailedReadAndIsReadAgainWhenUsed()
    {
        QFETCH(QString, tree);
        QFETCH(QString, use);
        const TreeCase shown = Tree(tree);
        StopUnderAShownTree(shown);

        Restart();
        Use(shown, use);
        const bool menuShown = shown.menu->isVisible();
        shown.menu->close();
        QCOMPARE(prompt->Texts().size(), 1);
        QVERIFY(TreeReading::Node(shown.tree, "Houses"));
        QVERIFY(shown.tree->isEnabled());
        QCOMPARE(menuShown, use == "right click");
    }

    // With the real message box: the focus that comes back when it closes is no new use of the
    // tree, a right click that also asks for the menu is one action, and so is a tab switch.
    void oneUseOfAnUnreadTreeTellsOnce_data() { AddTreeUseRows(); }

    void oneUseOfAnUnreadTreeTellsOnce()
    {
        QFETCH(QString, tree);
        QFETCH(QString, use);
        const TreeCase shown = Tree(tree);
        StopUnderAShownTree(shown);
        if (use == "its tab chosen") {
            // The focus on the page left behind moves into the tree with the switch.
            Reveal(MainForm->Edit18);
            MainForm->Edit18->setFocus();
        }

        prompt.reset();
        const QStringList texts = RealMessages([&shown, &use] { Use(shown, use); });
        shown.menu->close();
        prompt = std::make_unique<ScriptedPrompt>();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().startsWith(shown.unread), qPrintable(texts.first()));

        Restart();
        QTest::mouseClick(shown.tree->viewport(), Qt::LeftButton);
        QCOMPARE(prompt->Texts(), QStringList{});
        QVERIFY(TreeReading::Node(shown.tree, "Houses"));
        QVERIFY(shown.tree->isEnabled());
    }

    // The pages beside a tree that could not be read show no row, and are greyed with it, fields
    // and buttons. Once the tree is read they are as before any row was shown, and a row changed
    // meanwhile by another client shows as it is now.
    void thePagesBesideAnUnreadTreeAreGreyedWithIt_data()
    {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("node");          // shown before the reading fails
        QTest::addColumn<QString>("renamed");       // its name after the change
        QTest::addColumn<QStringList>("controls");  // some that the pages offer to Ana
        QTest::newRow("the main tree's Agents, Categories and Products")
            << "main" << "Flats" << "Lofts"
            << QStringList{"Edit2", "BitBtn8", "BitBtn9", "BitBtn10", "Edit14", "Edit15"};
        QTest::newRow("the transactions tree's Transaction and Transaction Details")
            << "transactions" << "Shop" << "Store"
            << QStringList{"BitBtn20", "BitBtn21", "BitBtn22", "Memo3", "BitBtn28"};
    }

    void thePagesBesideAnUnreadTreeAreGreyedWithIt()
    {
        QFETCH(QString, tree);
        QFETCH(QString, node);
        QFETCH(QString, renamed);
        QFETCH(QStringList, controls);
        const bool main = tree == "main";
        const TreeCase shown = Tree(tree);
        const TMainForm *f = MainForm;
        const QList<QWidget *> pages = main ? QList<QWidget *>{f->TabSheet6, f->TabSheet7, f->TabSheet8}
                                            : QList<QWidget *>{f->TabSheet9, f->TabSheet12};
        // The name of the row that the pages show.
        const auto name = [main] {
            if (main)
                return MainForm->Edit14->text();
            const QTreeWidgetItem *first = MainForm->ListView2->topLevelItem(0);
            return first ? first->text(1) : QString();
        };
        const auto enabled = [&pages] {
            QStringList names;
            for (const QWidget *page : pages)
                for (const QWidget *control : page->findChildren<QWidget *>())
                    if (!control->objectName().isEmpty() && !control->objectName().startsWith("qt_")
                        && control->isEnabled())
                        names << control->objectName();
            return names;
        };
        world->LogInAs(scene->ana);
        const QStringList usable = enabled();
        for (const QString &control : controls)
            QVERIFY2(usable.contains(control), qPrintable(control));
        shown.tree->setCurrentItem(TreeReading::Node(shown.tree, node));
        QCOMPARE(name(), node);

        StopUnderAShownTree(shown);
        QCOMPARE(name(), QString());
        QCOMPARE(enabled(), QStringList());

        Restart();
        world->database.Exec(QString(main ? "UPDATE categories SET name='%2' WHERE name='%1'"
                                          : "UPDATE products SET product_name='%2' WHERE product_name='%1'")
                                 .arg(node, renamed));
        Use(shown, "its tab chosen");
        QCOMPARE(prompt->Texts().size(), 1);
        QCOMPARE(enabled(), usable);
        shown.tree->setCurrentItem(TreeReading::Node(shown.tree, renamed));
        QCOMPARE(name(), renamed);
        QCOMPARE(prompt->Texts().size(), 1);
    }

    // A Finalize that could not be saved leaves the Transaction page empty, and the tree read after
    // it could not be read either: the page is greyed with the tree, fields and buttons. Once the
    // tree is read as the user turns to it, and the pair is chosen, Finalize acts.
    void aPageLeftEmptyByAFailedFinalizeIsGreyedUntilAPairIsRead()
    {
        world->LogInAs(scene->ana);
        MainForm->show();
        MainForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        Reveal(MainForm->BitBtn21);
        TransactionsScene::Select(TransactionsScene::Node("Shop"));
        TransactionsScene::IdsShown(scene->shop, scene->client, scene->pairId);

        server->Stop();
        prompt->Answer(Prompt::Answer::Yes);
        QTest::mouseClick(MainForm->BitBtn21, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(prompt->Texts().size(), 2);
        QCOMPARE(prompt->Texts().first(), finalizing);
        QVERIFY2(prompt->Texts().last().startsWith("The change could not be saved.\n\n"),
                 qPrintable(prompt->Texts().last()));
        TransactionsScene::IdsShown(0, 0, 0);
        QCOMPARE(MainForm->TreeView2->topLevelItemCount(), 0);
        for (const QWidget *control : QList<QWidget *>{MainForm->TreeView2, MainForm->BitBtn20, MainForm->BitBtn21,
                                                       MainForm->BitBtn22, MainForm->Memo3, MainForm->BitBtn28})
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));

        Restart();
        QTest::qWait(20);
        Use(Tree("transactions"), "its tab chosen");
        Reveal(MainForm->BitBtn21);
        TransactionsScene::Select(TransactionsScene::Node("Shop"));
        TransactionsScene::IdsShown(scene->shop, scene->client, scene->pairId);
        for (const QWidget *button : {MainForm->BitBtn20, MainForm->BitBtn21, MainForm->BitBtn22})
            QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
        prompt->Answer(Prompt::Answer::Yes);
        QTest::mouseClick(MainForm->BitBtn21, Qt::LeftButton);
        QCOMPARE(prompt->Texts().mid(2), QStringList{finalizing});
        QCOMPARE(world->database.Scalar(QString("SELECT executed FROM transactions WHERE id=%1").arg(scene->pairId))
                     .toInt(),
                 1);
    }

    // A tree that was read is not read again by using it.
    void aTreeThatWasReadStays_data() { AddTreeRows(); }

    void aTreeThatWasReadStays()
    {
        QFETCH(QString, tree);
        const TreeCase shown = Tree(tree);
        shown.refresh->trigger();
        QTreeWidgetItem *root = shown.tree->topLevelItem(0);
        QVERIFY(root);
        QTest::mouseClick(shown.tree->viewport(), Qt::LeftButton);
        QCOMPARE(shown.tree->topLevelItem(0), root);
        QCOMPARE(prompt->Texts(), QStringList{});
    }
};

QTEST_MAIN(ServerRestartTest)
#include "ServerRestartTest.moc"
