#include "transactions/FinalizedTransactionsUnit.h"

#include "catalogue/QZAgentsStore.h"
#include "foundation/QZMainConfigUnit.h"
#include "transactions/QZFinalizedRows.h"
#include "transactions/QZTransactionsStore.h"

TExecutedTransactionsForm *ExecutedTransactionsForm = nullptr;

namespace
{
QString Status(int active)
{
    return active == 1 ? "Active" : "Inactive";
}

void ListOfAgent(int agentId, const QString &agentStatus, const QZFinalizedAppend &append)
{
    for (const QZFinalizedTransaction &transaction : QZTransactionsStore::AllFinalized(agentId))
        append({transaction.mainName, transaction.secondName, QZFinalizedRows::TypeWord(transaction.type),
                Status(transaction.active), transaction.agentUsername, agentStatus, transaction.openDay,
                transaction.finalizeDay},
               transaction);
}

// The hierarchy first, parents before children, each agent's inactive rows before his
// active ones; then, for an Administrator, the agents that no longer exist.
void ListSubAgents(const QZFinalizedAppend &append)
{
    for (const auto &[agentId, active] : QZAgentsStore::Subtree(mainConfig->currentUserId))
        ListOfAgent(agentId, Status(active), append);
    if (mainConfig->currentUserRank != 0)
        return;
    for (const int agentId : QZTransactionsStore::DeletedOwners())
        ListOfAgent(agentId, "Deleted", append);
}
}

TExecutedTransactionsForm::TExecutedTransactionsForm(QWidget *parent)
    : QZFinalizedTransactionsForm({"TExecutedTransactionsForm",
                                   "Sub Agents Finalized Transactions",
                                   {692, 366},
                                   {{"Id", 50},
                                    {"Main Product", 100},
                                    {"Second Product", 100},
                                    {"Transaction", 90},
                                    {"Transaction Status", 110},
                                    {"Agent", 80},
                                    {"Agent Status", 80},
                                    {"Open Date (yyyy-mm-dd)", 150},
                                    {"Finalize Date (yyyy-mm-dd)", 150}},
                                   ListSubAgents,
                                   true},
                                  parent)
{
}
