/*
 * Lists and tests whose finalized transactions the sub agents' window covers. The current user's
 * subtree comes from the agents store in its order, each agent with its active flag. For a user of
 * rank 0, the deleted owners of transactions follow, with no flag.
 */
#include "transactions/QZSubAgentsScope.h"

#include "catalogue/QZAgentsStore.h"
#include "foundation/QZMainConfigUnit.h"
#include "transactions/QZTransactionsStore.h"

namespace
{
bool Administrator()
{
    return mainConfig->currentUserRank == 0;
}
}

namespace QZSubAgentsScope
{
QList<QZScopeAgent> Agents()
{
    QList<QZScopeAgent> agents;
    for (const auto &[agentId, active] : QZAgentsStore::Subtree(mainConfig->currentUserId))
        agents.append({agentId, active});
    if (Administrator())
        for (const int agentId : QZTransactionsStore::DeletedOwners())
            agents.append({agentId, std::nullopt});
    return agents;
}

bool Holds(int agentId)
{
    const std::optional<bool> below = QZAgentsStore::InSubtree(agentId, mainConfig->currentUserId);
    // When the store has no answer for the agent, only an Administrator (rank 0) holds it, as
    // Agents lists deleted owners only for him.
    return below ? *below : Administrator();
}
}
