/*
 * Tests the owner details editor through EditorsScene's Open and Save helpers, which show
 * OwnerDetailsForm for a product id and mode and run a step inside it. PersonInput types the
 * required fields and reads back all 21 shown fields in slot order. The world is built once under
 * a US English locale. Each test gets a fresh scene logged in as ana, a ScriptedPrompt collecting
 * messages, and RecordingTransactions recording the refresh calls a save makes.
 */
#include "catalogue/QZChecksUnit.h"
#include "records/OwnerDetailsUnit.h"
#include "tests/records/EditorsScene.h"
#include "tests/records/PersonInput.h"
#include "tests/support/DialogScript.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingTransactions.h"
#include "tests/support/ScriptedPrompt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
QZPersonFields &Fields()
{
    return *OwnerDetailsForm->fields;
}

void TypeRequired()
{
    PersonInput::TypeRequired(Fields());
}

QStringList Shown()
{
    return PersonInput::Shown(Fields());
}

// The text a phone mask shows, and a save stores, when it holds no digits.
const QString noPhone = "000-000-000-0000";
}

// The owner details editor: defaults, required fields, phones, the details array of the
// picker, and what a save writes and refreshes.
class OwnerDetailsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<EditorsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<RecordingTransactions> transactions;

    // requiredFieldsInOrder reads this result as the editor still being open after inside ran.
    bool Open(int productId, int mode, const std::function<void()> &inside)
    {
        return EditorsScene::Open(OwnerDetailsForm, productId, mode, inside);
    }

    bool Save(int productId, int mode, const std::function<void()> &type)
    {
        return EditorsScene::Save(OwnerDetailsForm, productId, mode, type);
    }

    // Returns one string per stored row, with the listed columns joined by | in this order.
    QStringList Stored(const QString &table = "owner_details") const
    {
        return scene->Rows(table, "product_id, firstname, middlename, lastname, country, city, street_name, "
                                  "homephone, officephone, mobilephone, details");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Fixed once, before the world or any form exists.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        world = std::make_unique<ProgramWorld>();
    }

    void init()
    {
        scene = std::make_unique<EditorsScene>(*world);
        world->LogInAs(scene->ana);
        prompt = std::make_unique<ScriptedPrompt>();
        transactions = std::make_unique<RecordingTransactions>();
    }

    void cleanup()
    {
        // Released in reverse order of init, because scene was built on *world.
        transactions.reset();
        prompt.reset();
        scene.reset();
    }

    void cleanupTestCase() { world.reset(); }

    void aProductWithoutOwnerOpensEmptyThenSavesOneRow()
    {
        // The expected defaults are read from the tables rather than written out: the first
        // country and the first US state in alphabetical order.
        const QString country = world->database.Scalar("SELECT country FROM countries ORDER BY country LIMIT 1").toString();
        const QString state = world->database.Scalar("SELECT state FROM usstates ORDER BY state LIMIT 1").toString();
        Open(scene->home, 0, [&] {
            QCOMPARE(OwnerDetailsForm->windowTitle(), QString("Owner Details"));
            QCOMPARE(OwnerDetailsForm->GroupBox1->title(), QString(" Owner Details "));
            QCOMPARE(OwnerDetailsForm->tableName, QString("owner_details"));
            QStringList expected(21, QString());
            expected[3] = country;
            expected[4] = state;
            // Slots 12 to 14 are the three phones, each shown empty as noPhone.
            expected[12] = expected[13] = expected[14] = noPhone;
            QCOMPARE(Shown(), expected);
        });

        QVERIFY(Save(scene->home, 0, [] {
            TypeRequired();
            // A middle name of spaces is stored empty and the memo is stored trimmed, as the
            // expected row shows.
            Fields().Edit2->setText("  ");
            Fields().Memo2->setPlainText(" notes ");
        }));
        const QString row = QString("%1|Ion||Pop|Romania|Cluj|Horea|%2|%2|%2|notes").arg(scene->home).arg(noPhone);
        QCOMPARE(Stored(), QStringList{row});
        // Reopening shows the stored first name, and the later saves update that single row
        // instead of adding another.
        QVERIFY(Save(scene->home, 0, [] { QCOMPARE(Fields().Edit1->text(), QString("Ion")); }));
        QVERIFY(Save(scene->home, 0, [] { Fields().Edit4->setText("Iasi"); }));
        QCOMPARE(Stored(), QStringList{QString(row).replace("Cluj", "Iasi")});
        QVERIFY(prompt->Texts().isEmpty());
    }

    void requiredFieldsInOrder_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("message");
        QTest::newRow("first name") << "Edit1" << "Please choose a \"First Name\".";
        QTest::newRow("last name") << "Edit3" << "Please choose a \"Last Name\".";
        QTest::newRow("country") << "ComboBox1" << "Please choose a \"Country\".";
        QTest::newRow("city") << "Edit4" << "Please choose a \"City\".";
        QTest::newRow("street name") << "Edit6" << "Please choose a \"Street Name\".";
    }

    void requiredFieldsInOrder()
    {
        QFETCH(QString, control);
        QFETCH(QString, message);
        const bool open = Open(scene->home, 0, [&] {
            TypeRequired();
            // This field blank, and every field after it too: only the first is told.
            bool blank = false;
            for (const char *name : {"Edit1", "Edit3", "ComboBox1", "Edit4", "Edit6"}) {
                // Latches once the named control is reached, so that control and every later one
                // are blanked with a single space, which counts as empty.
                blank = blank || control == name;
                if (!blank)
                    continue;
                // ComboBox1 is filled through its edit text; the other required controls are line
                // edits.
                if (auto *combo = OwnerDetailsForm->findChild<QComboBox *>(name))
                    combo->setEditText(" ");
                else
                    OwnerDetailsForm->findChild<QLineEdit *>(name)->setText(" ");
            }
            OwnerDetailsForm->BitBtn2->click();
        });
        QVERIFY(open);
        // Only the first blank field's message appears, and no row is written.
        QCOMPARE(prompt->Texts(), QStringList{message});
        QCOMPARE(scene->Count("owner_details"), 0);
    }

    void erasedPhoneDigitsStoreZeros()
    {
        QVERIFY(Save(scene->home, 0, [] {
            TypeRequired();
            QLineEdit *home = Fields().MaskEdit1;
            home->setFocus();
            home->setCursorPosition(0);
            // Thirteen digits fill the mask, grouped 3-3-3-4.
            QTest::keyClicks(home, "0721234567890");
            QCOMPARE(home->text(), QString("072-123-456-7890"));
            home->selectAll();
            QTest::keyClick(home, Qt::Key_Delete);
            QCOMPARE(home->text(), noPhone);
            // Only three digits are typed; the stored value pads the remaining groups with zeros.
            Fields().MaskEdit3->setText("555");
        }));
        QCOMPARE(scene->Rows("owner_details", "homephone, officephone, mobilephone"),
                 QStringList{noPhone + "|" + noPhone + "|555-000-000-0000"});
    }

    void importedDetailsReplaceEveryFieldAndSaveNothing()
    {
        DetailsArray details;
        for (int slot = 0; slot < 21; ++slot)
            details << QString("s%1").arg(slot);
        // Blank slots must still overwrite the old text, and slots 12 to 14 exercise phone
        // formatting.
        details[1] = details[4] = details[16] = "";
        details[12] = "";
        details[13] = "021-555-111-2222";
        details[14] = " 07 ";
        Open(scene->home, 0, [&] {
            // Every field shows "old" first, so the comparison proves each one was replaced.
            for (QLineEdit *edit : OwnerDetailsForm->findChildren<QLineEdit *>())
                edit->setText("old");
            for (QPlainTextEdit *memo : {Fields().Memo1, Fields().Memo2})
                memo->setPlainText("old");
            TOwnerDetailsForm::FillForm(details);
            QStringList expected = details;
            // An empty phone shows as noPhone, a full one stays as it is, and " 07 " becomes 070
            // padded with zeros.
            expected[12] = noPhone;
            expected[13] = "021-555-111-2222";
            expected[14] = "070-000-000-0000";
            QCOMPARE(Shown(), expected);

            // Fewer slots: the fields after the last one keep what they show.
            TOwnerDetailsForm::FillForm({"a", "b"});
            expected[0] = "a";
            expected[1] = "b";
            QCOMPARE(Shown(), expected);
        });
        QCOMPARE(scene->Count("owner_details"), 0);
    }

    void permissionModesAndRefresh()
    {
        // Saving privateOne is refused with the rights message, and nothing is written.
        QVERIFY(!Save(scene->privateOne, 0, TypeRequired));
        QCOMPARE(prompt->Texts(), QStringList{QZChecks::productRightsMessage});
        QCOMPARE(scene->Count("owner_details"), 0);

        // The shown main product of an opened transaction: its list only, not the totals.
        transactions->mainId = scene->home;
        transactions->transactionId = 3;
        QVERIFY(Save(scene->home, 0, TypeRequired));
        QCOMPARE(transactions->calls, QStringList{QString("FillTabSimpleProd %1").arg(scene->home)});

        // A finalized transaction's copy, of the user's own transaction.
        transactions->calls.clear();
        // In mode 1 the save writes sold's row to trans_owner_details, leaves owner_details with
        // only home's row from the save above, and asks for InitTransactionDetails alone.
        scene->Finalized();
        QVERIFY(Save(EditorsScene::sold, 1, TypeRequired));
        QCOMPARE(scene->Rows("trans_owner_details", "product_id"), QStringList{QString::number(EditorsScene::sold)});
        QCOMPARE(scene->Rows("owner_details", "product_id"), QStringList{QString::number(scene->home)});
        QCOMPARE(transactions->calls, QStringList{"InitTransactionDetails"});
    }
};

QTEST_MAIN(OwnerDetailsTest)
#include "OwnerDetailsTest.moc"
