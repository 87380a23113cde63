/*
 * Builds the deactivated finalized transactions window from the shared finalized-transactions
 * form. It gives that form an object name, a caption, a size, six column headers with their
 * widths, the row source and the flag false. The row source hands each of the logged-in user's
 * deactivated finalized transactions to the form's append callback, together with the cells
 * QZFinalizedRows::Cells makes from it.
 */
#include "transactions/DeactivatedFinalizedTransactionsUnit.h"

#include "foundation/QZMainConfigUnit.h"
#include "transactions/QZFinalizedRows.h"
#include "transactions/QZTransactionsStore.h"

TDeactivatedTransactionsForm *DeactivatedTransactionsForm = nullptr;

namespace
{
void ListOwnDeactivated(const QZFinalizedAppend &append)
{
    for (const QZFinalizedTransaction &transaction :
         QZTransactionsStore::DeactivatedFinalized(mainConfig->currentUserId))
        append(QZFinalizedRows::Cells(transaction), transaction);
}
}

TDeactivatedTransactionsForm::TDeactivatedTransactionsForm(QWidget *parent)
    : QZFinalizedTransactionsForm({"TDeactivatedTransactionsForm",
                                   "Deactivated Finalized Transactions",
                                   {613, 366},
                                   {{"Id", 50},
                                    {"Main Product", 100},
                                    {"Second Product", 100},
                                    {"Transaction", 90},
                                    {"Agent", 100},
                                    {"Finalize Date (yyyy-mm-dd)", 148}},
                                   ListOwnDeactivated,
                                   false},
                                  parent)
{
}
