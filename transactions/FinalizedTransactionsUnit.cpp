/*
 * Builds the sub agents' finalized transactions window from the same shared form as the
 * deactivated one, with nine column headers, ListSubAgents as its row source and the flag true.
 * ListSubAgents takes the agents of QZSubAgentsScope in order and lists each one's finalized
 * transactions from QZTransactionsStore::AllFinalized, with that agent's status beside every row.
 */
#include "transactions/FinalizedTransactionsUnit.h"

#include "transactions/QZFinalizedRows.h"
#include "transactions/QZSubAgentsScope.h"
#include "transactions/QZTransactionsStore.h"

TExecutedTransactionsForm *ExecutedTransactionsForm = nullptr;

namespace
{
QString Status(int active)
{
    // 1 gives Active; every other value gives Inactive.
    return active == 1 ? "Active" : "Inactive";
}

void ListOfAgent(int agentId, const QString &agentStatus, const QZFinalizedAppend &append)
{
    // Eight cells per row, from main product to finalize day; the agent's status comes from the
    // caller, worked out once per agent and repeated on each of his rows.
    for (const QZFinalizedTransaction &transaction : QZTransactionsStore::AllFinalized(agentId))
        append({transaction.mainName, transaction.secondName, QZFinalizedRows::TypeWord(transaction.type),
                Status(transaction.active), transaction.agentUsername, agentStatus, transaction.openDay,
                transaction.finalizeDay},
               transaction);
}

// Agent by agent in the scope's order, each agent's inactive rows before his active ones.
void ListSubAgents(const QZFinalizedAppend &append)
{
    for (const QZScopeAgent &agent : QZSubAgentsScope::Agents())
        ListOfAgent(agent.id, agent.active ? Status(*agent.active) : "Deleted", append);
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
