/*
 * Activates, deactivates or deletes a finalized transaction inside QZChange::RunToEnd. Each run
 * takes the table locks first and reads the transaction's keys under them. Check then throws
 * EQZRefused for a transaction outside the user's reach, one not finalized whole, or one still
 * active that is to be deleted. Only after Check passes does the store write.
 */
#include "transactions/QZFinalizedChanges.h"

#include "catalogue/QZParentsUnit.h"
#include "foundation/EQZRefusedUnit.h"
#include "foundation/QZChangeUnit.h"
#include "transactions/QZArchiveStore.h"
#include "transactions/QZFinalizedRows.h"
#include "transactions/QZPairState.h"
#include "transactions/QZSubAgentsScope.h"
#include "transactions/QZTransactionStage.h"
#include "transactions/QZTransactionsStore.h"

namespace
{
// Past-tense word for the refusal text; Delete breaks out of the switch, so the single return
// after it serves that case.
QString Done(QZFinalizedAction action)
{
    switch (action) {
    case QZFinalizedAction::Activate: return "activated";
    case QZFinalizedAction::Deactivate: return "deactivated";
    case QZFinalizedAction::Delete: break;
    }
    return "deleted";
}

void Check(const QZTransactionKeys &keys, QZFinalizedAction action, bool subAgents)
{
    // The sub agents' window checks the stored rank first and then whether the agent is in scope;
    // the user's own window checks only that the agent is the user's.
    if (subAgents) {
        QZParents::ActiveAdministrator(QZFinalizedRows::subAgentsRights);
        if (!QZSubAgentsScope::Holds(keys.agentId))
            throw EQZRefused(QZFinalizedRows::outsideSubAgents);
    } else {
        QZTransactionStages::Yours(keys.agentId);
    }
    // Refused unless executed is exactly 1 and no product of the pair is found.
    if (keys.executed != 1 || !QZArchiveStore::Codes(keys.mainId, keys.secondId).isEmpty())
        throw EQZRefused(QZPairStates::PartlyFinalized(Done(action)));
    if (action == QZFinalizedAction::Delete && keys.active != 0)
        throw EQZRefused("This transaction is active again: it may have been activated by another user.\n\n"
                         + QZFinalizedRows::deactivateFirst);
}
}

namespace QZFinalizedChanges
{
void Run(int transactionId, QZFinalizedAction action, bool subAgents)
{
    QStringList tables = QZArchiveStore::tables;
    // The extra lock covers the users table, which the rank and scope checks read.
    if (subAgents)
        tables << "users";
    // again is true on a repeated run; then a delete that finds no row left counts as done, while
    // any other action still refuses.
    QZChange::RunToEnd([&](bool again) {
        const QZTableLocks locks(tables);
        const std::optional<QZTransactionKeys> keys = QZTransactionsStore::Keys(transactionId);
        if (!keys) {
            // The row goes last: a delete run again after its answer was lost is complete.
            if (again && action == QZFinalizedAction::Delete)
                return;
            throw EQZRefused(QZTransactionsStore::gone);
        }
        Check(*keys, action, subAgents);
        if (action == QZFinalizedAction::Delete)
            QZTransactionsStore::Delete(transactionId, keys->mainId, keys->secondId);
        else
            QZTransactionsStore::SetActive(transactionId, action == QZFinalizedAction::Activate);
    });
}
}
