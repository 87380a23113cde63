#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZImageUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZRadioGroupUnit.h"
#include "tests/catalogue/CatalogueScene.h"
#include "tests/support/HeldTableLock.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestPictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
// One of the three pages beside the main tree, as the test meets it.
struct Page
{
    QString shownFirst;    // the node whose row the page shows before
    QString clicked;       // the node whose row cannot be shown
    QString table;
    int *id;               // the id the page acts on
    std::function<QStringList()> fields;
    std::function<void()> empty;
    QLineEdit *name;
    QPushButton *update;
    QPushButton *deactivate;
    QStringList refusals;  // what Update and Deactivate say with nothing shown
};

const QString selectAgent = "Please select an \"Agent\" from tree.";
const QString selectCategory = "Please select a \"Category\" from tree.";

Page PageNamed(const QString &name)
{
    TMainForm *f = MainForm;
    QZMainFormDomusterra *pages = mainFormDomusterra;
    if (name == "agents")
        return {"Zed", "Bob", "users", &pages->AgentId,
                [f] {
                    QStringList fields;
                    for (QLineEdit *edit : {f->Edit2, f->Edit3, f->Edit4, f->Edit5, f->Edit6, f->Edit7, f->Edit8,
                                            f->Edit9, f->Edit10, f->Edit11, f->Edit12, f->Edit13, f->MaskEdit1,
                                            f->MaskEdit2, f->MaskEdit3})
                        fields << edit->text();
                    return fields << f->Memo1->toPlainText() << f->DateTimePicker1->date().toString(Qt::ISODate)
                                  << f->ComboBox1->currentText() << QString::number(f->CheckBox1->isChecked());
                },
                [pages] { pages->EmptyAgentForm(); }, f->Edit2, f->BitBtn10, f->BitBtn8,
                {selectAgent, selectAgent}};
    if (name == "categories")
        return {"Attic", "Flats", "categories", &pages->CategoryId,
                [f] { return QStringList{f->Edit14->text(), f->Memo2->toPlainText()}; },
                [pages] { pages->EmptyCategoriesForm(); }, f->Edit14, f->BitBtn13, f->BitBtn11,
                {selectCategory, selectCategory}};
    return {"Cottage", "Barn", "products", &pages->ProductId,
            [f] {
                const QImage image = f->Image1->Picture().toImage();
                const QByteArray picture(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
                return QStringList{f->Edit15->text(), QString::number(f->RadioGroup1->ItemIndex()),
                                   QString::number(f->CheckBox2->isChecked()),
                                   QString::number(f->ListView1->topLevelItemCount()), picture.toBase64()};
            },
            [pages] { pages->EmptyProductsForm(); }, f->Edit15, f->BitBtn16, f->BitBtn14,
            {"Please select a product to be updated.", "Please select a product."}};
}

const QString categoryGone = "The category no longer exists: it may have been deleted by another user.";
}

// The Agents, Categories and Products pages when the row of the node clicked cannot be read
// (a second client holds a write lock on its table past the time the program waits for a
// statement, 2 s here) or was deleted by a second client since the tree was read: the page
// shows nothing of the row shown before, acts on no row, the tree highlights no node, and the
// user is told once. A row that could not be read leaves the page greyed until it reads again.
class UnreadPagesTest : public QObject
{
    Q_OBJECT

    const ScopedEnv timeout{"DOMUSTERRA_DB_COMMAND_TIMEOUT", "2"};
    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<CatalogueScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;

    QString Rows(const QString &table) const
    {
        QSqlQuery query(world->database.Connection());
        query.exec("SELECT * FROM " + table + " ORDER BY id");
        QStringList rows;
        while (query.next()) {
            QStringList columns;
            for (int column = 0; column < query.record().count(); ++column)
                columns << query.value(column).toString();
            rows << columns.join(',');
        }
        return rows.join(';');
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<CatalogueScene>(*world);
        // An Administrator with products of his own, who may change categories.
        world->database.Exec(QString("UPDATE users SET `rank`=0 WHERE id=%1").arg(scene->ana));
        QSqlQuery picture(world->database.Connection());
        picture.prepare("INSERT INTO product_images (product_id, image_name, img) VALUES (?, 'front.gif', ?)");
        picture.addBindValue(scene->cottage);
        picture.addBindValue(TestPictures::Gif());
        QVERIFY(picture.exec());
        world->LogInAs(scene->ana);
        MainForm->TreeView1->expandAll();
        prompt = std::make_unique<ScriptedPrompt>();
    }

    void cleanup()
    {
        prompt.reset();
        world->database.Exec("DELETE FROM product_images WHERE product_id<>0");
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void aRowThatCannotBeShownLeavesThePageEmpty_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("locks");    // held while the node is clicked; none: its row deleted
        QTest::addColumn<QString>("told");
        QTest::newRow("an agent that cannot be read")
            << "agents" << "users WRITE" << HeldTableLock::Unread("The agent");
        QTest::newRow("an agent deleted meanwhile")
            << "agents" << "" << "The agent no longer exists: he may have been deleted by another user.";
        QTest::newRow("a category that cannot be read")
            << "categories" << "categories WRITE" << HeldTableLock::Unread("The category");
        QTest::newRow("a category deleted meanwhile") << "categories" << "" << categoryGone;
        QTest::newRow("a product that cannot be read")
            << "products" << "products WRITE" << HeldTableLock::Unread("The product");
        QTest::newRow("a product deleted meanwhile")
            << "products" << ""
            << "The product no longer exists: it may have been finalized or deleted by another user.";
        // Nothing of the click can be read: told as the product's, which is read first.
        QTest::newRow("a product and its category that cannot be read")
            << "products" << "categories WRITE, products WRITE" << HeldTableLock::Unread("The product");
    }

    void aRowThatCannotBeShownLeavesThePageEmpty()
    {
        QFETCH(QString, page);
        QFETCH(QString, locks);
        QFETCH(QString, told);
        const Page shown = PageNamed(page);
        MainForm->TreeView1->setCurrentItem(CatalogueScene::Node(shown.shownFirst));
        if (page == "products")
            mainFormDomusterra->SetProdImg("front.gif");
        QCoreApplication::processEvents();
        QVERIFY(*shown.id != 0);
        QVERIFY(prompt->requests.isEmpty());

        QTreeWidgetItem *clicked = CatalogueScene::Node(shown.clicked);
        if (locks.isEmpty())
            world->database.Exec(
                QString("DELETE FROM %1 WHERE id=%2").arg(shown.table).arg(QZTreeView::Info(clicked).id));
        {
            const auto lock = locks.isEmpty() ? nullptr
                                              : std::make_unique<HeldTableLock>(world->database.Name(), locks);
            MainForm->TreeView1->setCurrentItem(clicked);
        }
        QCoreApplication::processEvents();

        QCOMPARE(prompt->Texts(), QStringList{told});
        QCOMPARE(*shown.id, 0);
        const QStringList fields = shown.fields();
        shown.empty();
        QCOMPARE(fields, shown.fields());
        // The tree highlights no node beside the empty pages; the product's category is not shown
        // either.
        QVERIFY(MainForm->TreeView1->Selection().isEmpty());
        QVERIFY(!MainForm->TreeView1->currentItem());
        QCOMPARE(mainFormDomusterra->CategoryId, 0);
        // Unread, its fields and buttons are greyed; a row that is gone leaves it usable, as with
        // no node chosen.
        const bool unread = !locks.isEmpty();
        for (const QWidget *control : QList<QWidget *>{shown.name, shown.update, shown.deactivate})
            QCOMPARE(control->isEnabled(), !unread);

        // Update and Deactivate write nothing, whatever the page holds.
        const QString before = Rows(shown.table);
        shown.name->setText("Dej Town");
        shown.update->click();
        QCoreApplication::processEvents();
        shown.deactivate->click();
        QCoreApplication::processEvents();
        QCOMPARE(Rows(shown.table), before);
        QCOMPARE(prompt->Texts(), QStringList{told} + (unread ? QStringList() : shown.refusals));
    }

    // A page greyed by a row it could not read is usable again once it reads a row, or is to show
    // none (the node "Categories and Products", the tree read again); a button that the user's
    // rank disables stays disabled.
    void anUnreadPageIsUsableAgainWhenItReads_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("then");   // the user's next action: "row", or the node or menu entry
        QTest::addColumn<int>("rank");       // the user's
        QTest::newRow("the agents page, a row read") << "agents" << "row" << 0;
        QTest::newRow("the categories page, a row read") << "categories" << "row" << 0;
        QTest::newRow("the products page, a row read") << "products" << "row" << 0;
        QTest::newRow("the categories page, none chosen") << "categories" << "Categories and Products" << 0;
        QTest::newRow("the products page, the tree refreshed") << "products" << "Refresh" << 0;
        QTest::newRow("a User's categories page, a row read") << "categories" << "row" << 1;
    }

    void anUnreadPageIsUsableAgainWhenItReads()
    {
        QFETCH(QString, page);
        QFETCH(QString, then);
        QFETCH(int, rank);
        if (rank != 0) {
            world->database.Exec(QString("UPDATE users SET `rank`=%1 WHERE id=%2").arg(rank).arg(scene->ana));
            world->LogInAs(scene->ana);
            MainForm->TreeView1->expandAll();
        }
        const Page shown = PageNamed(page);
        const QList<QWidget *> controls{shown.name, shown.update, shown.deactivate};
        {
            const HeldTableLock lock(world->database.Name(), shown.table + " WRITE");
            MainForm->TreeView1->setCurrentItem(CatalogueScene::Node(shown.clicked));
        }
        QCoreApplication::processEvents();
        QCOMPARE(prompt->Texts().size(), 1);
        for (const QWidget *control : controls)
            QVERIFY(!control->isEnabled());

        if (then == "row")
            MainForm->TreeView1->setCurrentItem(CatalogueScene::Node(shown.shownFirst));
        else if (then == "Refresh")
            MainForm->PMTV1Refresh->trigger();
        else
            MainForm->TreeView1->setCurrentItem(CatalogueScene::Node(then));
        QCoreApplication::processEvents();
        QCOMPARE(prompt->Texts().size(), 1);
        QVERIFY(shown.name->isEnabled());
        QCOMPARE(shown.update->isEnabled(), rank == 0);
        QCOMPARE(shown.deactivate->isEnabled(), rank == 0);
    }

    // The product clicked is shown; its category, which could not be read, is told as the
    // product's, and the Categories page behind stays empty.
    void aProductWhoseCategoryCannotBeReadIsShown()
    {
        MainForm->TreeView1->setCurrentItem(CatalogueScene::Node("Attic"));
        QVERIFY(mainFormDomusterra->CategoryId != 0);
        {
            const HeldTableLock lock(world->database.Name(), "categories WRITE");
            MainForm->TreeView1->setCurrentItem(CatalogueScene::Node("Barn"));
        }
        QCoreApplication::processEvents();
        QCOMPARE(prompt->Texts(), QStringList{HeldTableLock::Unread("The product's category")});
        QCOMPARE(mainFormDomusterra->ProductId, scene->barn);
        QCOMPARE(MainForm->Edit15->text(), QString("Barn"));
        QCOMPARE(mainFormDomusterra->CategoryId, 0);
        QCOMPARE(MainForm->Edit14->text(), QString());
    }

    // With no default picture to show (no file beside the program, no stored one), an emptied
    // Products page shows no picture rather than the last product's.
    void anEmptiedPageShowsNoPictureOfTheLastProduct()
    {
        MainForm->TreeView1->setCurrentItem(CatalogueScene::Node("Cottage"));
        mainFormDomusterra->SetProdImg("front.gif");
        QVERIFY(!MainForm->Image1->Picture().isNull());
        const QString shipped = mainConfig->noImagePath;
        const QString aside = shipped + ".aside";
        QVERIFY(QFile::rename(shipped, aside));
        world->database.Exec("UPDATE product_images SET product_id=999998 WHERE product_id=0");
        mainFormDomusterra->EmptyProductsForm();
        const bool blank = MainForm->Image1->Picture().isNull();
        world->database.Exec("UPDATE product_images SET product_id=0 WHERE product_id=999998");
        QVERIFY(QFile::rename(aside, shipped));
        QVERIFY(blank);
        QVERIFY(prompt->requests.isEmpty());
    }
};

QTEST_MAIN(UnreadPagesTest)
#include "UnreadPagesTest.moc"
