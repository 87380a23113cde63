/*
 * Drives the contact details dialog through the program's own windows against a scratch database,
 * and checks what the dialog shows, what a save writes to the contacts table and what it tells
 * through the scripted prompt. The fixture builds the world once for the case and, around each
 * test, a freshly seeded scene, a login as the scene's user and a new prompt. A test opens the
 * dialog as a modal visit and runs its checks while the dialog is shown. The helpers return
 * whether the dialog was still open after those checks, so a successful save is expected to close
 * it and a refused one to keep it open.
 */
#include "foundation/QZListViewUnit.h"
#include "catalogue/QZChecksUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZListViewUnit.h"
#include "records/ContactDetailsUnit.h"
#include "records/DeactivatedContactsUnit.h"
#include "records/ImportDetailsFormUnit.h"
#include "tests/records/ContactsScene.h"
#include "tests/records/PersonInput.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
// The field group inside the dialog. It is dereferenced without a check, so call it only while
// ContactDetailsForm and its fields exist.
QZPersonFields &Fields()
{
    return *ContactDetailsForm->fields;
}

// Fills the required fields through PersonInput. The tests below expect it to leave first name
// Ion, last name Pop, city Cluj and street Horea.
void TypeRequired()
{
    PersonInput::TypeRequired(Fields());
}

// The dialog opened by the Contacts tab's "Add" (a new contact); true when it was still open
// after inside.
bool OpenNew(const std::function<void()> &inside)
{
    return ModalVisit(ContactDetailsForm, [] { MainForm->BitBtn58->click(); }, inside);
}

// Opens an existing row by passing its id to QZShowModal. The tests expect that to load the row
// and set ContactId. The result means the same as in OpenNew.
bool OpenContact(int id, const std::function<void()> &inside)
{
    return ModalVisit(ContactDetailsForm, [id] { ContactDetailsForm->QZShowModal(id); }, inside);
}

// A successful save through BitBtn2 closes the dialog; a refused one leaves it open with the typed
// input still in place.
void Save()
{
    ContactDetailsForm->BitBtn2->click();
}

// Column 1 of the Contacts tab list, top to bottom, read after a save to see how the tab was
// refreshed.
QStringList ListedFirstNames()
{
    QStringList names;
    for (int index = 0; index < MainForm->ListView11->topLevelItemCount(); ++index)
        names << MainForm->ListView11->topLevelItem(index)->text(1);
    return names;
}

// What the masked phone edits show, and what is stored, when no phone number was typed.
const QString noPhone = "000-000-000-0000";
// Rows joins these columns with "|" in this order, so the expected row strings below follow the
// same order.
const QString stored = "agent_id, active, public, firstname, middlename, lastname, country, state, city, street_name, "
                       "homephone, officephone, mobilephone, email, details";
}

// The contact dialog: a new contact and an edited one, the required fields, what a save
// writes and refreshes, and a save that finds the contact gone or no longer the user's.
class ContactDetailsTest : public QObject
{
    Q_OBJECT

    ContactsFixture fixture;
    // References to the fixture's pointers, so each test reaches whatever Start has just made and
    // Stop later resets.
    std::unique_ptr<ProgramWorld> &world = fixture.world;
    std::unique_ptr<ContactsScene> &scene = fixture.scene;
    std::unique_ptr<ScriptedPrompt> &prompt = fixture.prompt;

private Q_SLOTS:
    void initTestCase() { fixture.Begin(); }
    // Each test gets a fresh scene, login and prompt, so contacts and prompt texts never carry
    // over from one test to the next.
    void init() { fixture.Start(); }
    void cleanup() { fixture.Stop(); }
    void cleanupTestCase() { fixture.End(); }

    void theWindowsAreMadeAtTheirPlacesInTheStartupOrder()
    {
        // RegisteredAmong must return the three given numbers in the order asked. Each global form
        // must then carry its expected object name, and the details dialog must start hidden.
        QCOMPARE(ProgramWorld::RegisteredAmong({36, 37, 38}), (QList<int>{36, 37, 38}));
        QCOMPARE((QStringList{ContactDetailsForm->objectName(), DeactivatedContactsForm->objectName(),
                              ImportForm->objectName()}),
                 (QStringList{"ContactDetailsForm", "DeactivatedContactsForm", "ImportForm"}));
        QVERIFY(!ContactDetailsForm->isVisible());
    }

    void aNewContactStartsWithTheFirstCountryAndState()
    {
        // The country and state are read first, so the expectation follows whatever the lookup
        // tables hold. A new contact should preselect the first of each in that sort order.
        const QString country = world->database.Scalar("SELECT country FROM countries ORDER BY country LIMIT 1").toString();
        const QString state = world->database.Scalar("SELECT state FROM usstates ORDER BY state LIMIT 1").toString();
        OpenNew([&] {
            QCOMPARE(ContactDetailsForm->windowTitle(), QString("Contact Details"));
            QCOMPARE(ContactDetailsForm->GroupBox1->title(), QString(" Contact Details "));
            QCOMPARE(ContactDetailsForm->ContactId, 0);
            QCOMPARE(Fields().ComboBox1->currentText(), country);
            QCOMPARE(Fields().ComboBox2->currentText(), state);
            QVERIFY(Fields().Edit1->text().isEmpty());
            QCOMPARE(Fields().MaskEdit1->text(), noPhone);
            // CheckBox1 is hidden on a new contact; on the public contact edited below it is shown
            // checked.
            QVERIFY(!ContactDetailsForm->CheckBox1->isVisible());
        });
    }

    // A first name of blanks counts as missing. With both first and last name missing, only the
    // first-name message is told. Once the first name is filled, the next save tells the last
    // name. The dialog stays open and no row is inserted.
    void onlyTheFirstMissingFieldIsTold()
    {
        QVERIFY(OpenNew([this] {
            Fields().Edit1->setText("   ");
            Fields().Edit3->clear();
            Save();
            QCOMPARE(prompt->Texts(), QStringList{"Please choose a \"First Name\"."});
            Fields().Edit1->setText("Ion");
            Save();
        }));
        QCOMPARE(prompt->Texts(), (QStringList{"Please choose a \"First Name\".", "Please choose a \"Last Name\"."}));
        QCOMPARE(scene->Rows("id"), QStringList{});
    }

    void aNewContactIsTheUsersActiveAndNotPublic()
    {
        scene->Contact(scene->ana, {{"firstname", "Zoe"}, {"city", "Cluj"}});
        // The tab is filtered by City before the save, so the refresh can be seen to keep the
        // filter: both Zoe and the new contact's city, Cluj, match it.
        MainForm->ComboBox7->setCurrentIndex(5);   // City
        MainForm->Edit19->setText("Cluj");
        MainForm->BitBtn56->click();
        // Values are stored trimmed (" Ion " becomes Ion, " notes\n" becomes notes). A middle name
        // of blanks is stored empty, and the country combo takes free text. All three phones hold
        // noPhone. The owner is the logged-in user, with active 1 and public 0.
        QVERIFY(!OpenNew([] {
            TypeRequired();
            Fields().Edit1->setText("  Ion ");
            Fields().Edit2->setText("   ");
            Fields().ComboBox1->setEditText(" Atlantis ");
            Fields().Edit10->setText(" ion@example.org ");
            Fields().Memo2->setPlainText(" notes\n");
            Save();
        }));
        QCOMPARE(scene->Rows(stored).last(),
                 QString("%1|1|0|Ion||Pop|Atlantis|%2|Cluj|Horea|%3|%3|%3|ion@example.org|notes")
                     .arg(scene->ana)
                     .arg(world->database.Scalar("SELECT state FROM usstates ORDER BY state LIMIT 1").toString(),
                          noPhone));
        // district is not among the dialog's fields. Its value "0|" means it is not NULL and is
        // stored as an empty string.
        QCOMPARE(scene->Rows("district IS NULL, district").last(), QString("0|"));
        // The tab was refreshed under its filter.
        QCOMPARE(ListedFirstNames(), (QStringList{"Ion", "Zoe"}));
        // A successful save shows no prompt at all.
        QVERIFY(prompt->Texts().isEmpty());
    }

    void anEditKeepsOwnerActivityAndPublic()
    {
        // The contact is seeded both active and public and has a home phone. Only the first name
        // is edited, so owner, active, public and phone must survive the save unchanged.
        const int id = scene->Contact(scene->ana, {{"firstname", "Old"}, {"lastname", "Name"}, {"country", "Peru"},
                                                   {"city", "Lima"}, {"street_name", "Sol"}, {"homephone", "021-555-111-2222"}},
                                      true, true);
        QVERIFY(!OpenContact(id, [&] {
            QCOMPARE(ContactDetailsForm->ContactId, id);
            QCOMPARE(Fields().Edit1->text(), QString("Old"));
            QCOMPARE(Fields().ComboBox1->currentText(), QString("Peru"));
            QCOMPARE(Fields().MaskEdit1->text(), QString("021-555-111-2222"));
            QVERIFY(ContactDetailsForm->CheckBox1->isChecked());
            Fields().Edit1->setText("New");
            Save();
        }));
        QCOMPARE(scene->Rows("agent_id, active, public, firstname, homephone"),
                 QStringList{QString("%1|1|1|New|021-555-111-2222").arg(scene->ana)});
        QCOMPARE(ListedFirstNames(), QStringList{"New"});

        // "Add" afterwards starts a new contact.
        OpenNew([] {
            QCOMPARE(ContactDetailsForm->ContactId, 0);
            QVERIFY(Fields().Edit1->text().isEmpty());
            QVERIFY(!ContactDetailsForm->CheckBox1->isChecked());
        });
    }

    void aSaveThatMatchesNoRowIsToldAndKeepsTheInput_data()
    {
        // %1 is the contact's id and %2 the other agent's id, both filled in after the dialog has
        // loaded the row.
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("deleted") << "DELETE FROM contacts WHERE id=%1";
        QTest::newRow("handed to another agent") << "UPDATE contacts SET agent_id=%2 WHERE id=%1";
    }

    void aSaveThatMatchesNoRowIsToldAndKeepsTheInput()
    {
        QFETCH(QString, meanwhile);
        const int id = scene->Contact(scene->ana, {{"firstname", "Ion"}, {"lastname", "Pop"}, {"country", "Peru"},
                                                   {"city", "Lima"}, {"street_name", "Sol"}});
        const QStringList before = scene->Rows(stored);
        // The row changes after the dialog loaded it, so the save matches no row owned by the
        // user. The dialog stays open, keeps the typed text and ContactId, and shows
        // notSavedMessage. The stored row is left as the other client made it: gone, or still
        // named Ion.
        QVERIFY(OpenContact(id, [&] {
            world->database.Exec(meanwhile.arg(id).arg(scene->other));
            Fields().Edit1->setText("Changed");
            Save();
            QCOMPARE(prompt->Texts(), QStringList{TContactDetailsForm::notSavedMessage});
            QCOMPARE(Fields().Edit1->text(), QString("Changed"));
            QCOMPARE(ContactDetailsForm->ContactId, id);
        }));
        QCOMPARE(scene->Rows("firstname"), meanwhile.startsWith("DELETE") ? QStringList{} : QStringList{"Ion"});
    }

    // Another client deactivates or deletes the user's own row while the dialog is open: the new
    // contact is refused with what changed, nothing is written, and the dialog keeps the input.
    void aNewContactOfAnAgentWhoChangedIsRefused_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("message");
        QTest::newRow("deactivated") << "UPDATE users SET active=0 WHERE id=%1"
                                     << "Agent \"Ana\" is not active any more: he may have been deactivated by "
                                        "another user.";
        QTest::newRow("deleted") << "DELETE FROM users WHERE id=%1"
                                 << "Agent \"Ana\" no longer exists: he may have been deleted by another user.";
    }

    void aNewContactOfAnAgentWhoChangedIsRefused()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, message);
        // The user's own row is changed after the fields are typed and before Save, so the check
        // happens at save time. Edit1 still holds Ion, the dialog stays open, and no contact is
        // inserted.
        QVERIFY(OpenNew([&] {
            TypeRequired();
            world->database.Exec(meanwhile.arg(scene->ana));
            Save();
            QCOMPARE(Fields().Edit1->text(), QString("Ion"));
        }));
        QCOMPARE(prompt->Texts(), QStringList{message});
        QCOMPARE(scene->Rows("id"), QStringList{});
    }

    void aFailedSaveIsToldAndKeepsTheInput()
    {
        // While this object lives, inserts into contacts are expected to fail. The single message
        // then begins with the general not-saved text, carries the failure's own message, and
        // nothing is inserted.
        const FailingWrites failing(world->database, "contacts", "INSERT");
        QVERIFY(OpenNew([] {
            TypeRequired();
            Save();
            QCOMPARE(Fields().Edit1->text(), QString("Ion"));
        }));
        QCOMPARE(prompt->Texts().size(), 1);
        QVERIFY(prompt->Texts().first().startsWith("The change could not be saved."));
        QVERIFY(prompt->Texts().first().contains(FailingWrites::message));
        QCOMPARE(scene->Rows("id"), QStringList{});
    }

    void importFillsTheFieldsAndSavesNothing()
    {
        scene->Contact(scene->ana, {{"firstname", "Eva"}, {"lastname", "Ro"}, {"city", "Iasi"}, {"officephone", "111-222-333-4444"}});
        QVERIFY(OpenNew([] {
            Fields().Edit2->setText("kept?");
            // Setting the combo's index does not emit activated, so the signal is emitted by hand.
            // The import dialog's list is then filled, its first row selected and taken into the
            // contact fields.
            ModalVisit(ImportForm, [] { ContactDetailsForm->BitBtn3->click(); }, [] {
                ImportForm->ComboBox1->setCurrentIndex(2);
                Q_EMIT ImportForm->ComboBox1->activated(2);
                ImportForm->BitBtn3->click();
                ImportForm->ListView1->topLevelItem(0)->setSelected(true);
                ImportForm->BitBtn2->click();
            });
            // Every slot copied, the empty ones too; an empty phone shows its zeros.
            QStringList expected(21);
            // Every slot is overwritten, so the "kept?" typed in Edit2 is cleared as well. The two
            // empty phone slots show noPhone, and the office phone lands in slot 13. Importing
            // writes nothing, so only the seeded contact remains in the table.
            expected[0] = "Eva";
            expected[2] = "Ro";
            expected[5] = "Iasi";
            expected[12] = expected[14] = noPhone;
            expected[13] = "111-222-333-4444";
            QCOMPARE(PersonInput::Shown(Fields()), expected);
        }));
        QCOMPARE(scene->Rows("firstname"), QStringList{"Eva"});
    }
};

QTEST_MAIN(ContactDetailsTest)
#include "ContactDetailsTest.moc"
