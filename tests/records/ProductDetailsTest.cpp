/*
 * Drives the product details editor the way a user would, through Qt Test. Each test opens or
 * saves the global form through the EditorsScene helpers and types into its widgets inside a
 * callback while the dialog is modal. It then checks three things: the message texts caught by
 * ScriptedPrompt, the rows found in the database and the refresh calls logged by
 * RecordingTransactions. One ProgramWorld lives for the whole run, while the scene, prompt and
 * recorder are rebuilt before each test and dropped after it. The default locale is forced to US
 * English at the start and again after each test, because one data-driven test switches it.
 */
#include "catalogue/QZChecksUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZTreeViewUnit.h"
#include "records/OwnerDetailsUnit.h"
#include "records/ProductDetailsUnit.h"
#include "records/QZCountFieldUnit.h"
#include "tests/records/EditorsScene.h"
#include "tests/support/DialogScript.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingTransactions.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TreeReading.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
// Reads the editor instance the program itself shows; the test never creates or deletes it.
TProductDetailsForm *Form()
{
    return ProductDetailsForm;
}

// The input that passes every check.
void TypeValidInput()
{
    // Only country, city, street and price are set; every other field keeps what the editor opened
    // with, which is why the stored row in the save test carries the default state, zero surfaces
    // and zero counts.
    Form()->ComboBox1->setEditText("Norway");
    Form()->Edit1->setText("Oslo");
    Form()->Edit3->setText("Main Street");
    Form()->Edit14->setText("100");
}

// The product_details columns in the order Stored reads them; expected rows join the values with
// "|" in this order, after product_id.
const QString columns = "country, state, city, street_name, total_surface, level_surface, surface_unit, "
                        "levels_number, sublevels_number, apartment_level, rooms_number, bathrooms_number, "
                        "rent_period_start, rent_period_end, rent_type, price, currency, details";
}

// The product details editor: its defaults, checks, conversions, count edits, permission, the
// save's insert or update and what it refreshes.
class ProductDetailsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Rebuilt in init, so each test works on a scene of its own; init also logs in as one of its
    // agents.
    std::unique_ptr<EditorsScene> scene;
    // Catches the texts of the messages the program shows; tests compare Texts() with the exact
    // expected strings.
    std::unique_ptr<ScriptedPrompt> prompt;
    // Logs calls such as FillTabSimpleProd and InitTransactionDetails as strings in calls; mainId,
    // secondId and transactionId set which product the transactions tab counts as shown.
    std::unique_ptr<RecordingTransactions> transactions;

    // The callback runs while the modal editor is showing; checks placed after the call see what
    // the dialog left behind once it closed.
    bool Open(int productId, int mode, const std::function<void()> &inside)
    {
        return EditorsScene::Open(Form(), productId, mode, inside);
    }

    // Like Open, but the callback only fills the input and the save is made for it; the result is
    // false when the save is refused, as the private-product test shows.
    bool Save(int productId, int mode, const std::function<void()> &type)
    {
        return EditorsScene::Save(Form(), productId, mode, type);
    }

    // For example, one saved row reads as the product id, then "Norway|Alabama|Oslo|Main
    // Street|0.0000|...", in the order of columns.
    QStringList Stored(const QString &table = "product_details") const
    {
        return scene->Rows(table, "product_id, " + columns);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The expected strings use "." as the decimal point, so the locale is fixed before
        // anything parses or prints a number.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // One world serves the whole run; rows written by one test stay in its database unless the
        // scene clears them.
        world = std::make_unique<ProgramWorld>();
    }

    void init()
    {
        // The scene is built before logging in because it supplies the agent's id.
        scene = std::make_unique<EditorsScene>(*world);
        world->LogInAs(scene->ana);
        // Made fresh for each test, so Texts() and calls start empty.
        prompt = std::make_unique<ScriptedPrompt>();
        transactions = std::make_unique<RecordingTransactions>();
    }

    void cleanup()
    {
        // A data row of numbersAreStoredAsTyped leaves German as the default; restoring it here
        // keeps later tests on the "." decimal point.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Dropped in the reverse order of their creation in init.
        transactions.reset();
        prompt.reset();
        scene.reset();
    }

    // Drops the world only after every test has run.
    void cleanupTestCase() { world.reset(); }

    void aProductWithoutDetailsOpensWithTheDefaults()
    {
        // The default country and state are the first of their tables in alphabetical order; they
        // are read rather than written out, and the guard below fails if either table is empty.
        const QString country = world->database.Scalar("SELECT country FROM countries ORDER BY country LIMIT 1").toString();
        const QString state = world->database.Scalar("SELECT state FROM usstates ORDER BY state LIMIT 1").toString();
        QVERIFY(!country.isEmpty() && !state.isEmpty());
        Open(scene->home, 0, [&] {
            QCOMPARE(Form()->windowTitle(), QString("Product Details"));
            QCOMPARE(Form()->tableName, QString("product_details"));
            QCOMPARE(Form()->ComboBox1->currentText(), country);
            QCOMPARE(Form()->ComboBox2->currentText(), state);
            QCOMPARE(Form()->ComboBox3->currentText(), QString("Meters"));
            QCOMPARE(Form()->ComboBox4->currentText(), QString("Daily"));
            QCOMPARE(Form()->ComboBox5->currentText(), QString("Euro"));
            // An index of -1 while the text reads "Euro": the currency is shown as edit text, not
            // as a chosen entry of the list.
            QCOMPARE(Form()->ComboBox5->currentIndex(), -1);
            for (QLineEdit *count : {Form()->Edit7, Form()->Edit10, Form()->Edit11, Form()->Edit12, Form()->Edit13})
                QCOMPARE(count->text(), QString("0"));
            for (QLineEdit *edit : {Form()->Edit1, Form()->Edit2, Form()->Edit3, Form()->Edit4, Form()->Edit5,
                                    Form()->Edit6, Form()->Edit8, Form()->Edit9, Form()->Edit14})
                QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
            QVERIFY(Form()->Memo1->toPlainText().isEmpty() && Form()->Memo2->toPlainText().isEmpty());
            // Both rent period dates open on today's date when the product has no details.
            QCOMPARE(Form()->DateTimePicker1->date(), QDate::currentDate());
            QCOMPARE(Form()->DateTimePicker2->date(), QDate::currentDate());
        });
        // Closed, the editor forgets the product and its table.
        QCOMPARE(Form()->productId, 0);
        // Closing clears the table name as well as the product id.
        QCOMPARE(Form()->tableName, QString());
        // Opening and closing without saving writes no row.
        QCOMPARE(scene->Count("product_details"), 0);
    }

    void saveInsertsOnceThenUpdatesThatRow()
    {
        // HaveDetails is false before the first save, so this save takes the insert path.
        QVERIFY(Save(scene->home, 0, [] {
            QVERIFY(!Form()->HaveDetails());
            TypeValidInput();
            Form()->Memo2->setPlainText("  near the sea  ");
        }));
        // The expected row shows decimals with four places (0.0000, 100.0000), counts as 0, both
        // dates as today and the memo with its surrounding spaces trimmed.
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        const QString first = QString("%1|Norway|Alabama|Oslo|Main Street|0.0000|0.0000|Meters|0|0|0|0|0|%2|%2|Daily|"
                                      "100.0000|Euro|near the sea")
                                  .arg(scene->home)
                                  .arg(today);
        QCOMPARE(Stored(), QStringList{first});
        // The id is kept to prove that later saves update this row rather than replacing it.
        const QVariant id = world->database.Scalar("SELECT id FROM product_details");

        // Reopened and saved unchanged: the same row, updated, and no second one.
        QVERIFY(Save(scene->home, 0, [] {
            // After the insert, HaveDetails is true and the fields are loaded back from the row.
            QVERIFY(Form()->HaveDetails());
            QCOMPARE(Form()->Edit1->text(), QString("Oslo"));
        }));
        QCOMPARE(Stored(), QStringList{first});
        // A changed city is written into the same row: still one row, same id, new city.
        QVERIFY(Save(scene->home, 0, [] { Form()->Edit1->setText("Bergen"); }));
        QCOMPARE(scene->Count("product_details"), 1);
        QCOMPARE(world->database.Scalar("SELECT id FROM product_details"), id);
        QCOMPARE(world->database.Scalar("SELECT city FROM product_details").toString(), QString("Bergen"));
        // None of the three saves shows any message.
        QVERIFY(prompt->Texts().isEmpty());
    }

    void checksInTheirOrder_data()
    {
        // Holds the objectName looked up with findChild; a "+price" suffix also empties the price.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Each row spoils one field of a valid input; a bad surface with an empty price shows
        // that the surface is checked first.
        QTest::newRow("country") << "ComboBox1" << "  " << "Please choose a \"Country\".";
        QTest::newRow("city") << "Edit1" << " " << "Please choose a \"City\".";
        QTest::newRow("street") << "Edit3" << "" << "Please choose a \"Street Name\".";
        // The total surface is bad and the price is empty, yet only the surface message is
        // expected, so the surface is checked before the price.
        QTest::newRow("total surface before price") << "Edit8+price" << "1x"
                                                    << "Please insert a decimal number for \"Total Surface\".";
        QTest::newRow("level surface") << "Edit9" << "abc" << "Please insert a decimal number for \"Level Surface\".";
        QTest::newRow("no price") << "Edit14" << "  " << "Please choose a \"Price\".";
        QTest::newRow("price 12a") << "Edit14" << "12a" << "Please insert a decimal number for \"Price\".";
        // "-1" is refused as not positive, while a price of "0" is saved in
        // numbersAreStoredAsTyped, so zero passes this check.
        QTest::newRow("price -1") << "Edit14" << "-1" << "Please insert a positive \"Price\".";
        QTest::newRow("currency") << "ComboBox5" << "" << "Please choose a \"Currency\".";
        QTest::newRow("apartment level 2.5") << "Edit7" << "2.5" << "Please insert an integer number for \"Apartment Level\".";
        // Negative counts are refused, while the apartment level (Edit7) takes "-3" in
        // numbersAreStoredAsTyped.
        QTest::newRow("levels -5") << "Edit10" << "-5" << "Please insert a positive \"Levels Number\".";
        QTest::newRow("sublevels 1.") << "Edit11" << "1." << "Please insert an integer number for \"Sublevels Number\".";
        QTest::newRow("rooms 2.5") << "Edit12" << "2.5" << "Please insert an integer number for \"Rooms Number\".";
        QTest::newRow("bathrooms -1") << "Edit13" << "-1" << "Please insert a positive \"Bathrooms Number\".";
    }

    void checksInTheirOrder()
    {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        const bool open = Open(scene->home, 0, [&] {
            TypeValidInput();
            // The suffix is six characters, so chop(6) leaves "Edit8" for findChild after the
            // price has been cleared.
            if (control.endsWith("+price")) {
                Form()->Edit14->clear();
                control.chop(6);
            }
            // The country and currency controls are combo boxes and are tried first; every other
            // control named in the data is a line edit.
            if (auto *combo = Form()->findChild<QComboBox *>(control))
                combo->setEditText(typed);
            else
                Form()->findChild<QLineEdit *>(control)->setText(typed);
            // Presses the save button while the dialog is still open, so the check after it runs
            // against the refused input.
            Form()->BitBtn2->click();
            // The input stays as it was.
            QCOMPARE(Form()->Edit3->text(), control == "Edit3" ? typed : QString("Main Street"));
        });
        QVERIFY(open);
        // Each spoiled field gives exactly one message and no row.
        QCOMPARE(prompt->Texts(), QStringList{message});
        QCOMPARE(scene->Count("product_details"), 0);
    }

    void numbersAreStoredAsTyped_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("surface");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("stored");   // price|total_surface|level_surface|apartment_level|rooms
        QTest::addColumn<QString>("shown");    // the price when the editor opens again
        const QLocale english(QLocale::English, QLocale::UnitedStates), german(QLocale::German, QLocale::Germany);
        // Zero and empty surfaces are stored as 0.0000, and a price of 0 is shown back as "0".
        QTest::newRow("zero price, empty surfaces") << english << "0" << "" << "" << "0.0000|0.0000|0.0000|-3|7" << "0";
        // " 40 " with surrounding spaces is taken as 40.
        QTest::newRow("point") << english << "12.5" << "80.25" << " 40 " << "12.5000|80.2500|40.0000|-3|7" << "12.5";
        // "1.5e3" is stored as 1500.0000 and shown back as "1500"; ".5" and "7." are both
        // accepted.
        QTest::newRow("exponent") << english << "1.5e3" << ".5" << "7." << "1500.0000|0.5000|7.0000|-3|7" << "1500";
        // With the German locale, "1234,75" is stored as 1234.7500 with a point and the price is
        // shown back as "12,5".
        QTest::newRow("comma") << german << "12,5" << "1234,75" << "" << "12.5000|1234.7500|0.0000|-3|7" << "12,5";
    }

    void numbersAreStoredAsTyped()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, price);
        QFETCH(QString, surface);
        QFETCH(QString, level);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // The editor parses and prints numbers in the default locale; cleanup restores it
        // afterwards.
        QLocale::setDefault(locale);
        QVERIFY(Save(scene->home, 0, [&] {
            TypeValidInput();
            Form()->Edit14->setText(price);
            Form()->Edit8->setText(surface);
            Form()->Edit9->setText(level);
            // In every row the apartment level "-3" is stored as -3 and the rooms count "007" as
            // 7.
            Form()->Edit7->setText("-3");
            Form()->Edit12->setText("007");
        }));
        QCOMPARE(prompt->Texts(), QStringList());
        QCOMPARE(scene->Rows("product_details", "price, total_surface, level_surface, apartment_level, rooms_number"),
                 QStringList{stored});
        // Shown again with the user's separator, saved unchanged to the same numbers.
        QVERIFY(Save(scene->home, 0, [&] {
            // Reopened, the price is printed in the current locale without trailing zeros.
            QCOMPARE(Form()->Edit14->text(), shown);
        }));
        // Saving the shown text unchanged yields the same numbers, so the round trip loses
        // nothing.
        QCOMPARE(scene->Rows("product_details", "price, total_surface, level_surface, apartment_level, rooms_number"),
                 QStringList{stored});
    }

    void countEditsTakeOnlyDigits()
    {
        Open(scene->home, 0, [] {
            QLineEdit *rooms = Form()->Edit12;
            rooms->setFocus();
            // Selecting first makes the typed "4" replace the default "0".
            rooms->selectAll();
            QTest::keyClicks(rooms, "4");
            // Letters, spaces, signs, points and commas typed from the keyboard are all dropped.
            QTest::keyClicks(rooms, "a -.+,");
            QCOMPARE(rooms->text(), QString("4"));
            QApplication::clipboard()->setText("99");
            // Pasting with Ctrl+V leaves the text at "4".
            QTest::keyClick(rooms, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(rooms->text(), QString("4"));
            // "2" makes "42"; two backspaces then empty the edit, so an empty count is allowed
            // while typing.
            QTest::keyClicks(rooms, "2");
            QTest::keyClick(rooms, Qt::Key_Backspace);
            QTest::keyClick(rooms, Qt::Key_Backspace);
            QCOMPARE(rooms->text(), QString());
        });
    }

    void pastedLettersBringBackTheEditsOwnText()
    {
        Open(scene->home, 0, [] {
            Form()->Edit12->setText("7");
            Form()->Edit10->setText("3");
            Form()->Edit13->setText("5");
            QApplication::clipboard()->setText("abc");
            Form()->Edit12->selectAll();
            // The pasted letters are refused and the edit gets back its own "7" rather than
            // becoming empty.
            Form()->Edit12->paste();
            QCOMPARE(Form()->Edit12->text(), QString("7"));
            // A blank text is accepted as it is.
            Form()->Edit11->setText("  ");
            QCOMPARE(Form()->Edit11->text(), QString("  "));
        });
    }

    void arrowsMoveWithinTheirRange()
    {
        Open(scene->home, 0, [] {
            // The apartment level's arrows run from -99 to 199; each of the other four count
            // arrows spans exactly 100.
            QCOMPARE(Form()->UpDown1->Minimum(), -99);
            QCOMPARE(Form()->UpDown1->Maximum(), 199);
            for (QZUpDown *upDown : {Form()->UpDown2, Form()->UpDown3, Form()->UpDown4, Form()->UpDown5})
                QCOMPARE(upDown->Maximum() - upDown->Minimum(), 100);
            // From the default "0", one step down gives "-1".
            Form()->UpDown1->Down->click();
            QCOMPARE(Form()->Edit7->text(), QString("-1"));
            Form()->Edit12->setText("99");
            // From 99 the first click gives 100 and the second stays there, so 100 is the top of
            // this range.
            Form()->UpDown4->Up->click();
            Form()->UpDown4->Up->click();
            QCOMPARE(Form()->Edit12->text(), QString("100"));
            // Typed beyond the range, the number stays as typed until an arrow is used.
            Form()->Edit12->setText("250");
            QCOMPARE(Form()->Edit12->text(), QString("250"));
            // From "250" a step down gives 99: the value is held to the maximum of 100 and then
            // stepped down by one.
            Form()->UpDown4->Down->click();
            QCOMPARE(Form()->Edit12->text(), QString("99"));
        });
    }

    void nullCountsAndDatesLoadEveryOtherColumn()
    {
        // Raw insert with NULL counts and a NULL start date, so the loading of missing values is
        // exercised directly.
        world->database.Exec(QString("INSERT INTO product_details (product_id, country, city, street_name, "
                                     "levels_number, sublevels_number, rooms_number, bathrooms_number, "
                                     "apartment_level, rent_period_start, rent_period_end, rent_type, price, "
                                     "currency, details) VALUES (%1, 'Peru', 'Lima', 'Sol', NULL, NULL, NULL, 4, "
                                     "NULL, NULL, '2020-02-03', 'Yearly', 7.5, 'Sol', 'kept')")
                                 .arg(scene->home));
        Open(scene->home, 0, [] {
            QCOMPARE(Form()->ComboBox1->currentText(), QString("Peru"));
            QCOMPARE(Form()->Edit1->text(), QString("Lima"));
            // A NULL count is shown as "0"; the one non-NULL count (bathrooms) shows its 4.
            QCOMPARE(Form()->Edit10->text(), QString("0"));
            QCOMPARE(Form()->Edit12->text(), QString("0"));
            QCOMPARE(Form()->Edit13->text(), QString("4"));
            // The NULL start date falls back to today, while the end date is loaded from the row.
            QCOMPARE(Form()->DateTimePicker1->date(), QDate::currentDate());
            QCOMPARE(Form()->DateTimePicker2->date(), QDate(2020, 2, 3));
            QCOMPARE(Form()->ComboBox4->currentText(), QString("Yearly"));
            QCOMPARE(Form()->Edit14->text(), QString("7.5"));
            QCOMPARE(Form()->ComboBox5->currentText(), QString("Sol"));
            QCOMPARE(Form()->Memo2->toPlainText(), QString("kept"));
        });
    }

    void anotherAgentsPrivateProductIsRefusedInMode0()
    {
        // Another agent's private product: the save is refused with the rights message and nothing
        // is written.
        QVERIFY(!Save(scene->privateOne, 0, TypeValidInput));
        QCOMPARE(prompt->Texts(), QStringList{QZChecks::productRightsMessage});
        QCOMPARE(scene->Count("product_details"), 0);

        // Another agent's public product is saved.
        QVERIFY(Save(scene->shared, 0, TypeValidInput));
        QCOMPARE(scene->Count("product_details"), 1);
    }

    void mode1WritesTheArchivedCopyAndRefillsTheDetailsDialog()
    {
        // Called before the sold product is opened in mode 1, which edits trans_product_details
        // instead of product_details.
        scene->Finalized();
        QVERIFY(Save(EditorsScene::sold, 1, [] {
            QCOMPARE(Form()->tableName, QString("trans_product_details"));
            TypeValidInput();
        }));
        // Only the archived table gets the row, and the refresh is InitTransactionDetails rather
        // than a tab fill.
        QCOMPARE(scene->Count("trans_product_details"), 1);
        QCOMPARE(scene->Count("product_details"), 0);
        QCOMPARE(transactions->calls, QStringList{"InitTransactionDetails"});
        QVERIFY(prompt->Texts().isEmpty());
    }

    void savingTheShownProductRefreshesTheTransactionsTab_data()
    {
        QTest::addColumn<bool>("main");
        QTest::addColumn<int>("transaction");
        QTest::addColumn<QStringList>("calls");
        // Which id slot holds the product and which transaction id is set; "%1" is filled with the
        // product id at the comparison below.
        QTest::newRow("main, no transaction") << true << 0 << QStringList{"FillTabSimpleProd %1"};
        // With a nonzero transaction id, the totals are also recomputed after the tab is filled.
        QTest::newRow("second, transaction") << false << 9 << QStringList{"FillTabSimpleProd %1", "ComputeTotalValues"};
    }

    void savingTheShownProductRefreshesTheTransactionsTab()
    {
        QFETCH(bool, main);
        QFETCH(int, transaction);
        QFETCH(QStringList, calls);
        (main ? transactions->mainId : transactions->secondId) = scene->home;
        transactions->transactionId = transaction;
        QVERIFY(Save(scene->home, 0, TypeValidInput));
        calls[0] = calls[0].arg(scene->home);
        QCOMPARE(transactions->calls, calls);

        // Another product refreshes nothing.
        transactions->calls.clear();
        // The shared product is not in either slot, so saving it logs no calls.
        QVERIFY(Save(scene->shared, 0, TypeValidInput));
        QCOMPARE(transactions->calls, QStringList());
    }

    void aFailedSaveIsToldAndKeepsTheInput()
    {
        // Makes the editor's INSERT into product_details fail in this test.
        const FailingWrites failing(world->database, "product_details", "INSERT");
        const bool open = Open(scene->home, 0, [] {
            TypeValidInput();
            Form()->BitBtn2->click();
            // After the failure, the dialog is still open and the input is kept.
            QCOMPARE(Form()->Edit1->text(), QString("Oslo"));
        });
        QVERIFY(open);
        // Only the failure text is shown, and no refresh is logged.
        QCOMPARE(prompt->Texts(),
                 QStringList{FailingWrites::told});
        QCOMPARE(transactions->calls, QStringList());
    }

    void anUnknownModeShowsNothing()
    {
        // Mode 2 matches no known mode: the dialog is never shown and no table name is set; the
        // script's reject only guards against an unexpected showing.
        DialogScript script(Form(), [] { Form()->reject(); });
        Form()->QZShowModal(scene->home, 2);
        QCOMPARE(script.Shows(), 0);
        QCOMPARE(Form()->tableName, QString());
    }

    void escapeDiscardsTheInput_data()
    {
        QTest::addColumn<QString>("control");
        // One row per kind of control: line edit, count edit, combo box, memo and date picker.
        for (const char *control : {"Edit1", "Edit12", "ComboBox1", "Memo2", "DateTimePicker1"})
            QTest::newRow(control) << control;
    }

    void escapeDiscardsTheInput()
    {
        QFETCH(QString, control);
        Open(scene->home, 0, [&] {
            TypeValidInput();
            QWidget *field = Form()->findChild<QWidget *>(control);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Escape);
            // Escape closes the dialog at once, from any of these controls.
            QVERIFY(!Form()->isVisible());
        });
        QCOMPARE(scene->Count("product_details"), 0);
        // Reopening shows an empty city, so the discarded input is not kept in the form.
        Open(scene->home, 0, [] { QVERIFY(Form()->Edit1->text().isEmpty()); });
    }

    void theProductsPageOpensTheEditorsForTheUsersProduct_data()
    {
        // Maps the button's objectName on the main form to the objectName of the editor it should
        // open.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("editor");
        QTest::newRow("product details") << "BitBtn18" << "ProductDetailsForm";
        QTest::newRow("owner details") << "BitBtn19" << "OwnerDetailsForm";
    }

    void theProductsPageOpensTheEditorsForTheUsersProduct()
    {
        QFETCH(QString, button);
        QFETCH(QString, editor);
        auto *click = MainForm->findChild<QPushButton *>(button);
        QZDetailsEditor *shown = nullptr;
        // The editor is found among the top-level windows by objectName and cast to the common
        // QZDetailsEditor base, so one test serves both editors.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == editor)
                shown = qobject_cast<QZDetailsEditor *>(window);
        QVERIFY(shown);
        QString opened;
        DialogScript script(shown, [shown] { shown->reject(); });
        // Records the product and mode the editor was shown with, then closes it.
        script.Then([&] {
            opened = QString("%1 %2").arg(shown->productId).arg(shown->mode);
            shown->reject();
        });

        // No product shown.
        mainFormDomusterra->EmptyProductsForm();
        click->click();
        QCOMPARE(prompt->Texts(), QStringList{"Please select a product."});
        QCOMPARE(script.Shows(), 0);

        MainForm->TreeView1->expandAll();
        // Selecting the "Home" node in the tree makes it the shown product.
        MainForm->TreeView1->setCurrentItem(TreeReading::Node(MainForm->TreeView1, "Home"));
        QCOMPARE(mainFormDomusterra->ProductId, scene->home);
        click->click();
        QCOMPARE(script.Shows(), 1);
        // The editor opens for the shown product in mode 0.
        QCOMPARE(opened, QString("%1 0").arg(scene->home));

        // Given to another agent meanwhile.
        world->database.Exec(QString("UPDATE products SET agent_id=%1 WHERE id=%2").arg(scene->other).arg(scene->home));
        click->click();
        QCOMPARE(script.Shows(), 1);
        QCOMPARE(prompt->Texts().last(), QString("Product \"Home\" is not assigned to you anymore."));
        QCOMPARE(mainFormDomusterra->ProductId, 0);
    }
};

// Qt Test creates the application and runs each private slot, with init and cleanup around every
// test.
QTEST_MAIN(ProductDetailsTest)
#include "ProductDetailsTest.moc"
