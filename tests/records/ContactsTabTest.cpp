/*
 * Tests the Contacts tab of the main window: its list of the logged-in user's active contacts,
 * searching by one column, deactivation, and the checks made before the contact dialog opens.
 * Before each test, init seeds six contacts through the fixture and keeps the ids of two of them.
 * A search takes its table and column from the item data of the ComboBox7 entry in use, its text
 * from Edit19, and runs on BitBtn56. After every change, the tests read the list back through
 * Cells and the table back through the scene's Rows.
 */
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "records/ContactDetailsUnit.h"
#include "tests/records/ContactsScene.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ListReading.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
// The texts of one column of the list, top to bottom.
QStringList Cells(const QTreeWidget *list, int column)
{
    // Rows are read as the list holds them, so the order shown is checked as well as the content.
    QStringList cells;
    for (int index = 0; index < list->topLevelItemCount(); ++index)
        cells << list->topLevelItem(index)->text(column);
    return cells;
}

QStringList FirstNames()
{
    return Cells(MainForm->ListView11, 1);
}

void Select(const QList<int> &rows)
{
    // The selection is cleared first, so the given rows become the whole selection; an empty list
    // leaves nothing selected.
    MainForm->ListView11->clearSelection();
    for (const int row : rows)
        MainForm->ListView11->topLevelItem(row)->setSelected(true);
}

// Chooses the column as the user does, types the text and presses "Search".
void SearchFor(const QString &column, const QString &text)
{
    QComboBox *combo = MainForm->ComboBox7;
    // findText gives -1 for an unknown label, which empties the combo, so the check catches a
    // misspelt column. A failed QVERIFY returns only from this helper: the test is marked failed
    // but keeps running.
    combo->setCurrentIndex(combo->findText(column));
    QVERIFY(combo->currentText() == column);
    MainForm->Edit19->setText(text);
    MainForm->BitBtn56->click();
}
}

// The Contacts tab: its list of the user's active contacts, the search by one column, the
// deactivation and the way into the contact dialog, driven through the main window.
class ContactsTabTest : public QObject
{
    Q_OBJECT

    ContactsFixture fixture;
    std::unique_ptr<ProgramWorld> &world = fixture.world;
    std::unique_ptr<ContactsScene> &scene = fixture.scene;
    std::unique_ptr<ScriptedPrompt> &prompt = fixture.prompt;
    // The ids of two seeded contacts, set again by each init, for tests that need a row's id.
    int zed = 0, bea = 0;

private Q_SLOTS:
    void initTestCase() { fixture.Begin(); }

    // Ana's active contacts: Zed in Bucharest, Bea in Cluj-Napoca, Mia without a city, Cara in
    // Napoli; her inactive Ina in Cluj; Other's Oto in Cluj.
    void init()
    {
        // The list sorts by first name, so the tab shows Bea, Cara, Mia and Zed. Bea is seeded
        // public, and Zed carries block and apartment numbers. Mia has no city, so a city search
        // with "%" leaves her out.
        fixture.Start([this](const ContactsScene &seeded) {
            zed = seeded.Contact(seeded.ana, {{"firstname", "Zed"}, {"lastname", "Z"}, {"city", "Bucharest"},
                                              {"block_number", "B1"}, {"apartment_number", "A1"}});
            bea = seeded.Contact(seeded.ana, {{"firstname", "Bea"}, {"lastname", "B"}, {"city", "Cluj-Napoca"}}, true,
                                 true);
            seeded.Contact(seeded.ana, {{"firstname", "Mia"}, {"lastname", "M"}});
            seeded.Contact(seeded.ana, {{"firstname", "Cara"}, {"lastname", "C"}, {"city", "Napoli"}});
            seeded.Contact(seeded.ana, {{"firstname", "Ina"}, {"city", "Cluj"}}, false);
            seeded.Contact(seeded.other, {{"firstname", "Oto"}, {"city", "Cluj"}});
        });
    }

    void cleanup() { fixture.Stop(); }
    void cleanupTestCase() { fixture.End(); }

    void loginListsTheActiveContactsOfTheUser()
    {
        // The search combo has 20 entries, starting at First Name. Entry 5 carries the contacts
        // table and its city column as QZItemInfo, and the search reads its table and column from
        // that data.
        QCOMPARE(MainForm->ComboBox7->count(), 20);
        QCOMPARE(MainForm->ComboBox7->currentText(), QString("First Name"));
        QCOMPARE(ListReading::Entries(MainForm->ComboBox7).mid(8, 4),
                 (QStringList{"Street Number", "Apartment Number", "Block Number", "Address Details"}));
        const auto entry = MainForm->ComboBox7->itemData(5).value<QZItemInfo>();
        QCOMPARE(entry.tableName, QString("contacts"));
        QCOMPARE(entry.columnName, QString("city"));
        QVERIFY(MainForm->Edit19->text().isEmpty());

        QCOMPARE(FirstNames(), (QStringList{"Bea", "Cara", "Mia", "Zed"}));
        // Column 0 numbers the shown rows from 1, independent of the ids.
        QCOMPARE(Cells(MainForm->ListView11, 0), (QStringList{"1", "2", "3", "4"}));
        // Block Number before Apartment Number, as the list's columns stand.
        QCOMPARE(ListReading::Rows(MainForm->ListView11).last(), ListReading::Row(21, {{0, "4"}, {1, "Zed"}, {3, "Z"}, {6, "Bucharest"}, {10, "B1"}, {11, "A1"}}));
        // Bea sorts first, so the first row's item info must carry her id and owner, public 1 and
        // active 1.
        const QZItemInfo row = QZListView::Info(MainForm->ListView11->topLevelItem(0));
        QCOMPARE(row.id, bea);
        QCOMPARE(row.agentId, scene->ana);
        QCOMPARE(row.isPublic, 1);
        QCOMPARE(row.active, 1);
        QCOMPARE(row.tableName, QString("contacts"));
    }

    void searchByTheChosenColumn_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        // Text of blanks only means no filter, and other text is trimmed. The text matches
        // anywhere in the column, and % and _ act as LIKE wildcards: "%" lists every non-NULL
        // city, and "_poli" matches Napoli. Inactive and other agents' contacts never show.
        QTest::newRow("blanks only: all") << "City" << "   " << QStringList{"Bea", "Cara", "Mia", "Zed"};
        QTest::newRow("middle of a city") << "City" << "apo" << QStringList{"Bea", "Cara"};
        QTest::newRow("blanks around the text") << "City" << "  apo " << QStringList{"Bea", "Cara"};
        QTest::newRow("percent: every non-NULL city") << "City" << "%" << QStringList{"Bea", "Cara", "Zed"};
        QTest::newRow("underscore: one character") << "City" << "_poli" << QStringList{"Cara"};
        QTest::newRow("other agents and inactive never") << "City" << "Cluj" << QStringList{"Bea"};
        QTest::newRow("no match") << "First Name" << "Ina" << QStringList{};
        QTest::newRow("block number") << "Block Number" << "B" << QStringList{"Zed"};
    }

    void searchByTheChosenColumn()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        SearchFor(column, text);
        QCOMPARE(FirstNames(), found);
        // The numbering restarts for the found rows; two found, for example, gives "1,2".
        QCOMPARE(Cells(MainForm->ListView11, 0).join(","),
                 QStringList({"1", "2", "3", "4"}).mid(0, found.size()).join(","));
    }

    void anotherColumnWaitsForSearchOrRefresh()
    {
        // Choosing First Name and emitting activated keeps the City results on screen. Refresh
        // then searches First Name for "apo", which no first name contains.
        SearchFor("City", "apo");
        MainForm->ComboBox7->setCurrentIndex(0);
        Q_EMIT MainForm->ComboBox7->activated(0);
        QCOMPARE(FirstNames(), (QStringList{"Bea", "Cara"}));
        MainForm->PMLV11Refresh->trigger();
        QCOMPARE(FirstNames(), QStringList{});
    }

    void aColumnOutsideTheListSearchesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("another column") << "contacts" << "agent_id";
        QTest::newRow("a column of another table") << "users" << "firstname";
        QTest::newRow("pasted SQL") << "contacts" << "firstname LIKE '%' OR 1=1 OR firstname";
    }

    // Entry 0's item data is replaced by a table or column outside the list's columns. A search
    // with text then lists nothing, even for a column text that would match every row if it were
    // placed into the statement. Without text, the column is ignored and all four contacts are
    // listed.
    void aColumnOutsideTheListSearchesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QZItemInfo info;
        info.valid = 1;
        info.tableName = table;
        info.columnName = column;
        MainForm->ComboBox7->setItemData(0, QVariant::fromValue(info));
        SearchFor("First Name", QString::number(scene->ana));
        QCOMPARE(FirstNames(), QStringList{});
        // Without a text the column plays no part.
        SearchFor("First Name", "");
        QCOMPARE(FirstNames().size(), 4);
    }

    void editNeedsExactlyOneRow_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("none") << QList<int>{};
        QTest::newRow("two") << QList<int>{0, 2};
    }

    // BitBtn59 and the Edit action each tell the message once when none or two rows are selected,
    // and neither opens the dialog.
    void editNeedsExactlyOneRow()
    {
        QFETCH(QList<int>, rows);
        Select(rows);
        MainForm->BitBtn59->click();
        MainForm->PMLV11Edit->trigger();
        QCOMPARE(prompt->Texts(), QStringList(2, "Please select only one row from list."));
        QVERIFY(!ContactDetailsForm->isVisible());
    }

    void deactivateTheSelectedRowsKeepingTheFilter()
    {
        // Nothing is selected, so BitBtn57 changes nothing: five active rows remain, the user's
        // four plus the other agent's.
        MainForm->BitBtn57->click();
        QCOMPARE(scene->Rows("active").count("1"), 5);

        SearchFor("City", "%");
        // The "%" filter lists Bea, Cara and Zed, and all three are deactivated. The refresh keeps
        // the filter and the "%" in Edit19, so the list empties. The rows are shown in id order:
        // Zed, Bea, Mia, Cara, Ina, Oto.
        Select({0, 1, 2});
        MainForm->BitBtn57->click();
        // Mia, without a city, stays out: the filter still holds.
        QCOMPARE(FirstNames(), QStringList{});
        QCOMPARE(MainForm->Edit19->text(), QString("%"));
        QCOMPARE(scene->Rows("firstname, active"),
                 (QStringList{"Zed|0", "Bea|0", "Mia|1", "Cara|0", "Ina|0", "Oto|1"}));

        // Deactivating with nothing selected tells nothing.
        Select({});
        MainForm->PMLV11Deactivate->trigger();
        QVERIFY(prompt->Texts().isEmpty());
    }

    void aRefusedDeactivationIsTold()
    {
        Select({0, 1});
        {
            // The failure lasts only for this block, so only this trigger's update fails. Neither
            // selected row is deactivated, and the prompt shows FailingWrites::told.
            const FailingWrites failing(world->database, "contacts", "UPDATE");
            MainForm->PMLV11Deactivate->trigger();
        }
        QCOMPARE(prompt->Texts(), QStringList{FailingWrites::told});
        QCOMPARE(scene->Rows("active").count("1"), 5);
    }

    void deactivationTouchesOnlyTheUsersOwnContacts()
    {
        // The contact was handed to another agent after the list was filled.
        Select({0});
        // Bea is the first row, and she is handed to the other agent after the list was filled.
        // Her deactivation matches no row, so the user is told her full name and her row stays
        // active. The refreshed list drops her because she is no longer the user's.
        world->database.Exec(QString("UPDATE contacts SET agent_id=%1 WHERE id=%2").arg(scene->other).arg(bea));
        MainForm->PMLV11Deactivate->trigger();
        QCOMPARE(prompt->Texts(), QStringList{"The change could not be saved.\n\nContact \"Bea B\" was not deactivated: "
                                              "it is gone, no longer yours or changed meanwhile.\n\nPlease try again."});
        QCOMPARE(scene->Rows("firstname, active").at(1), QString("Bea|1"));
        QCOMPARE(FirstNames(), (QStringList{"Cara", "Mia", "Zed"}));
    }
};

QTEST_MAIN(ContactsTabTest)
#include "ContactsTabTest.moc"
