/*
 * Builds one logged-in main window, fills a tree and two lists with a few rows, then for each data
 * row brings one page to the front and saves a PNG of the whole window. initTestCase has to run
 * first: it creates the environment, the debug and config objects and the window, in that order,
 * and makes the output folder. Each row of pages switches the top tab and, when one is named, an
 * inner tab, and then grabs the window. cleanupTestCase deletes the window and then the
 * environment.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZDebugUnit.h"
#include "foundation/QZImageListUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZMainFormUnit.h"
#include "foundation/QZPicturesUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QTabWidget>
#include <QtTest>

// Writes a picture of every page of the main window into the build folder
// (artifacts/MainForm/), for anyone to look at the layout.
class MainFormPicturesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pages_data();
    void pages();
    void cleanupTestCase();

private:
    QString Folder() const;

    TestEnvironment *environment = nullptr;
};

QString MainFormPicturesTest::Folder() const
{
    // The path is built from the test executable's own folder, one level up, so it does not depend
    // on the current directory.
    return QCoreApplication::applicationDirPath() + "/../artifacts/MainForm/";
}

void MainFormPicturesTest::initTestCase()
{
    environment = new TestEnvironment;
    dbg = new QZDebug;
    mainConfig = new QZMainConfig;
    mainConfig->currentUserId = 1;
    mainConfig->currentUserName = "Administrator";
    MainForm = new TMainForm;
    MainForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(MainForm));
    // The window is shown and exposed before InitMainForm runs.
    mainFormCtl->InitMainForm();

    // A few rows, so that the lists show how they read.
    auto *tree = MainForm->TreeView1;
    auto *root = new QTreeWidgetItem(tree, {"Administrator"});
    // Icons are taken by index from the window's own image list, so the picture shows the
    // program's own icons.
    root->setIcon(0, MainForm->MainTreeImageList->Icon(1));
    auto *agents = new QTreeWidgetItem(root, {"Sub Agents"});
    agents->setIcon(0, MainForm->MainTreeImageList->Icon(0));
    (new QTreeWidgetItem(agents, {"agent"}))->setIcon(0, MainForm->MainTreeImageList->Icon(2));
    auto *categories = new QTreeWidgetItem(root, {"Categories and Products"});
    categories->setIcon(0, MainForm->MainTreeImageList->Icon(3));
    auto *flats = new QTreeWidgetItem(categories, {"Flats"});
    flats->setIcon(0, MainForm->MainTreeImageList->Icon(4));
    const char *products[] = {"Seller flat", "Buyer flat", "Flat for rent", "Flat wanted for rent"};
    // The four products take icons 5 to 8, one after another: "Seller flat" gets 5 and "Flat
    // wanted for rent" gets 8.
    for (int type = 0; type < 4; ++type)
        (new QTreeWidgetItem(flats, {products[type]}))->setIcon(0, MainForm->MainTreeImageList->Icon(5 + type));
    // Expanded so that every row added above appears in the pictures.
    tree->expandAll();
    new QTreeWidgetItem(MainForm->ListView11, {"1", "Ana", "", "Pop", "Romania", "", "Cluj"});
    new QTreeWidgetItem(MainForm->ListView5, {"1", "Agency fee", "0", "3"});
    // mkpath also creates missing parent folders, and it returns true when the folder already
    // exists.
    QVERIFY(QDir().mkpath(Folder()));
}

void MainFormPicturesTest::pages_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("inner");  // the inner page control, if any
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("file");

    const char *domusterra[] = {"Agents", "Categories", "Products", "Contacts"};
    // The row name is also the file name's suffix. Page 2, for example, gives the row "Products"
    // and the file "1-Domusterra-Products.png"; the leading number is the top tab index plus one.
    for (int page = 0; page < 4; ++page)
        QTest::newRow(domusterra[page]) << 0 << "PageControl2" << page << QString("1-Domusterra-%1.png").arg(domusterra[page]);
    const char *transactions[] = {"Transaction", "TransactionDetails", "FinalizedTransactions", "PossibleOffers",
                                  "Calculator"};
    for (int page = 0; page < 5; ++page)
        QTest::newRow(transactions[page]) << 1 << "PageControl3" << page
                                          << QString("2-Transactions-%1.png").arg(transactions[page]);
    // No inner control: an empty inner leaves only the top tab switched, and page is not used.
    QTest::newRow("Contracts") << 2 << QString() << 0 << "3-Contracts.png";
    QTest::newRow("Search") << 3 << QString() << 0 << "4-Search.png";
}

void MainFormPicturesTest::pages()
{
    QFETCH(int, top);
    QFETCH(QString, inner);
    QFETCH(int, page);
    QFETCH(QString, file);

    // The top tab must come first, because the inner tab control belongs to that top page.
    MainForm->PageControl1->setCurrentIndex(top);
    if (!inner.isEmpty())
        MainForm->findChild<QTabWidget *>(inner)->setCurrentIndex(page);
    // Lets the newly current page lay out and paint before it is grabbed.
    QCoreApplication::processEvents();
    const QPixmap picture = MainForm->grab();
    QVERIFY(!picture.isNull());
    QVERIFY(picture.save(Folder() + file, "PNG"));
}

void MainFormPicturesTest::cleanupTestCase()
{
    // With exitApplication set, the window closes without asking the close question, as
    // MainFormWindowTest's exitApplicationClosesWithoutAsking shows.
    mainConfig->exitApplication = true;
    delete MainForm;
    MainForm = nullptr;
    // The environment goes last, the reverse of initTestCase, where it came first.
    delete environment;
}

QTEST_MAIN(MainFormPicturesTest)
#include "MainFormPicturesTest.moc"
