/*
 * Handles the contracts attached to the open transaction in ListView4: filling them by
 * transactionId, removing the selected ones, and opening the dialog that assigns more.
 */
#include "transactions/QZMainFormTransactionsUnit.h"

#include "foundation/MainUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZListReadUnit.h"
#include "foundation/QZListViewUnit.h"
#include "platform/prompt/Prompt.h"
#include "transactions/AssignContToTransUnit.h"
#include "transactions/QZContractList.h"

namespace
{
const QString scope = "QZMainFormTransactions::";
}

void QZMainFormTransactions::FillListView4()
{
    // QZContractList is bound to ListView4 and fills it for the transaction held now.
    QZListRead::Fill(scope + "FillListView4", "The transaction's contracts", MainForm->ListView4,
                     [this] { QZContractList(MainForm->ListView4).Fill(transactionId); });
}

void QZMainFormTransactions::DeleteTransContracts()
{
    QZGuard::RunVoid(scope + "DeleteTransContracts", [this] {
        const std::optional<QZChange::Outcome> outcome = QZContractList(MainForm->ListView4)
                                                             .Remove(transactionId, QZTransactionStage::Opened,
                                                                     scope + "DeleteTransContracts");
        // A refusal is handled by ReadAgainWhenRefused. The list is read again only when the
        // removal was not refused and gave an outcome.
        if (!ReadAgainWhenRefused(outcome) && outcome)
            FillListView4();
    });
}

void QZMainFormTransactions::ShowAssignContToTransForm()
{
    QZGuard::RunVoid(scope + "ShowAssignContToTransForm", [this] {
        // A transactionId of zero means no transaction is open, so there is nothing to assign to.
        if (transactionId == 0) {
            Prompt::ShowMessage("There is no transaction opened.");
            return;
        }
        AssignContToTransForm->exec();
    });
}
