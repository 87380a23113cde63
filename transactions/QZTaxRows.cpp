/*
 * Shows the taxes of one transaction and their totals. Fill writes one row per tax and stores in
 * the amount column's item data the number that row counts. ShowTotals sums those stored amounts,
 * not the cell texts. ShowTotalsAfterChange wraps it so that a failing currency read clears both
 * lines.
 */
#include "transactions/QZTaxRows.h"

#include "foundation/QZActionFailureUnit.h"
#include "foundation/QZUnreadUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMathUnit.h"
#include "foundation/QZStringUnit.h"
#include "transactions/QZTaxesStore.h"

#include <QLabel>

namespace
{
// The column whose item data keeps the amount: "Fixed Value".
constexpr int amountColumn = 2;

// The amount a row counts; 0 for a row not filled here.
double Amount(const QTreeWidgetItem *row)
{
    return row ? row->data(amountColumn, Qt::UserRole).toDouble() : 0.0;
}
}

QZTaxRows::QZTaxRows(int transaction, double price, std::function<QString()> currencyOfPrice)
    : transactionId(transaction), mainPrice(price), currency(std::move(currencyOfPrice))
{
}

void QZTaxRows::Fill(QZListView *list) const
{
    list->clear();
    for (const QZTax &tax : QZTaxesStore::OfTransaction(transactionId)) {
        double amount = tax.value;
        QStringList cells{tax.name};
        // A fixed tax counts its value; for example, 19 on a price of 200 counts 19, and the third
        // cell shows its share of the price.
        if (tax.type == 0) {
            cells << tax.valueText << QZString::ShortDecimalText(QZMath::GetPercentage(tax.value, mainPrice)) + "%";
        } else {
            // Any other type is a percentage: 10 on a price of 200 counts 20, and the cell shows
            // the amount, while the value goes in the percentage cell.
            amount = static_cast<double>(QZMath::ComputePercentage(tax.value, mainPrice));
            cells << QZString::GeneralText(amount) << tax.valueText + "%";
        }
        list->AddNumberedRow(cells, tax.Payload("trans_tax", transactionId))->setData(amountColumn, Qt::UserRole, amount);
    }
}

void QZTaxRows::ShowTotals(const QZListView *list, QLabel *price, QLabel *totals) const
{
    const QString unit = " " + currency();
    price->setText("Product Price: " + QZString::GeneralText(mainPrice) + unit);
    // The sums of a list that could not be read would be made up.
    if (QZUnread::Is(list)) {
        totals->clear();
        return;
    }
    // The running sum is kept in long double before it is written.
    long double sum = 0;
    for (int index = 0; index < list->topLevelItemCount(); ++index)
        sum += Amount(list->topLevelItem(index));
    totals->setText("Total Taxes: " + QZString::GeneralText(sum) + unit
                    + "; Total: " + QZString::GeneralText(mainPrice + sum) + unit);
}

void QZTaxRows::ShowTotalsAfterChange(const QString &scope, const QZListView *list, QLabel *price,
                                      QLabel *totals) const
{
    // currency() runs first in ShowTotals, so when it fails neither line has been set yet, and
    // both are cleared.
    try {
        ShowTotals(list, price, totals);
    } catch (const std::exception &error) {
        price->clear();
        totals->clear();
        QZActionFailure::ReadFailed(scope, "The product's currency", error);
    }
}
