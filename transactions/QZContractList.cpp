/*
 * Shows a transaction's contract copies as one-column rows and removes the selected ones through
 * the shared list-removal flow.
 */
#include "transactions/QZContractList.h"

#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "transactions/QZArchiveStore.h"
#include "transactions/QZContractsStore.h"
#include "transactions/QZListRemoval.h"

QZContractList::QZContractList(QZListView *list_) : list(list_)
{
}

void QZContractList::Fill(int transactionId) const
{
    list->clear();
    // Each row's payload names the configured trans_contracts table, the copy's id and the
    // transaction.
    for (const QZContract &contract : QZContractsStore::OfTransaction(transactionId))
        list->AddRow({contract.name}, contract.Payload(mainConfig->tableTransContracts, transactionId));
}

std::optional<QZChange::Outcome> QZContractList::Remove(int transactionId, QZTransactionStage stage,
                                                        const QString &scope) const
{
    // The removal holds every pair table's lock and checks the stage again before deleting. Each
    // id is removed only while its row still belongs to this transaction.
    return QZListRemoval::Remove(
        list, "Please select a contract.",
        "You choose to delete one or more contracts assigned to the current transaction.\n\nDo you want to continue?",
        {QZArchiveStore::tables, [=] { QZTransactionStages::Check(transactionId, stage); }},
        [transactionId](int id) { QZContractsStore::Unassign(id, transactionId); }, scope);
}
