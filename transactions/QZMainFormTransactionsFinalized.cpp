/*
 * Lists the current user's active finalized transactions in ListView9 and deactivates the selected
 * ones, reading the list again afterwards.
 */
#include "transactions/QZMainFormTransactionsUnit.h"

#include "foundation/MainUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZListReadUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "transactions/QZFinalizedRows.h"
#include "transactions/QZTransactionsStore.h"

namespace
{
const QString scope = "QZMainFormTransactions::";
}

void QZMainFormTransactions::FillListView9()
{
    QZListRead::Fill(scope + "FillListView9", QZFinalizedRows::listed, MainForm->ListView9, [] {
        QZListView *list = MainForm->ListView9;
        list->clear();
        for (const QZFinalizedTransaction &transaction :
             QZTransactionsStore::ActiveFinalized(mainConfig->currentUserId))
            list->AddNumberedRow(QZFinalizedRows::Cells(transaction), QZFinalizedRows::Info(transaction));
    });
}

void QZMainFormTransactions::DeactivateCurrentTrs()
{
    QZGuard::RunVoid(scope + "DeactivateCurrentTrs", [this] {
        const QList<QTreeWidgetItem *> rows = MainForm->ListView9->SelectedRows();
        if (rows.isEmpty())
            return;
        // Each selected id is passed to DeactivateTransaction in turn, and the list is read once
        // at the end.
        for (const QTreeWidgetItem *row : rows)
            DeactivateTransaction(QZListView::Info(row).id);
        FillListView9();
    });
}
