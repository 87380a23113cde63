/*
 * Opens the details dialog for exactly one selected finalized transaction, and refreshes that
 * dialog only while it is visible.
 */
#include "transactions/QZMainFormTransactionsUnit.h"

#include "foundation/MainUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZListViewUnit.h"
#include "platform/prompt/Prompt.h"
#include "transactions/TransactionDetailsUnit.h"

namespace
{
const QString scope = "QZMainFormTransactions::";
}

void QZMainFormTransactions::ShowTransactionDetailsForm()
{
    QZGuard::RunVoid(scope + "ShowTransactionDetailsForm", [] {
        const QList<QTreeWidgetItem *> rows = MainForm->ListView9->SelectedRows();
        // No selection and several rows get different messages, unlike the equation list.
        if (rows.isEmpty()) {
            Prompt::ShowMessage("Please select one row from list.");
            return;
        }
        if (rows.size() > 1) {
            Prompt::ShowMessage("Please select only one row from list.");
            return;
        }
        const QZItemInfo info = QZListView::Info(rows.first());
        // The transaction and both product ids come from the row's stored info, not from the tab's
        // current pair.
        TransactionDetailsForm->QZShowModal(info.id, info.mainId, info.secondId);
    });
}

void QZMainFormTransactions::InitTransactionDetails()
{
    QZGuard::RunVoid(scope + "InitTransactionDetails", [] {
        // A closed dialog has no transaction to show again.
        if (TransactionDetailsForm && TransactionDetailsForm->isVisible())
            TransactionDetailsForm->InitTransactionDetails();
    });
}
