/*
 * Fills and edits the Transaction Details tab. The open date and details text come from
 * QZTransactionsStore, the contracts go into ListView4, and the taxes go into ListView5 with the
 * price and totals in Label31 and Label35. PageTaxes builds a new QZTaxRows for each call from the
 * controller's current transactionId and mainPrice, so no priced rows outlive a change of
 * transaction. Adding or removing a tax refills ListView5 and then recomputes the totals, in that
 * order.
 */
#include "transactions/QZMainFormTransactionsUnit.h"

#include "foundation/MainUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZListReadUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZUnreadUnit.h"
#include "transactions/QZContractList.h"
#include "transactions/QZTaxAssigning.h"
#include "transactions/QZTaxRows.h"
#include "transactions/QZTransactionDetailsText.h"
#include "transactions/QZTransactionsStore.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>

namespace
{
const QString scope = "QZMainFormTransactions::";
const QString openedOn = "Transaction Opened on Date:";
const QString transactionTaxes = "The transaction's taxes";

// The taxes of the transaction the page shows, priced by its main product.
QZTaxRows PageTaxes(QZMainFormTransactions *controller)
{
    // The currency lambda holds the controller, not a value, so the main product's currency is
    // looked up only when QZTaxRows asks for it.
    return QZTaxRows(controller->transactionId, controller->mainPrice,
                     [controller] { return controller->GetProductCurrency(controller->mainId); });
}
}

void QZMainFormTransactions::FillCombobox2()
{
    QZTaxAssigning::FillCombo(MainForm->ComboBox2, transactionId, scope + "FillCombobox2");
}

void QZMainFormTransactions::FillListView5()
{
    QZListRead::Fill(scope + "FillListView5", transactionTaxes, MainForm->ListView5,
                     [this] { PageTaxes(this).Fill(MainForm->ListView5); });
}

void QZMainFormTransactions::EmptyTabTransactionDetails()
{
    QZGuard::RunVoid(scope + "EmptyTabTransactionDetails", [] {
        // Resets the labels to their zero-state text, so an emptied tab shows no figures from an
        // earlier transaction.
        MainForm->Label27->setText(openedOn);
        MainForm->Label31->setText("Product Price: 0");
        MainForm->Label35->setText("Total Taxes: 0; Total: 0");
        // Without a transaction they show nothing, which is no failed read.
        for (QZListView *list : {MainForm->ListView4, MainForm->ListView5}) {
            list->clear();
            QZUnread::Clear(list);
        }
        MainForm->Memo3->clear();
    });
}

void QZMainFormTransactions::ComputeTotalValues()
{
    // Unlike FillTabTransactionDetails, this runs under its own scope label, so a failure after a
    // tax change is reported as such.
    PageTaxes(this).ShowTotalsAfterChange(scope + "ComputeTotalValues", MainForm->ListView5, MainForm->Label31,
                                          MainForm->Label35);
}

bool QZMainFormTransactions::FillTabTransactionDetails()
{
    const std::optional<QZTransactionText> text = QZTransactionsStore::Text(transactionId);
    // False only when the text is missing; the other reads are not guarded here, so their failures
    // reach the caller.
    if (!text)
        return false;
    QZContractList(MainForm->ListView4).Fill(transactionId);
    PageTaxes(this).Fill(MainForm->ListView5);
    MainForm->Memo3->setPlainText(text->details);
    // Formatted with the default locale and the configured date format.
    MainForm->Label27->setText(openedOn + " " + QLocale().toString(text->openDate, mainConfig->dateFormat));
    // ShowTotals reads ListView5, so it must come after that list is filled.
    PageTaxes(this).ShowTotals(MainForm->ListView5, MainForm->Label31, MainForm->Label35);
    return true;
}

void QZMainFormTransactions::SaveTransactionDetails()
{
    QZGuard::RunVoid(scope + "SaveTransactionDetails", [this] {
        // Nothing else is refreshed after the save; only a refusal triggers a read again.
        ReadAgainWhenRefused(QZTransactionDetailsText::Save(transactionId, QZTransactionStage::Opened,
                                                            MainForm->Memo3->toPlainText(),
                                                            scope + "SaveTransactionDetails"));
    });
}

void QZMainFormTransactions::AddNewTax()
{
    QZGuard::RunVoid(scope + "AddNewTax", [this] {
        const std::optional<QZChange::Outcome> outcome =
            QZTaxAssigning::Add(MainForm->ComboBox2, transactionId, QZTransactionStage::Opened, scope + "AddNewTax");
        // Only a Written outcome refreshes the taxes; a refusal, a failure or no outcome returns
        // without it.
        if (ReadAgainWhenRefused(outcome) || outcome != QZChange::Outcome::Written)
            return;
        FillListView5();
        ComputeTotalValues();
    });
}

void QZMainFormTransactions::DeleteTransTaxes()
{
    QZGuard::RunVoid(scope + "DeleteTransTaxes", [this] {
        const std::optional<QZChange::Outcome> outcome = QZTaxAssigning::Remove(
            MainForm->ListView5, transactionId, QZTransactionStage::Opened, scope + "DeleteTransTaxes");
        // Any outcome that was not refused refreshes the list and totals; no outcome returns.
        if (ReadAgainWhenRefused(outcome) || !outcome)
            return;
        FillListView5();
        ComputeTotalValues();
    });
}
