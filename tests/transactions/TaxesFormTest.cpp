/*
 * Tests the Taxes dialog against the database through the program's global forms: its layout, the
 * list filled from the tax table, the checks a save makes and their order, the rank check, insert
 * or update by name, deletion, failed writes, and the state each showing starts from. `init`
 * empties the tax table, builds a fresh scene and `ScriptedPrompt`, and logs in the seeded
 * Administrator, so every test seeds only the taxes it needs. Each test then drives the widgets
 * directly. It compares three things: the list rows, the `tax` table as read back, and the
 * messages the prompt recorded. Where the test checks it, it also compares the main window's
 * combo.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "tests/support/DialogScript.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ListReading.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/QZMainFormTransactionsUnit.h"
#include "transactions/TaxesFormUnit.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QLocale>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
// The one message expected for all three non-administrator cases. For the demoted and the
// deactivated Administrator the rank text is still "User".
const QString rightsMessage = "You do not have the right to save or delete a \"Tax\".\n\nYour rank is \"User\".\n"
                              "Only users with rank \"Administrator\" have the right to save or delete a \"Tax\".";

// Each row as '|'-joined columns: position number, name, fix-value column, percent column. For
// example, "2|Stamp|19.0000|" or "3|VAT||5.0000%".
QStringList Rows()
{
    return ListReading::Rows(TaxesForm->ListView1);
}

QStringList OfferedOnThePage()
{
    // The main window's tax combo, which a save or delete in this dialog is expected to refill.
    return ListReading::Entries(MainForm->ComboBox2);
}

// The fields as "name|value|type".
QString Fields()
{
    return TaxesForm->Edit1->text() + "|" + TaxesForm->Edit2->text() + "|" + TaxesForm->ComboBox1->currentText();
}

void Select(int index)
{
    // In single selection, making the item current also selects it; the form fills its fields from
    // that change.
    TaxesForm->ListView1->setCurrentItem(TaxesForm->ListView1->topLevelItem(index));
}

// A `typeIndex` of -1 leaves no type chosen, which is what the "no type" check needs.
void Type(const QString &name, const QString &value, int typeIndex)
{
    TaxesForm->Edit1->setText(name);
    TaxesForm->Edit2->setText(value);
    TaxesForm->ComboBox1->setCurrentIndex(typeIndex);
}
}

// The tax catalogue dialog over the real server: who may change it, its checks, and how the
// list and the Transaction Details page's combo follow a save or a delete.
class TaxesFormTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Rebuilt in every `init`; it supplies the ids used here, such as `ana`.
    std::unique_ptr<TransactionsScene> scene;
    // Rebuilt in every `init`, so `Texts()` holds only the messages of the running test.
    std::unique_ptr<ScriptedPrompt> prompt;
    // Default-constructed before any test changes the default locale, so it holds the locale the
    // run started with; `cleanupTestCase` puts it back.
    QLocale saved;

    // Runs on the fixture's own connection, which tests use as a second client changing rows under
    // the open dialog.
    void Exec(const QString &sql) const { world->database.Exec(sql); }

    // The string "NULL" stands for an SQL NULL value and is passed as a null `QVariant`. Any other
    // text is passed as the value itself.
    int CatalogueTax(const QString &name, int type, const QString &value) const
    {
        return Seed(world->database).Tax(name, type, value == "NULL" ? QVariant() : QVariant(value));
    }

    // Every tax as "name=value/type" by name.
    QString Stored() const
    {
        // The values come back in the database's four-decimal form, e.g. "Agency=100.0000/0
        // Stamp=2.0000/1". On an empty table `GROUP_CONCAT` yields NULL, which converts to the
        // empty `QString` that `theChecksInTheirOrder` expects.
        return world->database
            .Scalar("SELECT GROUP_CONCAT(CONCAT(name, '=', IFNULL(value, 'NULL'), '/', type) ORDER BY name SEPARATOR ' ') "
                    "FROM tax")
            .toString();
    }

    // Shown as the main window shows it, but without its modal loop.
    static void Open()
    {
        // A failing `QVERIFY` here returns only from `Open`, yet it still marks the running test
        // as failed.
        TaxesForm->show();
        QVERIFY(TaxesForm->isVisible());
    }

private Q_SLOTS:
    // One world for the whole test case; each test resets only what `init` touches.
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        // A point-decimal locale, so "1,5" is refused as a number;
        // `aCommaLocaleValueIsStoredAsItsNumber` switches to German for its own run.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        scene = std::make_unique<TransactionsScene>(*world);
        // Emptied after the scene is built, so whatever the scene seeds in `tax` is gone before
        // each test.
        Exec("DELETE FROM tax");
        prompt = std::make_unique<ScriptedPrompt>();
        // The seeded Administrator.
        world->LogInAs(1);
    }

    void cleanup()
    {
        // Closing the dialog here also empties its fields and list. That is how the next test
        // finds it, even when this one failed midway.
        TaxesForm->reject();
        prompt.reset();
        // Without this the next `init` would start with this test's login still in place.
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase()
    {
        world.reset();
        QLocale::setDefault(saved);
    }

    void theWindowIsMadeAtItsPlaceInTheStartupOrder()
    {
        // Asserts the Taxes window is built at position 12 of the startup order.
        QCOMPARE(ProgramWorld::RegisteredAmong({12}), QList<int>{12});
        QVERIFY(TaxesForm);
        QVERIFY(!TaxesForm->isVisible());
        QCOMPARE(TaxesForm->windowTitle(), QString("Taxes"));
        QCOMPARE((QStringList{TaxesForm->Label1->text(), TaxesForm->Label3->text(), TaxesForm->Label2->text()}),
                 (QStringList{"Tax Name", "Tax Value", "Tax Type"}));
        QCOMPARE(TaxesForm->Edit1->maxLength(), 128);
        QCOMPARE(TaxesForm->Edit2->maxLength(), 32);
        QCOMPARE((QStringList{TaxesForm->ComboBox1->itemText(0), TaxesForm->ComboBox1->itemText(1)}),
                 (QStringList{"Fix Value", "Percent (%) Value"}));
        QCOMPARE((QStringList{TaxesForm->BitBtn1->text(), TaxesForm->BitBtn2->text(), TaxesForm->BitBtn3->text(),
                              TaxesForm->BitBtn4->text()}),
                 (QStringList{"Close", "Save", "Delete", "Refresh"}));
        const QTreeWidgetItem *header = TaxesForm->ListView1->headerItem();
        QCOMPARE((QStringList{header->text(0), header->text(1), header->text(2), header->text(3)}),
                 (QStringList{"Id", "Tax Name", "Fix Value", "Percent (%) Value"}));
        QCOMPARE(TaxesForm->ListView1->selectionMode(), QAbstractItemView::SingleSelection);
        QStringList entries;
        // The separator is reported as a disabled action, so it appears as "PMSeparator1
        // (disabled)".
        for (const QAction *action : TaxesForm->PopupMenu1->actions())
            entries << action->objectName() + (action->isEnabled() ? "" : " (disabled)");
        QCOMPARE(entries, (QStringList{"Refresh1", "PMSeparator1 (disabled)", "Delete1"}));
    }

    void theListShowsTheStoredValues()
    {
        // Inserted out of name order on purpose. The expected rows come back sorted by name, Fee,
        // Stamp, VAT, and numbered by position rather than by database id.
        CatalogueTax("VAT", 1, "5");
        CatalogueTax("Stamp", 0, "19");
        CatalogueTax("Fee", 0, "NULL");
        Open();
        // A NULL value leaves both value columns empty. Type 0 fills the fix-value column, and
        // type 1 fills the percent column with a trailing "%".
        QCOMPARE(Rows(), (QStringList{"1|Fee||", "2|Stamp|19.0000|", "3|VAT||5.0000%"}));
        // The row's payload holds the database id, which differs from the position number shown in
        // the first column.
        const QZItemInfo info = QZListView::Info(TaxesForm->ListView1->topLevelItem(2));
        QCOMPARE(info.valid, 1);
        QCOMPARE(info.id, world->database.Scalar("SELECT id FROM tax WHERE name='VAT'").toInt());
        QCOMPARE(info.type, 1);
        QCOMPARE(info.tableName, QString("tax"));
        // No row is current right after opening, so the fields are empty and the type combo sits
        // on its second entry.
        QCOMPARE(Fields(), QString("||Percent (%) Value"));
        // A row chosen fills the fields.
        Select(1);
        QCOMPARE(Fields(), QString("Stamp|19.0000|Fix Value"));
        Select(2);
        QCOMPARE(Fields(), QString("VAT|5.0000|Percent (%) Value"));
    }

    // 3 users times 7 paths gives 21 rows. Every route that saves or deletes is tried for each
    // user who lacks the right.
    void nobodyButAnActiveAdministratorChangesIt_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("path");
        for (const char *who : {"User", "demoted Administrator", "deactivated Administrator"})
            for (const char *path : {"Save", "Enter in Edit1", "Enter in Edit2", "Enter in ComboBox1", "Delete",
                                     "Delete key", "popup Delete"})
                QTest::newRow(qPrintable(QString(who) + ", " + path)) << who << path;
    }

    void nobodyButAnActiveAdministratorChangesIt()
    {
        QFETCH(QString, who);
        QFETCH(QString, path);
        CatalogueTax("VAT", 1, "19");
        // Only the User case logs in anew. The other two change the logged-in Administrator's row
        // after login, and the message is still expected. The rights are therefore judged on the
        // row as it stands in the database.
        if (who == "User")
            world->LogInAs(scene->ana);
        else
            // After his login, by the second connection.
            Exec(who.startsWith("demoted") ? "UPDATE users SET `rank`=1 WHERE id=1" : "UPDATE users SET active=0 WHERE id=1");
        Open();
        Select(0);
        Type("Stamp", "20", 0);
        // The "Enter in " prefix is 9 characters long, so `mid(9)` leaves the widget's object
        // name, e.g. "Edit1".
        if (path == "Save")
            TaxesForm->BitBtn2->click();
        else if (path.startsWith("Enter in "))
            QTest::keyClick(TaxesForm->findChild<QWidget *>(path.mid(9)), Qt::Key_Return);
        else if (path == "Delete")
            TaxesForm->BitBtn3->click();
        else if (path == "Delete key")
            QTest::keyClick(TaxesForm->ListView1, Qt::Key_Delete);
        else
            TaxesForm->Delete1->trigger();
        // One message and an unchanged table and list, whichever route was taken.
        QCOMPARE(prompt->Texts(), QStringList{rightsMessage});
        QCOMPARE(Stored(), QString("VAT=19.0000/1"));
        QCOMPARE(Rows(), QStringList{"1|VAT||19.0000%"});
    }

    void theChecksInTheirOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<QString>("message");
        const QString name = "Please insert a \"Tax Name\".";
        const QString value = "Please insert a \"Tax Value\".";
        const QString decimal = "Please insert a decimal value for field \"Tax Value\".";
        const QString type = "Please choose \"Tax Type\".";
        // Everything is missing, yet only the name message is expected: the checks stop at the
        // first failure.
        QTest::newRow("nothing") << "" << "" << -1 << name;
        // A name of blanks counts as no name; the later fields are valid, so the name check alone
        // decides.
        QTest::newRow("blank name") << " \t" << "5" << 1 << name;
        QTest::newRow("blank value") << "VAT" << "  " << -1 << value;
        QTest::newRow("no number") << "VAT" << "five" << -1 << decimal;
        // Under the en_US default set in `init`, "1,5" is not a number; the type is chosen so only
        // the decimal check can fail.
        QTest::newRow("comma under a point locale") << "VAT" << "1,5" << 1 << decimal;
        QTest::newRow("no type") << "VAT" << "5" << -1 << type;
    }

    void theChecksInTheirOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(int, typeIndex);
        QFETCH(QString, message);
        Open();
        Type(name, value, typeIndex);
        TaxesForm->BitBtn2->click();
        QCOMPARE(prompt->Texts(), QStringList{message});
        QCOMPARE(Stored(), QString());
    }

    void aNewTaxIsAppendedSelectedAndOffered()
    {
        // The catalogue is seeded before the combo is filled, so `FillCombobox2` starts from these
        // two taxes.
        CatalogueTax("Agency", 0, "100");
        CatalogueTax("Stamp", 1, "2");
        mainFormTransactions->FillCombobox2();
        Open();
        // A selected row is left alone by a new name; a sign passes the checks.
        Select(1);
        // Blanks around both fields are trimmed, and the minus sign passes the decimal check: the
        // tax is stored as "Notary=-5.0000/0".
        Type(" Notary ", " -5 ", 0);
        QTest::keyClick(TaxesForm->Edit2, Qt::Key_Return);
        QCOMPARE(prompt->Texts(), QStringList());
        QCOMPARE(Stored(), QString("Agency=100.0000/0 Notary=-5.0000/0 Stamp=2.0000/1"));
        // The new tax is appended as row 3 instead of being sorted in. It shows the stored
        // four-decimal value.
        QCOMPARE(Rows(), (QStringList{"1|Agency|100.0000|", "2|Stamp||2.0000%", "3|Notary|-5.0000|"}));
        QCOMPARE(TaxesForm->ListView1->SelectedRows(), QList<QTreeWidgetItem *>{TaxesForm->ListView1->topLevelItem(2)});
        QCOMPARE(Fields(), QString("Notary|-5.0000|Fix Value"));
        // The page's combo is refilled and comes back sorted by name.
        QCOMPARE(OfferedOnThePage(), (QStringList{"Agency", "Notary", "Stamp"}));
        // Refresh puts the list in order of names again.
        TaxesForm->BitBtn4->click();
        QCOMPARE(Rows(), (QStringList{"1|Agency|100.0000|", "2|Notary|-5.0000|", "3|Stamp||2.0000%"}));
    }

    // A save whose name matches an existing tax updates that tax. It does not update the selected
    // row, and it appends nothing.
    void anExistingNameUpdatesThatTaxWhateverIsSelected()
    {
        CatalogueTax("Stamp", 0, "5");
        CatalogueTax("VAT", 1, "19");
        mainFormTransactions->FillCombobox2();
        Open();
        Select(0);
        // The name as the database compares it; the row keeps its own.
        Type("vat", "21.50", 1);
        TaxesForm->BitBtn2->click();
        QCOMPARE(prompt->Texts(), QStringList());
        QCOMPARE(Stored(), QString("Stamp=5.0000/0 VAT=21.5000/1"));
        // The updated row shows the value as typed, "21.50", not the stored "21.5000".
        QCOMPARE(Rows(), (QStringList{"1|Stamp|5.0000|", "2|VAT||21.50%"}));
        Type("VAT", "100", 0);
        QTest::keyClick(TaxesForm->ComboBox1, Qt::Key_Return);
        QCOMPARE(Stored(), QString("Stamp=5.0000/0 VAT=100.0000/0"));
        // Switching the type to Fix Value moves the value to the fix-value column and sets the row
        // payload's type to 0.
        QCOMPARE(Rows(), (QStringList{"1|Stamp|5.0000|", "2|VAT|100|"}));
        QCOMPARE(QZListView::Info(TaxesForm->ListView1->topLevelItem(1)).type, 0);
        // The current row stays on Stamp after an update by name.
        QCOMPARE(TaxesForm->ListView1->currentItem(), TaxesForm->ListView1->topLevelItem(0));
        QCOMPARE(OfferedOnThePage(), (QStringList{"Stamp", "VAT"}));
    }

    void aCommaLocaleValueIsStoredAsItsNumber()
    {
        // Set after `init`, so only this test runs with a comma-decimal locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Open();
        Type("Fee", "12,5", 1);
        TaxesForm->BitBtn2->click();
        Type("Fee", "7,25", 0);
        // Read between the two saves: the first save inserted 12.5 as a percent tax, and the
        // second updates the same name.
        const QString afterInsert = Stored();
        TaxesForm->BitBtn2->click();
        QCOMPARE(prompt->Texts(), QStringList());
        QCOMPARE(afterInsert, QString("Fee=12.5000/1"));
        QCOMPARE(Stored(), QString("Fee=7.2500/0"));
        // The list shows the typed "7,25", while the table holds its number 7.25.
        QCOMPARE(Rows(), QStringList{"1|Fee|7,25|"});
    }

    void deletingRenumbersTheRest()
    {
        for (const char *name : {"Agency", "Notary", "Stamp"})
            CatalogueTax(name, 0, "1");
        mainFormTransactions->FillCombobox2();
        Open();
        Select(1);
        TaxesForm->BitBtn3->click();
        QCOMPARE(prompt->Texts(), QStringList());
        // After deleting Notary, Stamp is renumbered from 3 to 2.
        QCOMPARE(Rows(), (QStringList{"1|Agency|1.0000|", "2|Stamp|1.0000|"}));
        QCOMPARE(Stored(), QString("Agency=1.0000/0 Stamp=1.0000/0"));
        QCOMPARE(OfferedOnThePage(), (QStringList{"Agency", "Stamp"}));
        // The Delete key does the same; nothing selected deletes nothing.
        Select(1);
        QTest::keyClick(TaxesForm->ListView1, Qt::Key_Delete);
        QCOMPARE(Rows(), QStringList{"1|Agency|1.0000|"});
        // With nothing selected, the popup Delete neither deletes nor asks anything.
        TaxesForm->ListView1->clearSelection();
        TaxesForm->Delete1->trigger();
        QCOMPARE(Stored(), QString("Agency=1.0000/0"));
        QCOMPARE(prompt->Texts(), QStringList());
    }

    void aFailedWriteIsToldAndChangesNothing_data()
    {
        QTest::addColumn<QString>("write");
        QTest::newRow("new tax") << "INSERT";
        QTest::newRow("existing tax") << "UPDATE";
        QTest::newRow("delete") << "DELETE";
    }

    void aFailedWriteIsToldAndChangesNothing()
    {
        QFETCH(QString, write);
        CatalogueTax("Stamp", 0, "5");
        mainFormTransactions->FillCombobox2();
        Open();
        Select(0);
        // "Fee" is new, so saving it tries an INSERT. "Stamp" is the selected existing tax, so
        // saving it tries an UPDATE and the Delete button tries a DELETE.
        Type(write == "INSERT" ? "Fee" : "Stamp", "1", 1);
        {
            // Scoped to the braces, so its effect ends before the table, list and combo are read
            // back.
            const FailingWrites failing(world->database, "tax", write);
            if (write == "DELETE")
                TaxesForm->BitBtn3->click();
            else
                TaxesForm->BitBtn2->click();
        }
        // The failure is told once, and the list, table and combo keep their earlier state.
        QCOMPARE(prompt->Texts(),
                 QStringList{FailingWrites::told});
        QCOMPARE(Rows(), QStringList{"1|Stamp|5.0000|"});
        QCOMPARE(Stored(), QString("Stamp=5.0000/0"));
        QCOMPARE(OfferedOnThePage(), QStringList{"Stamp"});
    }

    void aTaxAddedElsewhereIsListedWhenSaved()
    {
        CatalogueTax("Stamp", 0, "5");
        Open();
        // By the second connection, after the list was filled.
        CatalogueTax("VAT", 1, "19");
        // The name already exists in the table, so the save updates it to 20. The row, missing
        // from the list until now, is appended as row 2 and made current.
        Type("VAT", "20", 1);
        TaxesForm->BitBtn2->click();
        QCOMPARE(prompt->Texts(), QStringList());
        QCOMPARE(Stored(), QString("Stamp=5.0000/0 VAT=20.0000/1"));
        QCOMPARE(Rows(), (QStringList{"1|Stamp|5.0000|", "2|VAT||20%"}));
        QCOMPARE(TaxesForm->ListView1->currentItem(), TaxesForm->ListView1->topLevelItem(1));
    }

    // The three ways into the dialog: the main menu action, the page button, and the page list's
    // popup entry.
    void everyShowingStartsEmpty_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("main menu") << "MMEditTaxes";
        QTest::newRow("page button") << "BitBtn25";
        QTest::newRow("list popup") << "PMLV5EditTaxes";
    }

    void everyShowingStartsEmpty()
    {
        QFETCH(QString, entry);
        CatalogueTax("Stamp", 0, "5");
        QStringList seen;
        // Two scripted steps are queued, one for each showing below.
        DialogScript script(TaxesForm, [] { TaxesForm->reject(); });
        for (int showing = 0; showing < 2; ++showing)
            script.Then([&seen] {
                // Records the state each showing starts in. It also notes whether the dialog was
                // shown modally, as these entries show it.
                seen << Fields() + " " + Rows().join(",") + (TaxesForm->isModal() ? " modal" : "");
                // A row is chosen before the Escape, so a next showing starting empty proves that
                // closing cleared it.
                Select(0);
                QTest::keyClick(TaxesForm->Edit1, Qt::Key_Escape);
            });
        for (int showing = 0; showing < 2; ++showing) {
            // Each entry name is either an action or a push button of the main window.
            if (QAction *action = MainForm->findChild<QAction *>(entry))
                action->trigger();
            else
                MainForm->findChild<QPushButton *>(entry)->click();
            // Closing empties the fields and the list.
            QCOMPARE(Fields(), QString("||Percent (%) Value"));
            QCOMPARE(Rows(), QStringList());
        }
        QCOMPARE(script.Shows(), 2);
        // Both showings saw the same state: empty fields, the list read afresh, and a modal
        // window.
        QCOMPARE(seen, QStringList(2, "||Percent (%) Value 1|Stamp|5.0000| modal"));
        QVERIFY(!TaxesForm->isVisible());
    }
};

QTEST_MAIN(TaxesFormTest)
#include "TaxesFormTest.moc"
