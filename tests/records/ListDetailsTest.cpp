/*
 * Drives the main window's product list and its popup actions to open the details list modally.
 * init logs in as bella, picks entry 2 of ComboBox5 and clicks BitBtn55, so ListView10 lists four
 * products, and SelectProduct makes one of them current. Open triggers an action while a
 * DialogScript reads the window's caption and rows and closes it with Escape. It then checks the
 * window was shown at most once and was left closed and empty. A fresh world, scene and prompt are
 * built for each test and dropped in cleanup.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "records/ListDetailsUnit.h"
#include "tests/records/SearchScene.h"
#include "tests/support/DialogScript.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The details list opened from the Search tab's products, shown modally and read while it runs.
class ListDetailsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void noSelectionOpensNothing_data();
    void noSelectionOpensNothing();
    void selectedProductShowsItsOwnDetails();
    void ownerDetailsOfTheSelectedProduct();
    void captionIsTheKindAskedForAlsoWithoutARow();
    void escapeClosesAndTheNextShowingStartsEmpty();

private:
    // A snapshot taken while the modal window runs, because closing it empties the list.
    struct Shown
    {
        QString caption;
        QList<QStringList> rows;   // Id, Field, Value
    };

    // Lists every product by name and selects the one named.
    static void SelectProduct(const QString &name);
    // Triggers the popup item and returns what the window showed; it is closed with Escape.
    Shown Open(QAction *item);

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<SearchScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
};

void ListDetailsTest::init()
{
    world = std::make_unique<ProgramWorld>();
    scene = std::make_unique<SearchScene>(*world);
    prompt = std::make_unique<ScriptedPrompt>();
    world->LogInAs(scene->bella);
    MainForm->ComboBox5->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is sent as a user choice would send
    // it.
    Q_EMIT MainForm->ComboBox5->activated(2);
    MainForm->BitBtn55->click();
    // The tests below rely on exactly these four listed products.
    QCOMPARE(MainForm->ListView10->topLevelItemCount(), 4);
}

void ListDetailsTest::cleanup()
{
    // Torn down in the reverse order of init: scene was built on *world, so world must go last.
    prompt.reset();
    scene.reset();
    world.reset();
}

void ListDetailsTest::SelectProduct(const QString &name)
{
    // Matches column 1 exactly and demands a single hit, so the names used here must be unique in
    // the listing.
    const QList<QTreeWidgetItem *> rows = MainForm->ListView10->findItems(name, Qt::MatchExactly, 1);
    QCOMPARE(rows.size(), 1);
    MainForm->ListView10->setCurrentItem(rows.first());
}

ListDetailsTest::Shown ListDetailsTest::Open(QAction *item)
{
    Shown shown;
    DialogScript script(ListDetailsForm, [] { ListDetailsForm->reject(); });
    // Runs while the window is shown: copies the title and the first three cells of every row,
    // then closes the window with Escape from the list.
    script.Then([&shown] {
        shown.caption = ListDetailsForm->windowTitle();
        const QZListView *list = ListDetailsForm->ListView1;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem *cells = list->topLevelItem(row);
            shown.rows << QStringList{cells->text(0), cells->text(1), cells->text(2)};
        }
        ListDetailsForm->ListView1->setFocus();
        QTest::keyClick(ListDetailsForm->ListView1, Qt::Key_Escape);
    });
    item->trigger();
    // qFail is used instead of QVERIFY, since QVERIFY returns without a value and Open must return
    // one.
    if (script.Shows() > 1)
        QTest::qFail("the details list was shown again", __FILE__, __LINE__);
    // "not shown" marks that the action opened no window, so tests can compare the caption against
    // it.
    if (script.Shows() == 0)
        shown.caption = "not shown";
    // Escape closed it, and closing empties the list.
    if (ListDetailsForm->isVisible() || ListDetailsForm->ListView1->topLevelItemCount() != 0)
        QTest::qFail("the details list stayed open or kept its rows", __FILE__, __LINE__);
    return shown;
}

void ListDetailsTest::noSelectionOpensNothing_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("product details") << "PMLV10ProductDetails";
    QTest::newRow("owner details") << "PMLV10OwnerDetails";
}

void ListDetailsTest::noSelectionOpensNothing()
{
    QFETCH(QString, item);
    QAction *action = MainForm->findChild<QAction *>(item);
    // The actions stay enabled with nothing selected; only the missing window shows that nothing
    // was opened.
    QVERIFY(action && action->isEnabled());
    QCOMPARE(Open(action).caption, QString("not shown"));
}

void ListDetailsTest::selectedProductShowsItsOwnDetails()
{
    SelectProduct("Mansion");
    // One selection at a time: choosing another row drops the first.
    SelectProduct("Villa");
    QCOMPARE(MainForm->ListView10->selectedItems().size(), 1);

    const Shown shown = Open(MainForm->PMLV10ProductDetails);
    QCOMPARE(shown.caption, QString("Product Details"));
    // One row per product-details field, numbered from 1.
    QCOMPARE(shown.rows.size(), 23);
    QStringList numbers, labels;
    for (const QStringList &row : shown.rows) {
        numbers << row.at(0);
        labels << row.at(1);
    }
    QCOMPARE(numbers.first() + ".." + numbers.last(), QString("1..23"));
    QCOMPARE(labels, (QStringList{"Country", "State", "City", "District", "Street Name", "Street Number",
                                  "Total Surface", "Level Surface", "Surface Unit", "Levels Number",
                                  "Sublevels Number", "Block Number", "Apartment Number", "Apartment Level",
                                  "Address Details", "Rooms Number", "Bathrooms Number", "Rent Period Start",
                                  "Rent Period End", "Rent Type", "Price", "Currency", "Details"}));
    // Rows 0, 2, 8, 21 and 22 hold Villa's Country, City, Surface Unit, Currency and Details.
    QCOMPARE(shown.rows.at(0).at(2), QString("Switzerland"));
    QCOMPARE(shown.rows.at(2).at(2), QString("Zurich"));
    // NULL district and rent type: empty cells.
    QCOMPARE(shown.rows.at(3).at(2), QString());
    QCOMPARE(shown.rows.at(19).at(2), QString());
    QCOMPARE(shown.rows.at(8).at(2), QString("Metre"));
    QCOMPARE(shown.rows.at(21).at(2), QString("CHF"));
    QCOMPARE(shown.rows.at(22).at(2), QString("Quiet"));
}

void ListDetailsTest::ownerDetailsOfTheSelectedProduct()
{
    SelectProduct("Mansion");
    const Shown shown = Open(MainForm->PMLV10OwnerDetails);
    QCOMPARE(shown.caption, QString("Owner Details"));
    QCOMPARE(shown.rows.size(), 21);
    QCOMPARE(shown.rows.at(0), (QStringList{"1", "First Name", "Olga"}));
    QCOMPARE(shown.rows.at(2), (QStringList{"3", "Last Name", "Owner"}));
    // A NULL owner field shows as an empty third cell.
    QCOMPARE(shown.rows.at(3), (QStringList{"4", "CNP(Personal Numerical Code)", ""}));
    QCOMPARE(shown.rows.at(19), (QStringList{"20", "E-Mail", "olga@example.invalid"}));
    QCOMPARE(shown.rows.at(20).at(1), QString("Details"));
}

void ListDetailsTest::captionIsTheKindAskedForAlsoWithoutARow()
{
    SelectProduct("Mansion");
    QCOMPARE(Open(MainForm->PMLV10ProductDetails).caption, QString("Product Details"));

    SelectProduct("Villa");
    // Villa has product details but no owner row, and Cottage has no product-details row; the
    // window still opens with the requested title and an empty list.
    const Shown owner = Open(MainForm->PMLV10OwnerDetails);
    QCOMPARE(owner.caption, QString("Owner Details"));
    QVERIFY(owner.rows.isEmpty());

    SelectProduct("Cottage");
    const Shown product = Open(MainForm->PMLV10ProductDetails);
    QCOMPARE(product.caption, QString("Product Details"));
    QVERIFY(product.rows.isEmpty());
}

void ListDetailsTest::escapeClosesAndTheNextShowingStartsEmpty()
{
    SelectProduct("Villa");
    // Getting the same count on a second showing proves the list is refilled rather than appended
    // to, since Open also checked that it emptied on close.
    QCOMPARE(Open(MainForm->PMLV10ProductDetails).rows.size(), 23);
    QCOMPARE(Open(MainForm->PMLV10ProductDetails).rows.size(), 23);
    SelectProduct("Mansion");
    QCOMPARE(Open(MainForm->PMLV10OwnerDetails).rows.size(), 21);
}

QTEST_MAIN(ListDetailsTest)
#include "ListDetailsTest.moc"
