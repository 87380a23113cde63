/*
 * Tests the Transaction Details dialog of a finalized transaction against the database. It reads
 * from the archive tables the finalization left: archived product details and owners, the
 * transaction's taxes and contracts, and the header from `transactions`. `init` seeds one
 * finalized transaction of Ana's over products 7001 and 7002, which have no live products rows.
 * `Visit` then opens the dialog modally through `QZShowModal` and runs the test's checks while it
 * is shown. Taxes are priced on the main product's archived price, so the tests trace percentages
 * and totals through worked numbers. The tests also cover what the popups open, how refills follow
 * changes, and how closing or a failed read clears everything.
 */
#include "catalogue/TransRenameProdUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "records/OwnerDetailsUnit.h"
#include "records/ProductDetailsUnit.h"
#include "records/QZPersonFieldsUnit.h"
#include "tests/support/DialogScript.h"
#include "tests/support/ListReading.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModalVisit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingEditors.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/AssignContToTransUnit.h"
#include "transactions/QZMainFormTransactionsUnit.h"
#include "transactions/TransactionDetailsUnit.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{
// The archived products of the finalized transaction; their products rows are gone.
constexpr int mainProduct = 7001;
constexpr int secondProduct = 7002;

// The column order must match the values written in `ArchiveDetails` one for one.
const QString detailsColumns = "product_id, country, state, city, district, street_name, street_number, total_surface, "
                               "level_surface, surface_unit, levels_number, sublevels_number, block_number, "
                               "apartment_number, apartment_level, address_details, rooms_number, bathrooms_number, "
                               "rent_period_start, rent_period_end, rent_type, price, currency, details";
// The column order must match the values written in `ArchiveOwner` one for one.
const QString ownerColumns = "product_id, firstname, middlename, lastname, cnp, seria, seria_number, "
                             "social_security_number, country, state, city, district, street_name, street_number, "
                             "apartment_number, block_number, address_details, homephone, officephone, mobilephone, "
                             "email, details";

// Reads the global each time, so it always gives the form as it currently stands.
TTransactionDetailsForm *Form()
{
    return TransactionDetailsForm;
}

QStringList Rows(const QZListView *list)
{
    return ListReading::Rows(list);
}

// The rows of a main product whose archive holds both rows as ArchiveDetails and ArchiveOwner
// write them.
QStringList FullBlock(const QString &name)
{
    // The expected rows list a name row, a blank separator, the "Product Details" heading with its
    // captions in display order, another separator, then the "Owner Details" heading. Numbers
    // appear trimmed, e.g. 120.5 and 1000.
    return {"Product Name|" + name,
            "|",
            "Product Details|",
            "Country|Romania",
            "State|Cluj County",
            "City|Cluj",
            "District|Center",
            "Street Name|Lunga",
            "Street Number|7",
            "Total Surface|120.5",
            "Level Surface|60.25",
            "Surface Unit|Metre",
            "Levels Number|2",
            "Sublevels Number|1",
            "Block Number|B2",
            "Apartment Number|14",
            "Apartment Level|3",
            "Address Details|Near the park",
            "Rooms Number|5",
            "Bathrooms Number|2",
            "Rent Period Start|2026-03-01",
            "Rent Period End|2027-02-28",
            "Rent Type|Monthly",
            "Price|1000",
            "Currency|EUR",
            "Details|Garden",
            "|",
            "Owner Details|",
            "First Name|Ion",
            "Middle Name|Vasile",
            "Last Name|Pop",
            "CNP(Personal Numerical Code)|1800101",
            "Seria|CJ",
            "Seria Number|123456",
            "Social Security Number|SSN9",
            "Country|Romania",
            "State|Cluj County",
            "City|Turda",
            "District|North",
            "Street Name|Scurta",
            "Street Number|3",
            "Apartment Number|A5",
            "Block Number|C1",
            "Address Details|Ring twice",
            "Home Phone|000-000-000-0001",
            "Office Phone|000-000-000-0002",
            "Mobile Phone|000-000-000-0003",
            "E-Mail|ion@example.test",
            "Details|Owner since 1999"};
}

// The owner rows alone, with only a first name kept.
QStringList OwnerWithFirstName(const QString &firstName)
{
    // An owner archive row holding only a first name. The 20 other captions follow with empty
    // values, in the dialog's order.
    QStringList rows{"First Name|" + firstName};
    for (const char *caption : {"Middle Name", "Last Name", "CNP(Personal Numerical Code)", "Seria", "Seria Number",
                                "Social Security Number", "Country", "State", "City", "District", "Street Name",
                                "Street Number", "Apartment Number", "Block Number", "Address Details", "Home Phone",
                                "Office Phone", "Mobile Phone", "E-Mail", "Details"})
        rows << QString(caption) + "|";
    return rows;
}
}

// The details dialog of a finalized transaction over the archive its finalization left, on the
// real server: the header, both products' archived rows, the taxes with their totals on the
// archived price, the contracts, and the dialogs its popups open. The fixture's connection
// changes rows under the open dialog as another client would.
class TransactionDetailsFormTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<TransactionsScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    QLocale saved;
    // Id of the transaction seeded in `init`. `Tax()` attaches trans_tax rows to it, and most
    // tests open it.
    int finalized = 0;

    void Exec(const QString &sql) const { world->database.Exec(sql); }
    QVariant Scalar(const QString &sql) const { return world->database.Scalar(sql); }

    // A finalized transaction of Ana's over the two archived products.
    int Finalized(const QString &mainName, const QString &secondName) const
    {
        // Both categories take `scene->houses` (%2 is used twice). The dates fix the header's
        // text, and 'Keys handed over' is the Memo1 text. The names go into the SQL as they are,
        // so the names the tests use contain no quotes.
        Exec(QString("INSERT INTO transactions (main_id, main_cat_id, second_id, second_cat_id, agent_id, "
                     "main_prod_name, second_prod_name, agent_username, transaction_type, executed, details, "
                     "open_date, finalize_date) VALUES (%1, %2, %3, %2, %4, '%5', '%6', 'Ana', 0, 1, 'Keys handed over', "
                     "'2007-07-23 09:15:00', '2008-01-05 17:45:10')")
                 .arg(mainProduct)
                 .arg(scene->houses)
                 .arg(secondProduct)
                 .arg(scene->ana)
                 .arg(mainName, secondName));
        // Transactions are never deleted between tests, so the newest id is the one just inserted.
        return Scalar("SELECT MAX(id) FROM transactions").toInt();
    }

    // The price is written as bare SQL, so it must be a number literal.
    void ArchiveDetails(int productId, const QString &price) const
    {
        Exec(QString("INSERT INTO trans_product_details (%1) VALUES (%2, 'Romania', 'Cluj County', 'Cluj', 'Center', "
                     "'Lunga', '7', 120.5, 60.25, 'Metre', 2, 1, 'B2', '14', 3, 'Near the park', 5, 2, '2026-03-01', "
                     "'2027-02-28', 'Monthly', %3, 'EUR', 'Garden')")
                 .arg(detailsColumns)
                 .arg(productId)
                 .arg(price));
    }

    void ArchiveOwner(int productId) const
    {
        Exec(QString("INSERT INTO trans_owner_details (%1) VALUES (%2, 'Ion', 'Vasile', 'Pop', '1800101', 'CJ', "
                     "'123456', 'SSN9', 'Romania', 'Cluj County', 'Turda', 'North', 'Scurta', '3', 'A5', 'C1', "
                     "'Ring twice', '000-000-000-0001', '000-000-000-0002', '000-000-000-0003', "
                     "'ion@example.test', 'Owner since 1999')")
                 .arg(ownerColumns)
                 .arg(productId));
    }

    // All the other owner columns are left to their defaults, so the dialog shows them empty.
    void ArchiveOwnerName(int productId, const QString &firstName) const
    {
        Exec(QString("INSERT INTO trans_owner_details (product_id, firstname) VALUES (%1, '%2')")
                 .arg(productId)
                 .arg(firstName));
    }

    // Writes to the transaction's own trans_tax. `Seed::Tax` writes to the global tax catalogue
    // that fills the dialog's combo.
    void Tax(const QString &name, int type, const QString &value) const
    {
        Exec(QString("INSERT INTO trans_tax (transaction_id, type, value, name) VALUES (%1, %2, %3, '%4')")
                 .arg(finalized)
                 .arg(type)
                 .arg(value, name));
    }

    // Opens the dialog over the transaction and runs inside while it is shown; true when it
    // was still open afterwards.
    bool Visit(int transactionId, const std::function<void()> &inside) const
    {
        // The products are always 7001 and 7002, even for another transaction; its names still
        // come from its own transactions row.
        return ModalVisit(Form(), [transactionId] { Form()->QZShowModal(transactionId, mainProduct, secondProduct); },
                          inside);
    }

    // A row of the Finalized Transactions page, as its list carries it.
    static QTreeWidgetItem *PageRow(int transactionId, int mainId, int secondId)
    {
        // The payload the Details button and popup read to choose the transaction and its
        // products.
        QZItemInfo info;
        info.valid = 1;
        info.id = transactionId;
        info.mainId = mainId;
        info.secondId = secondId;
        info.executed = 1;
        info.active = 1;
        info.tableName = "transactions";
        return MainForm->ListView9->AddNumberedRow({"m", "s", "Sell", "Ana", "2008-01-05"}, info);
    }

    // Everything the dialog shows, for comparing a closed dialog with an empty one.
    static QString Shown()
    {
        // Nine parts joined by '/': three labels, the memo, four lists and the combo. A fully
        // empty dialog therefore reads "////////".
        QStringList parts{Form()->Label1->text(), Form()->Label2->text(), Form()->Label3->text(),
                          Form()->Memo1->toPlainText()};
        for (const QZListView *list : {Form()->ListView1, Form()->ListView2, Form()->ListView3, Form()->ListView4})
            parts << Rows(list).join(";");
        parts << ListReading::Entries(Form()->ComboBox1).join(";");
        return parts.join("/");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set once for the whole case, so numbers and dates below are formatted in US English.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        world = std::make_unique<ProgramWorld>();
    }

    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        Exec("DELETE FROM tax");
        // The catalogue and templates are emptied. Rows in the trans_ tables persist, but they
        // belong to earlier transactions.
        Exec("DELETE FROM contracts");
        prompt = std::make_unique<ScriptedPrompt>();
        world->LogInAs(scene->ana);
        // Page rows added by earlier tests would otherwise change which row is selected.
        MainForm->ListView9->clear();
        // A new transaction for each test, so taxes and contracts of earlier tests never reach it.
        finalized = Finalized("Sold House", "Happy Buyer");
    }

    void cleanup()
    {
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase()
    {
        world.reset();
        QLocale::setDefault(saved);
    }

    void theHeaderQuotesBothDatesAndTheDetailsText()
    {
        Visit(finalized, [] {
            // The seeded timestamps are shown as dates only, with the time dropped.
            QCOMPARE(Form()->Label1->text(),
                     QString("Transaction opened on date \"23 July 2007\" and finalized on date \"05 January 2008\""));
            QCOMPARE(Form()->Memo1->toPlainText(), QString("Keys handed over"));
            QCOMPARE(Form()->windowTitle(), QString("Transaction Details"));
        });
    }

    void theArchivedBlocksKeepTheirOwnRowOrders()
    {
        ArchiveDetails(mainProduct, "1000");
        ArchiveOwner(mainProduct);
        ArchiveOwnerName(secondProduct, "Maria");
        // A live product with the archived one's id stays out of the dialog.
        Exec(QString("INSERT INTO product_details (product_id, country, price) VALUES (%1, 'Live', 5)").arg(mainProduct));
        Visit(finalized, [] {
            QCOMPARE(Rows(Form()->ListView1), FullBlock("Sold House"));
            // The second product has no archived details, so its "Product Details" heading is
            // directly followed by "Owner Details" with no separator row.
            QCOMPARE(Rows(Form()->ListView2),
                     QStringList({"Product Name|Happy Buyer", "|", "Product Details|", "Owner Details|"})
                         + OwnerWithFirstName("Maria"));
            // The popups' rows carry no payload.
            QCOMPARE(QZListView::Info(Form()->ListView1->topLevelItem(0)).valid, 0);
            // Price and currency are taken from the main product's archive row.
            QCOMPARE(Form()->Label2->text(), QString("Product Price: 1000 EUR"));
        });
    }

    // Deleted by another user meanwhile: nothing of what is kept for it is shown, the user is
    // told, and the dialog closes by itself.
    void aTransactionRowThatNoLongerExists()
    {
        // Data that still exists for the deleted transaction, none of which may appear.
        ArchiveOwnerName(mainProduct, "Ion");
        Tax("Stamp", 0, "10");
        Exec(QString("DELETE FROM transactions WHERE id=%1").arg(finalized));
        // `Visit` returns false because the dialog closed by itself while the checks ran.
        QVERIFY(!Visit(finalized, [] {
            QCOMPARE(Shown(), QString("////////"));
            QTRY_VERIFY(!Form()->isVisible());
        }));
        QCOMPARE(prompt->Texts(),
                 QStringList{"The transaction no longer exists: it may have been deleted by another user."});
    }

    // A missing archived price counts as 0, not as -1.
    void aMainProductWithoutArchivedDetailsIsPricedZero_data()
    {
        // With a main price of 0, the percent tax shows 0 as its amount. The fixed tax shows only
        // "%", and the missing currency shows as 0.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("totals");
        QTest::newRow("percent 5") << 1 << "1|Notary|0|5.0000%" << "Total Taxes: 0 0; Total: 0 0";
        QTest::newRow("fixed 5") << 0 << "1|Notary|5.0000|%" << "Total Taxes: 5 0; Total: 5 0";
    }

    void aMainProductWithoutArchivedDetailsIsPricedZero()
    {
        QFETCH(int, type);
        QFETCH(QString, row);
        QFETCH(QString, totals);
        ArchiveOwnerName(mainProduct, "Ion");
        ArchiveDetails(secondProduct, "300");
        Tax("Notary", type, "5");
        Visit(finalized, [&] {
            QCOMPARE(Rows(Form()->ListView1),
                     QStringList({"Product Name|Sold House", "|", "Product Details|", "Owner Details|"})
                         + OwnerWithFirstName("Ion"));
            // The second product's archived price of 300 is read but is not the one taxes are
            // priced on.
            QCOMPARE(Form()->mainPrice, 0.0);
            QCOMPARE(Form()->secondPrice, 300.0);
            QCOMPARE(Rows(Form()->ListView4), QStringList{row});
            QCOMPARE(Form()->Label2->text(), QString("Product Price: 0 0"));
            QCOMPARE(Form()->Label3->text(), totals);
        });
    }

    void aNewArchivedPriceReachesTaxesAndTotals_data()
    {
        QTest::addColumn<bool>("byEditor");
        QTest::newRow("by SQL, then the link's refill") << false;
        QTest::newRow("by the product details editor") << true;
    }

    // Price 1000: Agency's fixed 50 is 50/1000 = 5%, and VAT's 10% is 100. That gives 150 in taxes
    // and 1150 in all. At price 2000 the same taxes give 2.5%, 200, 250 and 2250.
    void aNewArchivedPriceReachesTaxesAndTotals()
    {
        QFETCH(bool, byEditor);
        ArchiveDetails(mainProduct, "1000");
        Tax("Agency", 0, "50");
        Tax("VAT", 1, "10");
        Visit(finalized, [&] {
            QCOMPARE(Rows(Form()->ListView4), (QStringList{"1|Agency|50.0000|5%", "2|VAT|100|10.0000%"}));
            QCOMPARE(Form()->Label3->text(), QString("Total Taxes: 150 EUR; Total: 1150 EUR"));
            if (byEditor) {
                // The product editor is opened from the main list's popup over the archive table.
                // Its save is expected to refill this dialog with no message.
                QVERIFY(!ModalVisit(ProductDetailsForm, [] { Form()->LV1ProductDetails->trigger(); }, [] {
                    QCOMPARE(ProductDetailsForm->tableName, QString("trans_product_details"));
                    ProductDetailsForm->Edit14->setText("2000");
                    ProductDetailsForm->BitBtn2->click();
                }));
                QCOMPARE(prompt->Texts(), QStringList());
            } else {
                Exec(QString("UPDATE trans_product_details SET price=2000 WHERE product_id=%1").arg(mainProduct));
                // The link's refill reads the changed archive into the dialog, which is still
                // open.
                mainFormTransactions->InitTransactionDetails();
            }
            QCOMPARE(Rows(Form()->ListView4), (QStringList{"1|Agency|50.0000|2.5%", "2|VAT|200|10.0000%"}));
            QCOMPARE(Form()->Label2->text(), QString("Product Price: 2000 EUR"));
            QCOMPARE(Form()->Label3->text(), QString("Total Taxes: 250 EUR; Total: 2250 EUR"));
            QVERIFY(Rows(Form()->ListView1).contains("Price|2000"));
        });
    }

    // A refill whose read fails keeps nothing it showed: the dialog is emptied, the failure
    // told once and logged, and the dialog closes by itself with nothing left to act on.
    void aFailedRefillEmptiesAndClosesTheDialog()
    {
        // A tax is present so that emptying can be checked on the tax list too.
        ArchiveDetails(mainProduct, "1000");
        Tax("Agency", 0, "50");
        QVERIFY(!Visit(finalized, [this] {
            QVERIFY(!Rows(Form()->ListView1).isEmpty());
            LogCapture log;
            // The table is renamed back right after the refill, before any check can return early.
            // Otherwise the database would stay broken for later tests.
            Exec("RENAME TABLE transactions TO transactions_away");
            mainFormTransactions->InitTransactionDetails();
            Exec("RENAME TABLE transactions_away TO transactions");
            QCOMPARE(Shown(), QString("////////"));
            QCOMPARE(prompt->Texts().size(), 1);
            QVERIFY2(prompt->Texts().first().startsWith("The transaction could not be read from the database."),
                     qPrintable(prompt->Texts().first()));
            // Exactly one log line is written, prefixed with the method that failed.
            QCOMPARE(log.Lines().size(), 1);
            QVERIFY2(log.Lines().first().startsWith("TTransactionDetailsForm::InitTransactionDetails -> "),
                     qPrintable(log.Lines().first()));
            QTRY_VERIFY(!Form()->isVisible());
        }));
        // The closed dialog keeps no transaction to act on.
        QCOMPARE(Form()->transactionId, 0);
    }

    void anOwnerEditedInModeOneIsShownAfterTheRefill()
    {
        ArchiveOwner(secondProduct);
        Visit(finalized, [this] {
            // The owner editor opened from the second list's popup edits the archive row. The
            // refill then shows the new first name.
            QVERIFY(!ModalVisit(OwnerDetailsForm, [] { Form()->LV2OwnerDetails->trigger(); }, [] {
                OwnerDetailsForm->fields->Edit1->setText("Ioana");
                OwnerDetailsForm->BitBtn2->click();
            }));
            QCOMPARE(prompt->Texts(), QStringList());
            QVERIFY(Rows(Form()->ListView2).contains("First Name|Ioana"));
        });
        // No live owner_details row was written.
        QCOMPARE(Scalar("SELECT COUNT(*) FROM owner_details").toInt(), 0);
    }

    void theLinksRefillLeavesAClosedDialogAlone()
    {
        // Called with no dialog shown, the refill loads nothing.
        mainFormTransactions->InitTransactionDetails();
        QCOMPARE(Form()->transactionId, 0);
        QCOMPARE(Rows(Form()->ListView1), QStringList());
        QCOMPARE(Form()->Label1->text(), QString());
    }

    void aTaxAddedToTheFinalizedTransaction()
    {
        ArchiveDetails(mainProduct, "1000");
        // These two go into the catalogue the combo offers, not into the transaction's taxes.
        Seed(world->database).Tax("VAT", 1, "19");
        Seed(world->database).Tax("Agency", 0, "100");
        Visit(finalized, [this] {
            QCOMPARE(ListReading::Entries(Form()->ComboBox1), (QStringList{"Agency", "VAT"}));
            Form()->ComboBox1->setCurrentIndex(Form()->ComboBox1->findText("VAT"));
            Form()->BitBtn5->click();
            // Enter in the combo adds too; the name it has is refused.
            QTest::keyClick(Form()->ComboBox1, Qt::Key_Return);
            // Exactly one message: the first add of VAT succeeded, and only the second add was
            // refused.
            QCOMPARE(prompt->Texts(), QStringList{"This tax is already assigned."});
            Form()->ComboBox1->setCurrentIndex(Form()->ComboBox1->findText("Agency"));
            // The keypad Enter key adds as well as Return does.
            QTest::keyClick(Form()->ComboBox1, Qt::Key_Enter);
            // Price 1000: Agency's fixed 100 is 10%, and VAT's 19% is 190. Taxes total 290 and
            // everything 1290. The rows come back in name order although VAT was added first.
            QCOMPARE(Rows(Form()->ListView4), (QStringList{"1|Agency|100.0000|10%", "2|VAT|190|19.0000%"}));
            QCOMPARE(Form()->Label3->text(), QString("Total Taxes: 290 EUR; Total: 1290 EUR"));
            const QZItemInfo info = QZListView::Info(Form()->ListView4->topLevelItem(1));
            QCOMPARE(info.transactionId, finalized);
            QCOMPARE(info.tableName, QString("trans_tax"));
        });
        // The catalogue's name, type and value were copied into trans_tax.
        QCOMPARE(scene->Rows(QString("SELECT name, type, value FROM trans_tax WHERE transaction_id=%1 ORDER BY name")
                                 .arg(finalized)),
                 QString("Agency,0,100;VAT,1,19"));
    }

    void deletingTaxesAndContracts_data()
    {
        QTest::addColumn<bool>("byPopup");
        QTest::newRow("buttons") << false;
        QTest::newRow("popups") << true;
    }

    void deletingTaxesAndContracts()
    {
        QFETCH(bool, byPopup);
        ArchiveDetails(mainProduct, "1000");
        Tax("Agency", 0, "50");
        Tax("Stamp", 0, "10");
        const Seed seed(world->database);
        // Two contracts of this transaction, plus one of the same name on the open transaction.
        seed.Contract("deal.txt", "d", finalized);
        seed.Contract("annex.txt", "a", finalized);
        // The open transaction's own stays.
        seed.Contract("deal.txt", "o", scene->pairId);
        Visit(finalized, [&] {
            Form()->ListView4->topLevelItem(0)->setSelected(true);
            // A Yes is queued for the confirmation that each delete asks for.
            prompt->Answer(Prompt::Answer::Yes);
            byPopup ? Form()->LV4Delete->trigger() : Form()->BitBtn6->click();
            // Stamp alone remains: 10 on a price of 1000 is 1%. Taxes total 10 and everything
            // 1010.
            QCOMPARE(Rows(Form()->ListView4), QStringList{"1|Stamp|10.0000|1%"});
            QCOMPARE(Form()->Label3->text(), QString("Total Taxes: 10 EUR; Total: 1010 EUR"));
            // Selects only the deal.txt row by its file name.
            for (int index = 0; index < Form()->ListView3->topLevelItemCount(); ++index)
                Form()->ListView3->topLevelItem(index)->setSelected(Form()->ListView3->topLevelItem(index)->text(0) == "deal.txt");
            prompt->Answer(Prompt::Answer::Yes);
            byPopup ? Form()->LV3Delete->trigger() : Form()->BitBtn4->click();
            QCOMPARE(Rows(Form()->ListView3), QStringList{"annex.txt"});
        });
        // Two confirmations were asked, one per delete; the second is the contracts one.
        QCOMPARE(prompt->requests.size(), 2);
        QCOMPARE(prompt->requests.at(1).text,
                 QString("You choose to delete one or more contracts assigned to the current transaction.\n\n"
                         "Do you want to continue?"));
        // Only this transaction's deal.txt was deleted; the open transaction's copy remains.
        QCOMPARE(scene->Rows("SELECT transaction_id, name FROM trans_contracts ORDER BY transaction_id"),
                 QString("%1,deal.txt;%2,annex.txt").arg(scene->pairId).arg(finalized));
    }

    void savingTheDetailsText()
    {
        Visit(finalized, [] {
            Form()->Memo1->setPlainText("  Paid in full \n");
            Form()->BitBtn2->click();
        });
        // Blanks and the newline around the text are trimmed before it is stored.
        QCOMPARE(Scalar(QString("SELECT details FROM transactions WHERE id=%1").arg(finalized)).toString(),
                 QString("Paid in full"));
        QCOMPARE(prompt->Texts(), QStringList());
    }

    void assignCopiesTemplatesIntoThisTransactionAndRefillsItsList_data()
    {
        QTest::addColumn<bool>("byPopup");
        QTest::newRow("button") << false;
        QTest::newRow("popup") << true;
    }

    void assignCopiesTemplatesIntoThisTransactionAndRefillsItsList()
    {
        QFETCH(bool, byPopup);
        Seed(world->database).Contract("lease.txt", "terms");
        Visit(finalized, [&] {
            // The assign dialog is opened in mode 1 for this transaction. Choosing the template
            // copies it into trans_contracts, and the dialog's contract list is refilled.
            QVERIFY(!ModalVisit(
                AssignContToTransForm,
                [&] { byPopup ? Form()->LV3Assign->trigger() : Form()->BitBtn3->click(); },
                [this] {
                    QCOMPARE(AssignContToTransForm->mode, 1);
                    QCOMPARE(AssignContToTransForm->transactionId, finalized);
                    AssignContToTransForm->ListView1->topLevelItem(0)->setSelected(true);
                    AssignContToTransForm->BitBtn2->click();
                }));
            QCOMPARE(Rows(Form()->ListView3), QStringList{"lease.txt"});
        });
        QCOMPARE(scene->Rows(QString("SELECT name, contract FROM trans_contracts WHERE transaction_id=%1").arg(finalized)),
                 QString("lease.txt,terms"));
        // The page's own list is not the one refilled.
        QCOMPARE(MainForm->ListView4->topLevelItemCount(), 0);
    }

    void aModeOneRenameIsShownAfterTheRefill_data()
    {
        QTest::addColumn<bool>("main");
        QTest::newRow("main product") << true;
        QTest::newRow("second product") << false;
    }

    void aModeOneRenameIsShownAfterTheRefill()
    {
        QFETCH(bool, main);
        // Taken before the rename, so the products table can be checked unchanged afterwards.
        const QString products = scene->Rows("SELECT id, product_name FROM products ORDER BY id");
        Visit(finalized, [&] {
            QVERIFY(!ModalVisit(TransRenameProdForm,
                                [&] { (main ? Form()->LV1Rename : Form()->LV2Rename)->trigger(); },
                                [&] {
                                    // The rename dialog starts from the name the transaction
                                    // archived.
                                    QCOMPARE(TransRenameProdForm->Edit1->text(),
                                             QString(main ? "Sold House" : "Happy Buyer"));
                                    TransRenameProdForm->Edit1->setText(" Renamed ");
                                    TransRenameProdForm->BitBtn1->click();
                                }));
            // The new name is trimmed and shown only in the chosen product's list; the other list
            // keeps its name.
            QCOMPARE(Rows(main ? Form()->ListView1 : Form()->ListView2).first(), QString("Product Name|Renamed"));
            QCOMPARE(Rows(main ? Form()->ListView2 : Form()->ListView1).first(),
                     QString("Product Name|") + (main ? "Happy Buyer" : "Sold House"));
        });
        QCOMPARE(scene->Rows("SELECT id, product_name FROM products ORDER BY id"), products);
    }

    void theProductPopupsOpenTheArchivedCopies()
    {
        // Records the calls the product editors receive, in order, for as long as it lives.
        RecordingEditors editors;
        Visit(finalized, [] {
            // Each action is triggered once, in this order. The recorded calls below follow the
            // same order.
            for (QAction *entry : {Form()->LV1Images, Form()->LV1ProductDetails, Form()->LV1OwnerDetails,
                                   Form()->LV1PrintProductDetails, Form()->LV2Images, Form()->LV2ProductDetails,
                                   Form()->LV2OwnerDetails, Form()->LV2PrintProductDetails})
                entry->trigger();
        });
        // Each editor is told the name the list shows.
        QCOMPARE(editors.calls, (QStringList{"images 7001 1 Sold House", "product 7001 1 Sold House",
                                              "owner 7001 1 Sold House", "print 7001 1 1", "images 7002 1 Happy Buyer",
                                              "product 7002 1 Happy Buyer", "owner 7002 1 Happy Buyer",
                                              "print 7002 0 1"}));
    }

    void theProductPopupsHoldTheirEntries()
    {
        // Both product popups must hold the same six entries under their own prefix. The separator
        // is a disabled entry with empty text.
        for (const auto &[menu, prefix] : {std::pair{Form()->LV1PopupMenu, QString("LV1")},
                                           std::pair{Form()->LV2PopupMenu, QString("LV2")}}) {
            QStringList entries;
            for (const QAction *entry : menu->actions())
                entries << entry->objectName() + "=" + entry->text() + (entry->isEnabled() ? "" : " (off)");
            QCOMPARE(entries, (QStringList{prefix + "Images=Images", prefix + "ProductDetails=Product Details",
                                           prefix + "OwnerDetails=Owner Details",
                                           prefix + "PrintProductDetails=Print Product Details",
                                           prefix + "Separator= (off)", prefix + "Rename=Rename"}));
        }
    }

    void closingClearsEverything_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("Close") << "close";
        QTest::newRow("close box") << "close box";
    }

    void closingClearsEverything()
    {
        QFETCH(QString, how);
        // Fills every list and the combo, so each can be checked empty after closing.
        ArchiveDetails(mainProduct, "1000");
        ArchiveOwner(secondProduct);
        Tax("Stamp", 0, "10");
        Seed(world->database).Contract("deal.txt", "d", finalized);
        Seed(world->database).Tax("VAT", 1, "19");
        // False here: each way of closing ends the visit with the dialog hidden.
        QVERIFY(!Visit(finalized, [&] {
            QVERIFY(Rows(Form()->ListView1).size() > 1);
            if (how == "escape")
                QTest::keyClick(Form()->ListView1, Qt::Key_Escape);
            else if (how == "close box")
                Form()->close();
            else
                Form()->BitBtn1->click();
        }));
        // The ids and prices are reset to 0 along with everything shown.
        QCOMPARE(Form()->transactionId, 0);
        QCOMPARE(Form()->mainId, 0);
        QCOMPARE(Form()->secondId, 0);
        QCOMPARE(Form()->mainPrice, 0.0);
        QCOMPARE(Form()->secondPrice, 0.0);
        QCOMPARE(Shown(), QString("////////"));

        // Another transaction afterwards shows none of it.
        const int another = Finalized("Flat", "Tenant");
        // The new transaction has no taxes or contracts, so leftovers would show here. Its main
        // list starts with its own name.
        Visit(another, [] {
            QCOMPARE(Rows(Form()->ListView4), QStringList());
            QCOMPARE(Rows(Form()->ListView3), QStringList());
            QCOMPARE(Rows(Form()->ListView1).first(), QString("Product Name|Flat"));
        });
    }

    void detailsWantsExactlyOneSelectedRow_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("byPopup");
        QTest::addColumn<QString>("message");
        QTest::newRow("none, button") << 0 << false << "Please select one row from list.";
        QTest::newRow("none, popup") << 0 << true << "Please select one row from list.";
        QTest::newRow("two, button") << 2 << false << "Please select only one row from list.";
        QTest::newRow("two, popup") << 2 << true << "Please select only one row from list.";
    }

    void detailsWantsExactlyOneSelectedRow()
    {
        QFETCH(int, selected);
        QFETCH(bool, byPopup);
        QFETCH(QString, message);
        // Three page rows, the first `selected` of them selected: 0 or 2 for these cases.
        for (int row = 0; row < 3; ++row)
            PageRow(finalized, mainProduct, secondProduct)->setSelected(row < selected);
        // Counts how often the dialog is shown; none is expected.
        DialogScript script(Form(), [] { Form()->reject(); });
        byPopup ? MainForm->PMLV9Details->trigger() : MainForm->BitBtn53->click();
        QCOMPARE(prompt->Texts(), QStringList{message});
        QCOMPARE(script.Shows(), 0);
        // The dialog never received a transaction.
        QCOMPARE(Form()->transactionId, 0);
    }

    void detailsOpensTheSelectedRowsTransaction_data()
    {
        QTest::addColumn<bool>("byPopup");
        QTest::newRow("button") << false;
        QTest::newRow("popup") << true;
    }

    void detailsOpensTheSelectedRowsTransaction()
    {
        QFETCH(bool, byPopup);
        const int another = Finalized("Flat", "Tenant");
        PageRow(finalized, mainProduct, secondProduct);
        // The ids are offset by 10 so they can be told apart from the unselected row's ids.
        PageRow(another, mainProduct + 10, secondProduct + 10)->setSelected(true);
        // True: nothing inside closes the dialog. It opens on the selected row's transaction and
        // product ids, taken from the row's payload.
        QVERIFY(ModalVisit(Form(), [&] { byPopup ? MainForm->PMLV9Details->trigger() : MainForm->BitBtn53->click(); },
                            [another] {
                                QCOMPARE(Form()->transactionId, another);
                                QCOMPARE(Form()->mainId, mainProduct + 10);
                                QCOMPARE(Form()->secondId, secondProduct + 10);
                                // The second list's name comes from the other transaction's row.
                                QCOMPARE(Rows(Form()->ListView2).first(), QString("Product Name|Tenant"));
                            }));
        QCOMPARE(prompt->Texts(), QStringList());
    }
};

QTEST_MAIN(TransactionDetailsFormTest)
#include "TransactionDetailsFormTest.moc"
