/*
 * Drives the Categories page of the main form and checks what each action leaves behind. Each test
 * gets a freshly seeded CatalogueScene, a ScriptedPrompt that collects the prompts raised, and a
 * RecordingTransactions that logs transaction calls, then logs in as the Administrator. Tests act
 * through the form's widgets or call mainFormDomusterra's methods directly. They then compare the
 * prompt texts, the categories rows, the tree nodes and the recorded calls. Refusals are proven by
 * Rows() reading the same before and after.
 */
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "tests/catalogue/CatalogueScene.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingTransactions.h"
#include "tests/support/ScriptedPrompt.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
// Expected when the current node is the root caption rather than a category or product.
const QString selectCategory = "Please select a \"Category\" from tree.";

// The refusal for a taken name quotes the name as entered after trimming, not the stored one, so "
// land " expects "land" rather than "Land".
QString InUse(const QString &name)
{
    return "This category name \"" + name + "\" is already in use.\n\nPlease choose other \"Category Name\".";
}
}

// The Categories page's operations on the real server, for an Administrator and for a User.
class CategoriesPageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Rebuilt by each init(), so one test's data, prompts and recorded calls never reach the next.
    std::unique_ptr<CatalogueScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<RecordingTransactions> transactions;

    void Exec(const QString &sql) { world->database.Exec(sql); }
    QVariant Scalar(const QString &sql) { return world->database.Scalar(sql); }
    QVariant Column(const QString &column, int id)
    {
        return Scalar(QString("SELECT %1 FROM categories WHERE id=%2").arg(column).arg(id));
    }
    // The test checks for a nonzero result to tell that the row exists.
    int IdOf(const QString &name) { return Scalar("SELECT id FROM categories WHERE name='" + name + "'").toInt(); }
    // Every row as written, to tell that nothing changed.
    QString Rows()
    {
        // Every column of every row, joined in id order. IFNULL keeps a row whose details are NULL
        // from dropping out of the concatenation.
        return Scalar("SELECT GROUP_CONCAT(id, parent_id, active, name, path, IFNULL(details, '') ORDER BY id) "
                      "FROM categories")
            .toString();
    }

    // Clearing the recorded calls after logging in leaves only the transaction calls made by the
    // test's own action.
    void LogInAs(int id)
    {
        world->LogInAs(id);
        MainForm->TreeView1->expandAll();
        transactions->calls.clear();
    }

    static void Show(const QString &node) { MainForm->TreeView1->setCurrentItem(CatalogueScene::Node(node)); }

private Q_SLOTS:
    // The world lasts for the whole test case; only the rows are reseeded per test.
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<CatalogueScene>(*world);
        prompt = std::make_unique<ScriptedPrompt>();
        transactions = std::make_unique<RecordingTransactions>();
        // Id 1 is the Administrator that CatalogueScene keeps.
        LogInAs(1);
    }

    void cleanup()
    {
        transactions.reset();
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    // A product node gives its category as the parent, so showing Cottage adds below Houses.
    void aNewCategoryTakesItsPath_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("parent");   // empty: the top level
        QTest::newRow("top level") << "Categories and Products" << "";
        QTest::newRow("below a category") << "Houses" << "Houses";
        QTest::newRow("below a product's category") << "Cottage" << "Houses";
    }

    void aNewCategoryTakesItsPath()
    {
        QFETCH(QString, shown);
        QFETCH(QString, parent);
        // An Administrator with products of his own.
        Exec(QString("UPDATE users SET `rank`=0 WHERE id=%1").arg(scene->ana));
        LogInAs(scene->ana);
        Show(shown);
        // The padded name and details check that both are trimmed before they are stored.
        MainForm->Edit14->setText(" Barns ");
        MainForm->Memo2->setPlainText(" old \n");
        // Enter in the name field adds a category, the same as clicking BitBtn12.
        QTest::keyClick(MainForm->Edit14, Qt::Key_Return);

        QVERIFY2(prompt->requests.isEmpty(), qPrintable(prompt->Texts().join('|')));
        const int id = IdOf("Barns");
        // A top-level category stores parent 0.
        const int parentId = parent.isEmpty() ? 0 : IdOf(parent);
        QVERIFY(id != 0);
        QCOMPARE(Column("parent_id", id).toInt(), parentId);
        QCOMPARE(Column("details", id).toString(), QString("old"));
        QCOMPARE(Column("active", id).toInt(), 1);
        const QString parentPath = parent.isEmpty() ? QString("/") : Column("path", parentId).toString();
        // The path is the parent's path plus the new id. If Houses has path /5/ and the new id is
        // 12, the result is /5/12/. At the top level it is /12/.
        QCOMPARE(Column("path", id).toString(), parentPath + QString::number(id) + "/");

        QTreeWidgetItem *node = MainForm->TreeView1->currentItem();
        QCOMPARE(node->text(0), QString("Barns"));
        QCOMPARE(node->parent()->text(0), parent.isEmpty() ? QString("Categories and Products") : parent);
        // The new node is appended as the parent's last child.
        QCOMPARE(node->parent()->indexOfChild(node), node->parent()->childCount() - 1);
        const QZNodeInfo info = QZTreeView::Info(node);
        QCOMPARE(info.id, id);
        QCOMPARE(info.parentId, parentId);
        QCOMPARE(info.path, Column("path", id).toString());
        QCOMPARE(CatalogueScene::Picture(node), CatalogueScene::TreeImage(3));
        QCOMPARE(mainFormDomusterra->CategoryId, id);
        QCOMPARE(MainForm->Edit14->text(), QString("Barns"));
        // Exactly one InitTransactions call follows a successful add.
        QCOMPARE(transactions->calls, QStringList{"InitTransactions"});
    }

    void addingIsRefused_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // A name of only blanks counts as no name.
        QTest::newRow("no name") << "Houses" << " \t" << "Please choose a \"Category Name\".";
        QTest::newRow("the shown category's name") << "Houses" << "Houses" << InUse("Houses");
        // An inactive category still holds its name.
        QTest::newRow("a deactivated category's name") << "Houses" << "Closed" << InUse("Closed");
        // The check ignores letter case, so "land" clashes with Land.
        QTest::newRow("a name differing in letter case") << "Categories and Products" << " land " << InUse("land");
    }

    void addingIsRefused()
    {
        QFETCH(QString, shown);
        QFETCH(QString, name);
        QFETCH(QString, message);
        const QString before = Rows();
        Show(shown);
        MainForm->Edit14->setText(name);
        MainForm->BitBtn12->click();
        QCOMPARE(prompt->Texts(), QStringList{message});
        QCOMPARE(Rows(), before);
        QVERIFY(transactions->calls.isEmpty());
    }

    void aFailedPathWriteLeavesNoRow()
    {
        // Writes to categories fail while this object lives. The add must then show
        // FailingWrites::told and leave both the rows and the tree's node count unchanged.
        const FailingWrites failing(world->database, "categories");
        const QString before = Rows();
        const int nodes = MainForm->TreeView1->Nodes().size();
        Show("Houses");
        MainForm->Edit14->setText("Barns");
        mainFormDomusterra->AddCategory();
        QCOMPARE(prompt->Texts(),
                 QStringList{FailingWrites::told});
        QCOMPARE(Rows(), before);
        QCOMPARE(MainForm->TreeView1->Nodes().size(), nodes);
        QVERIFY(transactions->calls.isEmpty());
    }

    void anUpdateUnderTheSameNameStoresTrimmedDetails()
    {
        Show("Flats");
        // Showing Flats fills its name in, so the update keeps the same name; the category's own
        // name is not counted as taken.
        MainForm->Memo2->setPlainText("\t roomy \n");
        MainForm->BitBtn13->click();
        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(Column("name", scene->flats).toString(), QString("Flats"));
        QCOMPARE(Column("details", scene->flats).toString(), QString("roomy"));
        QCOMPARE(transactions->calls, QStringList{"InitTransactions"});
    }

    void anUpdateRenamesTheNode()
    {
        Show("Flats");
        MainForm->Edit14->setText(" Apartments ");
        mainFormDomusterra->UpdateCategory();
        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(Column("name", scene->flats).toString(), QString("Apartments"));
        // The renamed node must be found by id and must stay current.
        QTreeWidgetItem *node = MainForm->TreeView1->GetNodeById(scene->flats, "categories", true);
        QCOMPARE(node->text(0), QString("Apartments"));
        QCOMPARE(MainForm->TreeView1->currentItem(), node);
    }

    // A stopped add's row, hidden for want of its path, gives its name up to a rename.
    void anUpdateTakesTheNameOfARowLeftWithoutItsPath()
    {
        // A row with an empty path, named like the new name.
        Exec("INSERT INTO categories (parent_id, name, details, active, path) VALUES (0, 'Apartments', '', 1, '')");
        Show("Flats");
        MainForm->Edit14->setText("Apartments");
        mainFormDomusterra->UpdateCategory();
        QVERIFY(prompt->requests.isEmpty());
        QCOMPARE(Column("name", scene->flats).toString(), QString("Apartments"));
        // After the rename no row with an empty path remains, so the leftover row is gone rather
        // than blocking the name.
        QCOMPARE(world->database.Scalar("SELECT COUNT(*) FROM categories WHERE path=''").toInt(), 0);
    }

    void anUpdateWithNoneShownChangesNothing()
    {
        const QString before = Rows();
        Show("Categories and Products");
        MainForm->Edit14->setText("Nowhere");
        MainForm->BitBtn13->click();
        QCOMPARE(prompt->Texts(), QStringList{selectCategory});
        QCOMPARE(Rows(), before);
        // No node captioned Nowhere appears, so the refused update also left the tree untouched.
        QVERIFY(!CatalogueScene::Node("Nowhere"));
        QVERIFY(transactions->calls.isEmpty());
    }

    void anUpdateToAnotherCategorysNameIsRefused()
    {
        const QString before = Rows();
        Show("Flats");
        MainForm->Edit14->setText("Attic");
        MainForm->BitBtn13->click();
        // Renaming a category to another category's name is refused and no row changes.
        QCOMPARE(prompt->Texts(), QStringList{InUse("Attic")});
        QCOMPARE(Rows(), before);
    }

    void deactivation_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::newRow("a category") << "Houses";
        QTest::newRow("none") << "Categories and Products";
    }

    void deactivation()
    {
        QFETCH(QString, shown);
        Show(shown);
        MainForm->BitBtn11->click();
        QCOMPARE(prompt->Texts(), shown == "Houses" ? QStringList() : QStringList{selectCategory});
        // Closed starts as the only inactive row. Two inactive rows after deactivating Houses mean
        // Houses alone was written; one means nothing changed.
        QCOMPARE(Scalar("SELECT COUNT(*) FROM categories WHERE active=0").toInt(), shown == "Houses" ? 2 : 1);
        if (shown == "Houses") {
            QVERIFY(!CatalogueScene::Node("Houses"));
            // Flats leaves the tree with Houses, though its own row stays active.
            QVERIFY(!CatalogueScene::Node("Flats"));
            QCOMPARE(Column("active", scene->flats).toInt(), 1);
        }
        // In both cases the page ends with no category chosen, an empty name and one
        // InitTransactions call.
        QCOMPARE(mainFormDomusterra->CategoryId, 0);
        QVERIFY(MainForm->Edit14->text().isEmpty());
        QCOMPARE(transactions->calls, QStringList{"InitTransactions"});
    }

    void aUserChangesNoCategory_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter in the name") << "Enter";
        QTest::newRow("AddCategory") << "add";
        QTest::newRow("UpdateCategory") << "update";
        QTest::newRow("DeactivateCategory") << "deactivate";
    }

    void aUserChangesNoCategory()
    {
        QFETCH(QString, how);
        LogInAs(scene->ana);
        // For a User the name is read-only and the add button is disabled. The test still sets the
        // text and calls each operation to reach the rights check itself.
        QVERIFY(MainForm->Edit14->isReadOnly());
        QVERIFY(!MainForm->BitBtn12->isEnabled());
        const QString before = Rows();
        Show("Houses");
        MainForm->Edit14->setText("Barns");
        if (how == "Enter")
            QTest::keyClick(MainForm->Edit14, Qt::Key_Return);
        else if (how == "add")
            mainFormDomusterra->AddCategory();
        else if (how == "update")
            mainFormDomusterra->UpdateCategory();
        else
            mainFormDomusterra->DeactivateCategory();
        // Each of the four paths must stop at the rights message, with no row written and no
        // transaction call.
        QCOMPARE(prompt->Texts(), QStringList{QZChecks::categoryRightsMessage});
        QCOMPARE(Rows(), before);
        QVERIFY(transactions->calls.isEmpty());
    }
};

// A Q_OBJECT declared in a .cpp needs its moc output included here.
QTEST_MAIN(CategoriesPageTest)
#include "CategoriesPageTest.moc"
