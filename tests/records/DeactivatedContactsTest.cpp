/*
 * Tests the deactivated contacts dialog opened from the main menu: its list of the logged-in
 * user's inactive contacts, searching it, and activating, deleting and editing those contacts.
 * Each Visit opens the dialog modally and runs the test's steps while it is shown. SeedInactive
 * fills the table in a fixed id order, which the Rows comparisons rely on. The scripted prompt
 * answers the delete question: it declines unless a test sets Yes beforehand. Some tests change
 * rows between selecting and acting to see which writes are refused.
 */
#include "foundation/QZListViewUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "records/ContactDetailsUnit.h"
#include "records/DeactivatedContactsUnit.h"
#include "tests/records/ContactsScene.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ListReading.h"
#include "tests/support/ModalVisit.h"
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
// Column 1 of any list, used both for the dialog's list and for the Contacts tab's list.
QStringList FirstNames(const QTreeWidget *list)
{
    QStringList names;
    for (int index = 0; index < list->topLevelItemCount(); ++index)
        names << list->topLevelItem(index)->text(1);
    return names;
}

QStringList Listed()
{
    return FirstNames(DeactivatedContactsForm->ListView1);
}

void SelectAll()
{
    DeactivatedContactsForm->ListView1->selectAll();
}

// The dialog shown from the main menu; inside runs while it is shown.
void Visit(const std::function<void()> &inside)
{
    // The open-or-not result is not used here: every test checks the list and the rows instead.
    ModalVisit(DeactivatedContactsForm, [] { MainForm->MMDeactivatedContacts->trigger(); }, inside);
}
}

// The deactivated contacts dialog: its list of the user's inactive contacts, their search,
// activation, deletion and editing.
class DeactivatedContactsTest : public QObject
{
    Q_OBJECT

    ContactsFixture fixture;
    std::unique_ptr<ProgramWorld> &world = fixture.world;
    std::unique_ptr<ContactsScene> &scene = fixture.scene;
    std::unique_ptr<ScriptedPrompt> &prompt = fixture.prompt;

    // Ana's inactive Ada (Cluj), Bob (Iasi) and Cid (Cluj), her active Dan (Cluj), Other's
    // inactive Oto.
    void SeedInactive()
    {
        // The ids come out in the order Ada, Bob, Cid, Dan, Oto. Only the three inactive contacts
        // of the user carry country and address columns.
        for (const auto &[name, city] : {std::pair{"Ada", "Cluj"}, {"Bob", "Iasi"}, {"Cid", "Cluj"}})
            scene->Contact(scene->ana, {{"firstname", name}, {"lastname", "L"}, {"country", "Peru"}, {"city", city},
                                        {"street_name", "S"}, {"block_number", "B"}, {"apartment_number", "A"}},
                           false);
        scene->Contact(scene->ana, {{"firstname", "Dan"}, {"city", "Cluj"}});
        scene->Contact(scene->other, {{"firstname", "Oto"}, {"city", "Cluj"}}, false);
    }

private Q_SLOTS:
    void initTestCase() { fixture.Begin(); }
    void init() { fixture.Start(); }
    void cleanup() { fixture.Stop(); }
    void cleanupTestCase() { fixture.End(); }

    void withoutInactiveContactsNothingHappens()
    {
        scene->Contact(scene->ana, {{"firstname", "Dan"}});
        scene->Contact(scene->other, {{"firstname", "Oto"}}, false);
        // With an empty list, only one of the four presses tells anything: the single-row message.
        // No row changes.
        Visit([] {
            QCOMPARE(DeactivatedContactsForm->windowTitle(), QString("Deactivated Contacts"));
            QCOMPARE(Listed(), QStringList{});
            DeactivatedContactsForm->BitBtn3->click();
            DeactivatedContactsForm->BitBtn4->click();
            DeactivatedContactsForm->BitBtn2->click();
            DeactivatedContactsForm->PMDelete->trigger();
        });
        QCOMPARE(prompt->Texts(), QStringList{"Please select only one row from list."});
        QCOMPARE(scene->Rows("firstname, active"), (QStringList{"Dan|1", "Oto|0"}));
    }

    void listsTheUsersInactiveContactsApartmentFirst()
    {
        SeedInactive();
        Visit([] {
            QCOMPARE(Listed(), (QStringList{"Ada", "Bob", "Cid"}));
            const QStringList rows = ListReading::Rows(DeactivatedContactsForm->ListView1);
            // In this dialog column 10 is Apartment Number and column 11 Block Number, so Ada's
            // "A" lands before "B". That is the reverse of the Contacts tab, where the block
            // number sits at column 10.
            QCOMPARE(rows.first(), ListReading::Row(21, {{0, "1"}, {1, "Ada"}, {3, "L"}, {4, "Peru"}, {6, "Cluj"}, {8, "S"}, {10, "A"}, {11, "B"}}));
            QCOMPARE(DeactivatedContactsForm->ListView1->headerItem()->text(10), QString("Apartment Number"));
            QCOMPARE(DeactivatedContactsForm->ListView1->headerItem()->text(11), QString("Block Number"));
        });
    }

    void deletingAsksOnceAndNoKeepsThem()
    {
        SeedInactive();
        Visit([] {
            // No answer has been scripted yet, so the question is declined. It is asked once with
            // the caption "Confirmation!", and all five rows remain.
            SelectAll();
            DeactivatedContactsForm->BitBtn2->click();
            QCOMPARE(Listed().size(), 3);
        });
        QCOMPARE(prompt->Texts(), QStringList{"Do you want to delete selected contacts?"});
        QCOMPARE(prompt->requests.first().caption, QString("Confirmation!"));
        QCOMPARE(scene->Rows("firstname").size(), 5);

        // With Yes, the delete action removes all three, leaving two texts in all: the earlier
        // question and one new one. Only Dan and Oto remain.
        prompt->Answer(Prompt::Answer::Yes);
        Visit([] {
            SelectAll();
            DeactivatedContactsForm->PMDelete->trigger();
            QCOMPARE(Listed(), QStringList{});
        });
        QCOMPARE(prompt->Texts().size(), 2);
        QCOMPARE(scene->Rows("firstname"), (QStringList{"Dan", "Oto"}));
    }

    void onlyTheUsersOwnContactsAreActivatedOrDeleted_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("activate") << false;
        QTest::newRow("delete") << true;
    }

    void onlyTheUsersOwnContactsAreActivatedOrDeleted()
    {
        QFETCH(bool, remove);
        SeedInactive();
        prompt->Answer(Prompt::Answer::Yes);
        Visit([&] {
            SelectAll();
            // Cid was handed to another agent after the list was filled.
            world->database.Exec(QString("UPDATE contacts SET agent_id=%1 WHERE firstname='Cid'").arg(scene->other));
            (remove ? DeactivatedContactsForm->BitBtn2 : DeactivatedContactsForm->BitBtn4)->click();
            QCOMPARE(Listed(), QStringList{});
        });
        QCOMPARE(prompt->Texts().last(), QString("The change could not be saved.\n\nContact \"Cid L\" was not %1: it "
                                                 "is gone, no longer yours or changed meanwhile.\n\nPlease try again.")
                                             .arg(remove ? "deleted" : "activated"));
        QCOMPARE(scene->Rows("firstname, active"),
                 (remove ? QStringList{"Cid|0", "Dan|1", "Oto|0"}
                         : QStringList{"Ada|1", "Bob|1", "Cid|0", "Dan|1", "Oto|0"}));
    }

    // A second client reactivates Bob while the question is asked: he is not deleted and the
    // user is told; the walk stops at him.
    void aContactReactivatedMeanwhileIsNotDeleted()
    {
        SeedInactive();
        // The hook runs when the question is asked, after the selection and before any delete.
        // Ada, who comes first, is deleted, and Bob is refused. Cid is never reached, so he stays.
        prompt->OnQuestion([this] { world->database.Exec("UPDATE contacts SET active=1 WHERE firstname='Bob'"); });
        prompt->Answer(Prompt::Answer::Yes);
        Visit([] {
            SelectAll();
            DeactivatedContactsForm->BitBtn2->click();
        });
        QCOMPARE(prompt->Texts().last(), QString("The change could not be saved.\n\nContact \"Bob L\" was not deleted: "
                                                 "it is gone, no longer yours or changed meanwhile.\n\nPlease try again."));
        QCOMPARE(scene->Rows("firstname, active"), (QStringList{"Bob|1", "Cid|0", "Dan|1", "Oto|0"}));
    }

    // A write refused by the server is told through the failed-write message.
    void aRefusedWriteIsTold_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("activate") << false;
        QTest::newRow("delete") << true;
    }

    void aRefusedWriteIsTold()
    {
        QFETCH(bool, remove);
        SeedInactive();
        prompt->Answer(Prompt::Answer::Yes);
        {
            // The failure lasts only as long as this visit. Its message is told last, and all
            // three contacts stay inactive.
            const FailingWrites failing(world->database, "contacts", remove ? "DELETE" : "UPDATE");
            Visit([&] {
                SelectAll();
                (remove ? DeactivatedContactsForm->BitBtn2 : DeactivatedContactsForm->BitBtn4)->click();
            });
        }
        QCOMPARE(prompt->Texts().last(),
                 FailingWrites::told);
        QCOMPARE(scene->Rows("firstname, active"), (QStringList{"Ada|0", "Bob|0", "Cid|0", "Dan|1", "Oto|0"}));
    }

    void activatingMovesAContactToTheTabUnderItsFilter()
    {
        SeedInactive();
        // The tab is filtered by City Cluj before the dialog opens. Activating Ada and Bob leaves
        // Cid in the dialog. The tab, refreshed under its filter, shows Ada and Dan, since Bob is
        // in Iasi.
        MainForm->ComboBox7->setCurrentIndex(5);   // City
        MainForm->Edit19->setText("Cluj");
        MainForm->BitBtn56->click();
        Visit([] {
            DeactivatedContactsForm->ListView1->topLevelItem(0)->setSelected(true);
            DeactivatedContactsForm->ListView1->topLevelItem(1)->setSelected(true);
            DeactivatedContactsForm->BitBtn4->click();
            QCOMPARE(Listed(), QStringList{"Cid"});
        });
        QCOMPARE(FirstNames(MainForm->ListView11), (QStringList{"Ada", "Dan"}));
        QCOMPARE(scene->Rows("firstname, active"),
                 (QStringList{"Ada|1", "Bob|1", "Cid|0", "Dan|1", "Oto|0"}));
    }

    void anEditedInactiveContactStaysInactive()
    {
        SeedInactive();
        const QStringList tab = FirstNames(MainForm->ListView11);
        Visit([] {
            DeactivatedContactsForm->ListView1->topLevelItem(1)->setSelected(true);
            // Row 1 is Bob, and he is edited through the contact dialog. The save keeps him
            // inactive, the dialog's list shows the new name, and the Contacts tab stays as it
            // was.
            ModalVisit(ContactDetailsForm, [] { DeactivatedContactsForm->PMEdit->trigger(); }, [] {
                ContactDetailsForm->fields->Edit1->setText("Bobby");
                ContactDetailsForm->BitBtn2->click();
            });
            QCOMPARE(Listed(), (QStringList{"Ada", "Bobby", "Cid"}));
        });
        QCOMPARE(scene->Rows("firstname, active").at(1), QString("Bobby|0"));
        QCOMPARE(FirstNames(MainForm->ListView11), tab);
    }

    void reopeningShowsTheUnfilteredList()
    {
        SeedInactive();
        Visit([] {
            // Entry 5 and BitBtn5 filter the dialog's list to Iasi. Reopening the dialog clears
            // the text, resets the combo to First Name and lists all three contacts again.
            DeactivatedContactsForm->ComboBox1->setCurrentIndex(5);
            DeactivatedContactsForm->Edit1->setText("Iasi");
            DeactivatedContactsForm->BitBtn5->click();
            QCOMPARE(Listed(), QStringList{"Bob"});
        });
        Visit([] {
            QVERIFY(DeactivatedContactsForm->Edit1->text().isEmpty());
            QCOMPARE(DeactivatedContactsForm->ComboBox1->currentText(), QString("First Name"));
            QCOMPARE(DeactivatedContactsForm->ComboBox1->count(), 20);
            QCOMPARE(Listed(), (QStringList{"Ada", "Bob", "Cid"}));
        });
    }
};

QTEST_MAIN(DeactivatedContactsTest)
#include "DeactivatedContactsTest.moc"
