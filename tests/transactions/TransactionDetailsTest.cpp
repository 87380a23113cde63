/*
 * Qt Test suite that drives the main form's transaction details page against a real database
 * server. One ProgramWorld serves the whole run. Before each test, init builds a fresh
 * TransactionsScene, empties the tax catalogue, installs a ScriptedPrompt and logs in as the
 * scene's user. Tests seed rows through the fixture's own connection and then select a tree node,
 * which makes the page fill itself. They then compare the tax list, the header, price and totals
 * labels, the details memo, the combo of catalogue taxes, the prompts shown and the rows left in
 * the database.
 */
#include "catalogue/QZTransactionsLinkUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZSqlUnit.h"
#include "platform/ado/AdoConnection.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/HeldTableLock.h"
#include "tests/support/ListReading.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
// Prompt texts expected by more than one test; each comparison must match them exactly, line
// breaks included.
const QString noTransaction = "There is no transaction opened.";
const QString selectTax = "Please select a tax.";
const QString deleteQuestion =
    "You choose to delete one or more taxes assigned to the current transaction.\n\nDo you want to continue?";

// The tax list read as strings; the expectations below use the form "position|name|fixed
// cell|percent cell", numbered from 1.
QStringList Rows()
{
    return ListReading::Rows(MainForm->ListView5);
}

// The names currently offered by the catalogue combo, in combo order.
QStringList ComboNames()
{
    return ListReading::Entries(MainForm->ComboBox2);
}

// Selects a catalogue tax in the combo by its exact text. QVERIFY2 returns only from this helper
// on failure, with the missing name as its message, so the calling test keeps running after the
// failure is recorded.
void ChooseTax(const QString &name)
{
    // findText gives -1 when the combo holds no such entry, which the check below turns into a
    // failure.
    const int index = MainForm->ComboBox2->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    MainForm->ComboBox2->setCurrentIndex(index);
}
}

// The "Transaction Details" page of an opened transaction: its taxes copied from the
// catalogue with their amounts and totals, and its details text, on the real server; a second
// connection changes the catalogue under the page.
class TransactionDetailsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // Rebuilt in every init, so each test starts from the scene's own products, pair and
    // transaction.
    std::unique_ptr<TransactionsScene> scene;
    // Created fresh per test so its recorded texts and scripted answers never leak from one test
    // to the next.
    std::unique_ptr<ScriptedPrompt> prompt;
    // Default-constructed when the test object is built, before initTestCase changes the default
    // locale, so it keeps the locale that was in force at start and cleanupTestCase can restore
    // it.
    QLocale saved;

    // Both helpers go through the fixture's database connection, not through the program's own
    // queries, so seeding and checking never depend on the code under test.
    void Exec(const QString &sql) const { world->database.Exec(sql); }
    QVariant Scalar(const QString &sql) const { return world->database.Scalar(sql); }

    // Adds a catalogue tax and returns its id; the literal string "NULL" becomes a null QVariant
    // so the catalogue value is stored as SQL NULL.
    int CatalogueTax(const QString &name, int type, const QString &value) const
    {
        return Seed(world->database).Tax(name, type, value == "NULL" ? QVariant() : QVariant(value));
    }

    // Attaches a tax straight to the scene's opened transaction, bypassing the catalogue. The
    // value goes into the SQL unquoted, so "NULL" stores a null value and numbers stay numeric;
    // only the name is quoted.
    void TransactionTax(const QString &name, int type, const QString &value) const
    {
        Exec(QString("INSERT INTO trans_tax (transaction_id, type, value, name) VALUES (%1, %2, %3, '%4')")
                 .arg(scene->pairId)
                 .arg(type)
                 .arg(value, name));
    }

    // Gives the Shop product a details row with this price, which the page shows as the product
    // price.
    void ShopPrice(const QString &price) const { scene->Price(scene->shop, price); }

    // The opened transaction of Shop and Client, as its tree node shows it.
    static void ShowShop() { MainForm->TreeView2->setCurrentItem(TransactionsScene::Node("Shop")); }

    // Counts the taxes stored for the scene's transaction; the refusal and failure tests compare
    // this number before and after an action.
    int StoredTaxes() const
    {
        return Scalar(QString("SELECT COUNT(*) FROM trans_tax WHERE transaction_id=%1").arg(scene->pairId)).toInt();
    }

private Q_SLOTS:
    // The expected cells and labels are written for a dot decimal separator, so the default locale
    // is pinned to en_US for the run.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        world = std::make_unique<ProgramWorld>();
    }

    void init()
    {
        // Set again for every test because theValueRule switches the default locale per data row.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        scene = std::make_unique<TransactionsScene>(*world);
        // An empty catalogue makes the combo's contents depend only on what each test seeds.
        Exec("DELETE FROM tax");
        prompt = std::make_unique<ScriptedPrompt>();
        // Logging in comes after the prompt is installed, so any prompt raised while logging in is
        // captured too.
        world->LogInAs(scene->ana);
    }

    void cleanup()
    {
        // The prompt is dropped before the login state is cleared; init of the next test installs
        // a new one.
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase()
    {
        // The world goes first, and the locale captured at construction is restored only after it.
        world.reset();
        QLocale::setDefault(saved);
    }

    // Rows of one transaction tax on the Shop product. Type 0 stores a fixed amount, and the
    // percent cell is the amount over the price: 25 of 200 gives 12.5%. Types 1 and 7 store a
    // percent, and the fixed cell is the share of the price: 5% of 100000 gives 5000. The totals
    // line adds the amount to the price.
    void theValueRule_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("price");   // of the main product's details; "" for no details row
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("fixedCell");
        QTest::addColumn<QString>("percentCell");
        QTest::addColumn<QString>("priceLine");
        QTest::addColumn<QString>("totalsLine");
        QTest::newRow("fixed 1000 of 100000") << "en_US" << "100000" << 0 << "1000" << "1000.0000" << "1%"
                                              << "Product Price: 100000 EUR"
                                              << "Total Taxes: 1000 EUR; Total: 101000 EUR";
        QTest::newRow("percent 5 of 100000") << "en_US" << "100000" << 1 << "5" << "5000" << "5.0000%"
                                             << "Product Price: 100000 EUR"
                                             << "Total Taxes: 5000 EUR; Total: 105000 EUR";
        QTest::newRow("another percent type") << "en_US" << "200" << 7 << "10" << "20" << "10.0000%"
                                              << "Product Price: 200 EUR" << "Total Taxes: 20 EUR; Total: 220 EUR";
        // With a price of 0 no percent can be derived, so the percent cell holds only the sign.
        QTest::newRow("fixed on price 0") << "en_US" << "0" << 0 << "1000" << "1000.0000" << "%"
                                          << "Product Price: 0 EUR" << "Total Taxes: 1000 EUR; Total: 1000 EUR";
        // A percent of a zero price yields an amount of 0, so both totals are 0.
        QTest::newRow("percent on price 0") << "en_US" << "0" << 1 << "5" << "0" << "5.0000%"
                                            << "Product Price: 0 EUR" << "Total Taxes: 0 EUR; Total: 0 EUR";
        QTest::newRow("12.5 percent") << "en_US" << "200" << 0 << "25" << "25.0000" << "12.5%"
                                      << "Product Price: 200 EUR" << "Total Taxes: 25 EUR; Total: 225 EUR";
        // 100 of 300 gives 33.333..., which the cell shows cut to two decimals.
        QTest::newRow("33.33 percent") << "en_US" << "300" << 0 << "100" << "100.0000" << "33.33%"
                                       << "Product Price: 300 EUR" << "Total Taxes: 100 EUR; Total: 400 EUR";
        // 5 of 1000 gives 0.5, shown as ".5%" with no leading zero.
        QTest::newRow(".5 percent") << "en_US" << "1000" << 0 << "5" << "5.0000" << ".5%"
                                    << "Product Price: 1000 EUR" << "Total Taxes: 5 EUR; Total: 1005 EUR";
        QTest::newRow("percent of a fraction") << "en_US" << "1234.5" << 1 << "10" << "123.45" << "10.0000%"
                                               << "Product Price: 1234.5 EUR"
                                               << "Total Taxes: 123.45 EUR; Total: 1357.95 EUR";
        // The totals count the amounts, not the cells written with a comma.
        QTest::newRow("comma locale") << "de_DE" << "1234.5" << 1 << "10" << "123,45" << "10.0000%"
                                      << "Product Price: 1234,5 EUR" << "Total Taxes: 123,45 EUR; Total: 1357,95 EUR";
        // Under de_DE the fixed cell keeps the stored "25.0000" with a dot, while the derived
        // percent and the labels use the comma.
        QTest::newRow("comma locale, pattern") << "de_DE" << "200" << 0 << "25" << "25.0000" << "12,5%"
                                               << "Product Price: 200 EUR" << "Total Taxes: 25 EUR; Total: 225 EUR";
        // With no details row, price and totals show 0 and the currency slot also reads 0.
        QTest::newRow("main product without details") << "en_US" << "" << 1 << "5" << "0" << "5.0000%"
                                                      << "Product Price: 0 0" << "Total Taxes: 0 0; Total: 0 0";
    }

    // Applies the row's locale, seeds the price only when one is given, attaches the tax and opens
    // the page. init restores the en_US default for the next test.
    void theValueRule()
    {
        QFETCH(QString, locale);
        QFETCH(QString, price);
        QFETCH(int, type);
        QFETCH(QString, value);
        QFETCH(QString, fixedCell);
        QFETCH(QString, percentCell);
        QFETCH(QString, priceLine);
        QFETCH(QString, totalsLine);
        QLocale::setDefault(QLocale(locale));
        if (!price.isEmpty())
            ShopPrice(price);
        TransactionTax("Stamp", type, value);
        ShowShop();
        QCOMPARE(Rows(), QStringList{"1|Stamp|" + fixedCell + "|" + percentCell});
        QCOMPARE(MainForm->Label31->text(), priceLine);
        QCOMPARE(MainForm->Label35->text(), totalsLine);
    }

    // Three taxes of the pair plus one of another transaction check that the list is filtered by
    // transaction id and sorted by name. The NULL value gives empty cells and adds nothing to the
    // totals: Agency 50 fixed plus Notary 2% of 1000 = 20 makes 70, and 1000 + 70 = 1070.
    void rowsByNameWithTheirPayloads()
    {
        ShopPrice("1000");
        TransactionTax("Notary", 1, "2");
        TransactionTax("Agency", 0, "50");
        TransactionTax("Stamp", 0, "NULL");
        // Another transaction's tax stays off the list.
        Exec(QString("INSERT INTO trans_tax (transaction_id, type, value, name) VALUES (%1, 0, 9, 'Other')")
                 .arg(scene->pairId + 1));
        ShowShop();
        QCOMPARE(Rows(), (QStringList{"1|Agency|50.0000|5%", "2|Notary|20|2.0000%", "3|Stamp||%"}));
        QCOMPARE(MainForm->Label35->text(), QString("Total Taxes: 70 EUR; Total: 1070 EUR"));
        // Item 1 is Notary once the list is sorted; its item info must carry the trans_tax row id,
        // the pair's transaction id, the tax type and the table name.
        const QZItemInfo info = QZListView::Info(MainForm->ListView5->topLevelItem(1));
        QCOMPARE(info.valid, 1);
        QCOMPARE(info.id, Scalar("SELECT id FROM trans_tax WHERE name='Notary'").toInt());
        QCOMPARE(info.transactionId, scene->pairId);
        QCOMPARE(info.type, 1);
        QCOMPARE(info.tableName, QString("trans_tax"));
    }

    // With no taxes the total equals the price, and the currency comes from the details row.
    void noTaxesTotalThePrice()
    {
        Exec(QString("INSERT INTO product_details (product_id, price, currency) VALUES (%1, 125000.5, 'RON')")
                 .arg(scene->shop));
        ShowShop();
        QCOMPARE(Rows(), QStringList());
        QCOMPARE(MainForm->Label31->text(), QString("Product Price: 125000.5 RON"));
        QCOMPARE(MainForm->Label35->text(), QString("Total Taxes: 0 RON; Total: 125000.5 RON"));
    }

    // open_date is shown as day, full month name and year; the time part is dropped.
    void theHeaderAndTheDetailsText()
    {
        Exec(QString("UPDATE transactions SET open_date='2007-07-23 18:30:00', details='Keys at the office' "
                     "WHERE id=%1")
                 .arg(scene->pairId));
        ShowShop();
        QCOMPARE(MainForm->Label27->text(), QString("Transaction Opened on Date: 23 July 2007"));
        QCOMPARE(MainForm->Memo3->toPlainText(), QString("Keys at the office"));
    }

    // Cottage has no transaction, so no prompt is shown. Lodge's pair is gone, and moving to it is
    // told with the given text.
    void aProductWithoutAnOpenedTransactionEmptiesThePage_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("told");
        QTest::newRow("free product") << "Cottage" << "";
        // Neither its partner nor a row of the pair is left to show.
        QTest::newRow("partner gone")
            << "Lodge" << "The transaction no longer exists: it may have been aborted or finalized by another user.";
    }

    // The page is first filled for Shop, with one tax, a price and details, so that moving to a
    // product without an opened transaction visibly clears every field.
    void aProductWithoutAnOpenedTransactionEmptiesThePage()
    {
        QFETCH(QString, product);
        QFETCH(QString, told);
        ShopPrice("100");
        TransactionTax("Stamp", 0, "5");
        CatalogueTax("Fee", 0, "1");
        // Filled before the switch, so the combo check below proves that the switch leaves the
        // catalogue in place.
        mainFormTransactions->FillCombobox2();
        Exec(QString("UPDATE transactions SET details='Notes' WHERE id=%1").arg(scene->pairId));
        ShowShop();
        QCOMPARE(Rows().size(), 1);
        MainForm->TreeView2->setCurrentItem(TransactionsScene::Node(product));
        QCOMPARE(Rows(), QStringList());
        QCOMPARE(MainForm->Label27->text(), QString("Transaction Opened on Date:"));
        QCOMPARE(MainForm->Label31->text(), QString("Product Price: 0"));
        QCOMPARE(MainForm->Label35->text(), QString("Total Taxes: 0; Total: 0"));
        QCOMPARE(MainForm->Memo3->toPlainText(), QString());
        // The catalogue stays offered.
        QCOMPARE(ComboNames(), QStringList{"Fee"});
        QCOMPARE(prompt->Texts(), told.isEmpty() ? QStringList() : QStringList{told});
    }

    // The combo lists the catalogue sorted by name with the first entry selected. Each item
    // carries a QZItemInfo for its tax row, and refilling from an empty catalogue leaves the combo
    // empty.
    void theComboOffersTheCatalogueByName()
    {
        const int vat = CatalogueTax("VAT", 1, "19");
        CatalogueTax("Agency", 0, "100");
        mainFormTransactions->InitTransactions();
        QCOMPARE(ComboNames(), (QStringList{"Agency", "VAT"}));
        QCOMPARE(MainForm->ComboBox2->currentText(), QString("Agency"));
        // Index 1 is VAT, because Agency sorts first.
        const QZItemInfo info = MainForm->ComboBox2->itemData(1).value<QZItemInfo>();
        QCOMPARE(info.valid, 1);
        QCOMPARE(info.id, vat);
        QCOMPARE(info.type, 1);
        QCOMPARE(info.tableName, QString("tax"));
        Exec("DELETE FROM tax");
        mainFormTransactions->FillCombobox2();
        QCOMPARE(MainForm->ComboBox2->count(), 0);
    }

    // Adding copies the catalogue row into the transaction, both with the button and with Return
    // in the combo. VAT 19% of 100000 is 19000 and Agency is a fixed 1000, so the taxes total
    // 20000 and the total is 120000.
    void addingCopiesTheCatalogueTax()
    {
        ShopPrice("100000");
        const int vat = CatalogueTax("VAT", 1, "19");
        CatalogueTax("Agency", 0, "1000");
        mainFormTransactions->FillCombobox2();
        ShowShop();
        ChooseTax("VAT");
        MainForm->BitBtn27->click();
        ChooseTax("Agency");
        // Enter in the combo adds as well.
        QTest::keyClick(MainForm->ComboBox2, Qt::Key_Return);
        QCOMPARE(prompt->Texts(), QStringList());
        QCOMPARE(Rows(), (QStringList{"1|Agency|1000.0000|1%", "2|VAT|19000|19.0000%"}));
        QCOMPARE(MainForm->Label35->text(), QString("Total Taxes: 20000 EUR; Total: 120000 EUR"));
        // A copy: the catalogue's later changes do not reach it.
        Exec(QString("UPDATE tax SET value=50 WHERE id=%1").arg(vat));
        Exec("DELETE FROM tax WHERE name='Agency'");
        mainFormTransactions->FillListView5();
        QCOMPARE(Rows(), (QStringList{"1|Agency|1000.0000|1%", "2|VAT|19000|19.0000%"}));
        // The same catalogue tax goes to another opened transaction of hers too.
        scene->Pair(scene->cottage, 1, scene->mansion, 2);
        // The current transaction is set directly on the form object rather than through the tree;
        // AddNewTax then attaches the combo's VAT to it. Two VAT rows prove the same catalogue tax
        // can sit on two transactions.
        mainFormTransactions->transactionId = scene->Transaction(scene->cottage, scene->houses, scene->mansion, scene->houses);
        MainForm->ComboBox2->setCurrentIndex(MainForm->ComboBox2->findText("VAT"));
        mainFormTransactions->AddNewTax();
        QCOMPARE(Scalar("SELECT COUNT(*) FROM trans_tax WHERE name='VAT'").toInt(), 2);
    }

    // Each case must end with exactly this one prompt text and with the stored taxes and the list
    // unchanged.
    void addingRefuses_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("no opened transaction") << "free product" << noTransaction;
        QTest::newRow("empty catalogue") << "empty combo" << selectTax;
        QTest::newRow("name assigned in another case") << "assigned" << "This tax is already assigned.";
        QTest::newRow("deleted meanwhile") << "deleted" << "Tax \"VAT\" is not anymore available.";
    }

    void addingRefuses()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        CatalogueTax("VAT", 1, "19");
        mainFormTransactions->FillCombobox2();
        ShowShop();
        if (situation == "free product") {
            MainForm->TreeView2->setCurrentItem(TransactionsScene::Node("Cottage"));
        } else if (situation == "empty combo") {
            Exec("DELETE FROM tax");
            mainFormTransactions->FillCombobox2();
        } else if (situation == "assigned") {
            // Other values, the same name as the database compares it.
            TransactionTax("vat", 0, "1");
        } else {
            // By the fixture's own connection, after the combo was filled.
            Exec("DELETE FROM tax");
        }
        // Taken after each case's setup, so the comparison isolates the effect of the click alone.
        const int before = StoredTaxes();
        const QStringList rows = Rows();
        MainForm->BitBtn27->click();
        QCOMPARE(prompt->Texts(), QStringList{message});
        QCOMPARE(StoredTaxes(), before);
        QCOMPARE(Rows(), rows);
    }

    // The copy is made from the catalogue row as it is at the moment of adding. The combo still
    // reads "Fee", yet the stored name is the renamed one, and the NULL value is stored as 0.0000.
    void aNullCatalogueValueIsCopiedAsZeroUnderTheCataloguesName()
    {
        ShopPrice("100");
        const int fee = CatalogueTax("Fee", 0, "NULL");
        mainFormTransactions->FillCombobox2();
        ShowShop();
        // Renamed by the second connection: the copy takes the name as stored now.
        Exec(QString("UPDATE tax SET name='Notary Fee' WHERE id=%1").arg(fee));
        QCOMPARE(MainForm->ComboBox2->currentText(), QString("Fee"));
        // The list's popup Add action adds the same way as the button.
        MainForm->PMLV5Add->trigger();
        QCOMPARE(prompt->Texts(), QStringList());
        QCOMPARE(Scalar("SELECT CONCAT(name, '=', value) FROM trans_tax").toString(), QString("Notary Fee=0.0000"));
        // A zero fixed amount on price 100 leaves the percent cell empty.
        QCOMPARE(Rows(), QStringList{"1|Notary Fee|0.0000|%"});
    }

    // Every deletion path must ask the same single Yes/No question; "no" checks that refusing it
    // keeps all four rows.
    void deletingSelectedTaxes_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("how");
        QTest::newRow("yes, button") << true << "button";
        QTest::newRow("yes, popup") << true << "popup";
        QTest::newRow("yes, Delete key") << true << "key";
        QTest::newRow("no") << false << "button";
    }

    // Four fixed taxes of 10 on a price of 1000. Selecting items 0, 2 and 3 (Agency, Stamp, VAT)
    // leaves Notary, whose 10 is 1% of the price and gives a total of 1010.
    void deletingSelectedTaxes()
    {
        QFETCH(bool, yes);
        QFETCH(QString, how);
        ShopPrice("1000");
        for (const char *name : {"Agency", "Notary", "Stamp", "VAT"})
            TransactionTax(name, 0, "10");
        ShowShop();
        QZListView *list = MainForm->ListView5;
        for (int index : {0, 2, 3})
            list->topLevelItem(index)->setSelected(true);
        // Scripted before the action, because the question is asked while the action runs.
        prompt->Answer(yes ? Prompt::Answer::Yes : Prompt::Answer::No);
        if (how == "button")
            MainForm->BitBtn26->click();
        else if (how == "popup")
            MainForm->PMLV5Delete->trigger();
        else
            QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(prompt->requests.size(), 1);
        QCOMPARE(prompt->requests.first().text, deleteQuestion);
        QCOMPARE(prompt->requests.first().caption, QString("Confirmation!"));
        QCOMPARE(prompt->requests.first().kind, Prompt::Kind::YesNo);
        if (yes) {
            QCOMPARE(Rows(), QStringList{"1|Notary|10.0000|1%"});
            QCOMPARE(StoredTaxes(), 1);
            QCOMPARE(MainForm->Label35->text(), QString("Total Taxes: 10 EUR; Total: 1010 EUR"));
        } else {
            QCOMPARE(Rows().size(), 4);
            QCOMPARE(StoredTaxes(), 4);
        }
    }

    // A delete of several taxes that stops at the second says which remain; one that waits for
    // another client's lock past the timeout removes none and says so.
    void aStoppedDeleteOfTaxesIsToldAsItIs_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("stopped at the second row")
            << "refused" << QStringList{"1|Notary|10.0000|1%", "2|Stamp|10.0000|1%", "3|VAT|10.0000|1%"};
        QTest::newRow("another client's lock") << "locked"
                                               << QStringList{"1|Agency|10.0000|1%", "2|Notary|10.0000|1%",
                                                              "3|Stamp|10.0000|1%", "4|VAT|10.0000|1%"};
    }

    // With "refused", a trigger makes the server reject the delete of Stamp. Agency is already
    // gone by then, so three rows remain and are renumbered from 1. With "locked", another
    // connection holds a READ lock on trans_tax and nothing is removed. Two prompt texts are
    // expected: the question, then the failure message.
    void aStoppedDeleteOfTaxesIsToldAsItIs()
    {
        QFETCH(QString, stop);
        QFETCH(QStringList, left);
        ShopPrice("1000");
        for (const char *name : {"Agency", "Notary", "Stamp", "VAT"})
            TransactionTax(name, 0, "10");
        ShowShop();
        for (int index : {0, 2, 3})
            MainForm->ListView5->topLevelItem(index)->setSelected(true);
        prompt->Answer(Prompt::Answer::Yes);
        if (stop == "refused") {
            const FailingWrites failing(world->database, "trans_tax", "DELETE", "OLD.name='Stamp'");
            MainForm->BitBtn26->click();
        } else {
            // The server gives up the wait sooner than it would at the settings' timeout.
            QZSql::Execute("SET SESSION lock_wait_timeout = 1", {});
            // The lock is held until the end of this block, so it is released before the checks
            // below read the table.
            const HeldTableLock lock(world->database.Name(), "trans_tax READ");
            MainForm->BitBtn26->click();
            QZSql::Execute("SET SESSION lock_wait_timeout = 8", {});
        }
        QCOMPARE(prompt->Texts().size(), 2);
        QCOMPARE(prompt->Texts().last(),
                 stop == "refused"
                     ? "The selected rows may have been removed only in part; the list shows those that "
                       "remain.\n\nPlease remove them again.\n\n"
                           + FailingWrites::message
                     : "The change could not be saved.\n\n" + TADOConnection::BusyText() + "\n\nPlease try again.");
        QCOMPARE(Rows(), left);
        QCOMPARE(StoredTaxes(), int(left.size()));
    }

    // With no row selected, the button tells the user to select a tax and asks no confirmation;
    // the single stored tax stays.
    void deletingWithoutASelectionAsksNothing()
    {
        TransactionTax("Stamp", 0, "10");
        ShowShop();
        MainForm->BitBtn26->click();
        QCOMPARE(prompt->Texts(), QStringList{selectTax});
        QCOMPARE(StoredTaxes(), 1);
    }

    // Leading and trailing blanks, tabs and line breaks are trimmed from the stored text, while
    // inner ones, like the tab before "second line", stay. Empty or blank-only input stores an
    // empty string.
    void savingTheDetailsTrimsBothEnds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("blanks, tabs and line breaks") << " \t\nKeys at the office\n\tsecond line \n\n"
                                                      << "Keys at the office\n\tsecond line";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only blanks") << " \n\t " << "";
    }

    void savingTheDetailsTrimsBothEnds()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        ShowShop();
        MainForm->Memo3->setPlainText(typed);
        MainForm->BitBtn28->click();
        QCOMPARE(prompt->Texts(), QStringList());
        QCOMPARE(Scalar(QString("SELECT details FROM transactions WHERE id=%1").arg(scene->pairId)).toString(), stored);
        // The memo keeps exactly what was typed; only the stored copy is trimmed.
        QCOMPARE(MainForm->Memo3->toPlainText(), typed);
    }

    // Details the column cannot hold are refused with a message naming the limit, and the stored
    // details stay NULL.
    void detailsTheColumnCannotHoldAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("holds");
        QTest::newRow("outside latin1") << QString::fromUtf8("Chei la Brașov")
                                        << "only Western European (latin1) characters";
        // 65536 characters, one more than the stated limit of 65535.
        QTest::newRow("past 64 KB") << QString(65536, 'k') << "at most 65535 characters";
    }

    void detailsTheColumnCannotHoldAreRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, holds);
        ShowShop();
        MainForm->Memo3->setPlainText(typed);
        MainForm->BitBtn28->click();
        QCOMPARE(prompt->Texts(), QStringList{"\"Details\" can hold " + holds + ".\n\nPlease correct it and try again."});
        QVERIFY(Scalar(QString("SELECT details FROM transactions WHERE id=%1").arg(scene->pairId)).isNull());
    }

    // Saving while on a product without a transaction is refused, and no transaction gets details.
    void savingTheDetailsNeedsAnOpenedTransaction()
    {
        MainForm->TreeView2->setCurrentItem(TransactionsScene::Node("Cottage"));
        MainForm->Memo3->setPlainText("Notes");
        MainForm->BitBtn28->click();
        QCOMPARE(prompt->Texts(), QStringList{noTransaction});
        QCOMPARE(Scalar("SELECT COUNT(*) FROM transactions WHERE details IS NOT NULL").toInt(), 0);
    }

    // Each row makes one kind of write fail on one table: saving the details, adding a tax, or
    // deleting taxes.
    void aFailedWriteIsTold_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("write");
        QTest::newRow("saving the details") << "transactions" << "UPDATE";
        QTest::newRow("adding a tax") << "trans_tax" << "INSERT";
        QTest::newRow("deleting taxes") << "trans_tax" << "DELETE";
    }

    // The memo text, the selected row and the Yes answer are prepared for every row, so whichever
    // button is pressed has what it needs. The block scope ends the forced failure before the
    // checks read the database.
    void aFailedWriteIsTold()
    {
        QFETCH(QString, table);
        QFETCH(QString, write);
        ShopPrice("100");
        TransactionTax("Stamp", 0, "5");
        CatalogueTax("VAT", 1, "19");
        mainFormTransactions->FillCombobox2();
        ShowShop();
        MainForm->Memo3->setPlainText("Notes");
        MainForm->ListView5->topLevelItem(0)->setSelected(true);
        prompt->Answer(Prompt::Answer::Yes);
        {
            const FailingWrites failing(world->database, table, write);
            if (write == "UPDATE")
                MainForm->BitBtn28->click();
            else if (write == "INSERT")
                MainForm->BitBtn27->click();
            else
                MainForm->BitBtn26->click();
        }
        // A delete of rows may have removed some before it failed.
        QCOMPARE(prompt->Texts().last(),
                 write == "DELETE" ? "The selected rows may have been removed only in part; the list shows those that "
                                     "remain.\n\nPlease remove them again.\n\n"
                                         + FailingWrites::message
                                   : FailingWrites::told);
        // No write went through: the details stay NULL and the one Stamp tax is still stored and
        // listed.
        QVERIFY(Scalar(QString("SELECT details FROM transactions WHERE id=%1").arg(scene->pairId)).isNull());
        QCOMPARE(Rows(), QStringList{"1|Stamp|5.0000|5%"});
        QCOMPARE(StoredTaxes(), 1);
    }

    // Dropping Mansion on Foreign, with the answer Yes, only initiates the pair, so the header
    // stays empty. Opening it with BitBtn22 fills the page from the new transaction row. Adding
    // the only catalogue tax then gives 19% of 100000 = 19000, and the saved details lose their
    // trailing newline. Only one prompt text appears over the whole flow.
    void aPairOpenedOnTheTabTakesTaxesAndDetails()
    {
        scene->Price(scene->foreign, "100000");
        CatalogueTax("VAT", 1, "19");
        mainFormTransactions->InitTransactions();
        TransactionsScene::Select(TransactionsScene::Node("Mansion"));
        prompt->Answer(Prompt::Answer::Yes);
        TransactionsScene::DropOn(TransactionsScene::Node("Foreign"));
        // Initiated only: the page stays empty until the pair is opened.
        QCOMPARE(MainForm->Label27->text(), QString("Transaction Opened on Date:"));
        MainForm->BitBtn22->click();
        // The open date is read back from the server, because the expected header depends on when
        // the pair was opened.
        const QVariant opened = Scalar(QString("SELECT open_date FROM transactions WHERE main_id=%1").arg(scene->foreign));
        QCOMPARE(MainForm->Label27->text(),
                 "Transaction Opened on Date: " + opened.toDate().toString("dd MMMM yyyy"));
        QCOMPARE(MainForm->Label31->text(), QString("Product Price: 100000 EUR"));
        MainForm->BitBtn27->click();
        MainForm->Memo3->setPlainText("Keys at the office\n");
        MainForm->BitBtn28->click();
        QCOMPARE(prompt->Texts().size(), 1);
        QCOMPARE(Rows(), QStringList{"1|VAT|19000|19.0000%"});
        QCOMPARE(MainForm->Label35->text(), QString("Total Taxes: 19000 EUR; Total: 119000 EUR"));
        QCOMPARE(Scalar(QString("SELECT CONCAT(t.details, '/', x.name) FROM transactions t JOIN trans_tax x "
                                "ON x.transaction_id=t.id WHERE t.main_id=%1")
                            .arg(scene->foreign))
                     .toString(),
                 QString("Keys at the office/VAT"));
    }

    // After the product's price and currency change in the database and the form's mainPrice is
    // set by hand, ComputeTotalValues reached through the link redraws both labels: the fixed 100
    // plus 2000 gives 2100 USD.
    void theProductEditorsRecountThroughTheLink()
    {
        ShopPrice("1000");
        TransactionTax("Agency", 0, "100");
        ShowShop();
        Exec(QString("UPDATE product_details SET price=2000, currency='USD' WHERE product_id=%1").arg(scene->shop));
        mainFormTransactions->mainPrice = 2000;
        QZTransactionsLink::Current().ComputeTotalValues();
        QCOMPARE(MainForm->Label31->text(), QString("Product Price: 2000 USD"));
        QCOMPARE(MainForm->Label35->text(), QString("Total Taxes: 100 USD; Total: 2100 USD"));
    }
};

// QTEST_MAIN creates the application object and runs every private slot in order; the moc include
// is needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TransactionDetailsTest)
#include "TransactionDetailsTest.moc"
