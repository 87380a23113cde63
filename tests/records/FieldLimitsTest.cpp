/*
 * Checks, against the real database server, that values a column cannot hold are refused with a
 * message naming the field and write nothing, and that values exactly at a column's limit are
 * stored unchanged. Each test row logs in as the Administrator or as scene->ana and drives a form
 * through helpers that first fill the form's other required fields. A ScriptedPrompt records every
 * text shown and supplies scripted answers and file picks. To prove nothing was written, CHECKSUM
 * TABLE results over every table in written are compared before and after the action. A fresh
 * CatalogueScene and prompt are made before each test, and the login state is cleared after it.
 */
#include "calculator/AddEquationUnit.h"
#include "catalogue/QZMainFormDomusterraUnit.h"
#include "catalogue/TransRenameProdUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "records/ContactDetailsUnit.h"
#include "records/ImportDetailsFormUnit.h"
#include "records/OwnerDetailsUnit.h"
#include "records/ProductDetailsUnit.h"
#include "tests/catalogue/CatalogueScene.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "transactions/QZMainFormContractsUnit.h"
#include "transactions/TaxesFormUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
// Two letters of Romanian that latin1 has no place for.
const QString foreign = QString::fromUtf8("Ștefan Brașov");
// The largest number the 32 characters of a price, surface or tax edit hold: every digit the
// column has before its point, and two after it.
const QString limitPrice = "9999999999999999999999999999.99";

// Builds the message a form shows for a refused field, quoting its caption. For example,
// Refusal("Rooms Number", "whole numbers from 0 to 4294967295") gives "Rooms Number" can hold
// whole numbers from 0 to 4294967295., then a blank line and the request to correct it.
QString Refusal(const QString &caption, const QString &holds)
{
    return "\"" + caption + "\" can hold " + holds + ".\n\nPlease correct it and try again.";
}

// The refusal for text with a character outside latin1. Every row of the latin1 test expects it as
// the only text shown.
QString Latin1Refusal(const QString &caption)
{
    return Refusal(caption, "only Western European (latin1) characters");
}

void Select(const QString &caption)
{
    // Rows call this before the update they trigger, to pick the agent, category or product that
    // update is meant for.
    MainForm->TreeView1->setCurrentItem(CatalogueScene::Node(caption));
}

// An input of the product details editor that passes its own checks.
void ValidProductDetails()
{
    ProductDetailsForm->ComboBox1->setEditText("Norway");
    ProductDetailsForm->Edit1->setText("Oslo");
    ProductDetailsForm->Edit3->setText("Main Street");
    ProductDetailsForm->Edit14->setText("100");
}

// The required fields of an owner or a contact.
void ValidPerson(QWidget *form)
{
    // The fields are found by object name, so one helper fills both the owner form and the contact
    // form, which share these names.
    form->findChild<QLineEdit *>("Edit1")->setText("Ana");
    form->findChild<QLineEdit *>("Edit3")->setText("Berg");
    form->findChild<QComboBox *>("ComboBox1")->setEditText("Norway");
    form->findChild<QLineEdit *>("Edit4")->setText("Oslo");
    form->findChild<QLineEdit *>("Edit6")->setText("Main Street");
}

void SaveProductDetails(int productId, const std::function<void()> &type)
{
    // Shows the product editor in mode 0 and, while it is modal, fills it and presses Save.
    ModalVisit(ProductDetailsForm, [=] { ProductDetailsForm->QZShowModal(productId, 0); }, [&] {
        // The valid input goes first, so the value under test replaces whichever field it shares
        // with it, such as the price in Edit14.
        ValidProductDetails();
        type();
        ProductDetailsForm->BitBtn2->click();
    });
}

void SaveOwnerDetails(int productId, const std::function<void()> &type)
{
    // Same order for the owner editor: the required person fields, then the value under test, then
    // Save.
    ModalVisit(OwnerDetailsForm, [=] { OwnerDetailsForm->QZShowModal(productId, 0); }, [&] {
        ValidPerson(OwnerDetailsForm);
        type();
        OwnerDetailsForm->BitBtn2->click();
    });
}

void SaveNewContact(const std::function<void()> &type)
{
    // Shows the contact editor with id 0 and fills it in the same order as the owner editor.
    ModalVisit(ContactDetailsForm, [] { ContactDetailsForm->QZShowModal(0); }, [&] {
        ValidPerson(ContactDetailsForm);
        type();
        ContactDetailsForm->BitBtn2->click();
    });
}

// Taxes are saved without a dialog: the fields are set and SaveTax is called directly, with the
// first entry of ComboBox1 chosen.
void SaveTax(const QString &name, const QString &value)
{
    TaxesForm->Edit1->setText(name);
    TaxesForm->Edit2->setText(value);
    TaxesForm->ComboBox1->setCurrentIndex(0);
    TaxesForm->SaveTax();
}

// Sets the name and the expression and calls Save directly, with no dialog shown.
void SaveEquation(const QString &name, const QString &text)
{
    AddEquationForm->Edit1->setText(name);
    AddEquationForm->Memo1->setPlainText(text);
    AddEquationForm->Save();
}

// What a row of a table does with the scene: types into a field and triggers the operation.
using Act = std::function<void(const CatalogueScene &)>;
// The same with the value to type.
using Typing = std::function<void(const CatalogueScene &, const QString &)>;

// The tables a typed value may reach.
const QStringList written{"users", "categories", "products", "product_details", "owner_details", "contacts",
                          "tax", "equations", "contracts", "transactions"};
}

// Registering the std::function aliases lets QTest::addColumn and QFETCH carry each row's action.
Q_DECLARE_METATYPE(Act)
Q_DECLARE_METATYPE(Typing)

// Values the columns cannot hold, typed wherever a user types a value that is stored or
// searched, on the real server: each is refused with a message naming its field, and nothing is
// written; values at a column's limit are stored exactly, never clamped or cut.
class FieldLimitsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Rebuilt in init, so every test starts from the seeded catalogue.
    std::unique_ptr<CatalogueScene> scene;
    // Made anew in init, so Texts() holds only the prompts of the current test.
    std::unique_ptr<ScriptedPrompt> prompt;

    void Exec(const QString &sql) { world->database.Exec(sql); }
    // The first column of the first row of sql, as text; used to read back stored values.
    QString Text(const QString &sql) { return world->database.Scalar(sql).toString(); }

    // The checksums of every table a value may reach.
    QStringList Snapshot() const
    {
        // CHECKSUM TABLE gives one row per table, with the name and the checksum. Each row is
        // joined as name=sum, so a write to any table in written changes the list.
        QSqlQuery query(world->database.Connection());
        QStringList sums;
        // If the statement fails, the error text takes the place of the sums.
        if (!query.exec("CHECKSUM TABLE " + written.join(", ")))
            return {query.lastError().text()};
        while (query.next())
            sums << query.value(0).toString() + "=" + query.value(1).toString();
        return sums;
    }

    void LogInAs(int id)
    {
        world->LogInAs(id);
        // Expands every node after the login, so the tree shows each node the rows select by
        // caption.
        MainForm->TreeView1->expandAll();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Fixes the default locale, so every run uses the same locale for the numbers typed and
        // the texts compared, whatever the machine's setting.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        world = std::make_unique<ProgramWorld>();
    }

    void init()
    {
        // These tables are emptied too. Reads with no WHERE, such as the price, tax and equation
        // rows, then see at most the row the test wrote.
        scene = std::make_unique<CatalogueScene>(*world);
        for (const char *table : {"product_details", "owner_details", "contacts", "tax", "equations", "contracts"})
            Exec(QString("DELETE FROM ") + table);
        prompt = std::make_unique<ScriptedPrompt>();
    }

    void cleanup()
    {
        prompt.reset();
        // Clears the login, so the next test's LogInAs starts logged out.
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    // Administrator rows act on agents, categories, taxes and equations. Ana's rows act on
    // products, their details, owners, contacts and the searches.
    void textsOutsideLatin1AreToldAndNothingIsWritten_data()
    {
        QTest::addColumn<int>("user");      // 0: the seeded Administrator, else Ana
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Act>("type");
        QTest::newRow("a new agent's user name") << 0 << "User Name" << Act([](const CatalogueScene &) {
            MainForm->Edit2->setText(foreign);
            mainFormDomusterra->AddAgent();
        });
        // The user name is plain latin1 and both password fields get the same text, so only the
        // password's characters can cause the refusal.
        QTest::newRow("a new agent's password") << 0 << "Password" << Act([](const CatalogueScene &) {
            MainForm->Edit2->setText("Stefan");
            MainForm->Edit3->setText(foreign);
            MainForm->Edit4->setText(foreign);
            mainFormDomusterra->AddAgent();
        });
        QTest::newRow("an agent's first name") << 0 << "First Name" << Act([](const CatalogueScene &) {
            Select("Bob");
            MainForm->Edit5->setText(foreign);
            mainFormDomusterra->UpdateAgent();
        });
        QTest::newRow("an agent's details") << 0 << "Details" << Act([](const CatalogueScene &) {
            Select("Bob");
            MainForm->Memo1->setPlainText(foreign);
            mainFormDomusterra->UpdateAgent();
        });
        // Both fields match, as in the new agent row, so the refusal can only come from the
        // characters.
        QTest::newRow("an agent's new password") << 0 << "Password" << Act([](const CatalogueScene &) {
            Select("Bob");
            MainForm->Edit3->setText(foreign);
            MainForm->Edit4->setText(foreign);
            mainFormDomusterra->UpdatePassword();
        });
        QTest::newRow("a new category's name") << 0 << "Category Name" << Act([](const CatalogueScene &) {
            Select("Houses");
            MainForm->Edit14->setText(foreign);
            mainFormDomusterra->AddCategory();
        });
        QTest::newRow("a category's details") << 0 << "Details" << Act([](const CatalogueScene &) {
            Select("Houses");
            MainForm->Memo2->setPlainText(foreign);
            mainFormDomusterra->UpdateCategory();
        });
        QTest::newRow("a new product's name") << 1 << "Product Name" << Act([](const CatalogueScene &) {
            Select("Houses");
            MainForm->Edit15->setText("Apartament " + foreign);
            MainForm->BitBtn15->click();
        });
        QTest::newRow("a product's name") << 1 << "Product Name" << Act([](const CatalogueScene &) {
            Select("Villa");
            MainForm->Edit15->setText(foreign);
            MainForm->BitBtn16->click();
        });
        QTest::newRow("the rename dialog") << 1 << "Product Name" << Act([](const CatalogueScene &s) {
            // Shows the rename dialog modally for Villa, then types and confirms the foreign name
            // inside it.
            ModalVisit(TransRenameProdForm, [&] { TransRenameProdForm->QZShowModal(s.villa, true, 0); }, [] {
                TransRenameProdForm->Edit1->setText(foreign);
                TransRenameProdForm->BitBtn1->click();
            });
        });
        QTest::newRow("a product's city") << 1 << "City" << Act([](const CatalogueScene &s) {
            SaveProductDetails(s.villa, [] { ProductDetailsForm->Edit1->setText(foreign); });
        });
        QTest::newRow("a product's comments") << 1 << "Comments" << Act([](const CatalogueScene &s) {
            SaveProductDetails(s.villa, [] { ProductDetailsForm->Memo2->setPlainText(foreign); });
        });
        QTest::newRow("an owner's first name") << 1 << "First Name" << Act([](const CatalogueScene &s) {
            SaveOwnerDetails(s.villa, [] { OwnerDetailsForm->fields->Edit1->setText(foreign); });
        });
        QTest::newRow("a contact's city") << 1 << "City" << Act([](const CatalogueScene &) {
            SaveNewContact([] { ContactDetailsForm->fields->Edit4->setText(foreign); });
        });
        // A search is refused too. Besides the message and the unchanged tables, the result list
        // must stay empty.
        QTest::newRow("the Search tab") << 1 << "Search" << Act([](const CatalogueScene &) {
            MainForm->Edit18->setText(foreign);
            MainForm->BitBtn55->click();
            QCOMPARE(MainForm->ListView10->topLevelItemCount(), 0);
        });
        QTest::newRow("the contacts' filter") << 1 << "Search" << Act([](const CatalogueScene &) {
            MainForm->Edit19->setText(foreign);
            MainForm->BitBtn56->click();
        });
        QTest::newRow("the details picker") << 1 << "Search" << Act([](const CatalogueScene &) {
            // The import picker is opened with the contact form's FillForm as its callback, and
            // its search field gets the foreign text.
            ModalVisit(ImportForm, [] { ImportForm->QZShowModal(&TContactDetailsForm::FillForm); }, [] {
                ImportForm->Edit1->setText(foreign);
                ImportForm->BitBtn3->click();
            });
        });
        QTest::newRow("a tax's name") << 0 << "Tax Name" << Act([](const CatalogueScene &) { SaveTax(foreign, "5"); });
        // An expression whose digits latin1 has no place for, under a plain name.
        QTest::newRow("an equation") << 0 << "Equation"
                                     << Act([](const CatalogueScene &) { SaveEquation("Doubled", QString::fromUtf8("١+١")); });
        QTest::newRow("an equation's name") << 0 << "Name" << Act([](const CatalogueScene &) { SaveEquation(foreign, "1+1"); });
    }

    void textsOutsideLatin1AreToldAndNothingIsWritten()
    {
        QFETCH(int, user);
        QFETCH(QString, caption);
        QFETCH(Act, type);
        // Row user 0 logs in as id 1, the seeded Administrator; any other value logs in as
        // scene->ana.
        LogInAs(user == 0 ? 1 : scene->ana);
        // Taken after the login, so only what the action writes can change it.
        const QStringList before = Snapshot();
        type(*scene);
        // Exactly one text, the refusal. Any second prompt, such as a success notice, fails the
        // comparison.
        QCOMPARE(prompt->Texts(), QStringList{Latin1Refusal(caption)});
        QCOMPARE(Snapshot(), before);
    }

    void aContractFileNameOutsideLatin1IsToldAndTheOthersAreAdded()
    {
        LogInAs(1);
        // Removed with its files when the test returns.
        QTemporaryDir folder;
        // Writes a small file under name in the folder, failing the test if the file cannot be
        // created.
        const auto file = [&folder](const QString &name) {
            QFile out(folder.filePath(name));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("bytes");
        };
        const QString name = "Contract " + foreign + ".doc";
        file(name);
        file("lease.doc");
        // The scripted file chooser returns both paths, the foreign one first.
        prompt->Pick({folder.filePath(name), folder.filePath("lease.doc")});
        mainFormContracts->AddContracts();
        // The chooser's caption, then the refusal.
        QCOMPARE(prompt->Texts().mid(1),
                 QStringList{"The file \"" + name + "\" cannot be added.\n\n" + Latin1Refusal("Contract Name")});
        // Only the latin1 file reached the table, so the refused name did not stop the one after
        // it.
        QCOMPARE(Text("SELECT GROUP_CONCAT(name) FROM contracts"), QString("lease.doc"));
    }

    // Each field with a value at its column's limit, one past it and far past it.
    void valuesAtTheLimitAreStoredExactlyAndPastItRefused_data()
    {
        QTest::addColumn<int>("user");   // 0: the seeded Administrator, else Ana
        QTest::addColumn<Typing>("type");
        QTest::addColumn<QString>("stored");      // SQL: the value stored
        QTest::addColumn<QString>("atLimit");
        QTest::addColumn<QString>("atLimitStored");
        QTest::addColumn<QString>("onePast");     // empty: no value past the limit is typed
        QTest::addColumn<QString>("farPast");     // empty: none
        QTest::addColumn<QString>("refusal");
        using Act = Typing;
        const QString price = Refusal("Price", "numbers of at most 28 digits before the decimal point and 4 after it");
        // 65535 characters, the limit the memo refusals quote; memoPast is one character more.
        const QString memo = QString(65535, 'm');
        const QString memoPast = memo + "m";
        // Compares in SQL rather than reading 64 KB back. It yields 'at the limit' for the exact
        // string and the length otherwise, for example 65534 for a value cut by one.
        const QString memoSql = "IF(%1=REPEAT('m', 65535), 'at the limit', LENGTH(%1))";

        // 28 nines and .99 come back with four decimals, ending .9900. A 1 followed by 28 zeros
        // has 29 digits before the point and is one past; 1e40 is far past; both are refused.
        QTest::newRow("a price") << 1 << Act([](const CatalogueScene &s, const QString &value) {
            SaveProductDetails(s.villa, [&] { ProductDetailsForm->Edit14->setText(value); });
        }) << "SELECT CAST(price AS CHAR) FROM product_details"
           << limitPrice << limitPrice + "00" << "1" + QString(28, '0') << "1e40" << price;
        // The negative end of the same range. 0.00001 is past the limit by its fifth decimal, not
        // by its size.
        QTest::newRow("a total surface") << 1 << Act([](const CatalogueScene &s, const QString &value) {
            SaveProductDetails(s.villa, [&] { ProductDetailsForm->Edit8->setText(value); });
        }) << "SELECT CAST(total_surface AS CHAR) FROM product_details"
           << "-" + limitPrice << "-" + limitPrice + "00" << "0.00001" << "-1e40"
           << Refusal("Total Surface", "numbers of at most 28 digits before the decimal point and 4 after it");
        // Three decimals typed come back as four, ending in 1230. 0.12345 has five decimals and is
        // refused.
        QTest::newRow("a tax's value") << 0 << Act([](const CatalogueScene &, const QString &value) {
            SaveTax("Fee", value);
        }) << "SELECT CAST(value AS CHAR) FROM tax"
           << "1234567890123456789012345678.123" << "1234567890123456789012345678.1230" << "0.12345" << "1e40"
           << Refusal("Tax Value", "numbers of at most 28 digits before the decimal point and 4 after it");
        // 4294967295 is the largest value, 4294967296 is one past, and thirty nines are far past.
        QTest::newRow("a rooms number") << 1 << Act([](const CatalogueScene &s, const QString &value) {
            SaveProductDetails(s.villa, [&] { ProductDetailsForm->Edit12->setText(value); });
        }) << "SELECT rooms_number FROM product_details"
           << "4294967295" << "4294967295" << "4294967296" << QString(30, '9')
           << Refusal("Rooms Number", "whole numbers from 0 to 4294967295");
        // The lower bound: -2147483648 is stored, while one lower and a thirty-digit negative are
        // refused.
        QTest::newRow("an apartment level") << 1 << Act([](const CatalogueScene &s, const QString &value) {
            SaveProductDetails(s.villa, [&] { ProductDetailsForm->Edit7->setText(value); });
        }) << "SELECT apartment_level FROM product_details"
           << "-2147483648" << "-2147483648" << "-2147483649" << "-" + QString(30, '9')
           << Refusal("Apartment Level", "whole numbers from -2147483648 to 2147483647");
        QTest::newRow("a product's comments") << 1 << Act([](const CatalogueScene &s, const QString &value) {
            SaveProductDetails(s.villa, [&] { ProductDetailsForm->Memo2->setPlainText(value); });
        }) << "SELECT " + memoSql.arg("details") + " FROM product_details"
           << memo << "at the limit" << memoPast << QString(200000, 'm') << Refusal("Comments", "at most 65535 characters");
        // The memo rows share memo, memoPast and a 200000-character far value. Each SQL reads the
        // field of the row its action targets.
        QTest::newRow("an agent's details") << 0 << Act([](const CatalogueScene &, const QString &value) {
            Select("Bob");
            MainForm->Memo1->setPlainText(value);
            mainFormDomusterra->UpdateAgent();
        }) << "SELECT " + memoSql.arg("details") + " FROM users WHERE username='Bob'"
           << memo << "at the limit" << memoPast << QString(200000, 'm') << Refusal("Details", "at most 65535 characters");
        QTest::newRow("a category's details") << 0 << Act([](const CatalogueScene &, const QString &value) {
            Select("Land");
            MainForm->Memo2->setPlainText(value);
            mainFormDomusterra->UpdateCategory();
        }) << "SELECT " + memoSql.arg("details") + " FROM categories WHERE name='Land'"
           << memo << "at the limit" << memoPast << QString(200000, 'm') << Refusal("Details", "at most 65535 characters");
        QTest::newRow("an equation") << 0 << Act([](const CatalogueScene &, const QString &value) {
            SaveEquation("Long", value);
        }) << "SELECT " + memoSql.arg("equation") + " FROM equations"
           << memo << "at the limit" << memoPast << QString(200000, 'm') << Refusal("Equation", "at most 65535 characters");
        // Contact details hold more than 64 KB: 131072 characters are stored whole. With both past
        // values empty, the loop below types nothing more.
        QTest::newRow("a contact's details past 64 KB") << 1 << Act([](const CatalogueScene &, const QString &value) {
            SaveNewContact([&] { ContactDetailsForm->fields->Memo2->setPlainText(value); });
        }) << "SELECT LENGTH(details) FROM contacts"
           << memoPast + memoPast << "131072" << "" << "" << "";
    }

    void valuesAtTheLimitAreStoredExactlyAndPastItRefused()
    {
        QFETCH(int, user);
        QFETCH(Typing, type);
        QFETCH(QString, stored);
        QFETCH(QString, atLimit);
        QFETCH(QString, atLimitStored);
        QFETCH(QString, onePast);
        QFETCH(QString, farPast);
        QFETCH(QString, refusal);
        LogInAs(user == 0 ? 1 : scene->ana);

        // The value at the limit is typed first and must be stored without any message.
        type(*scene, atLimit);
        QCOMPARE(prompt->Texts(), QStringList());
        QCOMPARE(Text(stored), atLimitStored);

        // The snapshot includes the value just stored, so each refused value must leave it
        // unchanged.
        const QStringList before = Snapshot();
        QStringList past{onePast, farPast};
        // Drops empty past values; for the contact row both are empty, so the loop runs zero
        // times.
        past.removeAll(QString());
        for (const QString &value : std::as_const(past)) {
            // Clears the previous attempt's texts, so each refusal is checked on its own.
            prompt->requests.clear();
            type(*scene, value);
            QCOMPARE(prompt->Texts(), QStringList{refusal});
            QCOMPARE(Snapshot(), before);
            QCOMPARE(Text(stored), atLimitStored);
        }
    }

    // A refused value of the agent's own row comes before the demotions below him.
    void aRefusedAgentKeepsTheAdministratorsBelowHim()
    {
        // Both agents start at rank 0. With that, CheckBox1 shows checked for Ana, which is
        // verified below.
        Exec(QString("UPDATE users SET `rank`=0 WHERE id IN (%1, %2)").arg(scene->ana).arg(scene->bob));
        LogInAs(1);
        Select("Ana");
        QVERIFY(MainForm->CheckBox1->isChecked());
        // Unchecking asks for a rank change that the refused save must not carry out.
        MainForm->CheckBox1->setChecked(false);
        MainForm->Edit7->setText(foreign);
        mainFormDomusterra->UpdateAgent();

        QCOMPARE(prompt->Texts(), QStringList{Latin1Refusal("Last Name")});
        // Neither agent's rank moved from 0 in the table.
        QCOMPARE(Text(QString("SELECT GROUP_CONCAT(`rank` ORDER BY id) FROM users WHERE id IN (%1, %2)")
                          .arg(scene->ana)
                          .arg(scene->bob)),
                 QString("0,0"));
        // Nor did the rank in the tree's information for Bob's node.
        QCOMPARE(QZTreeView::Info(CatalogueScene::Node("Bob")).rank, 0);
    }
};

QTEST_MAIN(FieldLimitsTest)
#include "FieldLimitsTest.moc"
