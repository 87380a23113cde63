#pragma once

#include <QString>

#include <functional>

class QLabel;
class QZListView;

// The taxes of one transaction as a list shows them, and the price and totals lines beside it.
// A fixed tax (type 0) counts its value and shows what percentage of the main price that is;
// any other counts that percentage of the main price. Each row keeps the amount it counts, so
// the totals never depend on how a cell was written.
class QZTaxRows
{
public:
    // currency: the main product's currency text, asked each time the totals are shown.
    QZTaxRows(int transactionId, double mainPrice, std::function<QString()> currency);

    // The list emptied, then one row per tax by name: its running number, name, amount or
    // value, and percentage; the payload holds the trans_tax row.
    void Fill(QZListView *list) const;
    // The price line, then the totals of the amounts that list keeps; none for a list that could
    // not be read.
    void ShowTotals(const QZListView *list, QLabel *price, QLabel *totals) const;
    // ShowTotals after a change of the taxes: a currency that cannot be read is logged under
    // scope and told once for the action, and leaves both lines empty, not made up.
    void ShowTotalsAfterChange(const QString &scope, const QZListView *list, QLabel *price, QLabel *totals) const;

private:
    int transactionId;
    double mainPrice;
    std::function<QString()> currency;
};
